// The arithmetic is here, not in the header, so that it is compiled with
// this room's flags (-ffp-contract=off, no fast-math): a caller's flags
// that reassociate or fuse it would cancel the compensation away.
#include "compensated_sum.h"

#include <cmath>

void CompensatedSum::add(double term) {
    // t = s + x loses (s - t) + x when |s| >= |x|, else (x - t) + s; each
    // is exact in doubles (Neumaier 1974).
    const double t = sum_ + term;
    if (std::isfinite(t)) {
        if (std::fabs(sum_) >= std::fabs(term)) {
            compensation_ += (sum_ - t) + term;
        } else {
            compensation_ += (term - t) + sum_;
        }
    }
    sum_ = t;
}

double CompensatedSum::value() const {
    return std::isfinite(sum_) ? sum_ + compensation_ : sum_;
}
