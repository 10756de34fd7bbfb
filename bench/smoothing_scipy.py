#!/usr/bin/python3
"""The cubic smoothing spline of a table with SciPy's make_smoothing_spline,
as bench/smoothing_bench.cpp computes it, to compare values, lambda and time.

    smoothing_scipy.py FILE [LAMBDA] [--values OUT]
    smoothing_scipy.py --random N [--even] [LAMBDA] [--values OUT]

FILE holds rows "x y" or "x y w" (whitespace or commas). Without LAMBDA,
lambda is chosen by SciPy's generalized cross-validation (lam=None); the
lambda it chose is read from its own search, which make_smoothing_spline
does not return. Prints lambda, the time of the fit and the peak resident
memory; --values writes g(x_i) one per line with 17 digits. --random makes
N sorted uniform x on [0, 10) (or N even ones) and y = sin x plus normal
noise of deviation 0.1; they are not the rows smoothing_bench --random
makes, so compare on a file: write one with --write FILE.

The penalised sum is sum w_i (y_i - g(x_i))^2 + lambda * integral g''^2,
the weights not squared, as in smoothing_bench. SciPy's score V leaves the
weights out of its residual sum; with unit weights it is the score of
smoothing_bench.
"""
import resource
import sys
import time

import numpy as np
from scipy.interpolate import _bsplines, make_smoothing_spline


def main(argv):
    values_path = None
    write_path = None
    lam = None
    path = None
    rows = 0
    even = False
    i = 0
    while i < len(argv):
        a = argv[i]
        if a == "--values":
            values_path = argv[i + 1]
            i += 1
        elif a == "--write":
            write_path = argv[i + 1]
            i += 1
        elif a == "--random":
            rows = int(argv[i + 1])
            i += 1
        elif a == "--even":
            even = True
        elif path is None and rows == 0 and not a[0].isdigit():
            path = a
        else:
            lam = float(a)
        i += 1
    if rows > 0:
        rng = np.random.default_rng(20250101)
        x = np.arange(rows) * (10.0 / rows) if even else np.sort(rng.random(rows) * 10.0)
        y = np.sin(x) + rng.normal(0.0, 0.1, rows)
        w = None
        if write_path is not None:
            np.savetxt(write_path, np.c_[x, y], fmt="%.17g")
    elif path is not None:
        table = np.loadtxt(path, delimiter=None, ndmin=2)
        x, y = table[:, 0], table[:, 1]
        w = table[:, 2] if table.shape[1] > 2 else None
    else:
        print(__doc__, file=sys.stderr)
        return 2

    chosen = []
    search = _bsplines._compute_optimal_gcv_parameter

    def recording_search(*args):
        chosen.append(search(*args))
        return chosen[-1]

    _bsplines._compute_optimal_gcv_parameter = recording_search
    start = time.perf_counter()
    try:
        spline = make_smoothing_spline(x, y, w, lam)
    except ValueError as e:
        print("scipy: %s" % e, file=sys.stderr)
        return 1
    seconds = time.perf_counter() - start
    g = spline(x)
    used = lam if lam is not None else chosen[0]
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
    print("rows %d lambda %.17g (%s)" % (len(x), used, "given" if lam is not None else "gcv"))
    print("time %.3f s, peak memory %.1f MB" % (seconds, peak))
    if values_path is not None:
        np.savetxt(values_path, g, fmt="%.17g")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
