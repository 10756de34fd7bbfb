// --plot and --orders in the built program: the file, what a failure does,
// and standard output left as the run without them writes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "fixtures.h"
#include "program_run.h"
#include "temp_folder.h"

namespace {

// A fresh folder for the pictures of one test, removed with them.
class PlotRun : public TempFolderTest {
protected:
    // The names in the folder, to see that nothing is left behind.
    std::string listing() const { return folder_listing(folder); }
};

// xmllint is Debian's libxml2-utils; CI installs it and insists on it.
bool xml_parses(const std::string& path) {
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
        if (std::getenv("SPLINES_REQUIRE_XMLLINT") != nullptr) {
            ADD_FAILURE() << "xmllint is not installed";
        }
        return true;
    }
    return std::system(("xmllint --noout '" + path + "'").c_str()) == 0;
}

TEST_F(PlotRun, standard_output_is_unchanged_and_the_picture_parses) {
    const std::string transcript = read_file(FIXTURES + "/run_5_0_0.5.txt");
    const std::string picture = folder + "/run.svg";
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
    };
    const Case cases[] = {
        {{"--plot", picture}, "5 0 0.5\n", transcript},
        {{"5", "0", "0.5", "--plot=" + picture}, "", without_prompts(transcript)},
    };
    for (const Case& k : cases) {
        std::remove(picture.c_str());
        const RunResult result = run(k.arguments, k.input);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, k.out);
        const std::string svg = read_file(picture);
        ASSERT_FALSE(svg.empty()) << "no picture written";
        EXPECT_TRUE(xml_parses(picture));
        for (const char* id : {"curve-F", "curve-S3", "curve-S3H", "curve-S2"}) {
            EXPECT_NE(svg.find(std::string("id=\"") + id + "\""), std::string::npos) << id;
        }
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_NE(svg.find("S3e = 9.5151e-05, S3He = 6.62693e-05, S2e = 0.00155969"),
                  std::string::npos);
        EXPECT_EQ(listing(), "run.svg\n") << "a part file was left behind";
    }
}

TEST_F(PlotRun, orders_follow_the_unchanged_run) {
    const std::string transcript = read_file(FIXTURES + "/run_5_0_0.5.txt");
    for (const auto& [arguments, before] :
         {std::pair{std::vector<std::string>{"--orders"}, transcript},
          std::pair{std::vector<std::string>{"--orders", "5", "0", "0.5"},
                    without_prompts(transcript)}}) {
        const RunResult result = run(arguments, "5 0 0.5\n");
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.out.compare(0, before.size(), before), 0);
        const std::string header = "\nПорядок точности на отрезке [0, 2]:";
        EXPECT_EQ(result.out.compare(before.size(), header.size(), header), 0)
            << result.out.substr(before.size());
    }
}

TEST_F(PlotRun, a_picture_that_cannot_be_made_stops_the_run_first) {
    const std::string missing = folder + "/missing/run.svg";
    const std::string not_created = "Ошибка: не удалось создать файл картинки ";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
        int status;
    };
    const std::string no_folder = ": нет такой папки\n";
    const Case cases[] = {
        {{"--plot", missing}, not_created + missing + no_folder, 3},
        {{"--plot", missing, "5", "0", "0.5"}, not_created + missing + no_folder, 3},
        {{"--plot", folder}, not_created + folder + ": это папка\n", 3},
        {{"--plot", folder + "/"}, not_created + folder + "/: это папка\n", 3},
        {{"--plot", ""}, not_created + "\"\": пустое имя файла\n", 3},
        {{"5", "0", "0.5", "--plot"},
         "Ошибка: нет значения у параметра --plot; справка: splines --help\n", 2},
        // A refused grid is reported first, and no picture is attempted.
        {{"--plot", missing, "1", "0", "0.5"},
         "Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n", 1},
    };
    for (const Case& k : cases) {
        const RunResult result = run(k.arguments, "5 0 0.5\n");
        EXPECT_EQ(result.exit_status, k.status) << k.err;
        EXPECT_EQ(result.err, k.err);
        EXPECT_EQ(result.out, "") << "something was done before the failure was found";
    }
    EXPECT_EQ(listing(), "");
}

