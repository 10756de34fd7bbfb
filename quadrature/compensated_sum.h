// A sum of many doubles with the rounding error of every addition carried
// beside it (Neumaier's form of Kahan's compensated summation): the result
// is as good as the sum formed in twice the precision and rounded once,
// whatever the order and the signs of the terms, where the plain sum of n
// terms can be off by n roundings of its largest partial sum.
#pragma once

class CompensatedSum {
public:
    // Adds `term`. A term or a sum that is not finite makes the sum so
    // (inf, or NaN for inf - inf), as a plain sum would be.
    void add(double term);

    // The sum so far: the rounded sum with its compensation added once.
    double value() const;

private:
    double sum_ = 0.0;
    double compensation_ = 0.0;  // the rounding errors of the additions, summed
};
