#include "output_files.h"

#include <cstring>
#include <iostream>
#include <optional>

#include "console.h"
#include "file_fault_reason.h"
#include "messages.h"
#include "output_target.h"
#include "progress_line.h"
#include "standard_streams.h"

namespace {

// An output file the command line names ("-" for standard output), its
// option, its messages and, for a data file, its writer and the name of its stage.
struct OutputFile {
    const char* option;
    const char* path;
    Message not_created;
    Message not_created_because;
    Message not_written;
    Message not_written_because;
    bool (*write)(const ChunkSink&, const RunRecord&, const Progress&, int);
    Message stage;
};

// The picture's file, then the data files in the order they are written.
constexpr std::size_t OUTPUT_FILES = 3;
using OutputFiles = OutputFile[OUTPUT_FILES];

void name_output_files(const CommandLine& line, OutputFiles& files) {
    // The picture is made before and written as it is; it has no writer here.
    files[0] = {"--plot",
                line.plot_file,
                Message::PLOT_NOT_CREATED,
                Message::PLOT_NOT_CREATED_BECAUSE,
                Message::PLOT_NOT_WRITTEN,
                Message::PLOT_NOT_WRITTEN_BECAUSE,
                nullptr,
                Message::END};
    files[1] = {"--csv",
                line.csv_file,
                Message::CSV_NOT_CREATED,
                Message::CSV_NOT_CREATED_BECAUSE,
                Message::CSV_NOT_WRITTEN,
                Message::CSV_NOT_WRITTEN_BECAUSE,
                write_csv,
                Message::PROGRESS_CSV};
    files[2] = {"--json",
                line.json_file,
                Message::JSON_NOT_CREATED,
                Message::JSON_NOT_CREATED_BECAUSE,
                Message::JSON_NOT_WRITTEN,
                Message::JSON_NOT_WRITTEN_BECAUSE,
                write_json,
                Message::PROGRESS_JSON};
}

// A file of its own, not standard output.
bool named(const char* path) { return path != nullptr && std::strcmp(path, "-") != 0; }

// Tells that an output file `path` could not be made or written (the
// message `plain_form`, or `reasoned_form` with the reason for `fault`).
void report_file_fault(Message plain_form, Message reasoned_form, const char* path,
                       FileFault fault) {
    const std::optional<Message> reason = file_fault_reason(fault);
    if (reason) {
        print_error(reasoned_form, {as_file_name(path), message_argument(*reason)});
    } else {
        print_error(plain_form, {as_file_name(path)});
    }
}

// Writes a data file to its path, or to standard output for "-"; false,
// with its message written, when it could not be.
bool write_data_file(const OutputFile& file, const RunRecord& record) {
    const int workers = data_file_threads();
    if (std::strcmp(file.path, "-") == 0) {
        // A terminal that shows the file itself gets no progress line over it.
        const ProgressLine line(file.stage, is_terminal(stderr) && !is_terminal(stdout));
        std::cout.flush();
        pass_standard_output_bytes();  // LF line ends on every system
        const ChunkSink standard_output = [](const char* data, std::size_t size) {
            return static_cast<bool>(std::cout.write(data, static_cast<std::streamsize>(size)));
        };
        file.write(standard_output, record, line.progress(), workers);
        return true;  // a loss is found and told at the end, as for the report
    }
    const ProgressLine line(file.stage, is_terminal(stderr));
    const FileFault fault = write_output_target(file.path, [&](const ChunkWriter& chunk) {
        file.write(chunk, record, line.progress(), workers);
    });
    if (fault != FileFault::none) {
        report_file_fault(file.not_written, file.not_written_because, file.path, fault);
        return false;
    }
    return true;
}

}  // namespace

bool outputs_apart(const CommandLine& line) {
    OutputFiles files;
    name_output_files(line, files);
    for (std::size_t i = 0; i < OUTPUT_FILES; ++i) {
        for (std::size_t k = i + 1; k < OUTPUT_FILES; ++k) {
            if (named(files[i].path) && named(files[k].path) &&
                same_regular_file(files[i].path, files[k].path)) {
                print_error(Message::SAME_OUTPUT_FILE,
                            {plain(files[i].option), as_typed(files[i].path),
                             plain(files[k].option), as_typed(files[k].path)});
                return false;
            }
        }
    }
    return true;
}

bool output_files_usable(const CommandLine& line) {
    OutputFiles files;
    name_output_files(line, files);
    for (const OutputFile& file : files) {
        if (!named(file.path)) {
            continue;
        }
        const FileFault fault = check_output_target(file.path);
        if (fault != FileFault::none) {
            report_file_fault(file.not_created, file.not_created_because, file.path, fault);
            return false;
        }
    }
    return true;
}

bool write_output_files(const CommandLine& line, const std::string& picture,
                        const RunRecord& record) {
    bool written = true;
    if (line.plot_file != nullptr) {
        const FileFault fault = write_output_target(line.plot_file, picture.data(), picture.size());
        if (fault != FileFault::none) {
            report_file_fault(Message::PLOT_NOT_WRITTEN, Message::PLOT_NOT_WRITTEN_BECAUSE,
                              line.plot_file, fault);
            written = false;
        }
    }
    OutputFiles files;
    name_output_files(line, files);
    for (const OutputFile& file : files) {
        if (file.write != nullptr && file.path != nullptr && !write_data_file(file, record)) {
            written = false;
        }
    }
    return written;
}
