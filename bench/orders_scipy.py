#!/usr/bin/python3
"""The order study of sin x on [x0, x0 + (N-1)h] computed with SciPy, row for
row as `splines --orders=ROWS N x0 h` computes it: a cubic spline with the
second derivative of sin at both ends, the cubic Hermite spline and a
quadratic spline with the slope at x0, each sampled at 101 evenly spaced
points per interval, both ends included. Used to compare running times.

    bench/orders_scipy.py ROWS N x0 h
"""
import sys

import numpy as np
from scipy.interpolate import CubicHermiteSpline, CubicSpline, make_interp_spline


def study(rows, N, x0, h):
    span = (N - 1) * h
    for r in range(rows):
        m = 6 << r
        step = span / m
        x = np.arange(m + 1) * step + x0
        y = np.sin(x)
        cubic = CubicSpline(x, y, bc_type=((2, -np.sin(x[0])), (2, -np.sin(x[-1]))))
        hermite = CubicHermiteSpline(x, y, np.cos(x))
        parabolic = make_interp_spline(x, y, k=2, bc_type=([(1, np.cos(x[0]))], None))
        t = (x[:-1, None] + np.arange(101)[None, :] * (step / 100)).ravel()
        F = np.sin(t)
        errors = [np.max(np.abs(F - s(t))) for s in (cubic, hermite, parabolic)]
        print("%9d %12.6g" % (m, step) + "".join(" %10.3e" % e for e in errors))


if __name__ == "__main__":
    study(int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]))
