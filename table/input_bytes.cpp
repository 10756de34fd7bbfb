#include "input_bytes.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

bool is_folder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

// A name that does not exist: the file is missing where its folder exists
// (or where it names no folder at all), else a folder on the way is.
InputFault missing(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() || is_folder(folder.string()) ? InputFault::no_file : InputFault::no_folder;
}

// The fault of an fopen that failed with `error`. Windows refuses to open a
// folder with EACCES, Linux opens it and fails the read with EISDIR.
InputFault open_fault(const std::string& path, int error) {
    switch (error) {
    case ENOENT:
        return missing(path);
    case ENOTDIR:
        return InputFault::no_folder;
    case EISDIR:
        return InputFault::is_folder;
    case EACCES:
    case EPERM:
        return is_folder(path) ? InputFault::is_folder : InputFault::no_permission;
    case ENAMETOOLONG:
        return InputFault::name_too_long;
    case ENOMEM:
        return InputFault::out_of_memory;
    default:
        return InputFault::unreadable;
    }
}

}  // namespace

InputFile::InputFile(const std::string& path) {
    if (path.empty()) {
        fault_ = InputFault::empty_name;
        return;
    }
    if (path == "-") {
        file_ = stdin;
        return;
    }
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        fault_ = open_fault(path, errno);
    }
}

InputFile::~InputFile() {
    if (file_ != nullptr && file_ != stdin) {
        std::fclose(file_);
    }
}

InputFault read_fault(int error) { return error == EISDIR ? InputFault::is_folder : InputFault::unreadable; }
