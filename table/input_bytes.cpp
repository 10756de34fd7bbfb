#include "input_bytes.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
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

// Appends the rest of `file` to `bytes`; the fault of a failed read.
InputFault read_to_end(std::FILE* file, std::string& bytes) {
    constexpr std::size_t CHUNK = 1 << 16;
    char chunk[CHUNK];
    try {
        for (;;) {
            const std::size_t got = std::fread(chunk, 1, CHUNK, file);
            bytes.append(chunk, got);
            if (got == CHUNK) {
                continue;
            }
            if (!std::ferror(file)) {
                return InputFault::none;
            }
            const int error = errno;
            if (error != EINTR) {
                return error == EISDIR ? InputFault::is_folder : InputFault::unreadable;
            }
            std::clearerr(file);
        }
    } catch (const std::bad_alloc&) {
        return InputFault::out_of_memory;
    }
}

}  // namespace

InputFault read_input_bytes(const std::string& path, std::string& bytes) {
    bytes.clear();
    if (path.empty()) {
        return InputFault::empty_name;
    }
    InputFault fault = InputFault::none;
    if (path == "-") {
        fault = read_to_end(stdin, bytes);
    } else {
        errno = 0;
        std::FILE* const file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            return open_fault(path, errno);
        }
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size < bytes.max_size()) {
            try {
                bytes.reserve(static_cast<std::size_t>(size));
            } catch (const std::bad_alloc&) {
                fault = InputFault::out_of_memory;
            }
        }
        if (fault == InputFault::none) {
            fault = read_to_end(file, bytes);
        }
        std::fclose(file);
    }
    if (fault != InputFault::none) {
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return fault;
}
