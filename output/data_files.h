// The run's numbers as files for other programs: the sample table as CSV and
// the whole run as one JSON document. Every number is the very double the
// report prints rounded, written in full (write_shortest). The writers only
// format what the run computed; where the text goes is the caller's sink.
#pragma once

#include <vector>

#include "accuracy.h"
#include "chunked_text.h"
#include "integrals.h"
#include "knots.h"
#include "orders.h"
#include "progress.h"
#include "smoothing_spline.h"
#include "spline_list.h"

// What the files tell of one run. Texts are zero-terminated; the pointers
// stay valid while a writer runs.
struct RunRecord {
    const char* program;
    const char* version;
    const char* function;  // as typed, "sin(x)" for the built-in one; null with data
    const char* data;      // the table's file name; null with a function
    const char* ends;      // the cubic's end kind, as --ends names it
    const char* slopes;    // "exact" with a function; "given", "parabola" or "monotone"
    const Knots* knots;
    const SplineList* splines;
    const Samples* samples;                // finite, as a run that is shown has them
    const std::vector<OrderRow>* orders;  // null when the study did not run
    bool decimal_comma = false;  // the CSV: ';' between fields and ',' for the point
    bool derivative_given = false;         // --derivative: the JSON names the samples' order
    const RunIntegrals* integral = nullptr;  // null without --integral
    const Smoothing* smoothing = nullptr;  // S3s's lambda and residuals; null without --smooth
};

// Threads that make the files' long sections by default: one per core the
// machine reports, at most 8 (beyond that the chunks' writes take the time).
int data_file_threads();

// Both writers make their long sections on up to `workers` threads; the
// text does not depend on their number.

// The sample table: a header line, then one line per sample point in the
// run's order, fields split by commas, lines ended by LF; for the splines
// S3, S3H, S2 of the run's list:
//     x,F,S3,S3H,S2,E_S3,E_S3H,E_S2   with a function (E = |F - S|),
//     x,S3,S3H,S2                     with data (x,S3,S3H,S2,S3s with --smooth);
// for samples of a derivative of order K >= 1 every name but x gets dK_
// before it: x,d1_F,d1_S3,...,E_d1_S3,...
// With record.decimal_comma, for a spreadsheet that reads a decimal comma,
// the fields are split by ';' and every number has ',' for its point: the
// same digits otherwise.
// False when the sink failed; it is then not called again.
bool write_csv(const ChunkSink& sink, const RunRecord& record, const Progress& progress = {},
               int workers = data_file_threads());

// The run as one JSON document (RFC 8259, UTF-8): program, version,
// function, data, ends, slopes, derivative (only with --derivative: the
// order K of every sampled value), nodes, splines (per spline the
// coefficients of every piece, a0 first), samples (a point beyond the nodes
// with "extrapolated": true), with --smooth residuals (y_i - S3s(x_i), one
// per row) and smoothing (lambda, chosen_by "gcv" or "given", gcv V(lambda)
// or null, dof, rms), means (absent with data), integral (only with
// --integral: a, b, F, F_error, F_reached, then each spline's; the three of
// F null without a function, F and F_error null where the quadrature gave
// no value), orders (only when the study ran; null for what the report
// shows as "-" or a row that was not evaluated). Bytes of a text that are
// not UTF-8 become U+FFFD. False when the sink failed; it is then not
// called again.
bool write_json(const ChunkSink& sink, const RunRecord& record, const Progress& progress = {},
                int workers = data_file_threads());
