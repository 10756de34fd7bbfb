// Files a run reads (node files, tables), written into a fresh folder that
// is removed with them, and the lines of what a run wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "temp_folder.h"

class InputFiles : public TempFolderTest {
protected:
    // Writes `bytes` to the file `name` in the folder; returns its path.
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr) << path;
        if (file != nullptr) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
            std::fclose(file);
        }
        return path;
    }
};

// The lines of `text`, without their line feeds.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find('\n', begin)) != std::string::npos; begin = end + 1) {
        lines.push_back(text.substr(begin, end - begin));
    }
    if (begin < text.size()) {
        lines.push_back(text.substr(begin));
    }
    return lines;
}

// `text` with every "@" replaced by `path`: a message that names a file.
inline std::string naming(std::string text, const std::string& path) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
        text.replace(at, 1, path);
    }
    return text;
}

// The text that follows `label` + "(" ... ")=" on a line, e.g. the value of
// "S3H(0.5)=0.479426"; empty when the line is not one of `label`'s.
inline std::string value_after(const std::string& line, const std::string& label) {
    if (line.compare(0, label.size() + 1, label + "(") != 0) {
        return "";
    }
    const std::size_t at = line.find(")=");
    return at == std::string::npos ? "" : line.substr(at + 2);
}

// The figure printed by "% 6.2f", as a coefficient row holds it.
inline std::string cents(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "% 6.2f", value);
    return text;
}

// The figure printed in the default form of the output stream (%g).
inline std::string general(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The fields of a coefficient row "( a  b  c  d )".
inline std::vector<double> row_fields(const std::string& row) {
    std::vector<double> fields;
    const char* p = row.c_str() + 1;
    for (char* end = nullptr;; p = end) {
        const double value = std::strtod(p, &end);
        if (end == p) {
            break;
        }
        fields.push_back(value);
    }
    return fields;
}
