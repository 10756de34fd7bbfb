#include "data_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "row_blocks.h"

namespace {

// The most bytes a number and what goes before it take in a row.
constexpr std::size_t FIELD_MOST = SHORTEST_TEXT_SIZE + 16;

// The text of the number a row wrote last, so that an equal one is written
// again without being formatted: at an inner node F and the three splines
// are one double, and the errors are all 0.
class LastNumber {
public:
    // With `decimal_comma` the number's point is written as a comma.
    explicit LastNumber(bool decimal_comma = false) : decimal_comma_(decimal_comma) {}

    template <class Out>
    void write(Out& out, double x) {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        if (size_ == 0 || bits != bits_) {
            bits_ = bits;
            size_ = static_cast<std::size_t>(write_shortest(text_, x) - text_);
            char* const point = decimal_comma_ ? std::find(text_, text_ + size_, '.') : text_ + size_;
            if (point != text_ + size_) {
                *point = ',';
            }
        }
        out.text(text_, size_);
    }

private:
    bool decimal_comma_;
    std::uint64_t bits_ = 0;
    char text_[SHORTEST_TEXT_SIZE];
    std::size_t size_ = 0;
};

// ---- CSV -------------------------------------------------------------------

// Sample point k as a line of the table; with `decimal_comma` split by ';'
// and with ',' for the point.
template <class Out>
void csv_row(Out& out, SampleReader& reader, bool has_function, bool decimal_comma,
             std::size_t splines, std::size_t k) {
    const SamplePoint p = reader.point(k);
    const char* const separator = decimal_comma ? ";" : ",";
    LastNumber last(decimal_comma);
    last.write(out, p.x);
    if (has_function) {
        out.text(separator, 1);
        last.write(out, p.F);
    }
    for (std::size_t s = 0; s < splines; ++s) {
        out.text(separator, 1);
        last.write(out, p.S[s]);
    }
    for (std::size_t s = 0; s < splines && has_function; ++s) {
        out.text(separator, 1);
        last.write(out, sample_error(p, s));
    }
    out.text("\n", 1);
}
// x, F, and a value and an error per spline.
constexpr std::size_t CSV_ROW_MOST = (2 + 2 * MOST_SPLINES) * FIELD_MOST;

// ---- JSON ------------------------------------------------------------------

// The length of the UTF-8 sequence that starts at s (RFC 3629: no overlong
// forms, no surrogates, nothing beyond U+10FFFF), or 0 when the bytes there
// are not one.
std::size_t utf8_sequence(const unsigned char* s) {
    const unsigned char b = s[0];
    const auto follows = [&](std::size_t i) { return (s[i] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF) {
        return follows(1) ? 2 : 0;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        const unsigned char least = b == 0xE0 ? 0xA0 : 0x80;
        const unsigned char most = b == 0xED ? 0x9F : 0xBF;
        return s[1] >= least && s[1] <= most && follows(2) ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        const unsigned char least = b == 0xF0 ? 0x90 : 0x80;
        const unsigned char most = b == 0xF4 ? 0x8F : 0xBF;
        return s[1] >= least && s[1] <= most && follows(2) && follows(3) ? 4 : 0;
    }
    return 0;
}

// A JSON string: quotes and backslashes escaped, control characters as
// \uXXXX (or their short forms), a byte that starts no UTF-8 sequence as
// U+FFFD. The reads of a sequence's later bytes stop at the terminator,
// which is no continuation byte.
void json_string(ChunkedText& out, const char* text) {
    static const char HEX[] = "0123456789abcdef";
    out.text("\"", 1);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s != 0) {
        const unsigned char b = *s;
        if (b == '"' || b == '\\') {
            const char escaped[2] = {'\\', static_cast<char>(b)};
            out.text(escaped, 2);
        } else if (b == '\n') {
            out.text("\\n", 2);
        } else if (b == '\t') {
            out.text("\\t", 2);
        } else if (b < 0x20) {
            const char escaped[6] = {'\\', 'u', '0', '0', HEX[b >> 4], HEX[b & 0xF]};
            out.text(escaped, 6);
        } else if (b < 0x80) {
            out.text(reinterpret_cast<const char*>(s), 1);
        } else {
            const std::size_t length = utf8_sequence(s);
            if (length == 0) {
                out.text("\\ufffd", 6);
                ++s;
                continue;
            }
            out.text(reinterpret_cast<const char*>(s), length);
            s += length;
            continue;
        }
        ++s;
    }
    out.text("\"", 1);
}

// A text, or null for none.
void json_text(ChunkedText& out, const char* text) {
    if (text == nullptr) {
        out.text("null", 4);
    } else {
        json_string(out, text);
    }
}

// A number, or null for one that the run does not have. A run that is
// shown has only finite values; null also keeps the document valid should
// one ever come here.
void json_number(ChunkedText& out, double x, bool present = true) {
    if (present && std::isfinite(x)) {
        out.number(x);
    } else {
        out.text("null", 4);
    }
}

// {"S3": v0, "S3H": v1, "S2": v2} for the splines of `list`, each value
// null where `present` is false (and v[s] then not read).
void json_by_spline(ChunkedText& out, const SplineList& list, const double* v, const bool* present) {
    for (std::size_t s = 0; s < list.size(); ++s) {
        out.text(s == 0 ? "{\"" : ", \"");
        out.text(list[s].label);
        out.text("\": ", 3);
        json_number(out, present[s] ? v[s] : 0.0, present[s]);
    }
    out.text("}", 1);
}

// Nodes per line of the "nodes" array.
constexpr std::size_t NODES_PER_LINE = 10;

// The numbers of `v`, NODES_PER_LINE to a line, each line indented.
void json_number_lines(ChunkedText& out, const std::vector<double>& v, int workers,
                       RowCount& rows) {
    write_rows(out, v.size(), FIELD_MOST, workers, rows, [&] {
        return [&](auto& text, std::size_t i) {
            text.text(i == 0 ? "\n    " : i % NODES_PER_LINE == 0 ? ",\n    " : ", ");
            text.number(v[i]);
        };
    });
}

void json_nodes(ChunkedText& out, const Knots& knots, int workers, RowCount& rows) {
    out.text("  \"nodes\": [");
    json_number_lines(out, knots.x(), workers, rows);
    out.text("\n  ],\n");
}

// Piece i of a spline: its coefficients, a0 first.
template <class Out>
void json_piece(Out& out, const splines::PiecewisePolynomial& spline, std::size_t i) {
    out.text(i == 0 ? "\n      [" : ",\n      [");
    for (int k = 0; k <= spline.degree(); ++k) {
        if (k > 0) {
            out.text(", ", 2);
        }
        out.number(spline.coefficient(i, k));
    }
    out.text("]", 1);
}
constexpr std::size_t PIECE_MOST = 4 * FIELD_MOST;  // a cubic's four coefficients

void json_splines(ChunkedText& out, const Knots& knots, const SplineList& list, int workers,
                  RowCount& rows) {
    out.text("  \"splines\": {\n");
    for (std::size_t s = 0; s < list.size(); ++s) {
        const splines::PiecewisePolynomial& spline = list[s].spline;
        out.text("    \"");
        out.text(list[s].label);
        out.text("\": {\"coefficients\": [");
        write_rows(out, knots.pieces(), PIECE_MOST, workers, rows, [&] {
            return [&](auto& text, std::size_t i) { json_piece(text, spline, i); };
        });
        out.text(s + 1 < list.size() ? "\n    ]},\n" : "\n    ]}\n");
    }
    out.text("  },\n");
}

// Sample point k as an object.
template <class Out>
void json_sample(Out& out, SampleReader& reader, bool has_function, const SplineList& list,
                 std::size_t k) {
    const SamplePoint p = reader.point(k);
    LastNumber last;
    out.text(k == 0 ? "\n    {\"x\": " : ",\n    {\"x\": ");
    last.write(out, p.x);
    if (has_function) {
        out.text(", \"F\": ");
        last.write(out, p.F);
    }
    for (std::size_t s = 0; s < list.size(); ++s) {
        out.text(", \"", 3);
        out.text(list[s].label);
        out.text("\": ", 3);
        last.write(out, p.S[s]);
    }
    if (p.extrapolated) {
        out.text(", \"extrapolated\": true");
    }
    out.text("}", 1);
}
// x, F, a value per spline and the mark of a point beyond the nodes.
constexpr std::size_t SAMPLE_MOST = (3 + MOST_SPLINES) * FIELD_MOST;

void json_samples(ChunkedText& out, const RunRecord& record, int workers, RowCount& rows) {
    const Samples& samples = *record.samples;
    out.text("  \"samples\": [");
    write_rows(out, samples.places.size(), SAMPLE_MOST, workers, rows, [&] {
        return [&, reader = SampleReader(*record.knots, *record.splines, samples)](
                   auto& text, std::size_t k) mutable {
            json_sample(text, reader, samples.has_function, *record.splines, k);
        };
    });
    out.text(samples.places.size() == 0 ? "]" : "\n  ]");
}

// The residuals of S3s, ten to a line as the nodes are.
void json_residuals(ChunkedText& out, const std::vector<double>& residuals, int workers,
                    RowCount& rows) {
    out.text(",\n  \"residuals\": [");
    json_number_lines(out, residuals, workers, rows);
    out.text("\n  ]");
}

// What judges S3s: its lambda, how it was chosen, V, tr A and the weighted
// residual root mean square.
void json_smoothing(ChunkedText& out, const Smoothing& smoothing) {
    out.text(",\n  \"smoothing\": {\"lambda\": ");
    json_number(out, smoothing.lambda);
    out.text(", \"chosen_by\": ");
    json_string(out, smoothing.chosen_by == LambdaChoice::gcv ? "gcv" : "given");
    out.text(", \"gcv\": ");
    json_number(out, smoothing.gcv);
    out.text(", \"dof\": ");
    json_number(out, smoothing.dof);
    out.text(", \"rms\": ");
    json_number(out, smoothing.rms);
    out.text("}", 1);
}

// One row of the study as the report prints it: E for an evaluated row, p
// where the report gives an order.
void json_order_row(ChunkedText& out, const SplineList& list, const std::vector<OrderRow>& rows,
                    std::size_t r) {
    const OrderRow& row = rows[r];
    const bool evaluated = row.status == RowStatus::evaluated;
    double p[MOST_SPLINES] = {};
    bool has_p[MOST_SPLINES] = {};
    bool has_E[MOST_SPLINES] = {};
    for (std::size_t s = 0; s < list.size(); ++s) {
        has_p[s] = r > 0 && observed_order(rows[r - 1], row, s, p[s]);
        has_E[s] = evaluated;
    }
    out.text("    {\"intervals\": ");
    out.count(row.intervals);
    out.text(", \"h\": ");
    json_number(out, row.h, evaluated);
    out.text(", \"E\": ");
    json_by_spline(out, list, row.largest_error.data(), has_E);
    out.text(", \"p\": ");
    json_by_spline(out, list, p, has_p);
    out.text("}", 1);
}

// The integrals of --integral: the ends, F with its error estimate and
// whether it met the tolerance, then each spline's.
void json_integral(ChunkedText& out, const SplineList& list, const RunIntegrals& integral) {
    out.text(",\n  \"integral\": {\"a\": ");
    out.number(integral.a);
    out.text(", \"b\": ");
    out.number(integral.b);
    out.text(", \"F\": ");
    json_number(out, integral.F.value, integral.has_F());
    out.text(", \"F_error\": ");
    json_number(out, integral.F.error, integral.has_F());
    out.text(", \"F_reached\": ");
    out.text(!integral.has_function ? "null" : integral.F.reached() ? "true" : "false");
    for (std::size_t s = 0; s < list.size(); ++s) {
        out.text(", \"", 3);
        out.text(list[s].label);
        out.text("\": ", 3);
        json_number(out, integral.S[s]);
    }
    out.text("}", 1);
}

void json_orders(ChunkedText& out, const SplineList& list, const std::vector<OrderRow>& rows) {
    out.text(",\n  \"orders\": [");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out.text(r == 0 ? "\n" : ",\n");
        json_order_row(out, list, rows, r);
    }
    out.text(rows.empty() ? "]" : "\n  ]");
}

}  // namespace

