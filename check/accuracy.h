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
#include <cstdint>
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

// The piece of each of a run's given points: 32 bits each where the
// pieces' count allows, half the memory of a size_t.
class GivenPieces {
public:
    // Room for `count` points on `pieces` pieces.
    void resize(std::size_t count, std::size_t pieces) {
        narrow_ = pieces <= UINT32_MAX;
        if (narrow_) {
            narrow_pieces_.resize(count);
        } else {
            wide_pieces_.resize(count);
        }
    }
    void set(std::size_t k, std::size_t piece) {
        if (narrow_) {
            narrow_pieces_[k] = static_cast<std::uint32_t>(piece);
        } else {
            wide_pieces_[k] = piece;
        }
    }
    std::size_t operator[](std::size_t k) const { return narrow_ ? narrow_pieces_[k] : wide_pieces_[k]; }

private:
    bool narrow_ = true;
    std::vector<std::uint32_t> narrow_pieces_;
    std::vector<std::size_t> wide_pieces_;
};

// Where the points of a run lie, in order. Given the uniform `walk` grid
// (whose walk check_grid has accepted), the half-step walk over the knots,
// keeping each point that lies in a piece: the typed grid has few nodes
// (its reader's TABLE_CAPACITY), and these few places are kept. Otherwise,
// on a node set, point k is worked out from the nodes when asked: for i = (k+1)/2,
// the midpoint x_i + (x_{i+1} - x_i)/2 of piece i when k is even, inner
// node x_i when k is odd; 2n - 3 points for n nodes. The points a user
// gives (given()) replace either: point k is the k-th given, on the piece
// of the last node at or before it (beyond the nodes the end piece).
class SamplePlaces {
public:
    SamplePlaces() = default;  // no points
    SamplePlaces(const Knots& knots, const Grid* walk);
    // The points `points` (at least one) on `knots`, in their order,
    // repeats and all. Their pieces are found once: in one merge pass over
    // the nodes where the points rise or fall, else by bisection, O(log n)
    // each.
    static SamplePlaces given(const Knots& knots, std::vector<double> points);

    std::size_t size() const { return count_; }
    // True for the points a user gave.
    bool is_given() const { return !given_.empty(); }
    // The piece of given point k < size().
    std::size_t given_piece(std::size_t k) const { return given_piece_[k]; }
    // Point k < size(), on the knots this was made for.
    SamplePlace at(const Knots& knots, std::size_t k) const {
        if (on_walk_) {
            return walk_[k];
        }
        if (!given_.empty()) {
            return SamplePlace{given_[k], given_piece_[k]};
        }
        const std::vector<double>& x = knots.x();
        const std::size_t i = (k + 1) / 2;
        return k % 2 == 1 ? SamplePlace{x[i], i} : SamplePlace{x[i] + (x[i + 1] - x[i]) * 0.5, i};
    }

private:
    std::vector<SamplePlace> walk_;  // the walk's places; empty on a node set
    std::vector<double> given_;      // the points a user gave; empty otherwise
    GivenPieces given_piece_;        // and the piece of each
    std::size_t count_ = 0;
    bool on_walk_ = false;
};

// One sample point: the function (when there is one) and each spline of
// the run's list, in its order, or their derivatives of the samples'
// order; whether it lies beyond the nodes (a given point only).
struct SamplePoint {
    double x;
    double F;
    double S[MOST_SPLINES];
    bool extrapolated;
};

// |F - S| of spline s, as every writer shows it.
inline double sample_error(const SamplePoint& p, std::size_t s) { return std::fabs(p.F - p.S[s]); }

// The sample points of a run and what the walk over them found: the rule
// of their places, the function they take F from, the derivative they take
// of it and of every spline, where F was not finite, and the means.
struct Samples {
    SamplePlaces places;
    bool has_function = false;
    Function function = sine_function();  // used only with has_function
    int derivative = 0;               // 0: the values; 1 to 3: that derivative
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
    // spline on the point's piece at t = x - x_piece; with a derivative of
    // order K, F^(K) from the exact derivatives and S^(K) of that piece.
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

// The same at `places` (made for `knots`), every value the derivative of
// order `derivative` (0 to 3) of F and of each spline.
Samples sample_splines_at(const Function* fn, const Knots& knots, const SplineList& list,
                          SamplePlaces places, int derivative, const Progress& progress = {});

// True when every value, error and mean of `samples` is finite.
inline bool samples_finite(const Samples& samples) { return samples.finite; }
