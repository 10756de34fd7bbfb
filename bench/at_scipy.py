#!/usr/bin/python3
"""Values at points of one's own computed with NumPy and SciPy, as
`splines --nodes NODES_FILE --at=@POINTS_FILE --csv -` writes them: the
cubic spline of sin x with the second derivative of sin at both ends, the
cubic Hermite spline with the slopes cos x and the C1 quadratic spline with
S'(x0) = cos x0, evaluated at every point of POINTS_FILE in its order; the
errors |F - S|. Every number with 17 significant digits. Used to compare
running time and memory (see bench/README and bench/at_vs_scipy.sh).

    bench/at_scipy.py NODES_FILE POINTS_FILE > table.csv

NODES_FILE holds one node a line, strictly increasing; POINTS_FILE one
point a line, in any order, within the nodes. The quadratic spline is
evaluated in piecewise-polynomial form (PPoly.from_spline): SciPy's
B-spline evaluation at a million points in no order takes minutes.
"""
import sys

import numpy as np
from scipy.interpolate import CubicHermiteSpline, CubicSpline, PPoly, make_interp_spline

# Rows evaluated and written at a time, so that the table is never held whole.
BLOCK = 1 << 16


def write_table(x, points, out):
    y = np.sin(x)
    cubic = CubicSpline(x, y, bc_type=((2, -np.sin(x[0])), (2, -np.sin(x[-1]))))
    hermite = CubicHermiteSpline(x, y, np.cos(x))
    parabolic = PPoly.from_spline(make_interp_spline(x, y, k=2, bc_type=([(1, np.cos(x[0]))], None)))
    out.write("x,F,S3,S3H,S2,E_S3,E_S3H,E_S2\n")
    for first in range(0, len(points), BLOCK):
        t = points[first:first + BLOCK]
        F = np.sin(t)
        S = [s(t) for s in (cubic, hermite, parabolic)]
        E = [np.abs(F - s) for s in S]
        np.savetxt(out, np.column_stack([t, F] + S + E), fmt="%.17g", delimiter=",")


if __name__ == "__main__":
    write_table(np.loadtxt(sys.argv[1], dtype=np.float64, ndmin=1),
                np.loadtxt(sys.argv[2], dtype=np.float64, ndmin=1), sys.stdout)