bool write_csv(const ChunkSink& sink, const RunRecord& record, const Progress& progress,
               int workers) {
    ChunkedText out(sink);
    const Samples& samples = *record.samples;
    const SplineList& list = *record.splines;
    const bool comma = record.decimal_comma;
    const char* const separator = comma ? ";" : ",";
    // d1_ before every value's name for the first derivative, and so on.
    const char order[] = {'d', static_cast<char>('0' + samples.derivative), '_'};
    const std::size_t order_size = samples.derivative > 0 ? sizeof order : 0;
    out.text("x", 1);
    if (samples.has_function) {
        out.text(separator, 1);
        out.text(order, order_size);
        out.text("F", 1);
    }
    for (const NamedSpline& spline : list) {
        out.text(separator, 1);
        out.text(order, order_size);
        out.text(spline.label);
    }
    for (std::size_t s = 0; s < list.size() && samples.has_function; ++s) {
        out.text(separator, 1);
        out.text("E_", 2);
        out.text(order, order_size);
        out.text(list[s].label);
    }
    out.text("\n", 1);
    RowCount rows{progress, samples.places.size()};
    write_rows(out, samples.places.size(), CSV_ROW_MOST, workers, rows, [&] {
        return [&, reader = SampleReader(*record.knots, list, samples)](auto& text, std::size_t k) mutable {
            csv_row(text, reader, samples.has_function, comma, list.size(), k);
        };
    });
    const bool written = out.finish();
    rows.end();
    return written;
}

