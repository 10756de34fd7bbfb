// Reinsch's system for the cubic smoothing spline, in scaled units (see
// splines/smoothing.h): the banded matrices, their LDL^T factorisation, the
// solve and the traces of the inverse. Internal to the library.
//
// With n nodes, widths h_j = x_{j+1} - x_j and the second derivatives
// gamma_i = g''(x_i) at the inner nodes i = 1 .. n-2 (gamma_0 = gamma_{n-1} =
// 0: the spline is natural), the natural cubic spline through values g has
// Q^T g = R gamma, where
//
//     Q  (n x (n-2)): column i holds 1/h_{i-1}, -1/h_{i-1} - 1/h_i, 1/h_i in
//                     rows i-1, i, i+1, so (Q^T g)_i = delta_i - delta_{i-1},
//                     delta_j = (g_{j+1} - g_j)/h_j;
//     R  ((n-2) x (n-2)), symmetric tridiagonal:
//                     R_ii = (h_{i-1} + h_i)/3,   R_{i,i+1} = h_i/6
//
// (continuity of g' at node i), and integral g''^2 = gamma^T R gamma.
// Minimising sum w (y - g)^2 + lambda gamma^T R gamma over g gives
//
//     W (y - g) = lambda Q gamma,   Q^T g = R gamma,
//
// hence, with M = Q^T W^-1 Q (symmetric, two bands on each side),
//
//     (R + lambda M) gamma = Q^T y,    g = y - lambda W^-1 Q gamma.
//
// B = R + lambda M is positive definite. So that neither term overflows, the
// solves take B_s = alpha R + beta M with beta/alpha = lambda: alpha = 1,
// beta = lambda up to lambda = 1 and alpha = 1/lambda, beta = 1 beyond; then
// B_s gamma_s = Q^T y, gamma = alpha gamma_s and y - g = beta W^-1 Q gamma_s.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "splines/smoothing.h"

namespace splines::reinsch {

// One table in scaled units: the widths times 2^-k and the weights times
// 2^-e (exact, powers of two). Holds the caller's x, which must outlive it.
class Problem {
public:
    // Checks x and w for the library's `call` (throws std::invalid_argument
    // naming the call and the index, or std::range_error for a width that
    // overflows) and forms 1/h' and 1/w'. `w` empty: every weight 1.
    Problem(const char* call, const std::vector<double>& x, const std::vector<double>& w);