TEST_F(PlotRun, a_write_that_fails_midway_leaves_the_old_picture) {
    const std::string picture = folder + "/run.svg";
    {
        std::FILE* old = std::fopen(picture.c_str(), "w");
        ASSERT_NE(old, nullptr);
        std::fputs("old picture\n", old);
        std::fclose(old);
    }
    // Files may grow to 16 KiB: the run's 2 KiB of output fit, the picture
    // (more than 100 KiB) does not.
    RunSetup limited;
    limited.file_size_limit = 16384;
    const RunResult result = run({"--plot", picture, "5", "0", "0.5"}, "", limited);
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 3);
    EXPECT_EQ(result.err, "Ошибка: не удалось записать картинку в файл " + picture +
                              ": превышен предел размера файла\n");
    EXPECT_EQ(result.out, without_prompts(read_file(FIXTURES + "/run_5_0_0.5.txt")));
    EXPECT_EQ(read_file(picture), "old picture\n");
    EXPECT_EQ(listing(), "run.svg\n") << "a part file was left behind";
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(PlotRun, the_order_study_gets_a_third_panel_only_when_it_ran) {
    const std::string picture = folder + "/run.svg";
    struct Case {
        std::vector<std::string> grid_and_study;
        int markers;          // per spline; -1 for no panel
        bool zero_errors;     // every error zero: the note, no marker, no reference
        const char* view_box;
    };
    const Case cases[] = {
        {{"5", "0", "0.5"}, -1, false, "viewBox=\"0 0 900 700\""},
        {{"--orders", "5", "0", "0.5"}, 4, false, "viewBox=\"0 0 900 1000\""},
        {{"--orders=7", "11", "-3", "0.6"}, 7, false, "viewBox=\"0 0 900 1000\""},
        // The note under the study's panel takes a line more.
        {{"--orders", "50", "0", "1e-140"}, 0, true, "viewBox=\"0 0 900 1018\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.grid_and_study[0] << " " << k.grid_and_study[1]);
        std::vector<std::string> arguments = k.grid_and_study;
        const RunResult without_picture = run(arguments);
        arguments.insert(arguments.begin(), {"--plot", picture});
        const RunResult result = run(arguments);
        ASSERT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.out, without_picture.out) << "the picture changed standard output";
        const std::string svg = read_file(picture);
        EXPECT_TRUE(xml_parses(picture));
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_NE(svg.find(k.view_box), std::string::npos);
        if (k.markers < 0) {
            EXPECT_EQ(svg.find("orders-panel"), std::string::npos);
            EXPECT_EQ(svg.find("h⁴"), std::string::npos);
            continue;
        }
        EXPECT_EQ(occurrences(svg, "id=\"orders-panel\""), 1u);
        for (const char* spline : {"S3", "S3H", "S2"}) {
            EXPECT_EQ(occurrences(svg, std::string("class=\"row-") + spline + "\""),
                      static_cast<std::size_t>(k.markers)) << spline;
            EXPECT_EQ(occurrences(svg, std::string("id=\"orders-") + spline + "\""), 1u);
        }
        const std::size_t references = k.zero_errors ? 0 : 1;
        EXPECT_EQ(occurrences(svg, ">h⁴</text>"), references);
        EXPECT_EQ(occurrences(svg, ">h³</text>"), references);
        EXPECT_EQ(occurrences(svg, "Не показаны строки с погрешностью, равной нулю"),
                  k.zero_errors ? 1u : 0u);
    }
}

