// Cubic Hermite spline: on each piece the cubic matching the values and the
// slopes at both of its ends.
#include <utility>

#include "checks.h"
#include "splines/pieces.h"

namespace splines {

namespace {

constexpr const char* CALL = "hermite";

}  // namespace

// With D = right - left and the slopes s0, s1 at the two ends:
//     a2 = 3D/w^2 - (2 s0 + s1)/w,
//     a3 = (s0 + s1)/w^2 - 2D/w^3,
// the divisions by w made one at a time.
PiecewisePolynomial hermite_on_pieces(const PieceValues& data, const double* slope_left,
                                      const double* slope_right) {
    detail::check_pieces(CALL, data);
    const std::size_t pieces = data.nodes->size() - 1;
    if (slope_left == nullptr || slope_right == nullptr) {
        detail::bad_data(CALL, "no slopes");
    }
    detail::check_finite(CALL, "slope_left", slope_left, pieces);
    detail::check_finite(CALL, "slope_right", slope_right, pieces);
    detail::check_scales(CALL, data, 3);
    std::vector<double> a(4 * pieces);
    for (std::size_t i = 0; i < pieces; ++i) {
        const double w = data.widths[i];
        const double D = data.right[i] - data.left[i];
        double* piece = a.data() + 4 * i;
        piece[0] = data.left[i];
        piece[1] = slope_left[i];
        piece[2] = D / w / w * 3 - (slope_left[i] * 2 + slope_right[i]) / w;
        piece[3] = (slope_left[i] + slope_right[i]) / w / w + D / w / w / w * (-2);
    }
    detail::check_coefficients(CALL, a, 4);
    return PiecewisePolynomial(data.nodes, 3, std::move(a));
}

PiecewisePolynomial hermite(const std::vector<double>& x, const std::vector<double>& y,
                            const std::vector<double>& slopes) {
    detail::check_nodes(CALL, x);
    detail::check_values(CALL, "y", x, y);
    detail::check_values(CALL, "slopes", x, slopes);
    const std::vector<double> w = detail::widths_of(CALL, x);
    const PieceValues pieces{std::make_shared<const std::vector<double>>(x), w.data(), y.data(),
                             y.data() + 1};
    return hermite_on_pieces(pieces, slopes.data(), slopes.data() + 1);
}

}  // namespace splines
