// Neumaier's compensated sum, for the library's own sums: the rounding of
// each addition is kept and added back at the end, so that a sum of a
// million terms keeps its last digits whatever their order.
#pragma once

#include <cmath>

namespace splines::detail {

class CompensatedSum {
public:
    [[gnu::always_inline]] void add(double v) {
        const double t = sum_ + v;
        if (std::fabs(sum_) >= std::fabs(v)) {
            compensation_ += (sum_ - t) + v;
        } else {
            compensation_ += (v - t) + sum_;
        }
        sum_ = t;
    }
    double total() const { return sum_ + compensation_; }

private:
    double sum_ = 0.0;
    double compensation_ = 0.0;
};

}  // namespace splines::detail
