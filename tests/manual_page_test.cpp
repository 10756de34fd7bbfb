// The manual page and --help tell the same: the synopsis, and the grid, the
// options, the expression grammar and the exit statuses word for word.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

const std::string PROGRAM = SPLINES_BINARY;

using Lines = std::vector<std::string>;

Lines split_lines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// `text` with every run of blanks made one blank, none at either end: how
// the words read, whatever the line breaks and the alignment.
std::string words(const std::string& text) {
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') {
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += c;
    }
    return out;
}

struct Summary {
    std::string synopsis;
    std::map<std::string, std::string> blocks;  // a block's name -> its words
};

// --help: "Использование: SYNOPSIS", then blocks, each a line "Name:" after an
// empty line, running to the next empty line.
Summary help_summary(const std::string& help) {
    Summary summary;
    const std::string usage = "Использование: ";
    std::string block;
    bool after_empty = false;
    for (const std::string& line : split_lines(help)) {
        if (line.compare(0, usage.size(), usage) == 0) {
            summary.synopsis = line.substr(usage.size());
        } else if (line.empty()) {
            block.clear();
        } else if (after_empty && line[0] != ' ' && line.back() == ':') {
            block = line.substr(0, line.size() - 1);
            summary.blocks[block];
        } else if (!block.empty()) {
            summary.blocks[block] = words(summary.blocks[block] + " " + line);
        }
        after_empty = line.empty();
    }
    return summary;
}

// What a manual page's source line shows the reader: the arguments of the
// font macros (.B and .I put blanks between them, .BR, .IR and the like
// none), nothing for the other requests, and text with its font escapes
// dropped, "\-" a hyphen and "\(em" a dash.
std::string shown(const std::string& line) {
    std::string text = line;
    if (!text.empty() && text[0] == '.') {
        const std::size_t end = text.find(' ');
        const std::string macro = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        if (macro.empty() || macro.size() > 2 || macro.find_first_not_of("BIR") != std::string::npos) {
            return "";
        }
        const std::string rest = end == std::string::npos ? "" : text.substr(end + 1);
        std::vector<std::string> arguments;
        for (std::size_t at = 0; at < rest.size();) {
            if (rest[at] == ' ') {
                ++at;
            } else if (rest[at] == '"') {
                const std::size_t close = rest.find('"', at + 1);
                arguments.push_back(rest.substr(at + 1, close - at - 1));
                at = close == std::string::npos ? rest.size() : close + 1;
            } else {
                const std::size_t space = rest.find(' ', at);
                arguments.push_back(rest.substr(at, space == std::string::npos ? std::string::npos : space - at));
                at = space == std::string::npos ? rest.size() : space;
            }
        }
        const std::string separator = macro.size() == 2 ? "" : " ";
        text.clear();
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            text += (i == 0 ? "" : separator) + arguments[i];
        }
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\\f") == 0 && i + 2 < text.size()) {
            i += 2;
        } else if (text.compare(i, 2, "\\-") == 0) {
            out += '-';
            ++i;
        } else if (text.compare(i, 2, "\\&") == 0) {
            ++i;
        } else if (text.compare(i, 4, "\\(em") == 0) {
            out += "—";
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The manual page: the synopsis under СИНТАКСИС, and the words of every
// section by its name.
Summary manual_summary(const std::string& page) {
    Summary summary;
    std::string section;
    for (const std::string& line : split_lines(page)) {
        if (line.compare(0, 3, ".\\\"") == 0) {
            continue;
        }
        if (line.compare(0, 4, ".SH ") == 0) {
            section = line.substr(4);
            summary.blocks[section];
            continue;
        }
        std::string& text = summary.blocks[section];
        text = words(text + " " + shown(line));
    }
    summary.synopsis = summary.blocks["СИНТАКСИС"];
    return summary;
}

TEST(ManualPage, tells_what_help_tells) {
    RunSetup setup;
    setup.arguments = {"--help"};
    const RunResult run = run_program(PROGRAM, setup);
    ASSERT_EQ(run.exit_status, 0);
    const Summary help = help_summary(run.out);
    const std::string page = read_file(MANUAL_PAGE);
    ASSERT_FALSE(page.empty()) << "cannot read " << MANUAL_PAGE;
    const Summary manual = manual_summary(page);

    EXPECT_NE(page.find("\n.TH SPLINES 1 "), std::string::npos) << "not a page of section 1";
    EXPECT_NE(page.find("\"splines " SPLINES_VERSION "\""), std::string::npos)
        << "the page's heading does not name version " SPLINES_VERSION;

    ASSERT_EQ(help.synopsis, "splines [ПАРАМЕТРЫ] [N x0 h]");
    EXPECT_EQ(manual.synopsis, help.synopsis);

    // Each block of --help and the section of the page that says the same.
    // A block that --help gains must be given its section here.
    const std::map<std::string, std::string> sections = {
        {"Сетка", "СЕТКА"},
        {"Параметры", "ПАРАМЕТРЫ"},
        {"Выражение функции", "ВЫРАЖЕНИЕ ФУНКЦИИ"},
        {"Коды завершения", "КОДЫ ЗАВЕРШЕНИЯ"},
    };
    for (const auto& [block, text] : help.blocks) {
        ASSERT_EQ(sections.count(block), 1u) << "no section of the page for --help's " << block;
        ASSERT_NE(text, "") << "nothing found in --help's " << block;
        ASSERT_EQ(manual.blocks.count(sections.at(block)), 1u) << "the page has no " << sections.at(block);
        EXPECT_EQ(manual.blocks.at(sections.at(block)), text) << "--help's " << block;
    }
    EXPECT_EQ(help.blocks.size(), sections.size());
    // Guards against a reading of --help that stops short.
    EXPECT_NE(help.blocks.at("Параметры").find("--function=ВЫРАЖЕНИЕ"), std::string::npos);
    EXPECT_NE(help.blocks.at("Коды завершения").find("3 не удалось"), std::string::npos);
}

// --help fits a terminal of 80 columns.
TEST(ManualPage, help_lines_fit_80_columns) {
    RunSetup setup;
    setup.arguments = {"--help"};
    const RunResult run = run_program(PROGRAM, setup);
    ASSERT_EQ(run.exit_status, 0);
    for (const std::string& line : split_lines(run.out)) {
        std::size_t columns = 0;
        for (const char c : line) {
            columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
        EXPECT_LT(columns, 80u) << line;
    }
}

}  // namespace