#include "output_files.h"

#include <iostream>
#include <optional>

#include "console.h"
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

// The message that tells the reason for `fault`, to follow the file's name;
// none where there is no reason to tell (FileFault::other, none).
std::optional<Message> file_fault_reason(FileFault fault) {
    switch (fault) {
    case FileFault::empty_name:
        return Message::FILE_REASON_EMPTY_NAME;
    case FileFault::no_folder:
        return Message::FILE_REASON_NO_FOLDER;
    case FileFault::is_folder:
        return Message::FILE_REASON_IS_FOLDER;
    case FileFault::no_permission:
        return Message::FILE_REASON_NO_PERMISSION;
    case FileFault::folder_closed:
        return Message::FILE_REASON_FOLDER_CLOSED;
    case FileFault::no_new_files:
        return Message::FILE_REASON_NO_NEW_FILES;
    case FileFault::read_only:
        return Message::FILE_REASON_READ_ONLY;
    case FileFault::no_space:
        return Message::FILE_REASON_NO_SPACE;
    case FileFault::too_large:
        return Message::FILE_REASON_TOO_LARGE;
    case FileFault::no_reader:
        return Message::FILE_REASON_NO_READER;
    case FileFault::no_terminal:
        return Message::FILE_REASON_NO_TERMINAL;
    case FileFault::no_device:
        return Message::FILE_REASON_NO_DEVICE;
    case FileFault::io_error:
        return Message::FILE_REASON_IO_ERROR;
    case FileFault::link_loop:
        return Message::FILE_REASON_LINK_LOOP;
    case FileFault::name_too_long:
        return Message::FILE_REASON_NAME_TOO_LONG;
    case FileFault::standard_output:
        return Message::FILE_REASON_STANDARD_OUTPUT;
    case FileFault::none:
    case FileFault::other:
        break;
    }
    return std::nullopt;
}

// A file of its own, not standard output.
bool named(const char* path) { return path != nullptr && !names_standard_stream(path); }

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
    if (names_standard_stream(file.path)) {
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
    OutputFiles files;
    name_output_files(line, files);
    for (const OutputFile& file : files) {
        if (file.path == nullptr) {
            continue;
        }
        if (file.write != nullptr) {
            written = write_data_file(file, record) && written;
            continue;
        }
        const FileFault fault = write_output_target(file.path, picture.data(), picture.size());
        if (fault != FileFault::none) {
            report_file_fault(file.not_written, file.not_written_because, file.path, fault);
            written = false;
        }
    }
    return written;
}
