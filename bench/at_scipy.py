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
from scipy.interpolate import PPoly

# No __pycache__ left in the source tree by the import beside it.
sys.dont_write_bytecode = True
from splines_scipy import splines_of, write_rows


def write_table(x, points, out):
    cubic, hermite, parabolic = splines_of(x)
    write_rows(points, (cubic, hermite, PPoly.from_spline(parabolic)), out)


if __name__ == "__main__":
    write_table(np.loadtxt(sys.argv[1], dtype=np.float64, ndmin=1),
                np.loadtxt(sys.argv[2], dtype=np.float64, ndmin=1), sys.stdout)