    std::size_t size() const { return n_; }
    // h'_j = (x_{j+1} - x_j) 2^-k.
    double width(std::size_t j) const { return (x_[j + 1] - x_[j]) * width_unit_; }
    double inverse_width(std::size_t j) const { return inv_h_[j]; }
    double inverse_weight(std::size_t j) const { return inv_w_.empty() ? inv_w_unit_ : inv_w_[j]; }
    int width_exponent() const { return k_; }
    int weight_exponent() const { return e_; }
    // lambda' = lambda 2^-(3k + e); and back (range_error if it overflows).
    double scaled_lambda(double lambda) const;
    double unscaled_lambda(double scaled) const;
    // The call that the messages of its faults name.
    const char* call() const { return call_; }

private:
    const char* call_;
    const double* x_;
    std::size_t n_;
    int k_ = 0;
    int e_ = 0;
    double width_unit_ = 1.0;  // 2^-k
    std::vector<double> inv_h_;
    std::vector<double> inv_w_;  // empty without weights: every 1/w' is inv_w_unit_
    double inv_w_unit_ = 1.0;
};

// The entries of row i (an inner node) of R and M right of and on the
// diagonal; those beyond row n-2 are 0. With a = 1/h_{i-1}, c = 1/h_i,
// b = -(a + c) (column i of Q) and c' = 1/h_{i+1}, b' = -(c + c'):
//     M_ii      = a^2/w_{i-1} + b^2/w_i + c^2/w_{i+1}
//     M_{i,i+1} = b c/w_i + c b'/w_{i+1}
//     M_{i,i+2} = c c'/w_{i+1}.
struct Row {
    double r0, r1;      // R_ii, R_{i,i+1}
    double m0, m1, m2;  // M_ii, M_{i,i+1}, M_{i,i+2}
};
Row row(const Problem& p, std::size_t i);

// B_s = alpha R + beta M = L D L^T, L unit lower triangular with two bands,
// indexed by node: l1[i] = L_{i,i-1}, l2[i] = L_{i,i-2}, d[i] for the inner
// nodes i = 1 .. n-2 (the entries of the other rows are unused). Kept from
// one lambda to the next, so that a search reuses its storage.
struct Factor {
    double alpha = 1.0;
    double beta = 0.0;
    std::vector<double> l1, l2, d;
    // Kept by the orthogonal factorisation for its traces: per column i the
    // triangle (d0, u01, d1) of the rows before column i as the forward
    // sweep reaches it, and of the rows after it as the backward sweep
    // does (3 per column each); and the pivots D_R and the factor Lbar of
    // R = Lbar D_R Lbar^T (r_lbar_next[i] = lbar_{i+1}), which do not
    // depend on lambda and are made once.
    std::vector<double> above, below, r_diagonal, r_lbar_next;
    // The least d_i / (B_s)_ii: below 1, the part of the band's own
    // rounding that the pivot keeps. 0 where the plain factorisation met a
    // pivot that is not positive.
    double least_pivot_ratio = 1.0;
};

// The weights of B_s for a scaled lambda: (1, lambda) up to 1, else
// (1/lambda, 1); infinity gives (0, 1), B_s = M, the line.
void set_lambda(Factor& f, double scaled_lambda);

// The solve B_s gamma_s = Q^T y that rides along with a factorisation: the
// sweeps that make the factor also take L z = Q^T y, and those that make
// the traces, from the last row up, L^T gamma_s = D^-1 z and the jumps
// (Q gamma_s)_j, so that one evaluation of V walks the rows twice, once
// each way. Null where only the traces are wanted.
struct Solve {
    const double* qty = nullptr;  // (Q^T y)_i at the inner nodes (n entries)
    double* gamma = nullptr;      // z, then gamma_s (n entries; 0 at both ends)
    // sum_j (Q gamma_s)_j^2 / w'_j, by Neumaier's compensated sum.
    double jump_sum = 0.0;
};

// The plain factorisation: B_s's band formed and factored row by row.
// Fast, and exact to a few roundings where B_s is well conditioned; but it
// squares the conditioning of the problem (M = Q^T W^-1 Q), so it loses
// digits where widths differ by many orders beside each other and, with
// hundreds of thousands of rows, towards the line (the condition of M grows
// as n^4). Stops with least_pivot_ratio = 0 at a pivot that is not
// positive. With `s`, z of L z = Q^T y into s->gamma. Requires n >= 3.
void factor(const Problem& p, Factor& f, Solve* s = nullptr);

// The same factor by rotations, without forming M: with X^T X = R (from
// R's own L D L^T, R being well conditioned),
//     B_s = C^T C,   C = [ sqrt(alpha) X ; sqrt(beta) W'^-1/2 Q ],
// and Givens rotations (square-root free) take C, two rows per column, to
// U = D^1/2 L^T, upper triangular with two bands, U^T U = B_s. Its
// rounding is that of C, whose condition is the square root of B_s's. The
// same rows are also swept from the last column down, for the traces (see
// traces_orthogonal); the two sweeps are independent and go side by side.
// With `s`, z as factor() gives it. Throws std::range_error if U is
// singular in doubles. Requires n >= 3.
void factor_orthogonal(const Problem& p, Factor& f, Solve* s = nullptr);

// A step of refinement: solves B_s c = r (r overwritten by c), takes c
// from s.gamma and returns the new jump sum, in one walk each way.
double correct(const Problem& p, const Factor& f, std::vector<double>& r, Solve& s);

// (Q^T v)_i = (v_{i+1} - v_i)/h_i - (v_i - v_{i-1})/h_{i-1} at the inner
// nodes, into out (n entries; out[0] = out[n-1] = 0).
void second_differences(const Problem& p, const std::vector<double>& v, std::vector<double>& out);

// tr(B_s^-1 R) and tr(B_s^-1 M) from the factor: by Hutchinson and de Hoog,
// S = B_s^-1 = L^-T D^-1 L^-1 satisfies L^T S = D^-1 L^-1, whose right side
// is lower triangular with diagonal 1/d, so for j >= i
//     S_ij = [i = j]/d_i - l1_{i+1} S_{i+1,j} - l2_{i+2} S_{i+2,j},
// which from the last row up gives the band S_ii, S_{i,i+1}, S_{i,i+2}, each
// from the three entries of the rows below it; the traces need no more
// (R and M have no entries outside that band). With `s`, the solve's
// second half on the same walk.
struct Traces {
    double of_r;  // tr(B_s^-1 R)
    double of_m;  // tr(B_s^-1 M)
    // From leverages (traces_orthogonal): of_m then from the identity.
    bool leverages = false;
};
Traces traces(const Problem& p, const Factor& f, Solve* s = nullptr);

// The same traces from leverages, for the orthogonal factor (see
// reinsch.cpp): where B_s is ill conditioned the recursion above carries
// the rounding of each row into the next, multiplied by l1 and l2, which
// then reach 1e8; these sums carry nothing from one block to the next.
// tr(B_s^-1 M) comes from the identity alpha tr(B_s^-1 R) + beta
// tr(B_s^-1 M) = n - 2. With `s`, the solve's second half on the same walk.
Traces traces_orthogonal(const Problem& p, const Factor& f, Solve* s = nullptr);

// The factor of B_s at the factor's alpha and beta, and its traces: the
// plain one where it keeps its digits (the two traces consistent,
// alpha tr(B_s^-1 R) + beta tr(B_s^-1 M) = n - 2 to `consistency` of n,
// and at CONSISTENCY no pivot below PIVOT_RATIO of its diagonal entry),
// else the orthogonal one; without `try_plain` the orthogonal one at once
// (a caller that knows the plain one fails here). With CONSISTENCY the
// traces and the solve keep 10 digits; the scan of lambda asks for fewer.
// With `s`, the solve with that factor.
constexpr double CONSISTENCY = 1e-10;
Traces factor_sound(const Problem& p, Factor& f, Solve* s = nullptr,
                    double consistency = CONSISTENCY, bool try_plain = true);

// tr A and n - tr A: from g = A y and y - g = lambda W^-1 Q B^-1 Q^T y,
//     n - tr A = lambda tr(W^-1 Q B^-1 Q^T) = lambda tr(B^-1 M),
// and B^-1 B = I of order n - 2 gives tr(B^-1 R) + lambda tr(B^-1 M) = n - 2,
// so tr A = 2 + tr(B^-1 R); with B^-1 = alpha B_s^-1 and lambda alpha = beta,
//     t_R = tr A - 2 = alpha tr(B_s^-1 R),   t_M = n - tr A = beta tr(B_s^-1 M).
// Both sums are of terms that do not cancel where the result is small: t_R
// near the line, t_M near interpolation. Where t_M is below (n - 2)/2 (and
// came from the band of the inverse), n - tr A = t_M and tr A = n - t_M;
// else tr A = 2 + t_R and n - tr A = (n - 2) - t_R, which then do not
// cancel either; so 2 <= tr A <= n, and the two add up to n.
struct Influence {
    InfluenceTrace trace;
    // (n - tr A)/beta: at lambda = 0, where n - tr A vanishes, its limit
    // tr(R^-1 M).
    double complement_per_beta;
};
Influence influence(const Problem& p, const Factor& f, const Traces& t);

// V = n sum w (y - g)^2 / (n - tr A)^2 from gamma_s: with y - g =
// beta W'^-1 Q gamma_s and w = w' 2^e, beta cancels,
//     V = n 2^e sum_j (Q gamma_s)_j^2 / w'_j / ((n - tr A)/beta)^2,
// which at lambda = 0, where both vanish, is their limit. `jump_sum` is
// sum_j (Q gamma_s)_j^2 / w'_j.
double score(const Problem& p, double jump_sum, const Influence& influence);

}  // namespace splines::reinsch

