#include "data_table.h"

#include <algorithm>

#include "decimal.h"
#include "line_reader.h"
#include "text_lines.h"

namespace {

// The most fields a line can hold: one more than its separators.
constexpr std::size_t MOST_FIELDS = LONGEST_LINE_BYTES + 1;

enum class Kind { comma, semicolon, tab, blanks };

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_separator(Kind kind, char c) {
    switch (kind) {
    case Kind::comma:
        return c == ',';
    case Kind::semicolon:
        return c == ';';
    case Kind::tab:
        return c == '\t';
    case Kind::blanks:
        break;
    }
    return is_blank(c);
}

// Blanks around a field that are not part of it: spaces, and tabs where a
// tab does not separate.
bool is_pad(Kind kind, char c) { return c == ' ' || (c == '\t' && kind != Kind::tab); }

// A field of a row. For a field in well-formed quotes `value` is what
// stands between them, a doubled quote still doubled; else it is `raw`.
struct Field {
    std::string_view raw;  // as written, quotes kept, the pads around it dropped
    std::string_view value;
    std::size_t line;
    bool quoted;
};

// Where the reading stands: in `line`, the line_number-th of the text,
// whose lines are taken from `lines` as the reading needs them. Taking a
// line may move the text: positions in it stay, views into it do not.
struct Cursor {
    LineReader* lines;
    TextLine line{0, 0, 0};
    std::size_t line_number = 0;

    std::string_view text() const { return lines->text(); }
    // True when the text goes on past `position`.
    bool holds(std::size_t position) const { return lines->holds(position); }
};

bool fail(TableError& err, TableFault fault, std::size_t line) {
    err.fault = fault;
    err.line = line;
    return false;
}

// Moves to the line that begins at `begin`, which the text holds; false
// for one that is too long.
bool enter_line(Cursor& c, std::size_t begin, TableError& err) {
    c.line = line_at(c.text(), begin);
    ++c.line_number;
    if (c.line.content_end - c.line.begin > LONGEST_LINE_BYTES) {
        return fail(err, TableFault::line_too_long, c.line_number);
    }
    // Refused at the line of the first zero byte.
    return !holds_zero_byte(c.text(), c.line) || fail(err, TableFault::not_text, c.line_number);
}

enum class Found { record, end, fault };

// From the line at `begin` on, passes over blank and comment lines; on
// Found::record the cursor is in the record's first line and `start` is
// its first non-blank. The text before that line is let go.
Found find_record(Cursor& c, std::size_t begin, std::size_t& start, TableError& err) {
    for (; c.lines->let_go(begin), c.holds(0); begin = c.line.next) {
        if (!enter_line(c, 0, err)) {
            return Found::fault;
        }
        const std::string_view text = c.text();
        start = c.line.begin;
        while (start < c.line.content_end && is_blank(text[start])) {
            ++start;
        }
        if (start < c.line.content_end && text[start] != '#') {
            return Found::record;
        }
    }
    return Found::end;
}

// True when the first line from `start` on, which holds no quote, is two
// or more pieces between blanks that all read as numbers with a decimal
// comma ("0,5 1,25"): its commas are decimal commas, not separators. Split
// at its commas, such a line would give a field with a blank inside.
bool blank_numbers(const Cursor& c, std::size_t start) {
    const std::string_view line = c.text().substr(start, c.line.content_end - start);
    if (line.find('"') != std::string_view::npos) {
        return false;
    }
    std::size_t pieces = 0;
    for (std::size_t i = 0; i < line.size();) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !is_blank(line[end])) {
            ++end;
        }
        double value = 0.0;
        if (read_decimal(line.substr(i, end - i), value, true) == NumberFault::not_a_number) {
            return false;
        }
        ++pieces;
        i = end;
    }
    return pieces >= 2;
}

