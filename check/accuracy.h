// Accuracy check: the sample points of a run, the function and the three
// splines at each, their errors and the means. It only computes; the
// report, the picture and the data files print it.
//
// The points are never listed. At a million nodes a list of their values
// (two million points of five doubles) would take 80 MB beside the splines,
// while each point is a function of the nodes, the splines and the
// function: SamplePlaces gives where point k lies, SampleReader evaluates
// it. The stage that decides whether a run is shown walks the points once
// (finiteness, the means); every writer walks them again through the same
// SampleReader::point, so the report, the data files and the picture show
// the same doubles, bit for bit.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "function.h"
#include "knots.h"
#include "progress.h"
#include "spline_list.h"

// A sample point and the piece it is evaluated on.
struct SamplePlace {
    double x;
    std::size_t piece;
};

// Index of the first piece pos >= `from` with x_pos <= x < right_end(pos),
// or -1 if x lies in none of them. Every comparison is made afresh, in
// increasing order. From 0 it is the first piece of all that holds x.
int find_interval(const Knots& knots, double x, std::size_t from = 0);

// Where the points of a run lie, in order. Given the uniform `walk` grid
// (whose walk check_grid has accepted), the half-step walk over the knots,
// keeping each point that lies in a piece: the typed grid has few nodes
// (its reader's TABLE_CAPACITY), and these few places are kept. Otherwise,
// on a node set, point k is worked out from the nodes when asked: for i = (k+1)/2,
// the midpoint x_i + (x_{i+1} - x_i)/2 of piece i when k is even, inner
// node x_i when k is odd; 2n - 3 points for n nodes.
class SamplePlaces {
public:
    SamplePlaces() = default;  // no points
    SamplePlaces(const Knots& knots, const Grid* walk);

    std::size_t size() const { return count_; }
    // Point k < size(), on the knots this was made for.
    SamplePlace at(const Knots& knots, std::size_t k) const {
        if (on_walk_) {
            return walk_[k];
        }
        const std::vector<double>& x = knots.x();
        const std::size_t i = (k + 1) / 2;
        return k % 2 == 1 ? SamplePlace{x[i], i} : SamplePlace{x[i] + (x[i + 1] - x[i]) * 0.5, i};
    }

private:
    std::vector<SamplePlace> walk_;  // the walk's places; empty on a node set
    std::size_t count_ = 0;
    bool on_walk_ = false;
};

// One sample point: the function (when there is one) and each spline of
// the run's list, in its order.
struct SamplePoint {
    double x;
    double F;
    double S[MOST_SPLINES];
};

// |F - S| of spline s, as every writer shows it.
inline double sample_error(const SamplePoint& p, std::size_t s) { return std::fabs(p.F - p.S[s]); }

// The sample points of a run and what the walk over them found: the rule
// of their places, the function they take F from, where F was not finite,
// and the means.
struct Samples {
    SamplePlaces places;
    bool has_function = false;
    Function function = sine_function();  // used only with has_function
    UndefinedPoint undefined;         // where F was not finite at the points
    bool finite = true;               // every value, error and mean
    bool has_means = false;   // a function, and at least one point
    std::vector<double> means;  // per spline, each sum of errors divided once by the count
};

// Evaluates the points of `samples` on `knots` and `list`, the ones they
// were made for. It only reads them: any number of readers may share them.
class SampleReader {
public:
    SampleReader(const Knots& knots, const SplineList& list, const Samples& samples);

    std::size_t size() const { return samples_.places.size(); }
    // Point k < size(): x, F when there is a function (else 0), and each
    // spline on the point's piece at t = x - x_piece.
    SamplePoint point(std::size_t k) const;
    // The same, with an F that is not finite noted in `undefined`.
    SamplePoint point(std::size_t k, UndefinedPoint& undefined) const;

private:
    const Knots& knots_;
    const SplineList& list_;
    const Samples& samples_;
};

// Walks the sample points of the splines `list` on `knots` (the half-step
// walk of `walk`, or the node set's points where it is null) once, with F
// from `fn` when given: whether every value and error is finite, and each
// spline's errors summed in the points' order and divided by the count
// once. What f was undefined at is noted in Samples::undefined. `progress` is
// told of the points evaluated. With an empty list only F is evaluated,
// for the record of where f is undefined.
Samples sample_splines(const Function* fn, const Knots& knots, const SplineList& list,
                       const Grid* walk, const Progress& progress = {});

// True when every value, error and mean of `samples` is finite.
inline bool samples_finite(const Samples& samples) { return samples.finite; }
