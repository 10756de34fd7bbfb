/*
 * Holds the program's texts in Russian and English and hands one out by its id. The table is
 * written once in UTF-8; static assertions then check at compile time that rows stand in id order,
 * that both languages use the same placeholders and that the prompts line up. From the same table
 * the Russian texts outside the picture are converted, also at compile time, into one block of
 * Windows-1251 bytes with an offset per id. At run time message_text only picks a column or an
 * offset, so it neither searches, converts nor allocates. Texts come back with their placeholders
 * still unfilled, and filling them is the caller's work.
 */
#include "messages.h"

#include <iterator>

#include "text.h"

namespace {

// One message in both languages. The Russian text is written here in UTF-8
// and held in Windows-1251 (RUSSIAN below); the English one is plain ASCII.
struct MessageRow {
    // Must equal the row's own position in MESSAGES. The lookup never reads this field, it indexes
    // the table by the id's number, so the field serves rows_in_order and the tests that ask
    // is_picture_text about a row.
    Message id;
    // For a text outside the picture this pointer is read only while compiling, as the source of
    // the Windows-1251 copy; message_text then returns the copy. For a picture text it is the very
    // pointer that callers get, in UTF-8.
    const char* russian;
    // Returned as it stands in this table, with no converted copy. ASCII bytes mean the same in
    // UTF-8 and in Windows-1251, so one form does for both encodings. Picture rows are exempt: the
    // English of PICTURE_ERRORS_AXIS, for one, holds a minus sign beyond ASCII.
    const char* english;
};

// Row i must carry the id whose value is i, so a new row goes in at the place its enumerator has
// in Message. Both languages must use the same {1}..{9}, or the same {name} places in a picture
// text, though their order may differ. Line ends are part of a text: the errors end in one, while
// prompts and the FILE_REASON fragments have none, so that something can follow them or they can
// stand inside another text. Limits quoted in the wording, such as 2 to 50 nodes or 1 MiB, are
// plain literals that nothing here ties to the code applying them.
constexpr MessageRow MESSAGES[] = {
    {Message::TITLE, "*** Сплайны ***\n", "*** Splines ***\n"},
    {Message::SUBTITLE, "Параболический, Кубический, Эрмитов\n\n", "Parabolic, Cubic, Hermite\n\n"},
    {Message::NODE_COUNT_PROMPT, "Введите кол-во узлов: ", "Number of nodes: "},
    {Message::START_PROMPT, "Начальное значение  : ", "Start value    : "},
    {Message::STEP_PROMPT, "Введите шаг         : ", "Step           : "},
    {Message::CUBIC_HEADER, "\nКубический сплайн (матрица коэффициентов)\n",
     "\nCubic spline (coefficient matrix)\n"},
    {Message::HERMITE_HEADER, "Эрмитов сплайн (матрица коэффициентов)\n",
     "Hermite spline (coefficient matrix)\n"},
    {Message::PARABOLIC_HEADER, "Параболический сплайн (матрица коэффициентов)\n",
     "Parabolic spline (coefficient matrix)\n"},
    {Message::ERROR_HEADER, "Погрешность: \n", "Error: \n"},
    {Message::MEAN_ERROR_HEADER, "Средняя погрешность: \n", "Mean error: \n"},
    {Message::NO_SAMPLE_POINTS, "Ни одна точка выборки не попала внутрь сетки\n",
     "No sample point fell inside the grid\n"},
    {Message::EXTRAPOLATED_MARK, "  вне узлов", "  outside the nodes"},
    {Message::INTEGRAL_HEADER, "\nИнтеграл от {1} до {2}:\n", "\nIntegral from {1} to {2}:\n"},
    {Message::INTEGRAL_F, "F={1} (оценка погрешности {2})\n", "F={1} (error estimate {2})\n"},
    {Message::INTEGRAL_F_NOT_CONVERGED,
     "F={1}, но квадратура не достигла точности {2}: оценка погрешности {3}, худший участок "
     "около x = {4} (там полюс, разрыв или особенность)\n",
     "F={1}, but the quadrature did not reach the tolerance {2}: the error estimate is {3}, "
     "the worst interval near x = {4} (a pole, a jump or a singularity lies there)\n"},
    {Message::INTEGRAL_F_NOT_FINITE,
     "F: интеграл не вычислен: функция не конечна в точке x = {1}\n",
     "F: no integral: the function is not finite at x = {1}\n"},
    {Message::INTEGRAL_F_OUT_OF_RANGE,
     "F: интеграл не вычислен: он выходит за пределы double\n",
     "F: no integral: it lies beyond the range of double\n"},
    {Message::INTEGRAL_DIFFERENCE_HEADER, "Разность интегралов F - S:\n",
     "Difference of the integrals F - S:\n"},
    {Message::DATA_SOURCE_ESTIMATED,
     "Таблица {1}: x - столбец {2}, y - столбец {3}; концы S3: {4}; наклоны S3H и S2: оценка {5}\n",
     "Table {1}: x in column {2}, y in column {3}; S3 ends: {4}; S3H and S2 slopes estimated "
     "by the {5} rule\n"},
    {Message::DATA_SOURCE_GIVEN,
     "Таблица {1}: x - столбец {2}, y - столбец {3}; концы S3: {4}; наклоны S3H и S2: столбец "
     "{5}\n",
     "Table {1}: x in column {2}, y in column {3}; S3 ends: {4}; S3H and S2 slopes from "
     "column {5}\n"},

    {Message::SMOOTHING_HEADER, "Сглаживающий сплайн (матрица коэффициентов)\n",
     "Smoothing spline (coefficient matrix)\n"},
    {Message::SMOOTHING_BY_GCV,
     "S3s: lambda = {1}, выбрано обобщённой перекрёстной проверкой; V(lambda) = {2}, "
     "эффективное число степеней свободы tr A(lambda) = {3}, взвешенный среднеквадратичный "
     "остаток = {4}\n",
     "S3s: lambda = {1}, chosen by generalized cross-validation; V(lambda) = {2}, effective "
     "degrees of freedom tr A(lambda) = {3}, weighted residual RMS = {4}\n"},
    {Message::SMOOTHING_GIVEN,
     "S3s: lambda = {1}, задано; V(lambda) = {2}, эффективное число степеней свободы "
     "tr A(lambda) = {3}, взвешенный среднеквадратичный остаток = {4}\n",
     "S3s: lambda = {1}, as given; V(lambda) = {2}, effective degrees of freedom tr A(lambda) = "
     "{3}, weighted residual RMS = {4}\n"},
    {Message::SMOOTHING_GIVEN_TWO_ROWS,
     "S3s: lambda = {1}, задано; две строки дают свою прямую при любом lambda: tr A(lambda) = "
     "2, остатки равны 0, V(lambda) не определено\n",
     "S3s: lambda = {1}, as given; two rows give their line at every lambda: tr A(lambda) = 2, "
     "the residuals are 0 and V(lambda) is undefined\n"},

    {Message::BAD_NODE_COUNT, "Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n",
     "Error: the number of nodes must be a whole number from 2 to 50\n"},
    {Message::BAD_START, "Ошибка: начальное значение должно быть числом в пределах double\n",
     "Error: the start value must be a number within the range of a double\n"},
    {Message::BAD_STEP, "Ошибка: шаг должен быть числом больше 0\n",
     "Error: the step must be a number greater than 0\n"},
    {Message::GRID_END_TOO_FAR, "Ошибка: конец сетки x0 + N*h выходит за пределы double\n",
     "Error: the grid's end x0 + N*h is beyond the range of a double\n"},
    {Message::STEP_TOO_SMALL, "Ошибка: шаг слишком мал: половина шага не сдвигает точку выборки\n",
     "Error: the step is too small: half a step does not move the sample point\n"},
    {Message::STEP_OUTSIDE_DOUBLES, "Ошибка: шаг выходит за пределы double\n",
     "Error: the step is beyond the range of a double\n"},
    {Message::STEP_BELOW_DOUBLES, "Ошибка: шаг так мал, что в double становится нулём\n",
     "Error: the step is so small that it becomes zero as a double\n"},
    {Message::INPUT_ENDED,
     "Ошибка: ввод закончился раньше, чем были введены все три числа сетки\n",
     "Error: the input ended before all three numbers of the grid were typed\n"},

    {Message::NODES_NOT_INCREASING,
     "Ошибка: узлы должны строго возрастать, а x[{1}] = {2}, x[{3}] = {4}\n",
     "Error: the nodes must strictly increase, but x[{1}] = {2}, x[{3}] = {4}\n"},
    {Message::NODES_TOO_FAR,
     "Ошибка: узлы стоят так далеко друг от друга, что расстояние между ними выходит за пределы "
     "double: x[{1}] = {2}, x[{3}] = {4}\n",
     "Error: two nodes are so far apart that the distance between them overflows a double: "
     "x[{1}] = {2}, x[{3}] = {4}\n"},
    {Message::NOT_PERIODIC,
     "Ошибка: для --ends=periodic функция должна принимать на обоих концах одно значение (с "
     "точностью 1e-9 от наибольшего |f| или |f'|*h в узлах, h - ширина отрезка у узла), а "
     "f({1}) = {2}, f({3}) = {4}\n",
     "Error: --ends=periodic needs a function that takes the same value at both ends (to within "
     "1e-9 of the largest |f| or |f'|*h at the nodes, h the width of an interval beside the "
     "node), but f({1}) = {2}, f({3}) = {4}\n"},
    {Message::POINT_OUTSIDE_NODES,
     "Ошибка: точка {1} из --at лежит вне узлов [{2}, {3}]; с --extrapolate она вычисляется на "
     "многочлене крайнего куска\n",
     "Error: the point {1} of --at lies outside the nodes [{2}, {3}]; with --extrapolate it is "
     "evaluated on the polynomial of the end piece\n"},
    {Message::INTEGRAL_END_OUTSIDE_NODES,
     "Ошибка: конец {1} из --integral лежит вне узлов [{2}, {3}]; с --extrapolate за узлами "
     "интегрируется многочлен крайнего куска\n",
     "Error: the end {1} of --integral lies outside the nodes [{2}, {3}]; with --extrapolate "
     "the polynomial of the end piece is integrated beyond them\n"},

    {Message::UNKNOWN_OPTION, "Ошибка: неизвестный параметр {1}; справка: splines --help\n",
     "Error: unknown option {1}; see splines --help\n"},
    {Message::MISSING_VALUE, "Ошибка: нет значения у параметра {1}; справка: splines --help\n",
     "Error: option {1} needs a value; see splines --help\n"},
    {Message::UNEXPECTED_VALUE,
     "Ошибка: не бывает значения у параметра {1}; справка: splines --help\n",
     "Error: option {1} takes no value; see splines --help\n"},
    {Message::GRID_ARGUMENT_COUNT,
     "Ошибка: сетку задают три числа N x0 h или ни одного, а дано чисел: {1}; справка: "
     "splines --help\n",
     "Error: the grid is given as three numbers N x0 h or not at all; numbers given: {1}; see "
     "splines --help\n"},
    {Message::PLOT_TO_STANDARD_OUTPUT,
     "Ошибка: картинка --plot пишется только в файл, стандартный вывод занят самой работой; "
     "справка: splines --help\n",
     "Error: --plot writes its picture to a file only, as standard output carries the run "
     "itself; see splines --help\n"},
    {Message::BAD_ORDER_ROWS,
     "Ошибка: у --orders=СТРОК должно быть целое число строк от 2 до 16, а дано {1}; справка: "
     "splines --help\n",
     "Error: --orders=ROWS takes a whole number of rows from 2 to 16, but {1} was given; see "
     "splines --help\n"},
    {Message::UNKNOWN_LANGUAGE,
     "Ошибка: у --lang=ЯЗЫК бывает язык en или ru, а дано {1}; справка: splines --help\n",
     "Error: --lang=LANG takes en or ru, but {1} was given; see splines --help\n"},
    {Message::NODES_WITH_GRID,
     "Ошибка: с --nodes узлы берутся из файла, числа сетки N x0 h не нужны; справка: splines "
     "--help\n",
     "Error: with --nodes the nodes come from the file, so the grid numbers N x0 h are not "
     "needed; see splines --help\n"},
    {Message::NODES_WITH_CHEBYSHEV,
     "Ошибка: --nodes и --chebyshev не сочетаются: узлы либо из файла, либо чебышёвские; справка: "
     "splines --help\n",
     "Error: --nodes and --chebyshev cannot be used together: the nodes come either from the "
     "file or from Chebyshev; see splines --help\n"},
    {Message::BAD_ENDS,
     "Ошибка: у --ends бывают second, natural, clamped, not-a-knot и periodic, а дано {1}; "
     "справка: splines --help\n",
     "Error: --ends takes second, natural, clamped, not-a-knot or periodic, but {1} was given; "
     "see splines --help\n"},
    {Message::BAD_SLOPES,
     "Ошибка: у --slopes бывают parabola и monotone, а дано {1}; справка: splines --help\n",
     "Error: --slopes takes parabola or monotone, but {1} was given; see splines --help\n"},
    {Message::DATA_WITH_FUNCTION,
     "Ошибка: --data и --function не сочетаются: значения берутся из таблицы; справка: splines "
     "--help\n",
     "Error: --data and --function cannot be used together: the values come from the table; "
     "see splines --help\n"},
    {Message::DATA_WITH_NODES,
     "Ошибка: --data и --nodes не сочетаются: узлы берутся из таблицы; справка: splines --help\n",
     "Error: --data and --nodes cannot be used together: the nodes come from the table; see "
     "splines --help\n"},
    {Message::DATA_WITH_CHEBYSHEV,
     "Ошибка: --data и --chebyshev не сочетаются: узлы берутся из таблицы; справка: splines "
     "--help\n",
     "Error: --data and --chebyshev cannot be used together: the nodes come from the table; "
     "see splines --help\n"},
    {Message::DATA_WITH_GRID,
     "Ошибка: с --data узлы берутся из таблицы, числа сетки N x0 h не нужны; справка: splines "
     "--help\n",
     "Error: with --data the nodes come from the table, so the grid numbers N x0 h are not "
     "needed; see splines --help\n"},
    {Message::DATA_WITH_ORDERS,
     "Ошибка: --data и --orders не сочетаются: порядку точности нужна функция, с которой "
     "сравнивать сплайны; справка: splines --help\n",
     "Error: --data and --orders cannot be used together: the order of accuracy needs a "
     "function to compare the splines with; see splines --help\n"},
    {Message::SECOND_ENDS_WITH_DATA,
     "Ошибка: --ends=second берёт f'' на концах, а у таблицы её нет (бывают natural, clamped, "
     "not-a-knot, periodic); справка: splines --help\n",
     "Error: --ends=second needs f'' at the ends, which a table does not have (use natural, "
     "clamped, not-a-knot or periodic); see splines --help\n"},
    {Message::COLUMNS_WITHOUT_DATA,
     "Ошибка: --columns выбирает столбцы таблицы и бывает только с --data; справка: splines "
     "--help\n",
     "Error: --columns chooses the columns of a table and works only with --data; see splines "
     "--help\n"},
    {Message::SLOPES_WITHOUT_DATA,
     "Ошибка: --slopes оценивает наклоны по таблице и бывает только с --data; справка: splines "
     "--help\n",
     "Error: --slopes estimates the slopes from a table and works only with --data; see "
     "splines --help\n"},
    {Message::TWO_STANDARD_OUTPUTS,
     "Ошибка: в стандартный вывод (-) можно направить только один из --csv и --json; справка: "
     "splines --help\n",
     "Error: only one of --csv and --json can go to standard output (-); see splines --help\n"},
    {Message::STANDARD_OUTPUT_NEEDS_GRID,
     "Ошибка: когда --csv или --json пишет в стандартный вывод (-), запросов нет: дайте сетку "
     "числами N x0 h, --nodes или --data; справка: splines --help\n",
     "Error: when --csv or --json writes to standard output (-), there are no prompts: give the "
     "grid as the numbers N x0 h, --nodes or --data; see splines --help\n"},
    {Message::BAD_COLUMNS,
     "Ошибка: --columns ждёт X,Y или X,Y,DY: номера столбцов с 1 или имена из заголовка, а дано "
     "{1}; справка: splines --help\n",
     "Error: --columns takes X,Y or X,Y,DY: column numbers counted from 1 or names from the "
     "header, but {1} was given; see splines --help\n"},
    {Message::CLAMPED_WITHOUT_SLOPES,
     "Ошибка: --ends=clamped берёт наклоны на концах из столбца наклонов, а он не назван "
     "(--columns X,Y,DY); справка: splines --help\n",
     "Error: --ends=clamped takes the slopes at the ends from a column of slopes, and none is "
     "named (--columns X,Y,DY); see splines --help\n"},
    {Message::SAME_OUTPUT_FILE,
     "Ошибка: {1} {2} и {3} {4} - один и тот же файл, и второй вывод затёр бы первый; дайте "
     "каждому свой файл; справка: splines --help\n",
     "Error: {1} {2} and {3} {4} are one and the same file, and the second output would "
     "overwrite the first; give each a file of its own; see splines --help\n"},
    {Message::AT_EMPTY, "Ошибка: у --at не задано ни одной точки; справка: splines --help\n",
     "Error: --at gives no point; see splines --help\n"},
    {Message::AT_NOT_A_NUMBER,
     "Ошибка: точка {1} в --at - не конечное число с точкой (точки списка разделяются "
     "запятыми: --at=0.5,1.25,2); справка: splines --help\n",
     "Error: the point {1} of --at is not a finite number with a full stop (the points of a "
     "list are separated by commas: --at=0.5,1.25,2); see splines --help\n"},
    {Message::AT_BAD_RANGE,
     "Ошибка: --at=A:B:КОЛИЧЕСТВО ждёт два конечных числа с точкой и количество точек через "
     "двоеточия, а дано {1}; справка: splines --help\n",
     "Error: --at=A:B:COUNT takes two finite numbers with a full stop and the count of points, "
     "separated by colons, but {1} was given; see splines --help\n"},
    {Message::AT_BAD_COUNT,
     "Ошибка: количество точек в --at=A:B:КОЛИЧЕСТВО должно быть целым числом от 1 до "
     "100000000, а дано {1}; справка: splines --help\n",
     "Error: the COUNT of --at=A:B:COUNT must be a whole number from 1 to 100000000, but {1} "
     "was given; see splines --help\n"},
    {Message::AT_STEP_NOT_FINITE,
     "Ошибка: шаг (B - A)/(КОЛИЧЕСТВО - 1) в --at={1} выходит за пределы double; справка: "
     "splines --help\n",
     "Error: the step (B - A)/(COUNT - 1) of --at={1} lies beyond the range of double; see "
     "splines --help\n"},
    {Message::AT_INPUT_WITH_NODES,
     "Ошибка: --at=@- и --nodes - не сочетаются: стандартный ввод читается только один раз; "
     "справка: splines --help\n",
     "Error: --at=@- and --nodes - do not go together: standard input is read only once; see "
     "splines --help\n"},
    {Message::AT_INPUT_WITH_DATA,
     "Ошибка: --at=@- и --data - не сочетаются: стандартный ввод читается только один раз; "
     "справка: splines --help\n",
     "Error: --at=@- and --data - do not go together: standard input is read only once; see "
     "splines --help\n"},
    {Message::AT_INPUT_WITH_PROMPTS,
     "Ошибка: с --at=@- точки читаются из стандартного ввода, и сетку нельзя ввести по "
     "запросам: дайте её числами N x0 h, --nodes или --data; справка: splines --help\n",
     "Error: with --at=@- the points are read from standard input, so the grid cannot be typed "
     "at the prompts: give it as the numbers N x0 h, --nodes or --data; see splines --help\n"},
    {Message::BAD_DERIVATIVE,
     "Ошибка: у --derivative=K бывает порядок 0, 1, 2 или 3, а дано {1}; справка: splines "
     "--help\n",
     "Error: --derivative=K takes the order 0, 1, 2 or 3, but {1} was given; see splines "
     "--help\n"},
    {Message::BAD_INTEGRAL,
     "Ошибка: --integral=A:B ждёт два конечных числа с точкой через двоеточие, а дано {1}; "
     "справка: splines --help\n",
     "Error: --integral=A:B takes two finite numbers with a full stop separated by a colon, but "
     "{1} was given; see splines --help\n"},
    {Message::EXTRAPOLATE_ALONE,
     "Ошибка: --extrapolate относится к точкам --at и концам --integral и бывает только с ними; "
     "справка: splines --help\n",
     "Error: --extrapolate applies to the points of --at and the ends of --integral and goes "
     "with them only; see splines --help\n"},
    {Message::UNKNOWN_SPLINE,
     "Ошибка: у --splines бывают S3, S3H, S2 и S3s (с --smooth) через запятую, а дано {1}; "
     "справка: splines --help\n",
     "Error: --splines takes S3, S3H, S2 and S3s (with --smooth) separated by commas, but {1} "
     "was given; see splines --help\n"},
    {Message::NO_SPLINES,
     "Ошибка: --splines не называет ни одного сплайна (бывают S3, S3H, S2 и S3s); справка: "
     "splines --help\n",
     "Error: --splines names no spline (there are S3, S3H, S2 and S3s); see splines --help\n"},
    {Message::DECIMAL_COMMA_WITHOUT_CSV,
     "Ошибка: --decimal-comma меняет только файл --csv и бывает только с ним; справка: splines "
     "--help\n",
     "Error: --decimal-comma changes only the --csv file and works only with --csv; see "
     "splines --help\n"},
    {Message::BAD_SMOOTH,
     "Ошибка: --smooth=LAMBDA ждёт gcv или конечное число не меньше 0, а дано {1}; справка: "
     "splines --help\n",
     "Error: --smooth=LAMBDA takes gcv or a finite number not below 0, but {1} was given; see "
     "splines --help\n"},
    {Message::SMOOTH_WITHOUT_DATA,
     "Ошибка: --smooth сглаживает таблицу измерений и бывает только с --data; справка: splines "
     "--help\n",
     "Error: --smooth smooths a table of measurements and works only with --data; see splines "
     "--help\n"},
    {Message::WEIGHTS_WITHOUT_SMOOTH,
     "Ошибка: --weights задаёт веса сглаживающего сплайна и бывает только с --smooth; справка: "
     "splines --help\n",
     "Error: --weights gives the weights of the smoothing spline and works only with --smooth; "
     "see splines --help\n"},
    {Message::SMOOTHING_SPLINE_NOT_MADE,
     "Ошибка: --splines называет S3s, сглаживающий сплайн, а его строит только --smooth; "
     "справка: splines --help\n",
     "Error: --splines names S3s, the smoothing spline, which only --smooth makes; see splines "
     "--help\n"},
    {Message::BAD_WEIGHTS,
     "Ошибка: --weights ждёт один столбец: номер с 1 или имя из заголовка, а дано {1}; "
     "справка: splines --help\n",
     "Error: --weights takes one column, a number counted from 1 or a name from the header, but "
     "{1} was given; see splines --help\n"},
    {Message::SHORTENED_LENGTH, " (всего байт: {1})", " ({1} bytes in all)"},

    {Message::EXPECTED_OPERAND,
     "Ошибка в выражении функции, позиция {1}: ожидалось число, x, pi, e, функция или "
     "открывающая скобка, а найдено {2}; справка: splines --help\n",
     "Error in the function's expression at position {1}: expected a number, x, pi, e, a "
     "function or an opening parenthesis, but found {2}; see splines --help\n"},
    {Message::EXPECTED_OPERAND_AT_END,
     "Ошибка в выражении функции, позиция {1}: ожидалось число, x, pi, e, функция или "
     "открывающая скобка, а выражение кончилось; справка: splines --help\n",
     "Error in the function's expression at position {1}: expected a number, x, pi, e, a "
     "function or an opening parenthesis, but the expression ended; see splines --help\n"},
    {Message::EXPECTED_OPERATOR,
     "Ошибка в выражении функции, позиция {1}: ожидался знак действия (+ - * / ^), "
     "закрывающая скобка или конец выражения, а найдено {2}; справка: splines --help\n",
     "Error in the function's expression at position {1}: expected an operator (+ - * / ^), a "
     "closing parenthesis or the end of the expression, but found {2}; see splines --help\n"},
    {Message::EXPECTED_OPERATOR_AT_END,
     "Ошибка в выражении функции, позиция {1}: ожидался знак действия (+ - * / ^), "
     "закрывающая скобка или конец выражения, а выражение кончилось; справка: splines --help\n",
     "Error in the function's expression at position {1}: expected an operator (+ - * / ^), a "
     "closing parenthesis or the end of the expression, but the expression ended; see splines "
     "--help\n"},
    {Message::EXPECTED_OPEN,
     "Ошибка в выражении функции, позиция {1}: после имени функции ожидалась открывающая "
     "скобка, а найдено {2}; справка: splines --help\n",
     "Error in the function's expression at position {1}: expected an opening parenthesis "
     "after the function's name, but found {2}; see splines --help\n"},
    {Message::EXPECTED_OPEN_AT_END,
     "Ошибка в выражении функции, позиция {1}: после имени функции ожидалась открывающая "
     "скобка, а выражение кончилось; справка: splines --help\n",
     "Error in the function's expression at position {1}: expected an opening parenthesis "
     "after the function's name, but the expression ended; see splines --help\n"},
    {Message::EXPECTED_CLOSE,
     "Ошибка в выражении функции, позиция {1}: ожидалась закрывающая скобка, а найдено "
     "{2}; справка: splines --help\n",
     "Error in the function's expression at position {1}: expected a closing parenthesis, but "
     "found {2}; see splines --help\n"},
    {Message::EXPECTED_CLOSE_AT_END,
     "Ошибка в выражении функции, позиция {1}: ожидалась закрывающая скобка, а выражение "
     "кончилось; справка: splines --help\n",
     "Error in the function's expression at position {1}: expected a closing parenthesis, but "
     "the expression ended; see splines --help\n"},
    {Message::UNKNOWN_NAME,
     "Ошибка в выражении функции, позиция {1}: неизвестное имя {2} (имена пишутся "
     "строчными: x, pi, e, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, exp, log, sqrt, "
     "abs); справка: splines --help\n",
     "Error in the function's expression at position {1}: unknown name {2} (names are "
     "lower case: x, pi, e, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, exp, log, "
     "sqrt, abs); see splines --help\n"},
    {Message::STRAY_CHARACTER,
     "Ошибка в выражении функции, позиция {1}: недопустимый символ {2}; справка: "
     "splines --help\n",
     "Error in the function's expression at position {1}: the character {2} is not "
     "allowed; see splines --help\n"},
    {Message::NUMBER_OUT_OF_RANGE,
     "Ошибка в выражении функции, позиция {1}: число выходит за пределы double: {2}; "
     "справка: splines --help\n",
     "Error in the function's expression at position {1}: the number {2} is beyond the range "
     "of a double; see splines --help\n"},
    {Message::TOO_DEEP,
     "Ошибка в выражении функции, позиция {1}: вложенность глубже {2} уровней; справка: "
     "splines --help\n",
     "Error in the function's expression at position {1}: nesting deeper than {2} levels; "
     "see splines --help\n"},

    {Message::UNDEFINED_AT, "Ошибка: {1} не определена при x = {2}\n",
     "Error: {1} is undefined at x = {2}\n"},
    {Message::OUT_OF_RANGE, "Ошибка: значения функции или сплайнов выходят за пределы double\n",
     "Error: the values of the function or the splines overflow a double\n"},
    {Message::DATA_OUT_OF_RANGE, "Ошибка: значения сплайнов выходят за пределы double\n",
     "Error: the values of the splines overflow a double\n"},
    {Message::OUT_OF_SCALE,
     "Ошибка: значения и ширины интервалов вместе выходят за пределы double: коэффициенты "
     "сплайнов при степенях x - x_i не умещаются в double (при значениях порядка 1 ширины "
     "интервалов должны лежать примерно от 1e-102 до 1e102)\n",
     "Error: the values and the interval widths together are beyond the range of a double: the "
     "splines' coefficients of the powers of x - x_i cannot be held in doubles (for values of "
     "order 1 the widths must lie between about 1e-102 and 1e102)\n"},

    {Message::SMOOTHING_TOO_FEW_ROWS,
     "Ошибка: в таблице {1} строк {2}, а выбору lambda обобщённой перекрёстной проверкой нужно "
     "не меньше 3 (через две точки при любом lambda проходит их прямая); задайте lambda: "
     "--smooth=LAMBDA\n",
     "Error: the table {1} has {2} rows, but choosing lambda by generalized cross-validation "
     "needs at least 3 (two rows give their line at every lambda); give lambda instead: "
     "--smooth=LAMBDA\n"},
    {Message::SMOOTHING_OUT_OF_RANGE,
     "Ошибка: сглаживающий сплайн этой таблицы не умещается в double: ширины интервалов или веса "
     "слишком различны по величине, или его коэффициенты или остатки выходят за пределы "
     "double\n",
     "Error: the smoothing spline of this table cannot be held in doubles: the interval widths "
     "or the weights differ too much in size, or its coefficients or residuals overflow a "
     "double\n"},
    {Message::INPUT_NOT_READ,
     "Ошибка: не удалось прочитать файл {1}: {2}\n",
     "Error: the file {1} could not be read: {2}\n"},
    {Message::STANDARD_INPUT_NAME, "(стандартный ввод)", "(standard input)"},
    {Message::NODES_NOT_A_NUMBER,
     "Ошибка: файл узлов {1}, строка {2}: {3} - не число\n",
     "Error: node file {1}, line {2}: {3} is not a number\n"},
    {Message::NODES_BEYOND_DOUBLES,
     "Ошибка: файл узлов {1}, строка {2}: число {3} выходит за пределы double\n",
     "Error: node file {1}, line {2}: the number {3} is beyond the range of a double\n"},
    {Message::NODES_FILE_NOT_INCREASING,
     "Ошибка: файл узлов {1}, строка {2}: узлы должны строго возрастать, а {3} не больше узла на "
     "строке {4}\n",
     "Error: node file {1}, line {2}: the nodes must strictly increase, but {3} is not greater "
     "than the node on line {4}\n"},
    {Message::NODES_TOO_FEW,
     "Ошибка: файл узлов {1}: нужно не меньше 2 узлов, а в нём {2}\n",
     "Error: node file {1}: at least 2 nodes are needed, but it holds {2}\n"},
    {Message::NODES_LINE_TOO_LONG,
     "Ошибка: файл узлов {1}, строка {2}: строка длиннее 1 МиБ\n",
     "Error: node file {1}, line {2}: the line is longer than 1 MiB\n"},
    {Message::POINTS_NOT_A_NUMBER,
     "Ошибка: файл точек {1}, строка {2}: \"{3}\" - не число\n",
     "Error: point file {1}, line {2}: \"{3}\" is not a number\n"},
    {Message::POINTS_BEYOND_DOUBLES,
     "Ошибка: файл точек {1}, строка {2}: число \"{3}\" выходит за пределы double\n",
     "Error: point file {1}, line {2}: the number \"{3}\" lies beyond the range of double\n"},
    {Message::POINTS_TWO_ON_A_LINE,
     "Ошибка: файл точек {1}, строка {2}: в строке должно быть одно число, а за ним стоит "
     "\"{3}\"\n",
     "Error: point file {1}, line {2}: a line holds one number, but \"{3}\" follows it\n"},
    {Message::POINTS_NONE,
     "Ошибка: файл точек {1}: в нём нет ни одной точки\n",
     "Error: point file {1}: it holds no point\n"},
    {Message::POINTS_LINE_TOO_LONG,
     "Ошибка: файл точек {1}, строка {2}: строка длиннее 1 МиБ\n",
     "Error: point file {1}, line {2}: the line is longer than 1 MiB\n"},
    {Message::TABLE_NOT_A_NUMBER,
     "Ошибка: таблица {1}, строка {2}: поле {3} в столбце {4} - не число\n",
     "Error: table {1}, line {2}: the field {3} in column {4} is not a number\n"},
    {Message::TABLE_BEYOND_DOUBLES,
     "Ошибка: таблица {1}, строка {2}: число {3} в столбце {4} выходит за пределы double\n",
     "Error: table {1}, line {2}: the number {3} in column {4} is beyond the range of a "
     "double\n"},
    {Message::TABLE_TOO_FEW_FIELDS,
     "Ошибка: таблица {1}, строка {2}: в строке полей {3}, а нужен столбец {4}\n",
     "Error: table {1}, line {2}: the line has {3} fields, but column {4} is needed\n"},
    {Message::TABLE_NO_HEADER,
     "Ошибка: таблица {1}: у неё нет заголовка, а столбец {2} указан по имени\n",
     "Error: table {1}: it has no header, but the column {2} is given by name\n"},
    {Message::TABLE_UNKNOWN_COLUMN,
     "Ошибка: таблица {1}, строка {2}: в заголовке нет столбца {3}\n",
     "Error: table {1}, line {2}: the header has no column {3}\n"},
    {Message::TABLE_COLUMN_BEYOND_ROW,
     "Ошибка: таблица {1}, строка {2}: столбца {3} нет, в строке полей {4}\n",
     "Error: table {1}, line {2}: there is no column {3}, as the line has {4} fields\n"},
    {Message::TABLE_NOT_INCREASING,
     "Ошибка: таблица {1}, строки {2} и {3}: x должен строго возрастать\n",
     "Error: table {1}, lines {2} and {3}: x must strictly increase\n"},
    {Message::TABLE_TOO_FEW_ROWS,
     "Ошибка: таблица {1}: нужно не меньше 2 строк данных, а в ней {2}\n",
     "Error: table {1}: at least 2 rows of data are needed, but it holds {2}\n"},
    {Message::TABLE_EMPTY,
     "Ошибка: таблица {1}: в файле нет данных\n",
     "Error: table {1}: the file holds no data\n"},
    {Message::TABLE_LINE_TOO_LONG,
     "Ошибка: таблица {1}, строка {2}: строка длиннее 1 МиБ\n",
     "Error: table {1}, line {2}: the line is longer than 1 MiB\n"},
    {Message::TABLE_UNCLOSED_QUOTE,
     "Ошибка: таблица {1}, строка {2}: кавычка не закрыта до конца файла\n",
     "Error: table {1}, line {2}: a quotation mark is still open at the end of the file\n"},
    {Message::TABLE_NOT_PERIODIC,
     "Ошибка: таблица {1}: для --ends=periodic первое и последнее значения y должны совпадать, а "
     "они {2} и {3}\n",
     "Error: table {1}: --ends=periodic needs the first and the last values of y to be equal, "
     "but they are {2} and {3}\n"},
    {Message::NODES_NOT_TEXT,
     "Ошибка: файл узлов {1} - не текстовый файл: в строке {2} нулевой байт\n",
     "Error: node file {1} is not a text file: line {2} holds a zero byte\n"},
    {Message::TABLE_NOT_TEXT,
     "Ошибка: таблица {1} - не текстовый файл: в строке {2} нулевой байт\n",
     "Error: table {1} is not a text file: line {2} holds a zero byte\n"},

    {Message::TABLE_WEIGHT_NOT_POSITIVE,
     "Ошибка: таблица {1}, строка {2}: вес {3} в столбце {4} не больше 0\n",
     "Error: table {1}, line {2}: the weight {3} in column {4} is not greater than 0\n"},
    {Message::OUTPUT_LOST, "Ошибка: не удалось записать стандартный вывод\n",
     "Error: standard output could not be written\n"},
    {Message::PLOT_NOT_CREATED, "Ошибка: не удалось создать файл картинки {1}\n",
     "Error: the picture file {1} could not be created\n"},
    {Message::PLOT_NOT_CREATED_BECAUSE, "Ошибка: не удалось создать файл картинки {1}: {2}\n",
     "Error: the picture file {1} could not be created: {2}\n"},
    {Message::PLOT_NOT_WRITTEN, "Ошибка: не удалось записать картинку в файл {1}\n",
     "Error: the picture could not be written to the file {1}\n"},
    {Message::PLOT_NOT_WRITTEN_BECAUSE, "Ошибка: не удалось записать картинку в файл {1}: {2}\n",
     "Error: the picture could not be written to the file {1}: {2}\n"},
    {Message::CSV_NOT_CREATED, "Ошибка: не удалось создать файл CSV {1}\n",
     "Error: the CSV file {1} could not be created\n"},
    {Message::CSV_NOT_CREATED_BECAUSE, "Ошибка: не удалось создать файл CSV {1}: {2}\n",
     "Error: the CSV file {1} could not be created: {2}\n"},
    {Message::CSV_NOT_WRITTEN, "Ошибка: не удалось записать CSV в файл {1}\n",
     "Error: the CSV could not be written to the file {1}\n"},
    {Message::CSV_NOT_WRITTEN_BECAUSE, "Ошибка: не удалось записать CSV в файл {1}: {2}\n",
     "Error: the CSV could not be written to the file {1}: {2}\n"},
    {Message::JSON_NOT_CREATED, "Ошибка: не удалось создать файл JSON {1}\n",
     "Error: the JSON file {1} could not be created\n"},
    {Message::JSON_NOT_CREATED_BECAUSE, "Ошибка: не удалось создать файл JSON {1}: {2}\n",
     "Error: the JSON file {1} could not be created: {2}\n"},
    {Message::JSON_NOT_WRITTEN, "Ошибка: не удалось записать JSON в файл {1}\n",
     "Error: the JSON could not be written to the file {1}\n"},
    {Message::JSON_NOT_WRITTEN_BECAUSE, "Ошибка: не удалось записать JSON в файл {1}: {2}\n",
     "Error: the JSON could not be written to the file {1}: {2}\n"},
    {Message::FILE_REASON_NO_FILE, "нет такого файла", "there is no such file"},
    {Message::FILE_REASON_NO_FOLDER, "нет такой папки", "there is no such folder"},
    {Message::FILE_REASON_IS_FOLDER, "это папка", "it is a folder"},
    {Message::FILE_REASON_NO_PERMISSION, "нет прав на запись", "no permission to write it"},
    {Message::FILE_REASON_NO_READ_PERMISSION, "нет прав на чтение", "no permission to read it"},
    {Message::FILE_REASON_FOLDER_CLOSED, "нет прав на запись в папку",
     "no permission to write in its folder"},
    {Message::FILE_REASON_NO_NEW_FILES, "в этой папке нельзя создавать файлы",
     "this folder cannot hold new files"},
    {Message::FILE_REASON_READ_ONLY, "файловая система только для чтения",
     "the file system is read-only"},
    {Message::FILE_REASON_NO_SPACE, "нет места на диске", "no space left on the disk"},
    {Message::FILE_REASON_TOO_LARGE, "превышен предел размера файла",
     "the file size limit was reached"},
    {Message::FILE_REASON_NO_READER, "канал никто не читает", "no one reads the pipe"},
    {Message::FILE_REASON_NO_TERMINAL, "нет терминала", "there is no terminal"},
    {Message::FILE_REASON_NO_DEVICE, "нет такого устройства", "there is no such device"},
    {Message::FILE_REASON_IO_ERROR, "ошибка ввода-вывода", "an input/output error"},
    {Message::FILE_REASON_LINK_LOOP, "петля символических ссылок",
     "the symbolic links form a loop"},
    {Message::FILE_REASON_EMPTY_NAME, "пустое имя файла", "the file name is empty"},
    {Message::FILE_REASON_NAME_TOO_LONG, "слишком длинное имя", "the name is too long"},
    {Message::FILE_REASON_STANDARD_OUTPUT, "туда идёт стандартный вывод, он занят самой работой",
     "standard output goes there and carries the run itself"},
    {Message::FILE_REASON_NO_MEMORY, "файл не помещается в память",
     "the file does not fit in memory"},
    {Message::FILE_REASON_READ_ERROR, "ошибка чтения", "a read error"},
    {Message::OUT_OF_MEMORY, "Ошибка: не хватило памяти, работа прервана\n",
     "Error: out of memory; the run was stopped\n"},
    {Message::PROGRESS_SAMPLES, "Выборка:", "Sampling:"},
    {Message::PROGRESS_REPORT, "Отчёт:", "Report:"},
    {Message::PROGRESS_ORDERS, "Порядок точности:", "Order of accuracy:"},
    {Message::PROGRESS_CSV, "Запись CSV:", "Writing CSV:"},
    {Message::PROGRESS_JSON, "Запись JSON:", "Writing JSON:"},

    {Message::ORDERS_HEADER,
     "\nПорядок точности на отрезке [{1}]: наибольшая погрешность E и порядок p = log2(E пред. "
     "/ E)\n",
     "\nOrder of accuracy on [{1}]: the largest error E and the order p = log2(E prev. / E)\n"},
    {Message::ORDERS_COLUMNS,
     "интервалы          шаг", "intervals         step"},
    {Message::ORDERS_REFUSED_ROW, "  сетка не проходит проверки программы\n",
     "  the grid fails the program's checks\n"},
    {Message::ORDERS_TOO_LARGE_ROW,
     "  слишком много интервалов для исследования\n",
     "  too many intervals for the study\n"},
    {Message::ORDERS_OUT_OF_RANGE_ROW,
     "  значения функции или сплайнов выходят за пределы double\n",
     "  the values of the function or the splines overflow a double\n"},
    {Message::ORDERS_NOT_PERIODIC_ROW,
     "  значения на концах различаются: периодические концы невозможны\n",
     "  the values at the ends differ, so the ends cannot be periodic\n"},
    {Message::ORDERS_UNDEFINED_ROW,
     "  {1} не определена при x = {2}\n",
     "  {1} is undefined at x = {2}\n"},

    {Message::PICTURE_TITLE_GRID, "Сплайны функции {f}: N = {N}, x0 = {x0}, h = {h}",
     "Splines of {f}: N = {N}, x0 = {x0}, h = {h}"},
    {Message::PICTURE_TITLE_CHEBYSHEV, "Сплайны функции {f}: N = {N}, узлы Чебышёва на [{a}, {b}]",
     "Splines of {f}: N = {N}, Chebyshev nodes on [{a}, {b}]"},
    {Message::PICTURE_TITLE_NODE_FILE, "Сплайны функции {f}: N = {N}, узлы из файла {file}",
     "Splines of {f}: N = {N}, nodes from the file {file}"},
    {Message::PICTURE_TITLE_NODE_INPUT, "Сплайны функции {f}: N = {N}, узлы со стандартного ввода",
     "Splines of {f}: N = {N}, nodes from standard input"},
    {Message::PICTURE_TITLE_DATA_FILE, "Сплайны по данным из файла {file}: N = {N}",
     "Splines of the data in the file {file}: N = {N}"},
    {Message::PICTURE_TITLE_DATA_INPUT, "Сплайны по данным со стандартного ввода: N = {N}",
     "Splines of the data from standard input: N = {N}"},
    {Message::PICTURE_BUILTIN_FUNCTION, "sin x", "sin x"},
    {Message::PICTURE_TYPED_FUNCTION, "f(x) = {f}", "f(x) = {f}"},
    {Message::PICTURE_MEANS, "Средняя погрешность: {list}", "Mean error: {list}"},
    {Message::PICTURE_NO_MEANS, "Средняя погрешность: ни одна точка выборки не попала внутрь сетки",
     "Mean error: no sample point fell inside the grid"},
    {Message::PICTURE_DATA_SUBTITLE,
     "Функции нет: нижняя панель показывает, насколько сплайны расходятся между собой",
     "No function: the lower panel shows how far apart the splines are"},
    {Message::PICTURE_RESIDUALS_SUBTITLE,
     "Функции нет: нижняя панель показывает остатки сглаживающего сплайна S3s",
     "No function: the lower panel shows the residuals of the smoothing spline S3s"},
    {Message::PICTURE_LIST_AND, " и ", " and "},
    {Message::PICTURE_LEGEND_FUNCTION, "F = {f}", "F = {f}"},
    {Message::PICTURE_LEGEND_S3, "S3 — кубический", "S3 — cubic"},
    {Message::PICTURE_LEGEND_S3H, "S3H — эрмитов", "S3H — Hermite"},
    {Message::PICTURE_LEGEND_S2, "S2 — параболический", "S2 — parabolic"},
    {Message::PICTURE_LEGEND_S3S, "S3s — сглаживающий", "S3s — smoothing"},
    {Message::PICTURE_LEGEND_NODES, "узлы", "nodes"},
    {Message::PICTURE_LEGEND_DATA, "точки данных", "data points"},
    {Message::PICTURE_LEGEND_SAMPLES, "точки выборки", "sample points"},
    {Message::PICTURE_LEGEND_CROWDED_NODES, "узлы, тесные для кружка",
     "nodes too close for a circle"},
    {Message::PICTURE_LEGEND_CROWDED_DATA, "точки данных, тесные для кружка",
     "data points too close for a circle"},
    {Message::PICTURE_LEGEND_AT_POINTS, "точки --at на кривых", "the points of --at on the curves"},
    {Message::PICTURE_VALUES_TITLE, "Функция и сплайны", "Function and splines"},
    {Message::PICTURE_VALUES_AXIS, "F(x), S(x)", "F(x), S(x)"},
    {Message::PICTURE_DATA_VALUES_TITLE, "Данные и сплайны", "Data and splines"},
    {Message::PICTURE_DATA_VALUES_AXIS, "y, S(x)", "y, S(x)"},
    {Message::PICTURE_X_AXIS, "x", "x"},
    {Message::PICTURE_ERRORS_TITLE,
     "Абсолютная погрешность |F − S|, логарифмическая шкала (нули — на нижней границе)",
     "Absolute error |F − S|, logarithmic scale (zeros on the lower edge)"},
    {Message::PICTURE_ERRORS_AXIS, "|F − S|", "|F − S|"},
    {Message::PICTURE_DIFFERENCES_TITLE,
     "Насколько расходятся сплайны: {list}, логарифмическая шкала (нули — на нижней границе)",
     "How far apart the splines are: {list}, logarithmic scale (zeros on the lower edge)"},
    {Message::PICTURE_NO_DIFFERENCES_TITLE,
     "Насколько расходятся сплайны: сравнивать не с чем, сплайн один",
     "How far apart the splines are: nothing to compare, there is one spline only"},
    {Message::PICTURE_DIFFERENCES_AXIS, "|S{p} − {first}{p}|", "|S{p} − {first}{p}|"},
    {Message::PICTURE_RESIDUALS_TITLE, "Остатки сглаживающего сплайна y_i − S3s(x_i)",
     "Residuals of the smoothing spline y_i − S3s(x_i)"},
    {Message::PICTURE_RESIDUALS_NOTE,
     "Остатков больше, чем помещается рядом: в каждом столбце пикселей черта от наименьшего до "
     "наибольшего",
     "More residuals than fit side by side: in each column of pixels a stroke from the least to "
     "the largest"},
    {Message::PICTURE_RESIDUALS_AXIS, "y − S3s(x)", "y − S3s(x)"},
    {Message::PICTURE_DERIVATIVE_VALUES_TITLE, "Производная порядка {K}: функция и сплайны",
     "Derivative of order {K}: function and splines"},
    {Message::PICTURE_DERIVATIVE_VALUES_AXIS, "F{p}(x), S{p}(x)", "F{p}(x), S{p}(x)"},
    {Message::PICTURE_DERIVATIVE_DATA_VALUES_TITLE, "Производная порядка {K}: сплайны",
     "Derivative of order {K}: splines"},
    {Message::PICTURE_DERIVATIVE_DATA_VALUES_AXIS, "S{p}(x)", "S{p}(x)"},
    {Message::PICTURE_DERIVATIVE_ERRORS_TITLE,
     "Абсолютная погрешность производной |F{p} − S{p}|, логарифмическая шкала (нули — на нижней "
     "границе)",
     "Absolute error of the derivative |F{p} − S{p}|, logarithmic scale (zeros on the lower "
     "edge)"},
    {Message::PICTURE_DERIVATIVE_ERRORS_AXIS, "|F{p} − S{p}|", "|F{p} − S{p}|"},
    {Message::PICTURE_STUDY_TITLE, "Наибольшая погрешность E от шага h, логарифмические шкалы",
     "Largest error E against the step h, logarithmic scales"},
    {Message::PICTURE_STUDY_AXIS, "E", "E"},
    {Message::PICTURE_STEP_AXIS, "h", "h"},
    {Message::PICTURE_SAMPLES_NOTE, "— точки, которые печатает отчёт",
     "— the points the report prints"},
    {Message::PICTURE_WALK_SAMPLES_NOTE,
     "— точки, которые печатает отчёт; пропуск в их ряду — точка обхода с шагом h/2, не попавшая "
     "ни в один интервал",
     "— the points the report prints; a hole in their row is a point of the half-step walk that "
     "lies in no interval"},
    {Message::PICTURE_CUT_NOTE,
     "— кривая выходит за рамку и продолжается за ней; пределы шкалы выбраны по значениям в узлах "
     "и точках выборки",
     "— the curve leaves the frame and goes on beyond it; the scale is chosen from the values at "
     "the nodes and sample points"},
    {Message::PICTURE_GAPS_NOTE,
     "Разрывы кривых — там, где функция не определена или её значения выходят за пределы double",
     "Gaps in the curves: where the function is undefined or its values overflow a double"},
    {Message::PICTURE_BAND_NOTE,
     "Линия — наибольшее значение в каждом столбце пикселей, заливка — от наименьшего до "
     "наибольшего",
     "Line: the largest value in each column of pixels; shading: from the smallest to the largest"},
    {Message::PICTURE_ZERO_ROWS_NOTE,
     "Не показаны строки с погрешностью, равной нулю (её нет на логарифмической шкале): {list}",
     "Rows not shown for an error of exactly zero (no place on a logarithmic scale): {list}"},
    {Message::PICTURE_MISSING_ROWS_NOTE,
     "Не показаны строки, погрешность которых не вычислена (причина — в отчёте): {count}",
     "Rows not shown whose error was not computed (the report says why): {count}"},

    {Message::HELP_TEXT,
     "Использование: splines [ПАРАМЕТРЫ] [N x0 h]\n"
     "\n"
     "Показывает, как кубический (S3), эрмитов (S3H) и параболический (S2) сплайны\n"
     "приближают функцию f(x) на равномерной сетке (без --function это sin x):\n"
     "печатает их коэффициенты, значения и погрешности в точках через полшага и\n"
     "средние погрешности. Узлы можно взять и из файла (--nodes), а вместо\n"
     "функции - таблицу измерений (--data). Без чисел сетка вводится по запросам,\n"
     "а в конце программа ждёт нажатия клавиши; с тремя числами N x0 h запросов и\n"
     "ожидания нет.\n"
     "\n"
     "Сетка:\n"
     "  N            кол-во узлов: целое число от 2 до 50\n"
     "  x0           начальное значение, первый узел: число, можно отрицательное\n"
     "  h            шаг: число больше 0, половина которого сдвигает каждую точку\n"
     "               выборки; вместе со значениями он должен оставлять коэффициенты\n"
     "               сплайнов в пределах double (при значениях порядка 1 шаг\n"
     "               примерно от 1e-102 до 1e102)\n"
     "Числа пишутся с точкой или с запятой: 0.5 или 0,5, -2.5, 1e-3.\n"
     "Узлы: x0, x0 + h, ..., последний x0 + (N-1)*h. Точки выборки: x0 + h/2,\n"
     "затем к x всякий раз прибавляется h/2, пока x не больше x0 + N*h (это\n"
     "граница обхода, а не узел). Печатается точка, лежащая в одном из\n"
     "интервалов [узел, узел + h); последний узел обычно не лежит ни в одном.\n"
     "Из-за округления точка рядом с узлом может пропасть, а последний узел -\n"
     "попасть в выборку: у 50 0 0.1 нет точки 0.6, но есть 4.9.\n"
     "\n"
     "Параметры:\n"
     "  -f ВЫРАЖЕНИЕ, --function ВЫРАЖЕНИЕ, --function=ВЫРАЖЕНИЕ\n"
     "               сплайны функции f(x), заданной выражением (ниже), вместо sin x\n"
     "  --plot ФАЙЛ  записать в ФАЙЛ картинку SVG: сплайны и их погрешности\n"
     "               (только в файл, не -: стандартный вывод занят самой работой)\n"
     "  --orders[=СТРОК]\n"
     "               после средних погрешностей напечатать порядки точности на\n"
     "               том же отрезке с 6*2^k интервалами, k = 0, ..., СТРОК-1;\n"
     "               СТРОК от 2 до 16, без него 4 (6, 12, 24 и 48 интервалов);\n"
     "               с --plot на картинке третья панель: наибольшие погрешности\n"
     "               против шага, обе оси логарифмические\n"
     "  --nodes ФАЙЛ узлы из ФАЙЛа (-: стандартный ввод) вместо сетки: числа\n"
     "               через пробелы и переводы строк, от # до конца строки -\n"
     "               комментарий; не меньше 2, строго по возрастанию; точки\n"
     "               выборки - середины интервалов и внутренние узлы; запросов и\n"
     "               ожидания нет\n"
     "               пример: splines -f \"exp(x)\" --nodes nodes.txt\n"
     "  --chebyshev  N узлов Чебышёва-Лобатто на [x0, x0 + (N-1)*h] вместо\n"
     "               равноотстоящих; точки выборки - как у --nodes\n"
     "               пример: splines --chebyshev -f \"1/(1+25*x^2)\" 11 -1 0.2\n"
     "  --ends=ВИД   концы кубического сплайна: second (S'' = f'', так и без\n"
     "               --ends), natural (S'' = 0), clamped (S' = f'), not-a-knot\n"
     "               (S''' непрерывна во втором и предпоследнем узлах) или\n"
     "               periodic (S, S' и S'' на концах равны, f на концах должна\n"
     "               совпадать); с --data без --ends - not-a-knot, second нельзя\n"
     "               пример: splines --ends=periodic -f \"x*(1-x)\" 5 0 0.25\n"
     "  --data ФАЙЛ  сплайны таблицы измерений из ФАЙЛа (-: стандартный ввод)\n"
     "               вместо функции: столбцы через запятую, точку с запятой,\n"
     "               табуляцию или пробелы (десятичная запятая - везде, где она\n"
     "               не разделитель, и в кавычках), первая строка может быть\n"
     "               заголовком; печатаются только значения сплайнов в серединах\n"
     "               интервалов и во внутренних узлах\n"
     "               пример: splines --data airmiles.csv\n"
     "  --columns X,Y[,DY]\n"
     "               столбцы таблицы --data: номера с 1 или имена из заголовка\n"
     "               (имя с запятой - в кавычках, как в CSV); наклоны S3H и S2\n"
     "               берутся только из столбца DY, без него они оцениваются\n"
     "               (--slopes); без --columns x и y - столбцы 1 и 2\n"
     "               пример: splines --data airmiles.csv --columns time,value\n"
     "               пример: splines --data t.csv --columns '\"Strain, %\",Stress'\n"
     "  --slopes=ПРАВИЛО\n"
     "               наклоны S3H и S2 для таблицы без столбца наклонов: parabola\n"
     "               (парабола через узел и двух его соседей, так и без\n"
     "               --slopes) или monotone (по Фричу и Карлсону: монотонная\n"
     "               таблица остаётся монотонной)\n"
     "               пример: splines --data airmiles.csv --slopes=monotone\n"
     "  --csv ФАЙЛ   записать в ФАЙЛ таблицу точек выборки в формате CSV\n"
     "               пример: splines --csv samples.csv 5 0 0.5\n"
     "  --json ФАЙЛ  записать в ФАЙЛ всю работу в формате JSON\n"
     "               пример: splines --json run.json 5 0 0.5\n"
     "               У --csv и --json ФАЙЛ - это стандартный вывод; тогда нет ни\n"
     "               отчёта, ни запросов, а сетку задают числа N x0 h, --nodes\n"
     "               или --data\n"
     "  --at=ТОЧКИ, --at ТОЧКИ\n"
     "               значения в ТОЧКАХ вместо точек выборки, в заданном порядке:\n"
     "               список 0.5,1.25,2 (точки разделяет запятая, поэтому в числе\n"
     "               ставится точка: 0,5 - это точки 0 и 5), диапазон\n"
     "               A:B:КОЛИЧЕСТВО из КОЛИЧЕСТВА точек от A до B включительно\n"
     "               (КОЛИЧЕСТВО от 1 до 100000000) или @ФАЙЛ (@-: стандартный\n"
     "               ввод), по одному числу в строке, с точкой или с запятой, от #\n"
     "               до конца строки - комментарий; точка вне узлов без\n"
     "               --extrapolate отвергается\n"
     "               пример: splines --at=0:2:9 5 0 0.5\n"
     "  --derivative=K\n"
     "               K-я производная (K = 0, 1, 2, 3) функции и каждого сплайна\n"
     "               вместо значений; в узле, где производная сплайна скачет,\n"
     "               берётся производная куска справа от узла\n"
     "               пример: splines --derivative=1 --at=0.5,1 5 0 0.5\n"
     "  --integral=A:B\n"
     "               после средних погрешностей напечатать интеграл от A до B\n"
     "               каждого сплайна и функции (адаптивная квадратура\n"
     "               Гаусса-Кронрода) с оценкой его погрешности\n"
     "               пример: splines --integral=0:2 5 0 0.5\n"
     "  --extrapolate\n"
     "               точку --at или конец --integral вне узлов вычислять по\n"
     "               многочлену крайнего куска, а не отвергать\n"
     "  --splines=СПИСОК\n"
     "               только сплайны из СПИСКА: S3, S3H, S2 и S3s (с --smooth) через\n"
     "               запятую в любом порядке (вывод сохраняет свой); без него все\n"
     "               пример: splines --splines=S3,S2 5 0 0.5\n"
     "  --decimal-comma\n"
     "               файл --csv для электронной таблицы с десятичной запятой:\n"
     "               поля через точку с запятой, в числах запятая вместо точки\n"
     "               пример: splines --csv samples.csv --decimal-comma 5 0 0.5\n"
     "  --smooth[=gcv|LAMBDA]\n"
     "               с --data ещё и кубический сглаживающий сплайн S3s: функция g,\n"
     "               при которой сумма w_i (y_i - g(x_i))^2 + LAMBDA * интеграл\n"
     "               g''^2 наименьшая, - естественный кубический сплайн с узлами\n"
     "               в x таблицы; LAMBDA >= 0 как задано (0 - интерполяционный\n"
     "               сплайн) или выбирается обобщённой перекрёстной проверкой (gcv,\n"
     "               так и без =); его матрица идёт после остальных, за ней строка\n"
     "               с lambda, V(lambda), tr A(lambda) и взвешенным\n"
     "               среднеквадратичным остатком\n"
     "               пример: splines --data airmiles.csv --smooth\n"
     "  --weights=СТОЛБЕЦ, --weights СТОЛБЕЦ\n"
     "               веса w_i для --smooth из столбца таблицы --data (номер с 1\n"
     "               или имя из заголовка), каждый больше 0; без --weights все\n"
     "               веса равны 1\n"
     "               пример: splines --data t.csv --smooth=0.5 --weights=w\n"
     "  --lang=ЯЗЫК, --lang ЯЗЫК\n"
     "               язык текстов и картинки: en (английский) или ru (русский,\n"
     "               он и без --lang); --lang важнее SPLINES_LANG\n"
     "  -h, --help   показать эту справку и выйти\n"
     "  --version    показать версию и выйти\n"
     "  --           дальше только числа сетки\n"
     "\n"
     "Окружение:\n"
     "  SPLINES_LANG язык без --lang: en или ru; при другом значении тексты\n"
     "               остаются русскими\n"
     "  LC_ALL, LC_CTYPE, LANG\n"
     "               вне Windows тексты пишутся в кодировке, которую называет\n"
     "               локаль, а если в ней нет кириллицы (как в локали C), в UTF-8\n"
     "\n"
     "Выражение функции:\n"
     "  числа пишутся с точкой: 2, 0.5, 1e-3, 2.5E+4; переменная x;\n"
     "  постоянные pi и e; действия + - * /; степень ^, справа налево\n"
     "  (2^3^2 = 2^(3^2)) и сильнее унарного минуса (-x^2 = -(x^2), 2^-x можно);\n"
     "  скобки; функции одного аргумента в скобках: sin cos tan asin acos atan\n"
     "  sinh cosh tanh exp log sqrt abs (log - натуральный логарифм). Между\n"
     "  лексемами можно ставить пробелы; имена пишутся строчными.\n"
     "Примеры:\n"
     "  splines -f \"1/(1+25*x^2)\" 11 -1 0.2\n"
     "  splines --function=\"exp(-x^2)\" --orders 5 0 0.5\n"
     "\n"
     "Коды завершения:\n"
     "  0            всё сделано\n"
     "  1            сетка, узлы, таблица или значения отвергнуты: файл не\n"
     "               прочитан или не годится, функция не определена на сетке\n"
     "               или результаты выходят за пределы double (сообщение в\n"
     "               стандартном потоке ошибок)\n"
     "  2            ошибка в командной строке, в том числе в выражении функции\n"
     "  3            не удалось записать картинку, файл --csv или --json или\n"
     "               стандартный вывод, или не хватило памяти\n"
     "Если канал вывода (pipe) закрыт раньше времени, программу завершает сигнал\n"
     "SIGPIPE (в оболочке код 141).\n",

     "Usage: splines [OPTIONS] [N x0 h]\n"
     "\n"
     "Shows how the cubic (S3), Hermite (S3H) and parabolic (S2) splines\n"
     "approximate a function f(x) on a uniform grid (sin x without --function):\n"
     "prints their coefficients, their values and errors at points half a step\n"
     "apart, and the mean errors. The nodes may also come from a file (--nodes),\n"
     "and a table of measurements may take the function's place (--data). Without\n"
     "numbers the grid is typed at prompts and the program waits for a key press\n"
     "at the end; with the three numbers N x0 h there are no prompts and no wait.\n"
     "\n"
     "Grid:\n"
     "  N            number of nodes: a whole number from 2 to 50\n"
     "  x0           start value, the first node: a number, negative allowed\n"
     "  h            step: a number greater than 0 whose half moves every sample\n"
     "               point; with the values it must keep the splines' coefficients\n"
     "               within the doubles (for values of order 1 a step from about\n"
     "               1e-102 to 1e102)\n"
     "Numbers take a decimal point or a decimal comma: 0.5 or 0,5, -2.5, 1e-3.\n"
     "Nodes: x0, x0 + h, ..., the last x0 + (N-1)*h. Sample points: x0 + h/2,\n"
     "then h/2 is added to x again and again while x is at most x0 + N*h (the\n"
     "walk's bound, not a node). A point is printed when it lies in one of the\n"
     "intervals [node, node + h); the last node usually lies in none. Rounding\n"
     "can make a point next to a node drop out and bring the last node in:\n"
     "50 0 0.1 has no point 0.6 but has 4.9.\n"
     "\n"
     "Options:\n"
     "  -f EXPRESSION, --function EXPRESSION, --function=EXPRESSION\n"
     "               splines of the function f(x) given by the expression\n"
     "               (below) instead of sin x\n"
     "  --plot FILE  write an SVG picture of the splines and their errors into\n"
     "               FILE (a file only, not -: standard output carries the run)\n"
     "  --orders[=ROWS]\n"
     "               after the mean errors print the orders of accuracy on the\n"
     "               same span with 6*2^k intervals, k = 0, ..., ROWS-1;\n"
     "               ROWS from 2 to 16, 4 without it (6, 12, 24 and 48\n"
     "               intervals); with --plot the picture gets a third panel:\n"
     "               the largest errors against the step, both axes logarithmic\n"
     "  --nodes FILE the nodes from FILE (-: standard input) instead of the grid:\n"
     "               numbers separated by blanks and line ends, a comment from #\n"
     "               to the end of its line; at least 2, strictly increasing;\n"
     "               the sample points are the midpoints of the intervals and\n"
     "               the inner nodes; no prompts and no wait\n"
     "               example: splines -f \"exp(x)\" --nodes nodes.txt\n"
     "  --chebyshev  the N Chebyshev-Lobatto nodes on [x0, x0 + (N-1)*h] instead\n"
     "               of equally spaced ones; sample points as with --nodes\n"
     "               example: splines --chebyshev -f \"1/(1+25*x^2)\" 11 -1 0.2\n"
     "  --ends=KIND  the ends of the cubic spline: second (S'' = f'', also\n"
     "               without --ends), natural (S'' = 0), clamped (S' = f'),\n"
     "               not-a-knot (S''' continuous at the second and the\n"
     "               next-to-last node) or periodic (S, S' and S'' equal at both\n"
     "               ends, f must take the same value at both); with --data the\n"
     "               default is not-a-knot, and second is refused\n"
     "               example: splines --ends=periodic -f \"x*(1-x)\" 5 0 0.25\n"
     "  --data FILE  the splines of a table of measurements in FILE (-: standard\n"
     "               input) instead of a function: columns separated by commas,\n"
     "               semicolons, tabs or blanks (a decimal comma wherever it is\n"
     "               not the separator, and in quotes), the first row may be a\n"
     "               header; only the splines' values are printed, at the\n"
     "               midpoints of the intervals and at the inner nodes\n"
     "               example: splines --data airmiles.csv\n"
     "  --columns X,Y[,DY]\n"
     "               the columns of the --data table: numbers from 1 or names\n"
     "               from the header (a name with a comma in double quotes, as\n"
     "               in CSV); S3H and S2 take their slopes from the column DY\n"
     "               only, and estimate them without it (--slopes); without\n"
     "               --columns x and y are columns 1 and 2\n"
     "               example: splines --data airmiles.csv --columns time,value\n"
     "               example: splines --data t.csv --columns '\"Strain, %\",Stress'\n"
     "  --slopes=RULE\n"
     "               the slopes of S3H and S2 for a table without slopes:\n"
     "               parabola (the parabola through a node and its two\n"
     "               neighbours, also without --slopes) or monotone (Fritsch and\n"
     "               Carlson's: a monotone table stays monotone)\n"
     "               example: splines --data airmiles.csv --slopes=monotone\n"
     "  --csv FILE   write the table of the sample points into FILE as CSV\n"
     "               example: splines --csv samples.csv 5 0 0.5\n"
     "  --json FILE  write the whole run into FILE as JSON\n"
     "               example: splines --json run.json 5 0 0.5\n"
     "               With --csv and --json the FILE - is standard output; then\n"
     "               there is neither a report nor a prompt, and the grid comes\n"
     "               from the numbers N x0 h, --nodes or --data\n"
     "  --at=POINTS, --at POINTS\n"
     "               the values at POINTS instead of the sample points, in the\n"
     "               order given: a list 0.5,1.25,2 (a comma separates the points,\n"
     "               so a number takes a full stop: 0,5 is the points 0 and 5), a\n"
     "               range A:B:COUNT of COUNT points from A to B, both included\n"
     "               (COUNT from 1 to 100000000), or @FILE (@-: standard input),\n"
     "               one number per line, with a full stop or a decimal comma, a\n"
     "               comment from # to the end of its line; a point outside the\n"
     "               nodes is refused without --extrapolate\n"
     "               example: splines --at=0:2:9 5 0 0.5\n"
     "  --derivative=K\n"
     "               the K-th derivative (K = 0, 1, 2, 3) of the function and of\n"
     "               each spline in place of the values; where a spline's\n"
     "               derivative jumps at a node, that of the piece on its right\n"
     "               example: splines --derivative=1 --at=0.5,1 5 0 0.5\n"
     "  --integral=A:B\n"
     "               after the mean errors print the integral from A to B of each\n"
     "               spline, and of the function (adaptive Gauss-Kronrod\n"
     "               quadrature) with its error estimate\n"
     "               example: splines --integral=0:2 5 0 0.5\n"
     "  --extrapolate\n"
     "               evaluate a point of --at or an end of --integral outside the\n"
     "               nodes on the polynomial of the end piece instead of refusing\n"
     "               it\n"
     "  --splines=LIST\n"
     "               only the splines of LIST: a comma list of S3, S3H, S2 and S3s\n"
     "               (with --smooth) in any order (the output keeps its own); all\n"
     "               of them without it\n"
     "               example: splines --splines=S3,S2 5 0 0.5\n"
     "  --decimal-comma\n"
     "               the --csv file for a spreadsheet that takes a decimal comma:\n"
     "               fields split by semicolons, a comma for the decimal point\n"
     "               example: splines --csv samples.csv --decimal-comma 5 0 0.5\n"
     "  --smooth[=gcv|LAMBDA]\n"
     "               with --data the cubic smoothing spline S3s too: the g that\n"
     "               minimises sum w_i (y_i - g(x_i))^2 + LAMBDA * integral g''^2,\n"
     "               the natural cubic spline with knots at the table's x; LAMBDA\n"
     "               >= 0 as given (0: the interpolating spline) or chosen by\n"
     "               generalized cross-validation (gcv, also without =); its\n"
     "               matrix follows the others, then a line with lambda,\n"
     "               V(lambda), tr A(lambda) and the weighted residual RMS\n"
     "               example: splines --data airmiles.csv --smooth\n"
     "  --weights=COLUMN, --weights COLUMN\n"
     "               the weights w_i of --smooth from a column of the --data\n"
     "               table (a number from 1 or a name from the header), each\n"
     "               above 0; every weight 1 without --weights\n"
     "               example: splines --data t.csv --smooth=0.5 --weights=w\n"
     "  --lang=LANG, --lang LANG\n"
     "               the language of the texts and the picture: en (English) or\n"
     "               ru (Russian, also without --lang); --lang takes precedence\n"
     "               over SPLINES_LANG\n"
     "  -h, --help   show this help and exit\n"
     "  --version    show the version and exit\n"
     "  --           only the grid's numbers follow\n"
     "\n"
     "Environment:\n"
     "  SPLINES_LANG the language without --lang: en or ru; with any other value\n"
     "               the texts stay Russian\n"
     "  LC_ALL, LC_CTYPE, LANG\n"
     "               outside Windows the texts are written in the character set\n"
     "               that the locale names, and in UTF-8 where that set has no\n"
     "               Cyrillic letters (as in the C locale)\n"
     "\n"
     "Function expression:\n"
     "  numbers are written with a decimal point: 2, 0.5, 1e-3, 2.5E+4; the\n"
     "  variable x; the constants pi and e; the operations + - * /; the power ^,\n"
     "  right to left (2^3^2 = 2^(3^2)) and binding tighter than a unary minus\n"
     "  (-x^2 = -(x^2), 2^-x is allowed); parentheses; functions of one argument\n"
     "  in parentheses: sin cos tan asin acos atan sinh cosh tanh exp log sqrt\n"
     "  abs (log is the natural logarithm). Blanks may appear between tokens;\n"
     "  names are lower case.\n"
     "Examples:\n"
     "  splines -f \"1/(1+25*x^2)\" 11 -1 0.2\n"
     "  splines --function=\"exp(-x^2)\" --orders 5 0 0.5\n"
     "\n"
     "Exit statuses:\n"
     "  0            all done\n"
     "  1            the grid, the nodes, the table or the values are refused: a\n"
     "               file cannot be read or used, the function is undefined on\n"
     "               the grid or the results overflow a double (the message\n"
     "               goes to standard error)\n"
     "  2            an error on the command line, the function's expression\n"
     "               included\n"
     "  3            the picture, a --csv or --json file or standard output\n"
     "               could not be written, or memory ran out\n"
     "If the output pipe is closed early, the program is ended by the signal\n"
     "SIGPIPE (status 141 in the shell).\n"},
};

// ---- What the table promises, checked while compiling ------------------------

static_assert(std::size(MESSAGES) == MESSAGE_COUNT, "a message without its row, or a row too many");

// Proves the rule that message_text, prompts_aligned and held_in_cp1251 build on: the value of an
// id is the index of its row. The count assertion above cannot do this alone, since two swapped
// rows, or one row doubled in place of another, leave the count right.
constexpr bool rows_in_order() {
    // Walks the table's real size and not MESSAGE_COUNT, so the function stays within the array
    // even when the count assertion has already failed and the compiler goes on to report this one
    // as well.
    for (std::size_t i = 0; i < std::size(MESSAGES); ++i) {
        // Turns the position into an id and compares. TITLE must therefore have the value 0,
        // SUBTITLE 1, NODE_COUNT_PROMPT 2 and so on without a gap. If the rows of START_PROMPT and
        // STEP_PROMPT changed places, i = 3 would meet the id with the value 4 and the result
        // would be false.
        if (MESSAGES[i].id != static_cast<Message>(i)) {
            return false;
        }
    }
    // Reached when no position disagreed; together with the equal counts this means that each
    // index below MESSAGE_COUNT leads to the row of that id.
    return true;
}
// Stops the build when an enumerator was added, moved or removed without its row following.
// Without it the program would still compile and would print a neighbouring message in place of
// the right one.
static_assert(rows_in_order(), "the rows must stand in the order of Message");

// Tells whether a zero-terminated text stays below 0x80 throughout; an empty text counts as ASCII.
// It is constexpr so that a static assertion can call it, which is also why it walks the bytes
// itself.
constexpr bool all_ascii(const char* text) {
    for (; *text != '\0'; ++text) {
        // The cast matters where char is signed: there the byte 0xE2, which begins a typographic
        // dash in UTF-8, would be -30, compare as less than 0x80 and pass for ASCII. As unsigned
        // char it is 226 and is caught.
        if (static_cast<unsigned char>(*text) >= 0x80) {
            // One byte beyond ASCII settles the answer, so the remainder is not looked at. In
            // UTF-8 a character outside ASCII has all its bytes at 0x80 or above, so its first
            // byte is enough to find it.
            return false;
        }
    }
    return true;
}

// The placeholders {1}..{9} that `text` holds, one bit each.
constexpr unsigned placeholders(const char* text) {
    // Bit d stands for {d}, so bits 1 to 9 can be set and bit 0 stays clear. Two texts hold the
    // same set of placeholders exactly when these numbers are equal; a text with none, such as the
    // help, gives 0.
    unsigned found = 0;
    // Moves one byte at a time, even after a match, which costs nothing at run time and needs no
    // rule for skipping. UTF-8 letters cannot be mistaken for a brace or a digit, because all
    // bytes of a multi-byte character lie at 0x80 or above.
    for (; *text != '\0'; ++text) {
        // The order of the tests keeps the reads inside the text: text[1] is read only after a
        // brace, and text[2] only after a digit, so the farthest read is the terminating zero.
        // Just one digit from 1 to 9 is recognised; {0}, {10} and the picture's {f} are passed
        // over and leave no bit.
        if (text[0] == '{' && text[1] >= '1' && text[1] <= '9' && text[2] == '}') {
            // Subtracting '0' gives the digit's value, so {3} sets 1u << 3 = 8. A text with {1},
            // {2}, {3} and {4}, such as NODES_NOT_INCREASING, yields 2 + 4 + 8 + 16 = 30. OR makes
            // a repeated placeholder count once.
            found |= 1u << (text[1] - '0');
        }
    }
    // The result tells which placeholders occur, not how often or in what order. Translations may
    // therefore reorder them to suit the grammar and still compare equal.
    return found;
}

// Characters of a UTF-8 text: the bytes that do not continue a sequence.
constexpr std::size_t characters(const char* text) {
    // Counts code points, which equals the columns on the screen for the plain letters, spaces and
    // signs in the prompts. Combining marks or double-width characters would break that equality,
    // so keep them out of the prompts.
    std::size_t count = 0;
    for (; *text != '\0'; ++text) {
        // The top two bits of a UTF-8 continuation byte are 10, so masking with 0xC0 leaves 0x80
        // for those bytes alone. The Russian letter that opens the node count prompt is D0 92: D0
        // masks to C0 and adds 1, 92 masks to 80 and adds 0, which makes one character of two
        // bytes.
        count += (static_cast<unsigned char>(*text) & 0xC0) != 0x80 ? 1 : 0;
    }
    // The terminating zero is not included. For the Russian node count prompt the result is 22,
    // although the text takes 39 bytes, as 17 of its characters are Cyrillic letters of two bytes
    // each.
    return count;
}

// Checks two promises about the texts outside the picture in one pass. The English column is
// returned unconverted, so it must be readable in whichever encoding the caller assumes, and the
// caller fills {1}..{9} without regard to the language, so both columns must ask for the same
// values.
constexpr bool english_ascii_and_placeholders_agree() {
    // Goes through the whole table, so a new row falls under the rules as soon as it is added and
    // needs no registration of its own.
    for (const MessageRow& row : MESSAGES) {
        // Picture texts follow other rules. Their English may hold signs beyond ASCII, such as the
        // long dash in PICTURE_LEGEND_S3, and their places have names such as {f} that
        // placeholders() does not see. Testing them here would reject valid rows;
        // picture_placeholders_agree looks after them.
        if (is_picture_text(row.id)) {
            continue;
        }
        // Only the English side is tested for ASCII, since the Russian one is expected to go
        // beyond it. The placeholder sets must be equal both ways: if the Russian text used {1}
        // and {2} (2 + 4 = 6) and the English only {1} (2), a value would silently vanish from the
        // English message.
        if (!all_ascii(row.english) || placeholders(row.russian) != placeholders(row.english)) {
            return false;
        }
    }
    // Says nothing about the wording or about the number of values a caller passes. It proves only
    // that a call which fills one language's placeholders fills the other's as well.
    return true;
}
// The assertion does not name the row at fault. When it fires after an edit, look first for a
// typographic dash or quotation mark pasted into an English text, then for a {digit} changed in
// one language only.
static_assert(english_ascii_and_placeholders_agree(),
              "an English text beyond ASCII, or languages with different placeholders");

// True when every {name} of `text` is one of `other` too.
constexpr bool names_found_in(const char* text, const char* other) {
    // Each position of the text is tried as the start of a place, and an opening brace is what
    // makes it one. A text without braces passes at once and gives true, as does an empty one.
    for (const char* open = text; *open != '\0'; ++open) {
        // Plain characters between the places need no partner in the other text, since the wording
        // differs from language to language and only the places must agree.
        if (*open != '{') {
            continue;
        }
        // Becomes the index of the closing brace counted from the opening one, so the place with
        // both its braces is length + 1 characters long. For {f} it ends at 2, for {file} at 5.
        // Starting at 1 steps over the opening brace itself.
        std::size_t length = 1;
        // The test for zero comes first so that a brace nobody closed ends the search at the end
        // of the text instead of running past it.
        while (open[length] != '\0' && open[length] != '}') {
            ++length;
        }
        // Starts afresh for each place, because every one of them needs its own match in the other
        // text; a match found for an earlier place must not count for this one.
        bool found = false;
        // A plain search: the place is laid against the other text at each position until it fits.
        // Stopping at the first fit is enough, as the number of repetitions is not compared. The
        // cost of these nested loops falls on the compiler, not on the running program.
        for (const char* at = other; *at != '\0' && !found; ++at) {
            // Counts how many characters agree at this position, beginning with the opening brace,
            // so a fit can only start at a brace of the other text.
            std::size_t k = 0;
            // The closing brace at index length is compared too, which keeps a name from matching
            // the beginning of a longer one. {f} against {file} agrees on two characters, then
            // meets the brace against an i and stops at k = 2. The loop also cannot leave the
            // other text, because its terminating zero differs from the characters of a closed
            // place.
            while (k <= length && at[k] == open[k]) {
                ++k;
            }
            // True only when the characters 0 to length, both braces included, were equal. For {f}
            // that takes k = 3 against a length of 2; the two characters shared with {file} give k
            // = 2 and no match.
            found = k > length;
        }
        // Decided only after the whole of the other text was searched, so a place may stand
        // anywhere in it. PICTURE_TITLE_NODE_FILE, which has {f} as well as {file}, passes because
        // each of the two is found for itself.
        if (!found) {
            // A single unmatched place is enough to fail the pair of texts, so the remaining
            // places are not tried.
            return false;
        }
    }
    // Holds in one direction only: the other text may well have places that this one lacks.
    // Whoever needs equal sets must call the function a second time with the arguments exchanged,
    // as picture_placeholders_agree does.
    return true;
}

// The picture fills in its templates' {name} places: both languages name the same ones.
constexpr bool picture_placeholders_agree() {
    // Visits the same table as the check for the numbered placeholders but takes the rows which
    // that one skips, so between the two each row is covered by one of the rules.
    for (const MessageRow& row : MESSAGES) {
        // Both directions are needed to prove equal sets. If the Russian title had {f} and {N} and
        // the English one {f}, {N} and {h}, the first call would be true, and only the second
        // would notice that {h} has no Russian counterpart. The order is free, as with the
        // numbered placeholders.
        if (is_picture_text(row.id) &&
            !(names_found_in(row.russian, row.english) && names_found_in(row.english, row.russian))) {
            // Texts with no places at all, such as PICTURE_LEGEND_NODES, do not come here, since
            // both calls are true for them.
            return false;
        }
    }
    // The names themselves are not checked against what the picture can fill in. A name misspelt
    // in the same way in both languages passes here.
    return true;
}
// Catches a {name} that was translated or mistyped in one language only. As the picture's texts
// are filled by name, such a place would have no value in that language while the other went on
// working.
static_assert(picture_placeholders_agree(), "a picture's text whose languages name different {places}");

// The prompts of one language are as long as one another and end in ": ",
// so that their colons line up and the answer follows on the same line.
constexpr bool prompts_aligned(const char* MessageRow::*language) {
    // The parameter is a pointer to a member, so a single function serves both columns: .*language
    // reads russian or english from the row. Using the id as an index relies on the row order
    // asserted above. This prompt is the yardstick for the other two, and which of the three is
    // chosen makes no difference, since all must be equal.
    const char* node_count = MESSAGES[static_cast<std::size_t>(Message::NODE_COUNT_PROMPT)].*language;
    // The first prompt is also compared with itself. That makes its length test trivial, but its
    // ending still has to be checked, and leaving it out of the list would let it lose its colon
    // unnoticed. A new prompt that is to line up with these must be added to this list.
    for (const Message id : {Message::NODE_COUNT_PROMPT, Message::START_PROMPT, Message::STEP_PROMPT}) {
        // Points at the text as written in the table, in UTF-8 for Russian. The copy in
        // Windows-1251 does not exist yet at this stage, and a measure in characters holds for
        // both encodings.
        const char* prompt = MESSAGES[static_cast<std::size_t>(id)].*language;
        // Counts bytes, unlike characters(), because it is used to index the end of the text. The
        // two differ in Russian: the node count prompt has 39 bytes and the step prompt 32, yet
        // both have 22 characters.
        std::size_t length = 0;
        // A hand-written loop, since the function runs in a static assertion, where std::strlen
        // cannot be relied on to be a constant expression.
        while (prompt[length] != '\0') {
            ++length;
        }
        // Width is compared in characters and the ending in bytes, which works because the colon
        // and the space are single bytes in UTF-8. English: 17 characters each, with the colon at
        // index 15 and the space at 16. The length test must precede the indexing: length is
        // unsigned, so length - 2 would wrap round for an empty prompt, and an empty node count
        // prompt would pass the comparison with itself.
        if (characters(prompt) != characters(node_count) || length < 2 ||
            prompt[length - 2] != ':' || prompt[length - 1] != ' ') {
            // Either a different width or a different ending lands here, so padding has to be
            // adjusted in the text itself: lengthening one prompt means adding blanks before the
            // colon of the others.
            return false;
        }
    }
    // All three prompts of this language agree. The languages are not compared with each other and
    // do have different widths, 22 characters in Russian and 17 in English, since one run of the
    // prompts uses one language.
    return true;
}
// Each column is tested by itself through its own member pointer. If this fires after a change of
// wording, count the characters and not the bytes of the Russian prompts; the blanks before the
// colon are there to even them out.
static_assert(prompts_aligned(&MessageRow::russian) && prompts_aligned(&MessageRow::english),
              "prompts of different lengths, or one that does not end in \": \"");

// ---- The Russian texts in Windows-1251 -------------------------------------

constexpr std::size_t russian_utf8_size() {
    // Adds up the bytes of the Russian column with one terminating zero per text. The sum serves
    // as an array bound, so it has to be known while compiling, before any conversion has been
    // done; the UTF-8 length is an upper limit that can be had without converting.
    std::size_t size = 0;
    // Counts the picture's rows at full length too, although each of them later takes a single
    // byte. The block therefore ends up larger than what is used, and its tail stays zero.
    for (const MessageRow& row : MESSAGES) {
        for (const char* c = row.russian; *c != '\0'; ++c) {
            // Adds one for each byte, not for each character, so a Cyrillic letter counts 2 here
            // and needs 1 after conversion. TITLE gives 23: nine bytes of ASCII, the line end
            // included, and seven letters of two bytes.
            ++size;
        }
        // Room for the zero that ends this text. It also guarantees the one byte that a picture
        // row takes, whatever the length of its text. With it TITLE contributes 24.
        ++size;
    }
    // After TITLE and SUBTITLE the sum is 24 + 69 = 93, while their converted forms need 17 + 38 =
    // 55. The total grows by itself with the table, so adding a row calls for no size to be
    // changed by hand.
    return size;
}

// Every Russian text, zero-terminated, one after another; Windows-1251 takes
// one byte per character, never more than UTF-8. The picture's texts stay
// in the table as they are written, in UTF-8.
struct HeldTexts {
    // The texts lie end to end with only their zeros between them, so a position in this array
    // means something only through start. The bound is evaluated by the compiler, which makes the
    // type a fixed-size aggregate without any allocation.
    char bytes[russian_utf8_size()];
    // Offsets into bytes, indexed by the value of the id. Offsets are used because the struct is
    // built in a local variable and returned by value: pointers into bytes would still refer to
    // that local, whereas offsets stay right in the copy.
    std::size_t start[MESSAGE_COUNT];
};

// Lays out the Windows-1251 texts in the order of the table. It runs while compiling, where a
// write past the end of bytes is not a constant expression, so a conversion that outgrew the space
// would stop the build instead of damaging memory.
constexpr HeldTexts held_in_cp1251() {
    // The empty braces fill both arrays with zeros. Bytes that no text covers are thus defined,
    // and the byte that the + 1 below steps over is a zero even if the conversion writes just the
    // characters.
    HeldTexts held{};
    // The first free byte of the block. It only moves forward, by the length of each text and its
    // zero, so no text overlaps the one before it.
    std::size_t at = 0;
    // Runs over ids and rows at once with the same i, which the two assertions on count and order
    // permit: MESSAGES[i] exists for each i and belongs to the id with that value.
    for (std::size_t i = 0; i < MESSAGE_COUNT; ++i) {
        // Has to be recorded before the text is written, because at moves past the text in the
        // same step. If TITLE is converted at 0 with its 16 characters, SUBTITLE starts at 17, and
        // after the 37 characters of that one NODE_COUNT_PROMPT starts at 55.
        held.start[i] = at;
        // This condition must stay the same as the one in message_text. If they parted, a message
        // would be looked up in the block where only an empty text was stored, or be returned in
        // UTF-8 where its caller expects Windows-1251.
        if (is_picture_text(MESSAGES[i].id)) {
            // One zero makes the entry an empty text, so start[i] still points at a terminated
            // string within the block. Converting would not do for these rows in general:
            // PICTURE_ERRORS_AXIS, for instance, has a minus sign (U+2212) that Windows-1251
            // cannot express.
            held.bytes[at++] = '\0';  // read from the table itself
        } else {
            // The result of the conversion is taken as the number of bytes written without the
            // terminator, and the + 1 steps over that zero. For the Russian node count prompt at
            // 55, 22 bytes are written and at becomes 78, where START_PROMPT begins. Dropping the
            // + 1 would let the next text overwrite the zero and join the two.
            at += cp1251_from_utf8(MESSAGES[i].russian, held.bytes + at) + 1;
        }
    }
    // Returned by value with all offsets filled in. At this point at is no greater than the size
    // of bytes, since a text counted by its UTF-8 bytes takes at most as many in Windows-1251, and
    // a picture row takes just one.
    return held;
}

// Being constexpr, it is finished before the program starts: there is no conversion at run time
// and no dependence on the order in which other files initialise their globals. Pointers into it
// stay valid until the program ends. Even the message about exhausted memory can be fetched from
// it without asking for memory.
constexpr HeldTexts RUSSIAN = held_in_cp1251();

}  // namespace

