// A plain dense linear solve for the tests: Gaussian elimination with
// partial pivoting on the full matrix, the reference that the program's
// O(n) solves are checked against, in double or, where a reference needs
// digits of its own, in long double.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

using Matrix = std::vector<std::vector<double>>;

// Solves A x = b for a square, non-singular A.
template <class Real>
std::vector<Real> dense_solve(std::vector<std::vector<Real>> A, std::vector<Real> b) {
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row) {
            if (std::fabs(A[row][col]) > std::fabs(A[pivot][col])) {
                pivot = row;
            }
        }
        std::swap(A[col], A[pivot]);
        std::swap(b[col], b[pivot]);
        for (std::size_t row = col + 1; row < n; ++row) {
            const Real factor = A[row][col] / A[col][col];
            for (std::size_t k = col; k < n; ++k) {
                A[row][k] -= factor * A[col][k];
            }
            b[row] -= factor * b[col];
        }
    }
    std::vector<Real> x(n);
    for (std::size_t row = n; row-- > 0;) {
        Real sum = b[row];
        for (std::size_t k = row + 1; k < n; ++k) {
            sum -= A[row][k] * x[k];
        }
        x[row] = sum / A[row][row];
    }
    return x;
}
