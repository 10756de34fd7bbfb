// The links of the README and of doc/*.md: every relative link names a file
// or folder of the source tree, and every #anchor a heading of the page it
// points into, as GitHub makes the headings' anchors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Up to three blanks, then the rest of the line.
std::string unindented(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size() && at < 3 && line[at] == ' ') {
        ++at;
    }
    return line.substr(at);
}

// The lines of a Markdown page with its fenced code blocks blanked out
// (the fences too), so that nothing in them counts as a link or a heading.
std::vector<std::string> without_fenced_code(std::vector<std::string> lines) {
    std::string fence;  // the open fence's run of ` or ~, empty outside a block
    for (std::string& line : lines) {
        const std::string rest = unindented(line);
        const char mark = rest.empty() ? '\0' : rest[0];
        std::size_t run = 0;
        while ((mark == '`' || mark == '~') && run < rest.size() && rest[run] == mark) {
            ++run;
        }
        if (fence.empty()) {
            if (run >= 3 && (mark == '~' || rest.find('`', run) == std::string::npos)) {
                fence = rest.substr(0, run);
                line.clear();
            }
        } else {
            if (mark == fence[0] && run >= fence.size() &&
                rest.find_first_not_of(" \t", run) == std::string::npos) {
                fence.clear();
            }
            line.clear();
        }
    }
    return lines;
}

// A piece of Markdown text: the content of a code span, or text around them.
struct Piece {
    bool code;
    std::string text;
};

// `text` cut into code spans and the text between them. A code span opens
// with a run of backticks and closes with the next run of exactly as many;
// a run that nothing closes is plain text.
std::vector<Piece> code_spans(const std::string& text) {
    std::vector<Piece> pieces{{false, ""}};
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '`') {
            if (pieces.back().code) {
                pieces.push_back({false, ""});
            }
            pieces.back().text += text[at++];
            continue;
        }
        std::size_t run = at;
        while (run < text.size() && text[run] == '`') {
            ++run;
        }
        const std::size_t length = run - at;
        std::size_t close = run;
        std::size_t close_length = 0;
        while ((close = text.find('`', close)) != std::string::npos) {
            close_length = 0;
            while (close + close_length < text.size() && text[close + close_length] == '`') {
                ++close_length;
            }
            if (close_length == length) {
                break;
            }
            close += close_length;
        }
        if (close == std::string::npos) {
            if (pieces.back().code) {
                pieces.push_back({false, ""});
            }
            pieces.back().text += text.substr(at, length);
            at = run;
            continue;
        }
        pieces.push_back({true, text.substr(run, close - run)});
        at = close + length;
    }
    return pieces;
}

// `text` with every code span, its backticks too, replaced by blanks (its
// line feeds kept): a code span may show a link's syntax without being one.
std::string without_code_spans(const std::string& text) {
    std::string out;
    for (const Piece& piece : code_spans(text)) {
        if (!piece.code) {
            out += piece.text;
            continue;
        }
        for (const char c : piece.text) {
            out += c == '\n' ? '\n' : ' ';
        }
        out += "  ";  // for the backticks, at least one each side
    }
    return out;
}

// ---- Anchors as GitHub makes them ------------------------------------------------

// Appends the code point `cp` to `out` in UTF-8.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The code points of UTF-8 `text`; a byte that starts no sequence stands
// for itself.
std::vector<char32_t> code_points(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 1;
        char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
        int taken = 1;
        while (taken < length && at + taken < text.size() &&
               (static_cast<unsigned char>(text[at + taken]) & 0xC0) == 0x80) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[at + taken]) & 0x3F);
            ++taken;
        }
        points.push_back(taken == length ? cp : lead);
        at += static_cast<std::size_t>(taken);
    }
    return points;
}

// The lower case of a letter of the Latin-1, Greek and Cyrillic blocks;
// any other code point as it is.
char32_t lower(char32_t cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) ||
        (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) || (cp >= 0x410 && cp <= 0x42F)) {
        return cp + 0x20;
    }
    if (cp >= 0x400 && cp <= 0x40F) {
        return cp + 0x50;  // Ѐ..Џ, Ё among them
    }
    // Cyrillic letters in pairs, the capital first: Ѡ..Ҁ, Ҋ..ҿ, Ӑ..ӿ; Ӂ..Ӎ
    // capital on the odd code points.
    if (((cp >= 0x460 && cp <= 0x480) || (cp >= 0x48A && cp <= 0x4BE) ||
         (cp >= 0x4D0 && cp <= 0x4FE)) &&
        cp % 2 == 0) {
        return cp + 1;
    }
    if (cp >= 0x4C1 && cp <= 0x4CD && cp % 2 == 1) {
        return cp + 1;
    }
    return cp == 0x4C0 ? char32_t{0x4CF} : cp;
}

