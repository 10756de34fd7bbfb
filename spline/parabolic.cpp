// Parabolic (quadratic) interpolating spline with the slope given at the
// first node.
#include "spline.h"

// Slopes by recurrence, b_k = 2(y_k - y_{k-1})/w_{k-1} - b_{k-1}, which keeps
// S' continuous at node k; then a2_k = (b_{k+1} - b_k)/(2 w_k) on all pieces
// but the last, whose a2 is chosen so that its parabola ends on its right
// value. No slope is formed for the last node.
Piecewise build_parabolic(const PieceValues& data, double start_slope) {
    const std::size_t n = data.pieces;
    Piecewise s;
    s.degree = 2;
    s.a.resize(3 * n);
    double* a = s.a.data();
    for (std::size_t i = 0; i < n; ++i) {
        a[3 * i] = data.y_left[i];
    }
    a[1] = start_slope;
    for (std::size_t k = 1; k < n; ++k) {
        a[3 * k + 1] = (data.y_right[k - 1] - data.y_left[k - 1]) * 2 / data.w[k - 1] -
                       a[3 * (k - 1) + 1];
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        a[3 * k + 2] = (a[3 * (k + 1) + 1] - a[3 * k + 1]) * 0.5 / data.w[k];
    }
    const std::size_t last = n - 1;
    a[3 * last + 2] = (data.y_right[last] - data.y_left[last]) / data.w[last] / data.w[last] -
                      a[3 * last + 1] / data.w[last];
    return s;
}