bool write_json(const ChunkSink& sink, const RunRecord& record, const Progress& progress,
                int workers) {
    ChunkedText out(sink);
    const Samples& samples = *record.samples;
    out.text("{\n  \"program\": ");
    json_text(out, record.program);
    out.text(",\n  \"version\": ");
    json_text(out, record.version);
    out.text(",\n  \"function\": ");
    json_text(out, record.function);
    out.text(",\n  \"data\": ");
    json_text(out, record.data);
    out.text(",\n  \"ends\": ");
    json_text(out, record.ends);
    out.text(",\n  \"slopes\": ");
    json_text(out, record.slopes);
    if (record.derivative_given) {
        out.text(",\n  \"derivative\": ");
        out.count(static_cast<std::uint64_t>(samples.derivative));
    }
    out.text(",\n");
    // The rows: every node, every spline's pieces, every sample point.
    const Knots& knots = *record.knots;
    const SplineList& list = *record.splines;
    const std::size_t residuals = record.smoothing != nullptr ? record.smoothing->residuals.size() : 0;
    RowCount rows{progress, knots.x().size() + list.size() * knots.pieces() + samples.places.size() +
                                residuals};
    json_nodes(out, knots, workers, rows);
    json_splines(out, knots, *record.splines, workers, rows);
    json_samples(out, record, workers, rows);
    if (record.smoothing != nullptr) {
        json_residuals(out, record.smoothing->residuals, workers, rows);
        json_smoothing(out, *record.smoothing);
    }
    if (samples.has_function) {
        bool has_means[MOST_SPLINES] = {};
        for (std::size_t s = 0; s < list.size(); ++s) {
            has_means[s] = samples.has_means;
        }
        out.text(",\n  \"means\": ");
        json_by_spline(out, list, samples.means.data(), has_means);
    }
    if (record.integral != nullptr) {
        json_integral(out, list, *record.integral);
    }
    if (record.orders != nullptr) {
        json_orders(out, list, *record.orders);
    }
    out.text("\n}\n");
    const bool written = out.finish();
    rows.end();
    return written;
}
