// The run of the built-in sin x on a typed grid, written out apart from the
// program: fixed arrays, every formula written out in the program's order of
// evaluation, every point formed from the grid as typed (node i as i*h + x0,
// a piece's right end as x_i + h, the last node as (N*h + x0) - h, the
// cubic's start end and the parabolic's start slope at x0 itself). The
// tests hold the program's whole output against it.
#pragma once

#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>
#include <string>

// What a run typed at the prompts writes to standard output, in UTF-8 (the
// program's texts in a locale without Cyrillic letters). Requires
// 2 <= N <= 50 and a grid the program accepts.
inline std::string reference_run(int N, double x0, double h) {
    constexpr int CAP = 50;
    double T3[4][CAP], TH[4][CAP], T2[3][CAP], c[CAP], r[CAP], P[CAP], Q[CAP];
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const auto table = [&](double T[][CAP], int K) {
        for (int i = 0; i <= N - 2; ++i) {
            out << "(";
            for (int k = 0; k < K; ++k) {
                char field[64];
                std::snprintf(field, sizeof field, "% 6.2f", T[k][i]);
                out << field << " ";
            }
            out << ")\n";
        }
    };
    out << "*** Сплайны ***\nПараболический, Кубический, Эрмитов\n\n"
        << "Введите кол-во узлов: Начальное значение  : Введите шаг         : ";
    const double third = 1.0 / 3.0;
    c[0] = -std::sin(x0) * 0.5;
    c[N - 1] = -std::sin((N * h + x0) - h) * 0.5;
    for (int i = 1; i <= N - 2; ++i) {
        const double p = (i - 1) * h + x0;
        r[i] = (std::sin(p + 2 * h) - std::sin(p + h)) / h - (std::sin(p + h) - std::sin(p)) / h;
    }
    const double a = h * third, b = (4 * h) * third;
    P[0] = 0;
    Q[0] = c[0];
    for (int i = 1; i <= N - 2; ++i) {
        const double m = a * P[i - 1] + b;
        P[i] = -a / m;
        Q[i] = (r[i] - a * Q[i - 1]) / m;
    }
    for (int j = N - 2; j >= 1; --j) {
        c[j] = P[j] * c[j + 1] + Q[j];
    }
    for (int i = 0; i <= N - 2; ++i) {
        const double x = i * h + x0;
        T3[0][i] = std::sin(x);
        T3[2][i] = c[i];
        T3[1][i] = (std::sin(x + h) - std::sin(x)) / h - (c[i + 1] + 2 * c[i]) * third * h;
        T3[3][i] = (c[i + 1] - c[i]) * third / h;
        TH[0][i] = std::sin(x);
        TH[1][i] = std::cos(x);
        TH[2][i] = (std::sin(x + h) - std::sin(x)) / h / h * 3 - (std::cos(x) * 2 + std::cos(x + h)) / h;
        TH[3][i] = (std::cos(x) + std::cos(x + h)) / h / h + (std::sin(x + h) - std::sin(x)) / h / h / h * (-2);
        T2[0][i] = std::sin(x);
    }
    T2[1][0] = std::cos(x0);
    for (int k = 1; k <= N - 2; ++k) {
        const double x = (k - 1) * h + x0;
        T2[1][k] = (std::sin(x + h) - std::sin(x)) * 2 / h - T2[1][k - 1];
    }
    for (int k = 0; k <= N - 3; ++k) {
        T2[2][k] = (T2[1][k + 1] - T2[1][k]) * 0.5 / h;
    }
    const double last = (N - 2) * h + x0;
    T2[2][N - 2] = (std::sin(last + h) - std::sin(last)) / h / h - T2[1][N - 2] / h;
    out << "\nКубический сплайн (матрица коэффициентов)\n";
    table(T3, 4);
    out << "Эрмитов сплайн (матрица коэффициентов)\n";
    table(TH, 4);
    out << "Параболический сплайн (матрица коэффициентов)\n";
    table(T2, 3);
    out << "\n";
    double s3 = 0, sh = 0, s2 = 0;
    int count = 0;
    for (double x = x0 + h * 0.5; x <= N * h + x0; x = h * 0.5 + x) {
        int pos = -1;
        for (int i = 0; i <= N - 2; ++i) {
            const double xi = i * h + x0;
            if (xi <= x && x < xi + h) {
                pos = i;
                break;
            }
        }
        if (pos < 0) {
            continue;
        }
        const double t = x - (pos * h + x0);
        const double F = std::sin(x);
        const double v3 = t * T3[1][pos] + T3[0][pos] + t * T3[2][pos] * t + t * T3[3][pos] * t * t;
        const double vh = t * TH[1][pos] + TH[0][pos] + t * TH[2][pos] * t + t * TH[3][pos] * t * t;
        const double v2 = t * T2[1][pos] + T2[0][pos] + t * T2[2][pos] * t;
        s3 += std::fabs(F - v3);
        sh += std::fabs(F - vh);
        s2 += std::fabs(F - v2);
        out << "F(" << x << ")=" << F << "\nS3(" << x << ")=" << v3 << "\nS3H(" << x << ")=" << vh << "\nS2("
            << x << ")=" << v2 << "\nПогрешность: \nS3=" << std::fabs(F - v3) << "\nS3H=" << std::fabs(F - vh)
            << "\nS2=" << std::fabs(F - v2) << "\n\n";
        ++count;
    }
    out << "Средняя погрешность: \nS3e=" << s3 / count << "\nS3He=" << sh / count << "\nS2e=" << s2 / count
        << "\n";
    return out.str();
}
