// A piecewise polynomial that owns its nodes and coefficients: what every
// builder of the library returns.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace splines {

// Piece i of n - 1 pieces lies on [x_i, x_{i+1}) and is
//
//     S_i(x) = a_i0 + a_i1 t + ... + a_id t^d,   t = x - x_i,
//
// one degree d (0 to 3) for every piece; a degree-2 spline keeps three
// coefficients per piece, not four.
//
// Outside [x_0, x_{n-1}] a point is evaluated on the nearest end piece's
// polynomial: x < x_0 on piece 0 (t < 0), x > x_{n-1} on the last piece.
// At a node the piece on the node's right is used, and at the last node the
// last piece, so a derivative that jumps at a node takes its value from the
// right there. NaN evaluates to NaN. The piece of x is found by bisection,
// O(log n). Copies share the nodes, which never change; a const object may
// be used by any number of threads at once.
class PiecewisePolynomial {
public:
    // The polynomial with nodes x_0 < x_1 < ... < x_{n-1} (n >= 2, all
    // finite) and (degree + 1)(n - 1) finite coefficients, piece after
    // piece, a_i0 first. Throws std::invalid_argument that says what is
    // wrong, with the index where there is one.
    PiecewisePolynomial(std::vector<double> nodes, int degree, std::vector<double> coefficients);
    // The same on nodes shared with other polynomials (the builders give
    // the splines of one set of pieces one copy of the nodes). Throws as
    // above, and for null nodes.
    PiecewisePolynomial(std::shared_ptr<const std::vector<double>> nodes, int degree,
                        std::vector<double> coefficients);

    // S(x), on the piece piece_of(x) gives.
    double operator()(double x) const;
    // The k-th derivative of S at x (k = 0 is the value), on the piece
    // piece_of(x) gives. Throws std::invalid_argument for k outside 0 to 3.
    double derivative(double x, int k = 1) const;
    // The integral of S from a to b (negative for b < a), exact from the
    // coefficients: each piece's antiderivative between the ends that lie
    // on it, the pieces summed with compensated summation. An end outside
    // [x_0, x_{n-1}] integrates the end piece's polynomial to it.
    double integral(double a, double b) const;

    // x_0 .. x_{n-1}.
    const std::vector<double>& nodes() const { return *nodes_; }
    int degree() const { return degree_; }
    // n - 1.
    std::size_t pieces() const { return nodes_->size() - 1; }
    // a_i0 .. a_id of piece i, the factors of powers of x - x_i. Throws
    // std::out_of_range for i >= pieces().
    std::vector<double> coefficients(std::size_t i) const;

    // ---- Piece by piece, for callers that find the piece themselves ----

    // a_ik without a copy. Throws std::out_of_range for i >= pieces() and
    // std::invalid_argument for k outside 0 to degree().
    double coefficient(std::size_t i, int k) const;
    // a_i0 .. a_id of piece i in place, valid while the object lives: for a
    // caller that reads pieces in no order and asks for them ahead.
    // Throws std::out_of_range for i >= pieces().
    const double* piece_coefficients(std::size_t i) const;
    // The piece that evaluates x: the last i with x_i <= x, kept to
    // 0 .. pieces() - 1.
    std::size_t piece_of(double x) const;
    // S_i at t = x - x_i, for any t: the terms added left to right as
    //     t a1 + a0 + t a2 t + t a3 t t     (degree 3),
    //     t a1 + a0 + t a2 t                (degree 2),
    //     t a1 + a0, a0                     (degrees 1 and 0),
    // each product taken left to right. Throws std::out_of_range for
    // i >= pieces().
    double piece_value(std::size_t i, double t) const;
    // The k-th derivative of S_i at t (k = 0: piece_value): for degree 3
    //     a1 + 2 a2 t + 3 a3 t t,   2 a2 + 6 a3 t,   6 a3,
    // the terms of lower degrees dropped. Throws std::out_of_range for
    // i >= pieces() and std::invalid_argument for k outside 0 to 3.
    double piece_derivative(std::size_t i, double t, int k) const;

private:
    std::shared_ptr<const std::vector<double>> nodes_;
    int degree_;
    std::vector<double> a_;  // (degree_ + 1) per piece
};

}  // namespace splines
