// Times the smoothing spline of a table, or of random rows made here.
//
//     smoothing_bench FILE [LAMBDA] [--values OUT] [--score LAMBDA2]
//     smoothing_bench --random N [--even] [LAMBDA]
//
// FILE holds rows "x y" or "x y w" (whitespace or commas; lines that do not
// start with a number are skipped). Without LAMBDA, lambda is chosen by
// generalized cross-validation. Prints lambda, V, tr A, n - tr A, the
// weighted residual rms, the time of the fit and the peak resident memory;
// --values writes g(x_i) one per line with 17 digits, --score prints V at
// another lambda (another program's choice, say).
//
// Random rows: N sorted uniform x on [0, 10) (or N even ones), y = sin x
// plus normal noise of deviation 0.1, fixed seeds.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <splines/smoothing.h>

namespace {

bool read_table(const char* path, std::vector<double>& x, std::vector<double>& y,
                std::vector<double>& w) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        for (char& c : line) {
            if (c == ',' || c == ';' || c == '\t') {
                c = ' ';
            }
        }
        std::istringstream fields(line);
        double a = 0, b = 0, c = 0;
        if (!(fields >> a >> b)) {
            continue;
        }
        x.push_back(a);
        y.push_back(b);
        if (fields >> c) {
            w.push_back(c);
        }
    }
    if (!w.empty() && w.size() != x.size()) {
        w.clear();
    }
    return true;
}

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> x, y, w;
    const char* values_path = nullptr;
    double lambda = -1.0;
    double other_lambda = -1.0;
    bool even = false;
    long random_rows = 0;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--values") == 0 && i + 1 < argc) {
            values_path = argv[++i];
        } else if (std::strcmp(argv[i], "--score") == 0 && i + 1 < argc) {
            other_lambda = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--random") == 0 && i + 1 < argc) {
            random_rows = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--even") == 0) {
            even = true;
        } else if (path == nullptr && random_rows == 0 && std::strcmp(argv[i], "-") != 0 &&
                   !(argv[i][0] >= '0' && argv[i][0] <= '9')) {
            path = argv[i];
        } else {
            lambda = std::atof(argv[i]);
        }
    }
    if (random_rows > 0) {
        std::mt19937_64 random(20250101);
        std::uniform_real_distribution<double> unit(0.0, 10.0);
        std::normal_distribution<double> noise(0.0, 0.1);
        x.resize(static_cast<std::size_t>(random_rows));
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = even ? 10.0 * static_cast<double>(i) / static_cast<double>(x.size()) : unit(random);
        }
        std::sort(x.begin(), x.end());
        y.resize(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            y[i] = std::sin(x[i]) + noise(random);
        }
    } else if (path == nullptr || !read_table(path, x, y, w)) {
        std::fprintf(stderr, "usage: smoothing_bench FILE [LAMBDA] [--values OUT] [--score LAMBDA2]\n"
                             "       smoothing_bench --random N [--even] [LAMBDA]\n");
        return 2;
    }
    const double memory_before = peak_megabytes();
    const auto start = std::chrono::steady_clock::now();
    const char* how = lambda >= 0.0 ? "given" : "gcv";
    std::optional<splines::SmoothingFit> made;
    try {
        made.emplace(lambda >= 0.0 ? splines::smoothing_fit(x, y, w, lambda)
                                   : splines::smoothing_gcv(x, y, w));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "smoothing_bench: %s\n", e.what());
        return 1;
    }
    const splines::SmoothingFit& fit = *made;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double n = static_cast<double>(x.size());
    std::printf("rows %zu lambda %.17g (%s) V %.17g trA %.17g n-trA %.17g rms %.17g\n", x.size(),
                fit.lambda, how, fit.gcv, fit.influence.trace, fit.influence.complement,
                std::sqrt(fit.weighted_rss / n));
    std::printf("time %.3f s, peak memory %.1f MB (%.1f MB before the fit)\n", seconds,
                peak_megabytes(), memory_before);
    if (other_lambda >= 0.0) {
        const splines::SmoothingFit other = splines::smoothing_fit(x, y, w, other_lambda);
        std::printf("at lambda %.17g: V %.17g trA %.17g\n", other_lambda, other.gcv,
                    other.influence.trace);
    }
    if (values_path != nullptr) {
        std::FILE* out = std::fopen(values_path, "w");
        if (out == nullptr) {
            return 1;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            std::fprintf(out, "%.17g\n", y[i] - fit.residuals[i]);
        }
        std::fclose(out);
    }
    return 0;
}
