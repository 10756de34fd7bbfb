// What every builder checks of its data before it computes, and of its
// coefficients after: the faults a caller can make, as exceptions whose
// message names the call, what is wrong and where.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "splines/pieces.h"

namespace splines::detail {

// The shortest text that reads back as x, whatever the C locale.
std::string number_text(double x);

// Throws std::invalid_argument "splines::<call>: <what>".
[[noreturn]] void bad_data(const char* call, const std::string& what);

// Throws std::range_error "splines::<call>: <what>": data a builder takes
// whose results the doubles cannot hold.
[[noreturn]] void beyond_doubles(const char* call, const std::string& what);

// "name[i]", as the messages name an element.
std::string indexed(const char* name, std::size_t i);

// A polynomial degree for `call`: 0 to 3.
void check_degree(const char* call, int degree);

// Nodes for `call`: at least 2, finite, strictly increasing.
void check_nodes(const char* call, const std::vector<double>& x);

// `values` named `name` (y, slopes) beside the nodes x: as many, all finite.
void check_values(const char* call, const char* name, const std::vector<double>& x,
                  const std::vector<double>& values);

// The widths x_{i+1} - x_i of nodes that check_nodes accepted; throws
// std::range_error where one overflows.
std::vector<double> widths_of(const char* call, const std::vector<double>& x);

// Pieces for `call`: nodes as check_nodes wants them, widths finite and
// above 0, values finite (ahead[1 .. n-2] where given).
void check_pieces(const char* call, const PieceValues& pieces);

// Throws std::range_error for `call` where scales_in_range(pieces, degree)
// does not hold, naming the order and the piece.
void check_scales(const char* call, const PieceValues& pieces, int degree);

// `count` values from `values`, named `name`, all finite.
void check_finite(const char* call, const char* name, const double* values, std::size_t count);

// Throws std::range_error, naming the piece, where a coefficient of
// `a` (`per_piece` to a piece) is not finite.
void check_coefficients(const char* call, const std::vector<double>& a, std::size_t per_piece);

}  // namespace splines::detail
