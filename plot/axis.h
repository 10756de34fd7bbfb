// Axes of the picture: where the ticks go, what they read, and how a value
// maps to a pixel and back.
#pragma once

#include <string>

// Ticks at index * step for index = first..last, the step 1, 2 or 5 x 10^k.
struct Ticks {
    double step;
    int exponent;  // k
    long long first;
    long long last;
};

// The smallest step of 1, 2 or 5 x 10^k (never below min_step) that puts
// at most max_count ticks in [lo, hi], and those ticks. Requires finite
// lo < hi, max_count >= 2 and min_step > 0 or 0 for none.
Ticks choose_ticks(double lo, double hi, int max_count, double min_step = 0.0);

// The value of tick `index`; tick 0 is exactly 0.
inline double tick_value(const Ticks& ticks, long long index) {
    return static_cast<double>(index) * ticks.step;
}

// The label of tick `index`: fixed decimals where they stay short (as many
// as the step needs), else the exponent form with as many digits as it
// takes to tell neighbouring ticks apart, the same for every tick.
std::string tick_label(const Ticks& ticks, long long index);

// A linear map from values [lo, hi] onto pixels [pixel_lo, pixel_hi]
// (pixel_hi may lie below pixel_lo, as on a y axis). Requires lo < hi.
struct AxisMap {
    double lo;
    double hi;
    double pixel_lo;
    double pixel_hi;
};

inline double to_pixel(const AxisMap& map, double value) {
    return map.pixel_lo + (value - map.lo) / (map.hi - map.lo) * (map.pixel_hi - map.pixel_lo);
}

inline double from_pixel(const AxisMap& map, double pixel) {
    return map.lo + (pixel - map.pixel_lo) / (map.pixel_hi - map.pixel_lo) * (map.hi - map.lo);
}
