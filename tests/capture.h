// Captures what a piece of code writes to file descriptor 1, through printf
// and std::cout alike, in the order the bytes reach the descriptor.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

template <class Body>
std::string capture_stdout(Body body) {
    std::cout.flush();
    std::fflush(stdout);
    std::FILE* sink = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    dup2(fileno(sink), STDOUT_FILENO);

    body();

    std::cout.flush();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    std::string text;
    std::rewind(sink);
    for (int ch; (ch = std::fgetc(sink)) != EOF;) {
        text.push_back(static_cast<char>(ch));
    }
    std::fclose(sink);
    return text;
}
