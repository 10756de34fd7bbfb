// JSON readers (nlohmann's too) take "-0" for the integer 0; the program's
// files mean the double -0, so the tests read it as "-0.0".
#pragma once

#include <cstring>
#include <string>

// `text` with every whole "-0" rewritten as "-0.0": a "-0" with a digit,
// '.', 'e' or a quote after it stays.
inline std::string with_signed_zeros(const std::string& text) {
    std::string read;
    read.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        read += text[i];
        const bool whole_zero = text.compare(i, 2, "-0") == 0 &&
                                (i + 2 == text.size() || std::strchr(",]} \n", text[i + 2]) != nullptr);
        if (whole_zero) {
            read += "0.";
        }
    }
    return read;
}
