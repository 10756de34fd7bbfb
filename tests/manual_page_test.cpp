// The manual page and --help tell the same: the synopsis, and the grid, the
// options, the expression grammar and the exit statuses word for word.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace {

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

// --help: "USAGE: SYNOPSIS", then blocks, each a line "Name:" after an empty
// line, running to the next empty line.
Summary help_summary(const std::string& help, const std::string& usage) {
    Summary summary;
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

// The manual page: the synopsis under the section `synopsis`, and the words
// of every section by its name.
Summary manual_summary(const std::string& page, const std::string& synopsis) {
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
    summary.synopsis = summary.blocks[synopsis];
    return summary;
}

// A language's page and help, and the words by which the one finds the
// other's parts.
struct PageCase {
    const char* language;  // the value of --lang
    const char* page;
    const char* usage;     // what begins the synopsis line of --help
    const char* synopsis;  // and its section of the page
    const char* help_synopsis;
    std::map<std::string, std::string> sections;  // a block of --help -> the page's section
    // Words found in the options and in the exit statuses when each block
    // was read whole: {block, words}.
    std::pair<std::string, std::string> option_guard;
    std::pair<std::string, std::string> status_guard;
};

TEST(ManualPage, tells_what_help_tells_in_each_language) {
    // A block that --help gains must be given its section here.
    const PageCase cases[] = {
        {"ru", RUSSIAN_MANUAL_PAGE, "Использование: ", "СИНТАКСИС", "splines [ПАРАМЕТРЫ] [N x0 h]",
         {{"Сетка", "СЕТКА"},
          {"Параметры", "ПАРАМЕТРЫ"},
          {"Окружение", "ОКРУЖЕНИЕ"},
          {"Выражение функции", "ВЫРАЖЕНИЕ ФУНКЦИИ"},
          {"Коды завершения", "КОДЫ ЗАВЕРШЕНИЯ"}},
         {"Параметры", "--function=ВЫРАЖЕНИЕ"}, {"Коды завершения", "3 не удалось"}},
        {"en", MANUAL_PAGE, "Usage: ", "SYNOPSIS", "splines [OPTIONS] [N x0 h]",
         {{"Grid", "GRID"},
          {"Options", "OPTIONS"},
          {"Environment", "ENVIRONMENT"},
          {"Function expression", "FUNCTION EXPRESSION"},
          {"Exit statuses", "EXIT STATUS"}},
         {"Options", "--function=EXPRESSION"}, {"Exit statuses", "3 the picture"}},
    };
    for (const PageCase& k : cases) {
        SCOPED_TRACE(k.page);
        const RunResult result = run({"--help", std::string("--lang=") + k.language});
        ASSERT_EQ(result.exit_status, 0);
        const Summary help = help_summary(result.out, k.usage);
        const std::string page = read_file(k.page);
        ASSERT_FALSE(page.empty()) << "cannot read " << k.page;
        const Summary manual = manual_summary(page, k.synopsis);

        EXPECT_NE(page.find("\n.TH SPLINES 1 "), std::string::npos) << "not a page of section 1";
        EXPECT_NE(page.find("\"splines " SPLINES_VERSION "\""), std::string::npos)
            << "the page's heading does not name version " SPLINES_VERSION;

        ASSERT_EQ(help.synopsis, k.help_synopsis);
        EXPECT_EQ(manual.synopsis, help.synopsis);

        for (const auto& [block, text] : help.blocks) {
            ASSERT_EQ(k.sections.count(block), 1u) << "no section of the page for --help's " << block;
            ASSERT_NE(text, "") << "nothing found in --help's " << block;
            const std::string& section = k.sections.at(block);
            ASSERT_EQ(manual.blocks.count(section), 1u) << "the page has no " << section;
            EXPECT_EQ(manual.blocks.at(section), text) << "--help's " << block;
        }
        EXPECT_EQ(help.blocks.size(), k.sections.size());
        // Guards against a reading of --help that stops short.
        for (const auto& [block, text] : {k.option_guard, k.status_guard}) {
            ASSERT_EQ(help.blocks.count(block), 1u) << block;
            EXPECT_NE(help.blocks.at(block).find(text), std::string::npos) << text;
        }
    }
}

// --help fits a terminal of 80 columns in either language.
TEST(ManualPage, help_lines_fit_80_columns) {
    for (const char* language : {"--lang=ru", "--lang=en"}) {
        const RunResult result = run({"--help", language});
        ASSERT_EQ(result.exit_status, 0);
        for (const std::string& line : split_lines(result.out)) {
            std::size_t columns = 0;
            for (const char c : line) {
                columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
            }
            EXPECT_LT(columns, 80u) << language << ": " << line;
        }
    }
}

}  // namespace