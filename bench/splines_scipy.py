#!/usr/bin/python3
"""The sample table of sin x on a node set computed with NumPy and SciPy, as
`splines --nodes FILE --csv -` writes it: the cubic spline with the second
derivative of sin at both ends, the cubic Hermite spline with the slopes cos x,
and the C1 quadratic spline with S'(x0) = cos x0, each evaluated at every
midpoint x_i + (x_{i+1} - x_i)*0.5 and every inner node, in that order; the
errors |F - S|. Every number with 17 significant digits. Used to compare
running time and memory (see bench/README).

    bench/splines_scipy.py NODES_FILE > table.csv

NODES_FILE holds one node a line, strictly increasing.
"""
import sys

import numpy as np
from scipy.interpolate import CubicHermiteSpline, CubicSpline, make_interp_spline


def sample_points(x):
    """Midpoint of interval 0, node 1, midpoint of interval 1, ..., the
    midpoint of the last interval: 2n - 3 points."""
    mid = x[:-1] + (x[1:] - x[:-1]) * 0.5
    t = np.empty(2 * len(x) - 3)
    t[0::2] = mid
    t[1::2] = x[1:-1]
    return t


# Rows evaluated and written at a time, so that the table is never held whole.
BLOCK = 1 << 16


def splines_of(x):
    """The three splines of sin x on the nodes x: the cubic spline with
    S'' = -sin x at both ends, the cubic Hermite spline with the slopes
    cos x, the C1 quadratic spline (a B-spline) with S'(x0) = cos x0."""
    y = np.sin(x)
    cubic = CubicSpline(x, y, bc_type=((2, -np.sin(x[0])), (2, -np.sin(x[-1]))))
    hermite = CubicHermiteSpline(x, y, np.cos(x))
    parabolic = make_interp_spline(x, y, k=2, bc_type=([(1, np.cos(x[0]))], None))
    return cubic, hermite, parabolic


def write_rows(points, splines, out):
    """The table's header, then a row for each point in its order: t, sin t,
    the three splines' values at t and their errors |sin t - S(t)|."""
    out.write("x,F,S3,S3H,S2,E_S3,E_S3H,E_S2\n")
    for first in range(0, len(points), BLOCK):
        t = points[first:first + BLOCK]
        F = np.sin(t)
        S = [s(t) for s in splines]
        E = [np.abs(F - s) for s in S]
        np.savetxt(out, np.column_stack([t, F] + S + E), fmt="%.17g", delimiter=",")


def write_table(x, out):
    write_rows(sample_points(x), splines_of(x), out)


if __name__ == "__main__":
    write_table(np.loadtxt(sys.argv[1], dtype=np.float64, ndmin=1), sys.stdout)
