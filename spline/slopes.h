// Slopes at the nodes estimated from the nodes and values alone, for the
// Hermite spline and the parabolic spline's start of a table that gives
// none. Both rules take n >= 2 nodes x[0..n-1], strictly increasing, with
// values y[0..n-1], and write d[0..n-1]. With h_k = x_{k+1} - x_k and the
// chords' slopes delta_k = (y_{k+1} - y_k) / h_k; with 2 nodes both slopes
// are the chord's.
#pragma once

#include <cstddef>

// At an inner node the slope of the parabola through it and its two
// neighbours, (h_k delta_{k-1} + h_{k-1} delta_k) / (h_{k-1} + h_k); at an
// end node that of the parabola through the three nodes at that end.
void parabola_slopes(const double* x, const double* y, std::size_t n, double* d);

// Fritsch and Carlson's rule: 0 at an inner node where the chords beside it
// differ in sign or one is flat, else their weighted harmonic mean; at the
// ends the parabola's slope, kept to the chord's sign and to 3 times the
// chord where the chords change sign. A monotone table gives a monotone
// Hermite spline.
void monotone_slopes(const double* x, const double* y, std::size_t n, double* d);
