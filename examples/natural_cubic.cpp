// Reads pairs "x y" from standard input, one pair after another, and prints
// for every point given as an argument the natural cubic spline's value, its
// first derivative and its integral from the first x, one line per point:
//
//     $ printf '0 0\n1 1\n2 0\n3 1\n' | natural_cubic 0.5 1.5
//     x = 0.5: S = 0.75, S' = 1.16667, integral from 0 = 0.197917
//     x = 1.5: S = 0.5, S' = -1.33333, integral from 0 = 1.0625
//
// Data the library refuses gets its message and status 1; an argument that
// is not a number, status 2.
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <splines/splines.h>

int main(int argc, char** argv) {
    std::vector<double> points;
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const double x = std::strtod(argv[i], &end);
        if (end == argv[i] || *end != '\0') {
            std::cerr << "natural_cubic: not a number: " << argv[i] << "\n";
            return 2;
        }
        points.push_back(x);
    }
    std::vector<double> x, y;
    for (double a = 0, b = 0; std::cin >> a >> b;) {
        x.push_back(a);
        y.push_back(b);
    }
    if (!std::cin.eof()) {
        std::cerr << "natural_cubic: the input is not pairs of numbers\n";
        return 1;
    }
    try {
        const splines::PiecewisePolynomial s = splines::cubic(x, y, splines::CubicEnds::natural());
        for (const double p : points) {
            std::cout << "x = " << p << ": S = " << s(p) << ", S' = " << s.derivative(p)
                      << ", integral from " << x.front() << " = " << s.integral(x.front(), p) << "\n";
        }
    } catch (const std::exception& e) {  // std::invalid_argument, std::range_error
        std::cerr << "natural_cubic: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