// Whether an anchor leaves `cp` out: GitHub keeps letters, marks, digits
// and other numbers, the connector "_", "-" and the blank (which becomes a
// "-"), and drops every other sign. Outside ASCII the signs of the blocks
// below are dropped, every other code point kept.
bool dropped(char32_t cp) {
    if (cp < 0x80) {
        const bool kept = (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9') || cp == '_' ||
                          cp == '-' || cp == ' ';
        return !kept;
    }
    if (cp >= 0xA0 && cp <= 0xBF) {
        // ª ² ³ µ ¹ º ¼ ½ ¾ are letters and numbers.
        const std::u32string kept = U"\u00AA\u00B2\u00B3\u00B5\u00B9\u00BA\u00BC\u00BD\u00BE";
        return kept.find(cp) == std::u32string::npos;
    }
    return cp == 0xD7 || cp == 0xF7 ||
           (cp >= 0x2000 && cp <= 0x206F) ||  // general punctuation, dashes and quotes
           (cp >= 0x20A0 && cp <= 0x20CF) ||  // currency
           cp == 0x2116 || cp == 0x2122 ||    // № ™
           (cp >= 0x2190 && cp <= 0x2BFF) ||  // arrows, mathematical and technical signs, shapes
           (cp >= 0x2E00 && cp <= 0x2E7F) ||  // supplemental punctuation
           (cp >= 0x3000 && cp <= 0x3004) || (cp >= 0x3008 && cp <= 0x3020) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF01 && cp <= 0xFF0F) ||
           (cp >= 0x1F000 && cp <= 0x1FAFF);  // emoji and other pictographs
}

bool ascii_alphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The text of a heading as GitHub renders it: code spans as their content,
// links and images as their text, without HTML tags and without the marks
// of emphasis ("_" only at the edge of a word; "*" is dropped anyway).
std::string rendered_heading(const std::string& markdown) {
    std::string out;
    for (const Piece& piece : code_spans(markdown)) {
        if (piece.code) {
            out += piece.text;
            continue;
        }
        const std::string& text = piece.text;
        for (std::size_t at = 0; at < text.size(); ++at) {
            const char c = text[at];
            const std::size_t close = text.find(c == '<' ? '>' : ')', at);
            if (c == '<' && close != std::string::npos) {
                at = close;  // an HTML tag
            } else if (c == ']' && at + 1 < text.size() && text[at + 1] == '(' &&
                       close != std::string::npos) {
                at = close;  // a link's destination
            } else if (c == '[' || c == ']' ||
                       (c == '!' && at + 1 < text.size() && text[at + 1] == '[')) {
                // the brackets of a link's text
            } else if (c == '_' &&
                       (at == 0 || at + 1 == text.size() || !ascii_alphanumeric(text[at - 1]) ||
                        !ascii_alphanumeric(text[at + 1]))) {
                // emphasis
            } else {
                out += c;
            }
        }
    }
    return out;
}

// The anchor GitHub gives a heading of text `heading`: its rendered text
// in lower case, without the signs `dropped`, each blank made a "-".
std::string slug(const std::string& heading) {
    std::string out;
    for (const char32_t cp : code_points(rendered_heading(heading))) {
        const char32_t c = lower(cp);
        if (dropped(c)) {
            continue;
        }
        append_utf8(out, c == ' ' ? char32_t{'-'} : c);
    }
    return out;
}

// ---- Headings and links of a page ------------------------------------------------

