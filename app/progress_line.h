// The one line on standard error that shows how far a long stage of the
// run has come, for the computing rooms' Progress.
#pragma once

#include <cstddef>
#include <string>

#include "messages.h"
#include "progress.h"

// Stages of fewer units than this (points, intervals, rows) end too soon
// for a line to be worth showing.
constexpr std::size_t LONG_WORK = 100000;

// While it lives, shows "LABEL NN%" on one line of standard error, written
// over as the percentage grows, and clears the line when it ends, and so
// does a signal that ends the program meanwhile (Ctrl-C and the like).
// Nothing is written unless `shown` (standard error is a terminal) and the
// stage has at least LONG_WORK units.
class ProgressLine {
public:
    ProgressLine(Message label, bool shown);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // What the computing rooms are handed.
    const Progress& progress() const { return progress_; }

private:
    static void show(void* context, std::size_t done, std::size_t total);

    // What clears the line: a carriage return, blanks over it, another.
    std::string erase() const;

    Message label_;     // one byte per character, no placeholder
    int percent_ = -1;  // the percentage on the line; -1 before the first
    Progress progress_;
};
