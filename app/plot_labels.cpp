#include "plot_labels.h"

namespace {

const PlotLabels RUSSIAN_LABELS = {
    "кубический",
    "эрмитов",
    "параболический",
    "узлы",
    "точки выборки",
    "Сплайны функции ",
    "Средняя погрешность: ",
    "Средняя погрешность: ни одна точка выборки не попала внутрь сетки",
    "Функция и сплайны",
    "Абсолютная погрешность |F − S|, логарифмическая шкала (нули — на нижней границе)",
    "Наибольшая погрешность E от шага h, логарифмические шкалы",
    "Не показаны строки с погрешностью, равной нулю (её нет на логарифмической шкале): ",
    "Не показаны строки, сетка которых не прошла проверки программы: ",
};

const PlotLabels ENGLISH_LABELS = {
    "cubic",
    "Hermite",
    "parabolic",
    "nodes",
    "sample points",
    "Splines of ",
    "Mean error: ",
    "Mean error: no sample point fell inside the grid",
    "Function and splines",
    "Absolute error |F − S|, logarithmic scale (zeros on the lower edge)",
    "Largest error E against the step h, logarithmic scales",
    "Rows not shown for an error of exactly zero (no place on a logarithmic scale): ",
    "Rows not shown for a grid that fails the program's checks: ",
};

}  // namespace

const PlotLabels& plot_labels(Language language) {
    return language == Language::english ? ENGLISH_LABELS : RUSSIAN_LABELS;
}
