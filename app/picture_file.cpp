#include "picture_file.h"

#include <cstdio>

#include "platform.h"

namespace {

// Names tried for the file beside `path`: path.part, path.part1, ...
constexpr int PART_NAMES = 100;

// Creates a new file beside `path`, its name left in `name`; nullptr when
// none of the names can be created.
std::FILE* create_beside(const char* path, std::string& name) {
    for (int n = 0; n < PART_NAMES; ++n) {
        name = std::string(path) + ".part" + (n == 0 ? std::string() : std::to_string(n));
        bool exists = false;
        std::FILE* file = create_new_file(name.c_str(), exists);
        if (file != nullptr || !exists) {
            return file;
        }
    }
    return nullptr;
}

}  // namespace

bool picture_can_be_created(const char* path) {
    if (path[0] == '\0' || is_directory(path)) {
        return false;
    }
    std::string name;
    std::FILE* file = create_beside(path, name);
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    std::remove(name.c_str());
    return true;
}

bool write_picture(const char* path, const std::string& contents) {
    std::string name;
    std::FILE* file = create_beside(path, name);
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    if (written && flushed && closed && replace_file(name.c_str(), path)) {
        return true;
    }
    std::remove(name.c_str());
    return false;
}