// The text of an ATX heading "## text ##" in `rest` (a line without its
// indent), without the blanks at either end and the closing run of "#";
// false when the line is none.
bool atx_heading(const std::string& rest, std::string& text) {
    const std::size_t level = std::min(rest.find_first_not_of('#'), rest.size());
    if (level < 1 || level > 6 ||
        (level < rest.size() && rest[level] != ' ' && rest[level] != '\t')) {
        return false;
    }
    text = rest.substr(level);
    text.erase(text.find_last_not_of(" \t") + 1);
    const std::size_t before_closing = text.find_last_not_of('#');
    if (before_closing == std::string::npos) {
        text.clear();
    } else if (text[before_closing] == ' ' || text[before_closing] == '\t') {
        text.erase(before_closing);
    }
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    return true;
}

// Whether `rest` (a line without its indent) underlines a setext heading:
// a run of "=" or of "-", then blanks only.
bool setext_underline(const std::string& rest) {
    if (rest.empty() || (rest[0] != '=' && rest[0] != '-')) {
        return false;
    }
    const std::size_t end = rest.find_first_not_of(rest[0]);
    return end == std::string::npos || rest.find_first_not_of(" \t", end) == std::string::npos;
}

// The anchors of a Markdown page: its headings' (ATX "# ..." and setext,
// a paragraph underlined with = or -) as GitHub makes them, a repeated
// one with "-1", "-2", ... after it; and the id or name of its HTML tags.
std::set<std::string> anchors_of(const std::string& page) {
    const std::vector<std::string> lines = without_fenced_code(lines_of(page));
    std::vector<std::string> headings;
    std::string paragraph;  // its lines so far, which an underline makes a heading
    for (const std::string& line : lines) {
        const std::string rest = unindented(line);
        std::string text;
        if (atx_heading(rest, text)) {
            headings.push_back(text);
            paragraph.clear();
        } else if (setext_underline(rest) && !paragraph.empty()) {
            headings.push_back(paragraph);
            paragraph.clear();
        } else if (rest.find_first_not_of(" \t") == std::string::npos ||
                   std::string("-*+|>").find(rest[0]) != std::string::npos) {
            paragraph.clear();  // a blank line, a list item, a table row or a quote
        } else {
            paragraph +=
                (paragraph.empty() ? "" : "\n") + rest.substr(0, rest.find_last_not_of(" \t") + 1);
        }
    }

    std::set<std::string> anchors;
    std::map<std::string, int> occurrences;
    for (const std::string& heading : headings) {
        const std::string original = slug(heading);
        std::string anchor = original;
        while (occurrences.count(anchor) != 0) {
            anchor = original + "-" + std::to_string(++occurrences[original]);
        }
        occurrences[anchor] = 0;
        anchors.insert(anchor);
    }
    for (const std::string& line : lines) {
        for (const char* attribute : {" id=\"", " name=\""}) {
            for (std::size_t at = line.find(attribute); at != std::string::npos;
                 at = line.find(attribute, at + 1)) {
                const std::size_t begin = at + std::char_traits<char>::length(attribute);
                const std::size_t end = line.find('"', begin);
                if (line.rfind('<', at) != std::string::npos && end != std::string::npos) {
                    anchors.insert(line.substr(begin, end - begin));
                }
            }
        }
    }
    return anchors;
}

struct Link {
    std::size_t line;  // from 1
    std::string target;
};

// The link destination that starts at `at` of `text`: <...>, or up to a
// blank or the ")" that closes the link, whose brackets may nest.
std::string destination_at(const std::string& text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) {
        ++at;
    }
    if (at < text.size() && text[at] == '<') {
        const std::size_t close = text.find('>', at);
        return close == std::string::npos ? "" : text.substr(at + 1, close - at - 1);
    }
    std::string target;
    int depth = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n' || (c == ')' && depth == 0)) {
            break;
        }
        if (c == '\\' && at + 1 < text.size()) {
            target += text[++at];
            continue;
        }
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        target += c;
    }
    return target;
}

