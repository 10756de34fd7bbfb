// What a run left in a file or a folder, read back by the tests.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

// Reads a whole file into a string; empty if it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The names in a folder, hidden ones too, one a line in `ls -A` order: to
// see that a run left nothing behind.
inline std::string folder_listing(const std::string& folder) {
    std::string names;
    const std::string command = "ls -A '" + folder + "'";
    std::FILE* ls = popen(command.c_str(), "r");
    for (int ch; ls != nullptr && (ch = std::fgetc(ls)) != EOF;) {
        names.push_back(static_cast<char>(ch));
    }
    if (ls != nullptr) {
        pclose(ls);
    }
    return names;
}
