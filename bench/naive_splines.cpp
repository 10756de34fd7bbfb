// A naive one-file program of the same run, for comparing instruction
// counts with the real one (bench/README): fixed arrays, the formulas
// written out, the texts in UTF-8. Reads N x0 h from standard input.
#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

const int CAP = 50;
// The tables are indexed by power of t first and piece second, with t measured from the piece's
// left node. The cubic's second-power coefficients are solved for in c, from the right-hand sides
// r and the sweep factors P and Q.
double T3[4][CAP], TH[4][CAP], T2[3][CAP], c[CAP], r[CAP], P[CAP], Q[CAP];

void print_table(double T[][CAP], int N, int K) {
    for (int i = 0; i <= N - 2; ++i) {
        std::cout << "(";
        for (int k = 0; k < K; ++k) {
            // The row mixes printf with std::cout; the pieces come out in order because the two
            // share buffering by default.
            std::printf("% 6.2f", T[k][i]);
            std::cout << " ";
        }
        std::cout << ")\n";
    }
}

}  // namespace

int main() {
    int N;
    double x0, h;
    std::cout << "*** Сплайны ***\nПараболический, Кубический, Эрмитов\n\n";
    std::cout << "Введите кол-во узлов: ";
    std::cin >> N;
    std::cout << "Начальное значение  : ";
    std::cin >> x0;
    std::cout << "Введите шаг         : ";
    std::cin >> h;
    const double third = 1.0 / 3.0;
    // Both ends of c are fixed to half of f'' = -sin x, so the system below solves only for the
    // inner nodes.
    c[0] = -std::sin(x0) * 0.5;
    c[N - 1] = -std::sin((N * h + x0) - h) * 0.5;
    // Row i reads a*c[i-1] + b*c[i] + a*c[i+1] = r[i], where r[i] is the change of chord slope
    // across node i and p is the node before it.
    for (int i = 1; i <= N - 2; ++i) {
        const double p = (i - 1) * h + x0;
        r[i] = (std::sin(p + 2 * h) - std::sin(p + h)) / h - (std::sin(p + h) - std::sin(p)) / h;
    }
    const double a = h * third, b = (4 * h) * third;
    // P = 0 and Q = c[0] state the known left end as c[0] = 0*c[1] + Q[0], so the sweep needs no
    // special first row.
    P[0] = 0;
    Q[0] = c[0];
    for (int i = 1; i <= N - 2; ++i) {
        const double m = a * P[i - 1] + b;
        P[i] = -a / m;
        Q[i] = (r[i] - a * Q[i - 1]) / m;
    }
    // Runs downwards because c[j] needs c[j + 1], starting from the fixed c[N - 1].
    for (int j = N - 2; j >= 1; --j) c[j] = P[j] * c[j + 1] + Q[j];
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
    // A parabola's end slope is twice its chord slope minus its start slope, and the next piece
    // starts with it. Each slope needs the one before, so the order matters.
    for (int k = 1; k <= N - 2; ++k) {
        const double x = (k - 1) * h + x0;
        T2[1][k] = (std::sin(x + h) - std::sin(x)) * 2 / h - T2[1][k - 1];
    }
    for (int k = 0; k <= N - 3; ++k) T2[2][k] = (T2[1][k + 1] - T2[1][k]) * 0.5 / h;
    const double xl = (N - 2) * h + x0;
    // The last piece has no following slope to difference, so its bend comes from meeting the
    // value at its right end.
    T2[2][N - 2] = (std::sin(xl + h) - std::sin(xl)) / h / h - T2[1][N - 2] / h;
    std::cout << "\nКубический сплайн (матрица коэффициентов)\n";
    print_table(T3, N, 4);
    std::cout << "Эрмитов сплайн (матрица коэффициентов)\n";
    print_table(TH, N, 4);
    std::cout << "Параболический сплайн (матрица коэффициентов)\n";
    print_table(T2, N, 3);
    std::cout << "\n";
    double s3 = 0, sh = 0, s2 = 0;
    int count = 0;
    // The bound lies one step past the last node, and points in no piece are skipped. With N = 3,
    // h = 1, x0 = 0 the walk visits 0.5 to 3 but counts only 0.5, 1 and 1.5.
    for (double x = x0 + h * 0.5; x <= N * h + x0; x = h * 0.5 + x) {
        int pos = -1;
        for (int i = 0; i <= N - 2; ++i) {
            const double xi = i * h + x0;
            if (xi <= x && x < xi + h) { pos = i; break; }
        }
        if (pos < 0) continue;
        const double t = x - (pos * h + x0);
        const double F = std::sin(x);
        const double v3 = t * T3[1][pos] + T3[0][pos] + t * T3[2][pos] * t + t * T3[3][pos] * t * t;
        const double vh = t * TH[1][pos] + TH[0][pos] + t * TH[2][pos] * t + t * TH[3][pos] * t * t;
        const double v2 = t * T2[1][pos] + T2[0][pos] + t * T2[2][pos] * t;
        s3 += std::fabs(F - v3);
        sh += std::fabs(F - vh);
        s2 += std::fabs(F - v2);
        std::cout << "F(" << x << ")=" << F << "\nS3(" << x << ")=" << v3 << "\nS3H(" << x << ")=" << vh
                  << "\nS2(" << x << ")=" << v2 << "\n";
        std::cout << "Погрешность: \n";
        std::cout << "S3=" << std::fabs(F - v3) << "\nS3H=" << std::fabs(F - vh) << "\nS2=" << std::fabs(F - v2)
                  << "\n\n";
        ++count;
    }
    std::cout << "Средняя погрешность: \n";
    std::cout << "S3e=" << s3 / count << "\nS3He=" << sh / count << "\nS2e=" << s2 / count << "\n";
    std::getchar();
    return 0;
}
