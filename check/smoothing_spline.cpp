/*
 * Fits a smoothing spline to a table through the library and turns its range errors, and results
 * that are not finite, into fault codes. Both outputs are written only after the last check.
 */
#include "smoothing_spline.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include <splines/smoothing.h>

SmoothingFault build_smoothing_spline(const Knots& knots, const std::vector<double>& y,
                                      const std::vector<double>& w, LambdaChoice choice,
                                      double lambda,
                                      std::optional<splines::PiecewisePolynomial>& spline,
                                      Smoothing& out) {
    // A given lambda skips this test, so 2 rows still go to the fit.
    if (choice == LambdaChoice::gcv && y.size() < GCV_LEAST_ROWS) {
        return SmoothingFault::too_few_rows;
    }
    try {
        splines::SmoothingFit fit = choice == LambdaChoice::gcv
                                        ? splines::smoothing_gcv_on_nodes(knots.nodes, y, w)
                                        : splines::smoothing_fit_on_nodes(knots.nodes, y, w, lambda);
        // sum w_i: n with unit weights.
        double weight_sum = static_cast<double>(y.size());
        // Weights 1, 1, 2 with a weighted_rss of 1 give sqrt(1 / 4) = 0.5.
        if (!w.empty()) {
            weight_sum = 0.0;
            for (const double wi : w) {
                weight_sum += wi;
            }
        }
        // A residual sum or a score beyond the doubles: values too large.
        const double rms = std::sqrt(fit.weighted_rss / weight_sum);
        // Below 3 rows a NaN score is expected and let through; from 3 on it must be finite, even
        // for a given lambda.
        if (!std::isfinite(rms) || (y.size() >= GCV_LEAST_ROWS && !std::isfinite(fit.gcv))) {
            return SmoothingFault::out_of_range;
        }
        out.chosen_by = choice;
        out.lambda = fit.lambda;
        out.gcv = fit.gcv;
        out.dof = fit.influence.trace;
        out.rms = rms;
        out.residuals = std::move(fit.residuals);
        spline.emplace(std::move(fit.spline));
    } catch (const std::range_error&) {
        // Other exceptions pass on to the caller.
        return SmoothingFault::out_of_range;
    }
    return SmoothingFault::none;
}
