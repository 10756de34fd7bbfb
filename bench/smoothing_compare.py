#!/usr/bin/python3
"""Values of the smoothing spline at a fixed lambda from smoothing_bench and
from SciPy's make_smoothing_spline, both against the spline in exact
rational arithmetic (Reinsch's system solved in fractions, so nothing is
rounded but the data, read as the doubles they are).

    smoothing_compare.py BENCH [ROWS...]

BENCH is the built smoothing_bench. For each row count (default 5 10 30 100
200) it makes tables of random rows, of even ones with noise, and of
widths that alternate between 1 and 1e-8 (ratios of 1e8 side by side),
weighted at random; for each lambda from 1e-6 to 1e6 times w h^3 it
prints the largest error of either program's g(x_i) relative to the
largest |g|. Tables above a few hundred rows make the fractions slow.
"""
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

import numpy as np
from scipy.interpolate import make_smoothing_spline


def exact_values(x, y, w, lam):
    """g of (R + lam Q^T W^-1 Q) gamma = Q^T y, g = y - lam W^-1 Q gamma, in fractions."""
    X = [Fraction(v) for v in x]
    Y = [Fraction(v) for v in y]
    W = [Fraction(v) for v in w]
    L = Fraction(lam)
    n = len(X)
    h = [X[j + 1] - X[j] for j in range(n - 1)]
    m = n - 2

    def q(j, c):  # Q_{j,c}, c an inner node
        if j == c - 1:
            return 1 / h[c - 1]
        if j == c:
            return -1 / h[c - 1] - 1 / h[c]
        if j == c + 1:
            return 1 / h[c]
        return Fraction(0)

    B = [dict() for _ in range(m)]
    for a in range(m):
        for b in range(max(0, a - 2), min(m, a + 3)):
            s = sum(q(j, a + 1) * q(j, b + 1) / W[j] for j in range(max(0, a), min(n, a + 3)))
            s *= L
            if a == b:
                s += (h[a] + h[a + 1]) / 3
            elif abs(a - b) == 1:
                s += h[min(a, b) + 1] / 6
            B[a][b] = s
    rhs = [(Y[i + 1] - Y[i]) / h[i] - (Y[i] - Y[i - 1]) / h[i - 1] for i in range(1, n - 1)]
    for k in range(m):
        for r in range(k + 1, min(m, k + 3)):
            f = B[r].get(k, Fraction(0)) / B[k][k]
            if f:
                for c, v in B[k].items():
                    if c >= k:
                        B[r][c] = B[r].get(c, Fraction(0)) - f * v
                rhs[r] -= f * rhs[k]
    gamma = [Fraction(0)] * m
    for k in reversed(range(m)):
        s = rhs[k] - sum(v * gamma[c] for c, v in B[k].items() if c > k)
        gamma[k] = s / B[k][k]
    G = [Fraction(0)] + gamma + [Fraction(0)]
    g = []
    for j in range(n):
        jump = Fraction(0)
        if j + 1 < n:
            jump += (G[j + 1] - G[j]) / h[j]
        if j > 0:
            jump -= (G[j] - G[j - 1]) / h[j - 1]
        g.append(float(Y[j] - L * jump / W[j]))
    return np.array(g)


def bench_values(bench, x, y, w, lam):
    with tempfile.TemporaryDirectory() as folder:
        table = os.path.join(folder, "table.txt")
        values = os.path.join(folder, "values.txt")
        np.savetxt(table, np.c_[x, y, w], fmt="%.17g")
        subprocess.run([bench, table, repr(lam), "--values", values], check=True,
                       stdout=subprocess.DEVNULL)
        return np.loadtxt(values)


def tables(n, rng):
    x = np.sort(rng.random(n)) * 10
    yield "random", x
    yield "even", np.arange(n) * (10.0 / n)
    widths = np.where(np.arange(1, n) % 2 == 0, 1e-8, 1.0) * (0.5 + rng.random(n - 1))
    yield "1e8 side by side", np.concatenate([[0.0], np.cumsum(widths)])


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    bench = argv[0]
    counts = [int(a) for a in argv[1:]] or [5, 10, 30, 100, 200]
    rng = np.random.default_rng(30)
    print("%-18s %5s %9s %11s %11s" % ("table", "rows", "lambda", "ours", "scipy"))
    for n in counts:
        for name, x in tables(n, rng):
            y = np.sin(x) + 0.5 * x + rng.normal(0.0, 0.1, n)
            w = 0.2 + 4.8 * rng.random(n)
            h = (x[-1] - x[0]) / (n - 1)
            for factor in (1e-6, 1e-3, 1.0, 1e3, 1e6):
                lam = float(factor * np.mean(w) * h ** 3)
                exact = exact_values(x, y, w, lam)
                scale = np.max(np.abs(exact))
                ours = np.max(np.abs(bench_values(bench, x, y, w, lam) - exact)) / scale
                try:
                    theirs = make_smoothing_spline(x, y, w, lam)(x)
                    scipy_error = "%11.1e" % (np.max(np.abs(theirs - exact)) / scale)
                except ValueError:
                    scipy_error = "%11s" % "refused"
                print("%-18s %5d %9.1e %11.1e %s" % (name, n, factor, ours, scipy_error))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
