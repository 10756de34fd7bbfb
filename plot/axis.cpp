#include "axis.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int MANTISSAS[] = {1, 2, 5};

// Tick indices stay well inside long long.
constexpr double LARGEST_INDEX = 1e18;

// The ticks of one step in [lo, hi]; false where the indices would not fit.
bool ticks_for(double lo, double hi, int mantissa, int exponent, Ticks& ticks) {
    const double step = mantissa * std::pow(10.0, exponent);
    const double first = std::ceil(lo / step);
    const double last = std::floor(hi / step);
    if (!(std::fabs(first) < LARGEST_INDEX && std::fabs(last) < LARGEST_INDEX)) {
        return false;
    }
    ticks = {step, exponent, static_cast<long long>(first), static_cast<long long>(last)};
    return true;
}

}  // namespace

// Starts one decade below the step that would give max_count ticks and
// walks up 1, 2, 5, 10, 20, ... until the ticks fit.
// (The decade of the smallest double bounds the start from below; the
// walk ends by 10^308 at the latest, where no finite range holds two ticks.)
Ticks choose_ticks(double lo, double hi, int max_count, double min_step) {
    double start = std::floor(std::log10((hi - lo) / max_count)) - 1;
    start = !(start > -330) ? -330 : (start > 308 ? 308 : start);
    int exponent = static_cast<int>(start);
    Ticks ticks{1.0, 0, 0, 0};
    for (; exponent <= 308; ++exponent) {
        for (const int mantissa : MANTISSAS) {
            if (ticks_for(lo, hi, mantissa, exponent, ticks) && ticks.step >= min_step &&
                ticks.last - ticks.first + 1 <= max_count) {
                return ticks;
            }
        }
    }
    return ticks;
}

std::string tick_label(const Ticks& ticks, long long index) {
    char text[48];
    if (index == 0) {
        return "0";
    }
    const double value = tick_value(ticks, index);
    const int decimals = ticks.exponent < 0 ? -ticks.exponent : 0;
    if (decimals <= 6 && std::fabs(value) < 1e7) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return text;
    }
    // Digits after the point of the exponent form: from the decade of the
    // axis's largest tick down to the step's, alike for every label.
    const double largest = std::fmax(std::fabs(tick_value(ticks, ticks.first)),
                                     std::fabs(tick_value(ticks, ticks.last)));
    const int magnitude = static_cast<int>(std::floor(std::log10(largest)));
    int digits = magnitude - ticks.exponent;
    digits = digits < 0 ? 0 : (digits > 16 ? 16 : digits);
    std::snprintf(text, sizeof text, "%.*e", digits, value);
    return text;
}