// The picture evaluates the function where the run does not: a pole that
// a dense point hits, or that sends the curve far beyond the printed
// values, leaves a gap or a cut in the picture, never a refusal.
TEST_F(PlotRun, the_picture_never_refuses_a_run) {
    const std::string picture = folder + "/run.svg";
    const std::vector<std::vector<std::string>> runs = {
        {"-f", "1/(x-0.0125)", "5", "0", "0.5"},
        {"-f", "tan(x)", "--orders", "11", "1", "0.1"},
    };
    for (const std::vector<std::string>& arguments : runs) {
        SCOPED_TRACE(arguments[1]);
        const RunResult without_picture = run(arguments);
        std::vector<std::string> with_picture = arguments;
        with_picture.insert(with_picture.begin(), {"--plot", picture});
        const RunResult result = run(with_picture);
        EXPECT_EQ(without_picture.exit_status, 0) << without_picture.err;
        EXPECT_EQ(result.exit_status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, without_picture.out);
        EXPECT_TRUE(xml_parses(picture));
        const std::string svg = read_file(picture);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
    }
}

// ---- Where the picture goes ---------------------------------------------------

bool is_picture(const std::string& text) {
    return text.rfind("<?xml", 0) == 0 && text.find("</svg>") != std::string::npos;
}

bool is_table(const std::string& text) {
    return text.rfind("x,F,S3,S3H,S2,E_S3,E_S3H,E_S2\n0.25,", 0) == 0 && text.back() == '\n';
}

bool is_json_document(const std::string& text) {
    return nlohmann::json::accept(text) && text.find("\"samples\"") != std::string::npos;
}

// The options that write a file, their messages, and what their file holds.
// The CSV and JSON files of the run in the table fit a pipe's buffer, and
// one write hands them over whole before any reader can leave.
struct OutputOption {
    const char* option;
    const char* not_created;
    const char* not_written;
    bool (*is_content)(const std::string& text);
    bool more_than_a_pipe_holds;
};
const OutputOption OUTPUT_OPTIONS[] = {
    {"--plot", "Ошибка: не удалось создать файл картинки ",
     "Ошибка: не удалось записать картинку в файл ", is_picture, true},
    {"--csv", "Ошибка: не удалось создать файл CSV ", "Ошибка: не удалось записать CSV в файл ",
     is_table, false},
    {"--json", "Ошибка: не удалось создать файл JSON ", "Ошибка: не удалось записать JSON в файл ",
     is_json_document, false},
};

struct stat status_of(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status;
}

void write_text(const std::string& path, const std::string& text, mode_t mode, long user) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr) << path;
    std::fputs(text.c_str(), file);
    std::fclose(file);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    if (user >= 0) {
        ASSERT_EQ(lchown(path.c_str(), static_cast<uid_t>(user), static_cast<gid_t>(user)), 0);
    }
}

void make_fifo(const std::string& path, long user) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    if (user >= 0) {
        ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(user), static_cast<gid_t>(user)), 0);
    }
}

// Reads a named pipe from before the program opens it until it is closed,
// as a reader waiting for the picture would; or, `leaving`, closes it as
// soon as the picture begins to come, as a reader that has seen enough.
// The program does not inherit it, so this is the pipe's only reader.
class PipeReader {
public:
    explicit PipeReader(const std::string& path, bool leaving = false)
        : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)), leaving_(leaving),
          thread_([this] { drain(); }) {}
    ~PipeReader() {
        if (thread_.joinable()) {
            finish();  // a row that failed early
        }
    }
    std::string finish() {
        thread_.join();
        if (fd_ >= 0) {
            close(fd_);
        }
        return received_;
    }

private:
    void drain() {
        // Before a writer comes, poll waits; once it has gone, read ends.
        char buffer[65536];
        for (pollfd p{fd_, POLLIN, 0}; poll(&p, 1, RUN_TIME_LIMIT_MS) > 0;) {
            if (leaving_) {
                close(fd_);
                fd_ = -1;
                return;
            }
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                received_.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EAGAIN) {
                return;
            }
        }
    }
    int fd_;
    bool leaving_;
    std::string received_;
    std::thread thread_;
};