// Returns a zero-terminated text that belongs to this table; it lives as long as the program and
// must be neither changed nor freed. The encoding depends on the id: Russian comes in
// Windows-1251, except for the picture's texts, which come in UTF-8 in either language, and other
// English texts are ASCII. Placeholders such as {1} or {f} are still in the text.
const char* message_text(Message id, Language language) {
    // The value of the id is used as an index with no range test, so the id has to be one of the
    // table's messages. A number cast to Message from elsewhere must be checked by whoever casts
    // it to be below MESSAGE_COUNT.
    const auto i = static_cast<std::size_t>(id);
    // Only english is asked for by name; any other value of Language falls through to Russian. A
    // third language would therefore show Russian texts until it had a column and a branch of its
    // own.
    if (language == Language::english) {
        // The same column serves picture and other messages alike, because English has no second
        // copy: ASCII needs no conversion, and the signs beyond it in picture texts are to stay in
        // UTF-8 anyway.
        return MESSAGES[i].english;
    }
    // Picture texts are taken from the table because the block holds just an empty string for
    // them. For the others the offset is added to the start of the block: NODE_COUNT_PROMPT has
    // the index 2, and with the first two rows converted start[2] is 55, so the result points at
    // the 22 bytes of that prompt followed by their zero.
    return is_picture_text(id) ? MESSAGES[i].russian : RUSSIAN.bytes + RUSSIAN.start[i];
}
