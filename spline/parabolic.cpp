// Parabolic (quadratic) interpolating spline with the slope given at the
// first node.
#include <cmath>
#include <utility>

#include "checks.h"
#include "splines/pieces.h"

namespace splines {

namespace {

constexpr const char* CALL = "parabolic";

}  // namespace

// Slopes by recurrence, b_k = 2(y_k - y_{k-1})/w_{k-1} - b_{k-1}, which keeps
// S' continuous at node k; then a2_k = (b_{k+1} - b_k)/(2 w_k) on all pieces
// but the last, whose a2 is chosen so that its parabola ends on its right
// value. No slope is formed for the last node.
PiecewisePolynomial parabolic_on_pieces(const PieceValues& data, double start_slope) {
    detail::check_pieces(CALL, data);
    if (!std::isfinite(start_slope)) {
        detail::bad_data(CALL, "start_slope is not finite");
    }
    detail::check_scales(CALL, data, 2);
    const std::size_t n = data.nodes->size() - 1;
    std::vector<double> coefficients(3 * n);
    double* a = coefficients.data();
    for (std::size_t i = 0; i < n; ++i) {
        a[3 * i] = data.left[i];
    }
    a[1] = start_slope;
    for (std::size_t k = 1; k < n; ++k) {
        a[3 * k + 1] = (data.right[k - 1] - data.left[k - 1]) * 2 / data.widths[k - 1] -
                       a[3 * (k - 1) + 1];
    }
    for (std::size_t k = 0; k + 1 < n; ++k) {
        a[3 * k + 2] = (a[3 * (k + 1) + 1] - a[3 * k + 1]) * 0.5 / data.widths[k];
    }
    const std::size_t last = n - 1;
    a[3 * last + 2] = (data.right[last] - data.left[last]) / data.widths[last] / data.widths[last] -
                      a[3 * last + 1] / data.widths[last];
    detail::check_coefficients(CALL, coefficients, 3);
    return PiecewisePolynomial(data.nodes, 2, std::move(coefficients));
}

PiecewisePolynomial parabolic(const std::vector<double>& x, const std::vector<double>& y,
                              double start_slope) {
    detail::check_nodes(CALL, x);
    detail::check_values(CALL, "y", x, y);
    const std::vector<double> w = detail::widths_of(CALL, x);
    const PieceValues pieces{std::make_shared<const std::vector<double>>(x), w.data(), y.data(),
                             y.data() + 1};
    return parabolic_on_pieces(pieces, start_slope);
}

}  // namespace splines