// Every link of a Markdown page outside code: inline links and images
// [text](target "title"), which may span lines, reference definitions
// "[label]: target", and the href and src of HTML tags.
std::vector<Link> links_of(const std::string& page) {
    const std::vector<std::string> lines = without_fenced_code(lines_of(page));
    std::vector<Link> links;
    // A code span ends with its paragraph: each is read apart.
    for (std::size_t first = 0; first < lines.size();) {
        std::size_t last = first;
        std::string paragraph;
        while (last < lines.size() && lines[last].find_first_not_of(" \t") != std::string::npos) {
            paragraph += lines[last++] + "\n";
        }
        const std::string text = without_code_spans(paragraph);
        const auto line_of = [&](std::size_t at) {
            return first + 1 +
                   static_cast<std::size_t>(std::count(
                       text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        };
        for (std::size_t at = text.find("]("); at != std::string::npos;
             at = text.find("](", at + 2)) {
            links.push_back({line_of(at), destination_at(text, at + 2)});
        }
        for (const char* attribute : {"href=\"", "src=\""}) {
            for (std::size_t at = text.find(attribute); at != std::string::npos;
                 at = text.find(attribute, at + 1)) {
                const std::size_t begin = at + std::char_traits<char>::length(attribute);
                const std::size_t end = text.find('"', begin);
                if (end != std::string::npos) {
                    links.push_back({line_of(at), text.substr(begin, end - begin)});
                }
            }
        }
        for (std::size_t at = 0, line = first; at < text.size(); ++line) {
            const std::size_t end = text.find('\n', at);
            const std::string rest = unindented(text.substr(at, end - at));
            const std::size_t close = rest.find("]:");
            if (rest.rfind('[', 0) == 0 && rest.rfind("[^", 0) != 0 && close != std::string::npos &&
                rest.find(']') == close) {
                links.push_back({line + 1, destination_at(rest, close + 2)});
            }
            at = end + 1;
        }
        first = last + 1;
    }
    std::stable_sort(links.begin(), links.end(),
                     [](const Link& a, const Link& b) { return a.line < b.line; });
    return links;
}

// `text` with each %XY replaced by the byte it stands for.
std::string percent_decoded(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[at + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16));
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

bool has_scheme(const std::string& target) {
    const std::size_t colon = target.find(':');
    if (colon == std::string::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(target[0]))) {
        return false;
    }
    for (std::size_t at = 1; at < colon; ++at) {
        const char c = target[at];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '.' && c != '-') {
            return false;
        }
    }
    return true;
}

bool inside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

