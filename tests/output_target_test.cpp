// A file written chunk by chunk through its output target: what
// arrives, what a failed write and an interrupt leave behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "files.h"
#include "output_target.h"
#include "process_limits.h"
#include "temp_folder.h"

namespace {

// Drives write_output_target with a callback that hands over the file's text in chunks, then
// checks the fault returned, the target's content and the folder's listing. A target that already
// holds "old\n" must end up either wholly new or untouched, and the listing shows whether a
// temporary file stayed behind. Tests that lower a limit or raise a signal run in a forked child,
// so the test process keeps its own limits and handlers and judges the child by its wait status.
void write_all(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class OutputTarget : public TempFolderTest {
protected:
    const std::string path = folder + "/table.csv";
};

// Runs `child` in a process of its own; its wait status.
template <class Child>
int in_child(const Child& child) {
    // Empties the stdio buffers first, so the child holds no copy of pending output that it could
    // print a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Leaves without exit handlers or static destructors, and without returning into the test
        // runner, which would run the remaining tests twice.
        _exit(child());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_F(OutputTarget, chunks_arrive_whole_and_in_order) {
    // The sizes add up to 4 MiB and 7 bytes; the empty chunk must count as a success and add
    // nothing.
    const std::vector<std::string> chunks{std::string(1 << 20, 'a'), "", "bcdefg",
                                          std::string(3 << 20, 'h'), "\n"};
    std::string whole;
    for (const std::string& chunk : chunks) {
        whole += chunk;
    }
    for (const bool existing : {false, true}) {
        if (existing) {
            write_all(path, "old\n");
        }
        const FileFault fault = write_output_target(path.c_str(), [&](const ChunkWriter& write) {
            for (const std::string& chunk : chunks) {
                // A failed assertion returns from this lambda only, so the checks after the call
                // still run.
                ASSERT_TRUE(write(chunk.data(), chunk.size()));
            }
        });
        EXPECT_EQ(fault, FileFault::none);
        EXPECT_TRUE(read_file(path) == whole) << (existing ? "replaced" : "new");
        EXPECT_EQ(folder_listing(folder), "table.csv\n");
    }
    // The interrupt's handler was there only while the file was written.
    struct sigaction after;
    ASSERT_EQ(sigaction(SIGINT, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
}

TEST_F(OutputTarget, a_write_that_fails_midway_keeps_the_old_file) {
    write_all(path, "old\n");
    const int status = in_child([&] {
        prepare_process_limits();
        // The first chunk ends at 1048576 bytes, below the limit of 1572864; the second would end
        // at 2097152, so its write must report false.
        const rlimit limit{3 << 19, 3 << 19};  // one and a half MiB
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string chunk(1 << 20, 'x');
        std::vector<bool> taken;
        const FileFault fault = write_output_target(path.c_str(), [&](const ChunkWriter& write) {
            for (int k = 0; k < 4; ++k) {
                taken.push_back(write(chunk.data(), chunk.size()));
                if (!taken.back()) {
                    return;
                }
            }
        });
        // Two entries also show that the callback stopped there. The verdict travels as the exit
        // status, since the child's memory is not shared with the test.
        return fault == FileFault::too_large && taken == std::vector<bool>{true, false} ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not told to stop, or not the size limit";
    EXPECT_EQ(read_file(path), "old\n");
    EXPECT_EQ(folder_listing(folder), "table.csv\n") << "the temporary file was left";
}

TEST_F(OutputTarget, an_interrupt_removes_the_temporary_file_and_ends_the_program) {
    struct Case {
        int signal_number;
        bool ignored;  // the program was started with the signal ignored
    };
    const Case cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGQUIT, false},
                          {SIGINT, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "signal " << k.signal_number << (k.ignored ? ", ignored" : ""));
        write_all(path, "old\n");
        const int status = in_child([&] {
            const rlimit no_core{0, 0};  // SIGQUIT would leave one
            setrlimit(RLIMIT_CORE, &no_core);
            if (k.ignored) {
                signal(k.signal_number, SIG_IGN);
            }
            const FileFault fault =
                write_output_target(path.c_str(), [&](const ChunkWriter& write) {
                    write("new", 3);
                    // Comes between the two writes, when only "new" has been handed over. Where
                    // the signal is ignored, raise returns and the second write completes
                    // "newer\n".
                    raise(k.signal_number);
                    write("er\n", 3);
                });
            return fault == FileFault::none ? 0 : 1;
        });
        if (k.ignored) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(read_file(path), "newer\n");
        } else {
            // The child must die of the signal itself; an ordinary exit, even with a failure
            // status, does not pass.
            ASSERT_TRUE(WIFSIGNALED(status)) << "the program went on";
            EXPECT_EQ(WTERMSIG(status), k.signal_number);
            EXPECT_EQ(read_file(path), "old\n");
        }
        EXPECT_EQ(folder_listing(folder), "table.csv\n") << "the temporary file was left";
    }
}

}  // namespace
