// Redirects what a piece of code writes to file descriptor 1, through printf
// and std::cout alike, in the order the bytes reach the descriptor.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

// Runs `body` with standard output going to the open descriptor `target`.
template <class Body>
void with_stdout_to(int target, Body body) {
    std::cout.flush();
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(target, STDOUT_FILENO);

    body();

    std::cout.flush();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
}

// Runs `body` and returns everything it wrote to standard output.
template <class Body>
std::string capture_stdout(Body body) {
    std::FILE* sink = std::tmpfile();
    with_stdout_to(fileno(sink), body);
    std::string text;
    std::rewind(sink);
    for (int ch; (ch = std::fgetc(sink)) != EOF;) {
        text.push_back(static_cast<char>(ch));
    }
    std::fclose(sink);
    return text;
}

// Runs `body` with its standard output thrown away.
template <class Body>
void discard_stdout(Body body) {
    const int null = open("/dev/null", O_WRONLY);
    with_stdout_to(null, body);
    close(null);
}
