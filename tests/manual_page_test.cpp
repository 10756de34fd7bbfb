// The manual page and --help tell the same: the synopsis, the set of options
// and the exit statuses with their texts, word for word.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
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

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The option names that an entry's heading line begins with: "-h, --help"
// gives -h and --help, "--plot ФАЙЛ" gives --plot, "--orders=ROWS" --orders.
std::set<std::string> option_names(const std::string& heading) {
    std::set<std::string> names;
    std::size_t at = heading.find_first_not_of(' ');
    while (at < heading.size() && heading[at] == '-') {
        const std::size_t end = heading.find_first_of(" ,", at);
        const std::string word = heading.substr(at, end == std::string::npos ? std::string::npos : end - at);
        names.insert(word.substr(0, word.find_first_of("=[")));
        if (end == std::string::npos || heading.compare(end, 2, ", ") != 0) {
            break;
        }
        at = end + 2;
    }
    return names;
}

struct Summary {
    std::string synopsis;
    std::set<std::string> options;
    std::map<std::string, std::string> exit_statuses;  // status -> its text
};

// --help: "Использование: SYNOPSIS", then blocks under "Параметры:" and "Коды
// завершения:" whose entries start two spaces in and go on further in.
Summary help_summary(const std::string& help) {
    Summary summary;
    std::string block;
    std::string last_status;
    for (const std::string& line : split_lines(help)) {
        const std::string usage = "Использование: ";
        if (line.compare(0, usage.size(), usage) == 0) {
            summary.synopsis = line.substr(usage.size());
        } else if (line.empty() || line[0] != ' ') {
            block = line;
            last_status.clear();
        } else if (block == "Параметры:" && line.compare(0, 3, "  -") == 0) {
            const std::set<std::string> names = option_names(line);
            summary.options.insert(names.begin(), names.end());
        } else if (block == "Коды завершения:") {
            if (line.size() > 2 && line[2] != ' ') {
                const std::size_t end = line.find(' ', 2);
                last_status = line.substr(2, end - 2);
                summary.exit_statuses[last_status] = trimmed(line.substr(end));
            } else if (!last_status.empty()) {
                summary.exit_statuses[last_status] += " " + trimmed(line);
            }
        }
    }
    return summary;
}

// A manual page's source line as the reader sees it: font macros and font
// escapes dropped, "\-" a hyphen, "\(em" a dash. The alternating macros (.BR,
// .BI, ...) join their arguments, .B and .I put spaces between them.
std::string shown(const std::string& line) {
    std::string text = line;
    if (!text.empty() && text[0] == '.') {
        const std::size_t end = text.find(' ');
        const std::string macro = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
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
        } else if (text.compare(i, 4, "\\(em") == 0) {
            out += "—";
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The manual page: the synopsis under СИНТАКСИС, and under ПАРАМЕТРЫ and
// КОДЫ ЗАВЕРШЕНИЯ one .TP entry per option or status: its heading line, then
// its text.
Summary manual_summary(const std::string& page) {
    Summary summary;
    std::string section;
    std::string heading;       // of the current .TP entry
    bool after_tp = false;
    for (const std::string& line : split_lines(page)) {
        if (line.compare(0, 3, ".\\\"") == 0) {
            continue;
        }
        if (line.compare(0, 4, ".SH ") == 0) {
            section = line.substr(4);
            heading.clear();
            continue;
        }
        if (line == ".TP") {
            after_tp = true;
            continue;
        }
        if (line == ".PP") {
            heading.clear();
            continue;
        }
        const std::string text = shown(line);
        if (section == "СИНТАКСИС") {
            summary.synopsis += (summary.synopsis.empty() ? "" : " ") + text;
        } else if (after_tp) {
            heading = text;
            if (section == "ПАРАМЕТРЫ") {
                const std::set<std::string> names = option_names(heading);
                summary.options.insert(names.begin(), names.end());
            } else if (section == "КОДЫ ЗАВЕРШЕНИЯ") {
                summary.exit_statuses[heading];
            }
        } else if (section == "КОДЫ ЗАВЕРШЕНИЯ" && !heading.empty()) {
            std::string& status_text = summary.exit_statuses[heading];
            status_text += (status_text.empty() ? "" : " ") + text;
        }
        after_tp = false;
    }
    if (summary.synopsis.compare(0, 8, "splines ") == 0) {
        summary.synopsis.erase(0, 8);
    }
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

    // Guards against a parser that finds nothing in either.
    ASSERT_EQ(help.synopsis, "splines [ПАРАМЕТРЫ] [N x0 h]");
    ASSERT_TRUE(help.options.count("--help") == 1 && help.options.count("--version") == 1);
    ASSERT_EQ(help.exit_statuses.count("0"), 1u);

    EXPECT_EQ(manual.synopsis, help.synopsis.substr(8));
    EXPECT_EQ(manual.options, help.options);
    EXPECT_EQ(manual.exit_statuses, help.exit_statuses);
}

}  // namespace