// The separator of a file, from its first record, whose first non-blank is
// at `start`: the first of ';', tab and ',' that stands in it outside
// quotes and inside its outer blanks, else runs of blanks; but a record of
// numbers between blanks whose commas are decimal commas is blanks. Only
// a comma file keeps its commas for separators.
Kind separator_kind(const Cursor& c, std::size_t start) {
    bool quoted = false;
    bool semicolon = false;
    bool tab = false;
    bool comma = false;
    for (TextLine line = c.line;; line = line_at(c.text(), line.next)) {
        const std::string_view text = c.text();
        std::size_t end = line.content_end;
        while (end > start && is_blank(text[end - 1])) {
            --end;
        }
        for (std::size_t i = start; i < end; ++i) {
            const char ch = text[i];
            if (ch == '"') {
                quoted = !quoted;
            } else if (!quoted) {
                semicolon = semicolon || ch == ';';
                tab = tab || ch == '\t';
                comma = comma || ch == ',';
            }
        }
        if (!quoted || !c.holds(line.next)) {
            break;
        }
        start = line.next;  // a quoted field runs on into the next line
    }
    if (semicolon || tab) {
        return semicolon ? Kind::semicolon : Kind::tab;
    }
    return comma && !blank_numbers(c, start) ? Kind::comma : Kind::blanks;
}

// The end of an unquoted field that begins at p: the next separator or the
// end of the line's content.
std::size_t field_end(const Cursor& c, Kind kind, std::size_t p) {
    const std::string_view text = c.text();
    while (p < c.line.content_end && !is_separator(kind, text[p])) {
        ++p;
    }
    return p;
}

std::string_view without_trailing_pads(std::string_view text, Kind kind) {
    std::size_t size = text.size();
    while (size > 0 && is_pad(kind, text[size - 1])) {
        --size;
    }
    return text.substr(0, size);
}

// Reads the record whose first non-blank is at `p` into `fields`. A quoted
// field may run over line ends; the cursor is left in the record's last
// line. A closing quote followed by more than pads before the separator
// makes the field unquoted text, read as written. The fields' views hold
// only where no line was taken (see read_whole_record).
bool read_record(Cursor& c, Kind kind, std::size_t p, std::vector<Field>& fields, TableError& err) {
    std::string_view t = c.text();
    fields.clear();
    for (;;) {
        while (p < c.line.content_end && is_pad(kind, t[p])) {
            ++p;
        }
        if (kind == Kind::blanks && p == c.line.content_end) {
            return true;
        }
        const std::size_t start = p;
        Field field{{}, {}, c.line_number, false};
        if (p < c.line.content_end && t[p] == '"') {
            std::size_t close = p + 1;
            for (;;) {
                const std::size_t in_line =
                    t.substr(close, c.line.next - close).find('"');
                if (in_line == std::string_view::npos) {
                    if (!c.holds(c.line.next)) {
                        return fail(err, TableFault::unclosed_quote, field.line);
                    }
                    if (!enter_line(c, c.line.next, err)) {
                        return false;
                    }
                    t = c.text();
                    close = c.line.begin;
                    continue;
                }
                close += in_line;
                if (close + 1 < t.size() && t[close + 1] == '"') {
                    close += 2;  // a doubled quote stands for one
                    continue;
                }
                break;
            }
            const std::size_t after_quote = close + 1;
            p = after_quote;
            while (p < c.line.content_end && is_pad(kind, t[p])) {
                ++p;
            }
            const bool well_formed = p >= c.line.content_end || is_separator(kind, t[p]) ||
                                     (kind == Kind::blanks && p > after_quote);
            if (well_formed) {
                field.raw = t.substr(start, after_quote - start);
                field.value = t.substr(start + 1, close - start - 1);
                field.quoted = true;
            } else {
                p = field_end(c, kind, p);
                field.raw = field.value = without_trailing_pads(t.substr(start, p - start), kind);
            }
        } else {
            p = field_end(c, kind, p);
            field.raw = field.value = without_trailing_pads(t.substr(start, p - start), kind);
        }
        fields.push_back(field);
        if (p >= c.line.content_end) {
            return true;
        }
        if (kind != Kind::blanks) {
            ++p;  // past the separator
        }
    }
}