namespace splines::reinsch {

// Checks y against the problem's rows (throws std::invalid_argument naming
// the index of a value that is not finite).
void check_values(const Problem& p, const std::vector<double>& y);

// Refines the solution of `s` (made with the factor f) until the spline's
// first derivative is continuous to the rounding of its values (see
// smoothing_fit.cpp); `r` is the refinement's storage (n entries). Returns
// how uncertain the jump sum is, relative to itself, where that cannot be
// reached (0 where it is).
double refine(const Problem& p, const Factor& f, Solve& s, std::vector<double>& r);

// y - g = beta W'^-1 Q gamma_s at every node, into e (n entries).
void residuals(const Problem& p, const Factor& f, const std::vector<double>& gamma,
               std::vector<double>& e);

// The smoothing spline of y at `lambda` (in the table's own units) on the
// problem's nodes, held by `nodes`, and weights w (empty: every weight 1),
// as smoothing_fit returns it. Requires n >= 2 and y checked.
SmoothingFit fit(const Problem& p, const std::shared_ptr<const std::vector<double>>& nodes,
                 const std::vector<double>& y, const std::vector<double>& w, double lambda);

// Throws std::invalid_argument "splines::<call>: <what>".
[[noreturn]] void bad_data(const Problem& p, const std::string& what);
// Throws std::range_error "splines::<call>: <what>".
[[noreturn]] void beyond_doubles(const Problem& p, const std::string& what);

}  // namespace splines::reinsch