// Makes the folders of `relative` (a path of folders, each name shorter
// than the system's limit, the whole maybe longer than a path may be) below
// `base`, given to `user` when one is named; the descriptor of the last.
int make_folders_below(const std::string& base, const std::string& relative, long user) {
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (std::size_t at = 0; fd >= 0 && at < relative.size();) {
        const std::size_t slash = std::min(relative.find('/', at), relative.size());
        const std::string name = relative.substr(at, slash - at);
        at = slash + 1;
        const bool made = mkdirat(fd, name.c_str(), 0755) == 0;
        const int next = made ? openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY) : -1;
        close(fd);
        fd = next;
        if (fd >= 0 && user >= 0 && fchown(fd, static_cast<uid_t>(user), static_cast<gid_t>(user)) != 0) {
            close(fd);
            fd = -1;
        }
    }
    EXPECT_GE(fd, 0) << "folders below " << base;
    return fd;
}

// Reads `relative` below `base`, folder by folder: the whole path may be
// longer than the system lets one name be.
std::string read_below(const std::string& base, const std::string& relative, struct stat* status = nullptr) {
    int fd = open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (std::size_t at = 0; fd >= 0;) {
        const std::size_t slash = relative.find('/', at);
        const std::string name = relative.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
        const int next = openat(fd, name.c_str(), slash == std::string::npos ? O_RDONLY : O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        if (slash == std::string::npos) {
            break;
        }
        at = slash + 1;
    }
    std::string text;
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << relative.substr(0, 60) << "... below " << base;
        return text;
    }
    if (status != nullptr) {
        fstat(fd, status);
    }
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

// Every kind of target, each made in a folder of its own, for each option
// that writes a file. As root the runs are made as a user without rights,
// so that refused permissions are met.
TEST_F(PlotRun, each_kind_of_target_gets_each_file_its_own_way) {
    const bool root = geteuid() == 0;
    const long user = root ? UNPRIVILEGED_USER : -1;
    const mode_t mask = umask(0);
    umask(mask);
    const std::string run_out = without_prompts(read_file(FIXTURES + "/run_5_0_0.5.txt"));
    const std::string long_name(255, 'n');
    // 21 folders and a short name: 4095 bytes, the longest path the system
    // takes, below a folder that makes it longer than that.
    std::string deep_folders;
    for (int k = 0; k < 20; ++k) {
        deep_folders += std::string(200, 'd') + "/";
    }
    deep_folders += std::string(69, 'e') + "/";
    const std::string deep_path = deep_folders + "p.svg";
    const std::string deep_listing = std::string(200, 'd') + "\n";

    struct stat before {};
    std::unique_ptr<PipeReader> reader;
    const OutputOption* output = &OUTPUT_OPTIONS[0];
    // What the file of the option under test holds.
    const auto is_content = [&](const std::string& text) { return output->is_content(text); };
    struct Case {
        const char* what;
        std::string plot;  // in the row's folder "d", unless absolute
        std::function<void(const std::string& d)> make;
        int status;
        const char* refused;  // the reason when refused before the first line
        const char* failed;   // the reason when the picture fails at the end
        std::function<void(const std::string& d, const std::string& plot)> check;
        const char* listing;  // what the row's folder holds afterwards
        bool needs_root = false;
        bool as_root = false;        // run by root itself, not by the user without rights
        bool new_session = false;    // run without a controlling terminal
        bool in_row_folder = false;  // run in "d", `plot` named from there
        bool more_than_a_pipe_holds = false;  // only for a file that does not fit a pipe's buffer
    };
    const Case cases[] = {
        {"regular file: replaced whole, its mode kept", "pic.svg",
         [&](const std::string& d) {
             write_text(d + "/pic.svg", "old\n", 0640, user);
             before = status_of(d + "/pic.svg");
         },
         0, nullptr, nullptr,
         [&](const std::string&, const std::string& plot) {
             EXPECT_TRUE(is_content(read_file(plot)));
             const struct stat after = status_of(plot);
             EXPECT_EQ(after.st_mode & 07777, 0640u);
             EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced";
         },
         "pic.svg\n"},
        {"new file: the usual mode", "new.svg", [](const std::string&) {}, 0, nullptr, nullptr,
         [&](const std::string&, const std::string& plot) {
             EXPECT_TRUE(is_content(read_file(plot)));
             EXPECT_EQ(status_of(plot).st_mode & 07777, 0666u & ~mask);
         },
         "new.svg\n"},
        {"symbolic link: the target replaced, the link kept", "link.svg",
         [&](const std::string& d) {
             write_text(d + "/target.svg", "old\n", 0644, user);
             ASSERT_EQ(symlink("target.svg", (d + "/link.svg").c_str()), 0);
         },
         0, nullptr, nullptr,
         [&](const std::string& d, const std::string& plot) {
             EXPECT_TRUE(S_ISLNK(status_of(plot).st_mode));
             EXPECT_TRUE(is_content(read_file(d + "/target.svg")));
         },
         "link.svg\ntarget.svg\n"},
        {"symbolic link to nothing yet: its target made", "link.svg",
         [&](const std::string& d) { ASSERT_EQ(symlink("made.svg", (d + "/link.svg").c_str()), 0); },
         0, nullptr, nullptr,
         [&](const std::string& d, const std::string& plot) {
             EXPECT_TRUE(S_ISLNK(status_of(plot).st_mode));
             EXPECT_TRUE(is_content(read_file(d + "/made.svg")));
         },
         "link.svg\nmade.svg\n"},
        {"hard-linked file: written in place, both names kept", "a.svg",
         [&](const std::string& d) {
             write_text(d + "/a.svg", "old\n", 0644, user);
             ASSERT_EQ(link((d + "/a.svg").c_str(), (d + "/b.svg").c_str()), 0);
             before = status_of(d + "/a.svg");
         },
         0, nullptr, nullptr,
         [&](const std::string& d, const std::string& plot) {
             const struct stat after = status_of(plot);
             EXPECT_EQ(after.st_ino, before.st_ino);
             EXPECT_EQ(after.st_nlink, 2u);
             EXPECT_TRUE(is_content(read_file(d + "/b.svg")));
         },
         "a.svg\nb.svg\n"},
        {"name of 255 bytes", long_name, [](const std::string&) {}, 0, nullptr, nullptr,
         [&](const std::string&, const std::string& plot) { EXPECT_TRUE(is_content(read_file(plot))); },
         nullptr},
        {"name of 256 bytes", long_name + "n", [](const std::string&) {}, 3,
         ": слишком длинное имя\n", nullptr, [](const std::string&, const std::string&) {}, ""},
        {"read-only file of the user's own", "ro.svg",
         [&](const std::string& d) { write_text(d + "/ro.svg", "old\n", 0444, user); }, 3,
         ": нет прав на запись\n", nullptr,
         [&](const std::string&, const std::string& plot) {
             EXPECT_EQ(read_file(plot), "old\n");
             EXPECT_EQ(status_of(plot).st_mode & 07777, 0444u);
         },
         "ro.svg\n"},
        {"writable file in a folder the user may not write", "open.svg",
         [&](const std::string& d) {
             write_text(d + "/open.svg", "old\n", 0666, user);
             ASSERT_EQ(chmod(d.c_str(), 0555), 0);
         },
         3, ": нет прав на запись в папку\n", nullptr,
         [&](const std::string& d, const std::string& plot) {
             EXPECT_EQ(read_file(plot), "old\n");
             ASSERT_EQ(chmod(d.c_str(), 0755), 0);
         },
         "open.svg\n"},
        // A new file cannot be given to another user but by root: the
        // file is written where it is, and stays its owner's.
        {"another user's writable file in a sticky folder: written in place, its owner kept",
         "theirs.svg",
         [&](const std::string& d) {
             write_text(d + "/theirs.svg", "old\n", 0666, -1);
             before = status_of(d + "/theirs.svg");
             ASSERT_EQ(chown(d.c_str(), 0, 0), 0);
             ASSERT_EQ(chmod(d.c_str(), 01777), 0);
         },
         0, nullptr, nullptr,
         [&](const std::string&, const std::string& plot) {
             EXPECT_TRUE(is_content(read_file(plot)));
             const struct stat after = status_of(plot);
             EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by a file of the user's own";
             EXPECT_EQ(after.st_uid, 0u);
             EXPECT_EQ(after.st_mode & 07777, 0666u);
         },
         "theirs.svg\n", true},
        {"another user's file replaced by root: its owner and group kept", "users.svg",
         [&](const std::string& d) {
             write_text(d + "/users.svg", "old\n", 0604, UNPRIVILEGED_USER);
             before = status_of(d + "/users.svg");
         },
         0, nullptr, nullptr,
         [&](const std::string&, const std::string& plot) {
             EXPECT_TRUE(is_content(read_file(plot)));
             const struct stat after = status_of(plot);
             EXPECT_NE(after.st_ino, before.st_ino) << "written in place, not replaced";
             EXPECT_EQ(after.st_uid, before.st_uid);
             EXPECT_EQ(after.st_gid, before.st_gid);
             EXPECT_EQ(after.st_mode & 07777, 0604u);
         },
         "users.svg\n", true, true},
        {"symbolic links in a loop", "a.svg",
         [](const std::string& d) {
             ASSERT_EQ(symlink("b.svg", (d + "/a.svg").c_str()), 0);
             ASSERT_EQ(symlink("a.svg", (d + "/b.svg").c_str()), 0);
         },
         3, ": петля символических ссылок\n", nullptr, [](const std::string&, const std::string&) {},
         "a.svg\nb.svg\n"},
        {"new file at a path of 4095 bytes", deep_path,
         [&](const std::string& d) { close(make_folders_below(d, deep_folders, user)); },
         0, nullptr, nullptr,
         [&](const std::string& d, const std::string& plot) {
             EXPECT_TRUE(is_content(read_below(d, plot)));
         },
         deep_listing.c_str(), false, false, false, true},
        {"existing file whose full path is longer than a path may be: replaced", deep_path,
         [&](const std::string& d) {
             const int below = make_folders_below(d, deep_folders, user);
             const std::string name = deep_path.substr(deep_folders.size());
             const int fd = openat(below, name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0640);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(write(fd, "old\n", 4), 4);
             if (user >= 0) {
                 ASSERT_EQ(fchown(fd, static_cast<uid_t>(user), static_cast<gid_t>(user)), 0);
             }
             ASSERT_EQ(fstat(fd, &before), 0);
             close(fd);
             close(below);
         },
         0, nullptr, nullptr,
         [&](const std::string& d, const std::string& plot) {
             struct stat after {};
             EXPECT_TRUE(is_content(read_below(d, plot, &after)));
             EXPECT_NE(after.st_ino, before.st_ino);
             EXPECT_EQ(after.st_mode & 07777, 0640u);
         },
         deep_listing.c_str(), false, false, false, true},
        {"named pipe with a reader: written into it", "pipe",
         [&](const std::string& d) {
             make_fifo(d + "/pipe", user);
             reader = std::make_unique<PipeReader>(d + "/pipe");
         },
         0, nullptr, nullptr,
         [&](const std::string&, const std::string& plot) {
             EXPECT_TRUE(is_content(reader->finish()));
             EXPECT_TRUE(S_ISFIFO(status_of(plot).st_mode));
         },
         "pipe\n"},
        {"named pipe that no one reads", "pipe",
         [&](const std::string& d) { make_fifo(d + "/pipe", user); }, 3, nullptr,
         ": канал никто не читает\n",
         [&](const std::string&, const std::string& plot) {
             EXPECT_TRUE(S_ISFIFO(status_of(plot).st_mode));
         },
         "pipe\n"},
        // The signal of a pipe that has lost its reader ends a run only
        // where standard output goes.
        {"named pipe whose reader leaves early", "pipe",
         [&](const std::string& d) {
             make_fifo(d + "/pipe", user);
             reader = std::make_unique<PipeReader>(d + "/pipe", true);
         },
         3, nullptr, ": канал никто не читает\n",
         [&](const std::string&, const std::string&) { EXPECT_EQ(reader->finish(), ""); }, "pipe\n",
         false, false, false, false, true},
        // The machine's devices are only opened, and must stay devices.
        {"/dev/null", "/dev/null", [&](const std::string&) { before = status_of("/dev/null"); }, 0,
         nullptr, nullptr,
         [&](const std::string&, const std::string& plot) {
             const struct stat after = status_of(plot);
             EXPECT_TRUE(S_ISCHR(after.st_mode));
             EXPECT_EQ(after.st_rdev, before.st_rdev);
         },
         ""},
        {"/dev/full", "/dev/full", [&](const std::string&) { before = status_of("/dev/full"); }, 3,
         nullptr, ": нет места на диске\n",
         [&](const std::string&, const std::string& plot) {
             const struct stat after = status_of(plot);
             EXPECT_TRUE(S_ISCHR(after.st_mode));
             EXPECT_EQ(after.st_rdev, before.st_rdev);
         },
         ""},
        {"the file standard output goes to", "/dev/stdout", [](const std::string&) {}, 3,
         ": туда идёт стандартный вывод, он занят самой работой\n", nullptr,
         [](const std::string&, const std::string&) {}, ""},
        {"/dev/tty of a run without a terminal", "/dev/tty", [](const std::string&) {}, 3,
         ": нет терминала\n", nullptr, [](const std::string&, const std::string&) {}, "", false,
         false, true},
        // Root may write it, but /proc makes no file to replace it with.
        {"a file of /proc", "/proc/version", [](const std::string&) {}, 3,
         ": в этой папке нельзя создавать файлы\n", nullptr,
         [](const std::string&, const std::string&) {}, "", true, true},
    };
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);  // for that user to reach the rows' folders
    int row = 0;
    // Every row for the picture, then every row for the CSV file and the JSON file.
    const std::size_t rows = sizeof cases / sizeof cases[0];
    for (std::size_t n = 0; n < rows * (sizeof OUTPUT_OPTIONS / sizeof OUTPUT_OPTIONS[0]); ++n) {
        const OutputOption& option = OUTPUT_OPTIONS[n / rows];
        const Case& k = cases[n % rows];
        output = &option;
        SCOPED_TRACE(std::string(option.option) + ", " + k.what);
        if ((k.needs_root && !root) || (k.more_than_a_pipe_holds && !option.more_than_a_pipe_holds)) {
            continue;  // another user's file cannot be made, or the file fits the pipe
        }
        const std::string d = folder + "/" + std::to_string(row++);
        ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
        if (user >= 0) {
            ASSERT_EQ(chown(d.c_str(), static_cast<uid_t>(user), static_cast<gid_t>(user)), 0);
        }
        k.make(d);
        const std::string plot = k.plot[0] == '/' || k.in_row_folder ? k.plot : d + "/" + k.plot;
        RunSetup setup;
        setup.user = k.as_root ? -1 : user;
        setup.new_session = k.new_session;
        setup.working_folder = k.in_row_folder ? d : "";
        const RunResult result = run({option.option, plot, "5", "0", "0.5"}, "", setup);
        ASSERT_TRUE(result.exited);
        EXPECT_EQ(result.exit_status, k.status);
        if (k.refused != nullptr) {
            EXPECT_EQ(result.err, option.not_created + plot + k.refused);
            EXPECT_EQ(result.out, "") << "refused only after the run had begun";
        } else {
            const std::string failed = k.failed == nullptr
                                           ? ""
                                           : option.not_written + plot + k.failed;
            EXPECT_EQ(result.err, failed);
            EXPECT_TRUE(result.out == run_out) << "the run itself changed";
        }
        k.check(d, plot);
        const std::string names = folder_listing(d);
        EXPECT_EQ(names, k.listing != nullptr ? k.listing : long_name + "\n");
    }
}

}  // namespace