// read_record for the record whose first non-blank is at `p`, with views
// that hold until the next line is taken: a record over several lines may
// have moved the text while it was read, and is read again, all its lines
// now held.
bool read_whole_record(Cursor& c, Kind kind, std::size_t p, std::vector<Field>& fields,
                       TableError& err) {
    const Cursor first = c;
    if (!read_record(c, kind, p, fields, err)) {
        return false;
    }
    if (c.line_number == first.line_number) {
        return true;
    }
    c = first;
    return read_record(c, kind, p, fields, err);
}

// The text of a field, a doubled quote inside quotes read as one.
std::string text_of(const Field& field) {
    std::string text;
    text.reserve(field.value.size());
    for (std::size_t i = 0; i < field.value.size(); ++i) {
        text += field.value[i];
        if (field.quoted && field.value[i] == '"') {
            ++i;
        }
    }
    return text;
}

// The 1-based number of `ref` in the data rows; 0 for a name the header
// lacks. A header with one field fewer than the rows names the columns
// after the first: the rows then begin with a row name, as R writes them.
std::size_t column_number(const ColumnRef& ref, const std::vector<std::string>& names, std::size_t shift) {
    if (ref.number > 0) {
        return ref.number;
    }
    const auto found = std::find(names.begin(), names.end(), ref.name);
    return found == names.end() ? 0 : static_cast<std::size_t>(found - names.begin()) + 1 + shift;
}

// A decimal comma is read wherever a comma cannot separate: in every kind
// of table but the comma's, and in a quoted field of that one ("0,5").
bool comma_is_decimal(Kind kind, const Field& field) { return kind != Kind::comma || field.quoted; }

// Reads the field in `column` (1-based) of a row into value.
bool read_field(const std::vector<Field>& fields, std::size_t column, Kind kind, double& value,
                TableError& err) {
    const Field& field = fields[column - 1];
    const NumberFault fault = read_decimal(field.value, value, comma_is_decimal(kind, field));
    if (fault == NumberFault::none) {
        return true;
    }
    err.column = column;
    err.field.assign(field.raw);
    return fail(err, fault == NumberFault::not_a_number ? TableFault::not_a_number : TableFault::beyond_doubles,
                field.line);
}

// True when the first record, `fields`, is a header: a column the run uses
// holds something that is neither a number nor empty there. Where the run
// names its columns, they are the fields that hold the names; a name that
// none holds leaves a first row with any such text a header that lacks it.
bool is_header(const std::vector<Field>& fields, const ColumnChoice& choice, Kind kind) {
    const auto text = [&](const Field& field) {
        double value = 0.0;
        return !field.value.empty() &&
               read_decimal(field.value, value, comma_is_decimal(kind, field)) ==
                   NumberFault::not_a_number;
    };
    const auto text_in = [&](std::size_t number) {
        return number >= 1 && number <= fields.size() && text(fields[number - 1]);
    };
    const ColumnRef* const weights = choice.has_weights ? &choice.weights : nullptr;
    // Unasked, x and y are the first two columns; no other column is read.
    const ColumnRef first{1, {}};
    const ColumnRef second{2, {}};
    const ColumnRef* const x = choice.given ? &choice.x : &first;
    const ColumnRef* const y = choice.given ? &choice.y : &second;
    bool named = false;
    for (const ColumnRef* ref : {x, y, choice.has_dy ? &choice.dy : nullptr, weights}) {
        if (ref == nullptr) {
            continue;
        }
        if (ref->number > 0 && text_in(ref->number)) {
            return true;
        }
        if (ref->number == 0) {
            named = true;
            if (std::any_of(fields.begin(), fields.end(),
                            [&](const Field& field) { return text_of(field) == ref->name; })) {
                return true;
            }
        }
    }
    return named && std::any_of(fields.begin(), fields.end(), text);
}

}  // namespace