// What is wrong with each relative link of the page `page`, a file of the
// tree `root`, as "page:line: target: why"; links with a scheme (https:,
// mailto:) are not followed. A link must name a file or folder of the tree,
// not of `build` (made by a build, not in a clone), and its #anchor one of
// the anchors of the Markdown page it names.
std::vector<std::string> link_faults(const fs::path& root, const fs::path& page,
                                     const fs::path& build) {
    std::vector<std::string> faults;
    const std::string name = page.lexically_relative(root).generic_string();
    for (const Link& link : links_of(read_text(page))) {
        const auto fault = [&](const std::string& why) {
            faults.push_back(name + ":" + std::to_string(link.line) + ": " + link.target + ": " +
                             why);
        };
        if (link.target.empty()) {
            fault("no target");
            continue;
        }
        if (has_scheme(link.target) || link.target.rfind("//", 0) == 0) {
            continue;
        }
        const std::size_t hash = link.target.find('#');
        std::string path = link.target.substr(0, hash);
        path = percent_decoded(path.substr(0, path.find('?')));
        const std::string anchor =
            hash == std::string::npos ? "" : percent_decoded(link.target.substr(hash + 1));
        const fs::path target = (path.empty()     ? page
                                 : path[0] == '/' ? root / path.substr(1)
                                                  : page.parent_path() / path)
                                    .lexically_normal();
        if (!inside(target, root) && target != root) {
            fault("outside the source tree");
        } else if (!build.empty() && (target == build || inside(target, build))) {
            fault("in the build folder, not in the source tree");
        } else if (!fs::exists(target)) {
            fault("no such file");
        } else if (!anchor.empty() && target.extension() == ".md" && fs::is_regular_file(target) &&
                   anchors_of(read_text(target)).count(anchor) == 0) {
            fault("no heading of that anchor");
        }
    }
    return faults;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

const fs::path SOURCE = fs::path(SOURCE_DIR).lexically_normal();
const fs::path BUILD = fs::path(BUILD_DIR).lexically_normal();

// The README and the manual beside it, doc/*.md, link to nothing that a
// clone of the tree does not hold.
TEST(DocumentLinks, every_relative_link_of_the_readme_and_doc_resolves) {
    std::vector<fs::path> pages = {SOURCE / "README.md"};
    for (const fs::directory_entry& entry : fs::directory_iterator(SOURCE / "doc")) {
        if (entry.path().extension() == ".md") {
            pages.push_back(entry.path());
        }
    }
    std::sort(pages.begin() + 1, pages.end());
    for (const fs::path& page : pages) {
        SCOPED_TRACE(page.generic_string());
        ASSERT_TRUE(fs::is_regular_file(page));
        const std::vector<std::string> faults = link_faults(SOURCE, page, BUILD);
        EXPECT_TRUE(faults.empty()) << joined(faults);
    }
}

// Anchors as GitHub makes them from a heading's text, Cyrillic letters
// made lower case like Latin ones.
TEST(DocumentLinks, anchors_are_made_from_headings_as_github_makes_them) {
    const std::pair<const char*, const char*> cases[] = {
        {"What it computes", "what-it-computes"},
        {"Numbers to take away: `--csv FILE` and `--json FILE`",
         "numbers-to-take-away---csv-file-and---json-file"},
        {"Сборка и тесты", "сборка-и-тесты"},
        {"Ёмкость ТАБЛИЦЫ: `TABLE_CAPACITY`", "ёмкость-таблицы-table_capacity"},
        {"Порядок точности — `--orders`", "порядок-точности----orders"},
        {"C++ and *emphasis*, _too_", "c-and-emphasis-too"},
        {"A [link](doc/x.md) and <b>a tag</b>", "a-link-and-a-tag"},
        {"Windows (MinGW i686) 2.0", "windows-mingw-i686-20"},
    };
    for (const auto& [heading, anchor] : cases) {
        EXPECT_EQ(slug(heading), anchor) << heading;
    }
}

// A page with links of every kind, good and bad: exactly the bad ones are
// named, by their line.
TEST(DocumentLinks, every_broken_link_is_named_and_only_those) {
    const TempFolder tree;
    ASSERT_FALSE(tree.path().empty());
    const fs::path root = tree.path();
    fs::create_directories(root / "doc");
    fs::create_directories(root / "build");
    std::ofstream(root / "doc" / "manual.md")
        << "# Manual\n\n## Сборка и тесты\n\n## Ёлка ##\n\nNotes\n=====\n\n## Notes\n\n"
           "<a name=\"exit-status\"></a>\n";
    std::ofstream(root / "doc" / "picture.svg") << "<svg/>\n";
    std::ofstream(root / "build" / "made.txt") << "made\n";
    // Line by line, from 1; the faults are on lines 6, 8, 10, 16 and 17.
    const std::vector<std::string> page = {
        "# Guide",
        "",
        "See [the manual](doc/manual.md), [its build](doc/manual.md#сборка-и-тесты),",
        "[Ёлка](doc/manual.md#%D1%91%D0%BB%D0%BA%D0%B0), written as a browser sends it,",
        "[one](doc/manual.md#notes) [two](doc/manual.md#notes-1), [a](doc/manual.md#exit-status),",
        "[a third](doc/manual.md#notes-2) and [here](#guide), [nowhere](#no-such).",
        "![A picture",
        "on two lines](doc/picture.svg) and ![a lost one](doc/lost.svg \"title\")",
        "`[in code](missing.md)`, [web](https://example.org/x), [mail](mailto:a@b.c),",
        "[out](../elsewhere.md), [made](build/made.txt), [folder](doc/), [root](/doc/manual.md)",
        "",
        "```",
        "[fenced](missing.md)",
        "```",
        "",
        "[ref]: doc/missing.md",
        "<img src=\"doc/gone.png\"> <a href=\"doc/manual.md#manual\">x</a>",
    };
    std::ofstream(root / "README.md") << joined(page);
    const std::vector<std::string> faults = link_faults(root, root / "README.md", root / "build");
    const std::vector<std::string> expected = {
        "README.md:6: doc/manual.md#notes-2: no heading of that anchor",
        "README.md:6: #no-such: no heading of that anchor",
        "README.md:8: doc/lost.svg: no such file",
        "README.md:10: ../elsewhere.md: outside the source tree",
        "README.md:10: build/made.txt: in the build folder, not in the source tree",
        "README.md:16: doc/missing.md: no such file",
        "README.md:17: doc/gone.png: no such file",
    };
    EXPECT_EQ(joined(faults), joined(expected));
}

}  // namespace
