// A temporary file of the tests' own, made whole before anything reads it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>

// Makes a new file under /tmp holding `contents`, open for reading and
// writing at its start, and leaves its path in `path`. Returns the
// descriptor; -1, with the file removed, when it could not be made or
// written whole. The caller closes and removes it.
inline int temp_file(const std::string& contents, std::string& path) {
    char name[] = "/tmp/splines-test-XXXXXX";
    const int fd = mkstemp(name);
    // No file, or none made whole: nothing left behind, no path.
    const auto give_up = [&]() {
        if (fd >= 0) {
            close(fd);
            unlink(name);
        }
        path.clear();
        return -1;
    };
    if (fd < 0) {
        return give_up();
    }
    path = name;
    for (std::size_t done = 0; done < contents.size();) {
        const ssize_t written = write(fd, contents.data() + done, contents.size() - done);
        if (written <= 0) {
            return give_up();
        }
        done += static_cast<std::size_t>(written);
    }
    if (lseek(fd, 0, SEEK_SET) != 0) {
        return give_up();
    }
    return fd;
}