namespace {

// Reads the item of a comma list that starts at `at` (blanks before it
// passed over) into `ref`, and leaves `at` at the comma after it or the
// end: a name in double quotes, as CSV writes one (it may hold commas, and
// a doubled quote stands for one), a 1-based number (digits only), or a
// name (blanks after it dropped). False for an empty item or name, an
// unclosed quote, column 0 or a number beyond the fields any line can hold.
bool read_column_ref(std::string_view text, std::size_t& at, ColumnRef& ref) {
    if (at < text.size() && text[at] == '"') {
        for (++at;; ++at) {
            if (at >= text.size()) {
                return false;
            }
            if (text[at] == '"' && !(at + 1 < text.size() && text[at + 1] == '"')) {
                break;
            }
            at += text[at] == '"' ? 1 : 0;
            ref.name += text[at];
        }
        ++at;
        while (at < text.size() && is_blank(text[at])) {
            ++at;
        }
        return !ref.name.empty() && !(at < text.size() && text[at] != ',');
    }
    const std::size_t comma = std::min(text.find(',', at), text.size());
    std::string_view item = text.substr(at, comma - at);
    while (!item.empty() && is_blank(item.back())) {
        item.remove_suffix(1);
    }
    if (item.empty()) {
        return false;
    }
    const bool digits =
        std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
        for (const char c : item) {
            const std::size_t digit = static_cast<std::size_t>(c - '0');
            if (ref.number > (MOST_FIELDS - digit) / 10) {
                return false;
            }
            ref.number = ref.number * 10 + digit;
        }
        if (ref.number == 0) {
            return false;
        }
    } else {
        ref.name.assign(item);
    }
    at = comma;
    return true;
}

void skip_blanks(std::string_view text, std::size_t& at) {
    while (at < text.size() && is_blank(text[at])) {
        ++at;
    }
}

}  // namespace

bool parse_column_choice(std::string_view text, ColumnChoice& choice) {
    ColumnRef refs[3];
    std::size_t count = 0;
    for (std::size_t at = 0;;) {
        skip_blanks(text, at);
        if (count == 3) {
            return false;
        }
        if (!read_column_ref(text, at, refs[count++])) {
            return false;
        }
        if (at >= text.size()) {
            break;
        }
        ++at;  // past the comma
    }
    if (count < 2) {
        return false;
    }
    choice.given = true;
    choice.x = refs[0];
    choice.y = refs[1];
    choice.has_dy = count == 3;
    choice.dy = choice.has_dy ? refs[2] : ColumnRef{};
    return true;
}

bool parse_column(std::string_view text, ColumnRef& ref) {
    std::size_t at = 0;
    skip_blanks(text, at);
    ColumnRef read;
    if (!read_column_ref(text, at, read) || at < text.size()) {
        return false;
    }
    ref = read;
    return true;
}

