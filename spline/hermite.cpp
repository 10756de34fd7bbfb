// Cubic Hermite spline: on each piece the cubic matching the values and the
// slopes at both of its ends.
#include "spline.h"

// With D = y_right - y_left and the slopes s0, s1 at the two ends:
//     a2 = 3D/w^2 - (2 s0 + s1)/w,
//     a3 = (s0 + s1)/w^2 - 2D/w^3,
// the divisions by w made one at a time.
Piecewise build_hermite(const PieceValues& data, const double* d_left, const double* d_right) {
    Piecewise s;
    s.degree = 3;
    s.a.resize(4 * data.pieces);
    for (std::size_t i = 0; i < data.pieces; ++i) {
        const double w = data.w[i];
        const double D = data.y_right[i] - data.y_left[i];
        double* a = s.a.data() + 4 * i;
        a[0] = data.y_left[i];
        a[1] = d_left[i];
        a[2] = D / w / w * 3 - (d_left[i] * 2 + d_right[i]) / w;
        a[3] = (d_left[i] + d_right[i]) / w / w + D / w / w / w * (-2);
    }
    return s;
}