bool read_table(LineReader& lines, const ColumnChoice& choice, Table& out, TableError& err) {
    out = Table{};
    err = TableError{};
    Cursor c{&lines};
    std::vector<Field> fields;
    std::size_t start = 0;
    Found found =
        find_record(c, lines.holds(0) ? after_byte_order_mark(lines.text()) : 0, start, err);
    if (found != Found::record) {
        return found == Found::end ? fail(err, TableFault::empty, 0) : false;
    }
    const Kind kind = separator_kind(c, start);
    out.separator = kind == Kind::comma ? ',' : kind == Kind::semicolon ? ';' : kind == Kind::tab ? '\t' : ' ';
    std::size_t row_line = c.line_number;
    if (!read_whole_record(c, kind, start, fields, err)) {
        return false;
    }

    // The header, and the names asked for in it.
    std::vector<std::string> names;
    std::size_t header_line = 0;
    if (is_header(fields, choice, kind)) {
        out.has_header = true;
        header_line = row_line;
        for (const Field& field : fields) {
            names.push_back(text_of(field));
        }
    }
    const ColumnRef* const asked[] = {choice.given ? &choice.x : nullptr,
                                      choice.given ? &choice.y : nullptr,
                                      choice.given && choice.has_dy ? &choice.dy : nullptr,
                                      choice.has_weights ? &choice.weights : nullptr};
    for (const ColumnRef* ref : asked) {
        if (ref != nullptr && ref->number == 0 &&
            std::find(names.begin(), names.end(), ref->name) == names.end()) {
            err.field = ref->name;
            return fail(err, TableFault::unknown_column, header_line);
        }
    }
    if (out.has_header) {
        found = find_record(c, c.line.next, start, err);
        if (found != Found::record) {
            return found == Found::end ? fail(err, TableFault::empty, 0) : false;
        }
        row_line = c.line_number;
        if (!read_whole_record(c, kind, start, fields, err)) {
            return false;
        }
    }

    // The columns, by the first data row.
    const std::size_t row_fields = fields.size();
    const std::size_t shift = out.has_header && names.size() + 1 == row_fields ? 1 : 0;
    TableColumn* const read[] = {&out.x_column, &out.y_column, &out.dy_column, &out.w_column};
    ColumnRef refs[4] = {{1, {}}, {2, {}}, {3, {}}, choice.weights};
    bool has_dy = false;  // slopes only from a column that --columns names
    if (choice.given) {
        refs[0] = choice.x;
        refs[1] = choice.y;
        refs[2] = choice.dy;
        has_dy = choice.has_dy;
    }
    std::size_t needed = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        if ((k == 2 && !has_dy) || (k == 3 && !choice.has_weights)) {
            continue;
        }
        const std::size_t number = column_number(refs[k], names, shift);
        if (refs[k].number > row_fields) {
            err.column = number;
            err.count = row_fields;
            return fail(err, TableFault::column_beyond_row, row_line);
        }
        read[k]->number = number;
        if (out.has_header && number > shift && number - shift <= names.size()) {
            read[k]->name = names[number - shift - 1];
        }
        needed = std::max(needed, number);
    }
    out.has_slopes = has_dy;
    out.has_weights = choice.has_weights;

    // The rows.
    std::size_t previous_line = 0;
    for (;;) {
        if (fields.size() < needed) {
            err.column = needed;
            err.count = fields.size();
            return fail(err, TableFault::too_few_fields, row_line);
        }
        double x = 0.0;
        double y = 0.0;
        double dy = 0.0;
        double w = 0.0;
        if (!read_field(fields, out.x_column.number, kind, x, err) ||
            !read_field(fields, out.y_column.number, kind, y, err) ||
            (has_dy && !read_field(fields, out.dy_column.number, kind, dy, err)) ||
            (out.has_weights && !read_field(fields, out.w_column.number, kind, w, err))) {
            return false;
        }
        if (out.has_weights && !(w > 0.0)) {
            err.column = out.w_column.number;
            err.field.assign(fields[out.w_column.number - 1].raw);
            return fail(err, TableFault::not_positive, row_line);
        }
        if (!out.x.empty() && !(x > out.x.back())) {
            err.previous_line = previous_line;
            err.column = out.x_column.number;
            err.field.assign(fields[out.x_column.number - 1].raw);
            return fail(err, TableFault::not_increasing, row_line);
        }
        out.x.push_back(x);
        out.y.push_back(y);
        if (has_dy) {
            out.dy.push_back(dy);
        }
        if (out.has_weights) {
            out.w.push_back(w);
        }
        previous_line = row_line;

        found = find_record(c, c.line.next, start, err);
        if (found == Found::fault) {
            return false;
        }
        if (found == Found::end) {
            break;
        }
        row_line = c.line_number;
        if (!read_whole_record(c, kind, start, fields, err)) {
            return false;
        }
    }
    if (out.x.size() < 2) {
        err.count = out.x.size();
        return fail(err, TableFault::too_few_rows, 0);
    }
    return true;
}

bool read_table(std::string_view bytes, const ColumnChoice& choice, Table& out, TableError& err) {
    LineReader lines(bytes);
    return read_table(lines, choice, out, err);
}
