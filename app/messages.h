// The program's message texts, written readable and held in Windows-1251
// (see text.h). Every text with Cyrillic letters goes out through print_text,
// which converts it for the console. Each text is at most
// MESSAGE_BUFFER_SIZE - 1 bytes long; HELP_TEXT is written line by line.
#pragma once

#include "text.h"

inline constexpr auto TITLE = cp1251("*** Сплайны ***\n");

inline constexpr auto SUBTITLE = cp1251("Параболический, Кубический, Эрмитов\n\n");

// The three prompts are 22 characters each, colons aligned, no line feed.
inline constexpr auto NODE_COUNT_PROMPT = cp1251("Введите кол-во узлов: ");

inline constexpr auto START_PROMPT = cp1251("Начальное значение  : ");

inline constexpr auto STEP_PROMPT = cp1251("Введите шаг         : ");

inline constexpr auto CUBIC_HEADER = cp1251("\nКубический сплайн (матрица коэффициентов)\n");

inline constexpr auto HERMITE_HEADER = cp1251("Эрмитов сплайн (матрица коэффициентов)\n");

inline constexpr auto PARABOLIC_HEADER = cp1251("Параболический сплайн (матрица коэффициентов)\n");

inline constexpr auto ERROR_HEADER = cp1251("Погрешность: \n");

inline constexpr auto MEAN_ERROR_HEADER = cp1251("Средняя погрешность: \n");

// Refusals of a grid the program cannot sample; written to standard error.

inline constexpr auto BAD_NODE_COUNT =
    cp1251("Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n");

inline constexpr auto BAD_START =
    cp1251("Ошибка: начальное значение должно быть числом в пределах double\n");

inline constexpr auto BAD_STEP = cp1251("Ошибка: шаг должен быть числом больше 0\n");

inline constexpr auto GRID_END_TOO_FAR =
    cp1251("Ошибка: конец сетки x0 + N*h выходит за пределы double\n");

inline constexpr auto STEP_TOO_SMALL =
    cp1251("Ошибка: шаг слишком мал: половина шага не сдвигает точку выборки\n");

inline constexpr auto STEP_BELOW_RANGE =
    cp1251("Ошибка: шаг слишком мал: степени 1/h выйдут за пределы double (нужен шаг не меньше 1e-150)\n");

inline constexpr auto STEP_OUTSIDE_DOUBLES =
    cp1251("Ошибка: шаг выходит за пределы double (нужен шаг не больше 1e150)\n");

inline constexpr auto STEP_BELOW_DOUBLES =
    cp1251("Ошибка: шаг так мал, что в double становится нулём (нужен шаг не меньше 1e-150)\n");

// The input ended before all three values of the grid were typed.
inline constexpr auto INPUT_ENDED =
    cp1251("Ошибка: ввод закончился раньше, чем были введены все три числа сетки\n");

inline constexpr auto STEP_ABOVE_RANGE =
    cp1251("Ошибка: шаг слишком велик: степени h выйдут за пределы double (нужен шаг не больше 1e150)\n");

// Usage errors: the option or the count named goes between the text and
// SEE_HELP; written to standard error.

inline constexpr auto UNKNOWN_OPTION = cp1251("Ошибка: неизвестный параметр ");

inline constexpr auto MISSING_VALUE = cp1251("Ошибка: нет значения у параметра ");

inline constexpr auto UNEXPECTED_VALUE = cp1251("Ошибка: не бывает значения у параметра ");

inline constexpr auto GRID_ARGUMENT_COUNT =
    cp1251("Ошибка: сетку задают три числа N x0 h или ни одного, а дано чисел: ");

// "--plot -"; SEE_HELP follows.
inline constexpr auto PLOT_TO_STANDARD_OUTPUT =
    cp1251("Ошибка: картинка --plot пишется только в файл, стандартный вывод занят самой работой");

inline constexpr auto SEE_HELP = cp1251("; справка: splines --help\n");

// "--orders=ROWS" with ROWS out of range; the value follows.
inline constexpr auto BAD_ORDER_ROWS =
    cp1251("Ошибка: у --orders=СТРОК должно быть целое число строк от 2 до 16, а дано ");

// A malformed --function expression: EXPRESSION_AT, the position, ": ", then
// what was expected and what was found, then SEE_HELP.
inline constexpr auto EXPRESSION_AT = cp1251("Ошибка в выражении функции, позиция ");
inline constexpr auto EXPECTED_OPERAND =
    cp1251("ожидалось число, x, pi, e, функция или открывающая скобка");
inline constexpr auto EXPECTED_OPERATOR =
    cp1251("ожидался знак действия (+ - * / ^), закрывающая скобка или конец выражения");
inline constexpr auto EXPECTED_OPEN = cp1251("после имени функции ожидалась открывающая скобка");
inline constexpr auto EXPECTED_CLOSE = cp1251("ожидалась закрывающая скобка");
inline constexpr auto FOUND_BEFORE = cp1251(", а найдено \"");
inline constexpr auto FOUND_AFTER = cp1251("\"");
inline constexpr auto FOUND_END = cp1251(", а выражение кончилось");
inline constexpr auto UNKNOWN_NAME = cp1251("неизвестное имя \"");
inline constexpr auto UNKNOWN_NAME_END = cp1251(
    "\" (имена пишутся строчными: x, pi, e, sin, cos, tan, asin, acos, atan, sinh, cosh, tanh, "
    "exp, log, sqrt, abs)");
inline constexpr auto STRAY_CHARACTER = cp1251("недопустимый символ \"");
inline constexpr auto NUMBER_OUT_OF_RANGE = cp1251("число выходит за пределы double: \"");
inline constexpr auto TOO_DEEP = cp1251("вложенность глубже ");
inline constexpr auto TOO_DEEP_END = cp1251(" уровней");

// A function that the run cannot evaluate: "Ошибка: ", f(x), f'(x) or
// f''(x), UNDEFINED_AT, the point and a line feed; or OUT_OF_RANGE whole.
inline constexpr auto ERROR_START = cp1251("Ошибка: ");
inline constexpr auto UNDEFINED_AT = cp1251(" не определена при x = ");
inline constexpr auto OUT_OF_RANGE =
    cp1251("Ошибка: значения функции или сплайнов выходят за пределы double\n");

// Output that could not be written; the file name follows PLOT_* texts.

inline constexpr auto OUTPUT_LOST = cp1251("Ошибка: не удалось записать стандартный вывод\n");

inline constexpr auto PLOT_NOT_CREATED = cp1251("Ошибка: не удалось создать файл картинки ");

inline constexpr auto PLOT_NOT_WRITTEN = cp1251("Ошибка: не удалось записать картинку в файл ");

// The reason that follows the file name of a PLOT_* text.

inline constexpr auto FILE_REASON_NONE = cp1251("\n");

inline constexpr auto FILE_REASON_NO_FOLDER = cp1251(": нет такой папки\n");

inline constexpr auto FILE_REASON_IS_FOLDER = cp1251(": это папка\n");

inline constexpr auto FILE_REASON_NO_PERMISSION = cp1251(": нет прав на запись\n");

inline constexpr auto FILE_REASON_FOLDER_CLOSED = cp1251(": нет прав на запись в папку\n");

inline constexpr auto FILE_REASON_NO_NEW_FILES = cp1251(": в этой папке нельзя создавать файлы\n");

inline constexpr auto FILE_REASON_READ_ONLY = cp1251(": файловая система только для чтения\n");

inline constexpr auto FILE_REASON_NO_SPACE = cp1251(": нет места на диске\n");

inline constexpr auto FILE_REASON_TOO_LARGE = cp1251(": превышен предел размера файла\n");

inline constexpr auto FILE_REASON_NO_READER = cp1251(": канал никто не читает\n");

inline constexpr auto FILE_REASON_NO_TERMINAL = cp1251(": нет терминала\n");

inline constexpr auto FILE_REASON_NO_DEVICE = cp1251(": нет такого устройства\n");

inline constexpr auto FILE_REASON_IO_ERROR = cp1251(": ошибка ввода-вывода\n");

inline constexpr auto FILE_REASON_LINK_LOOP = cp1251(": петля символических ссылок\n");

inline constexpr auto FILE_REASON_EMPTY_NAME = cp1251(": пустое имя файла\n");

inline constexpr auto FILE_REASON_NAME_TOO_LONG = cp1251(": слишком длинное имя\n");

inline constexpr auto FILE_REASON_STANDARD_OUTPUT =
    cp1251(": туда идёт стандартный вывод, он занят самой работой\n");

// Memory ran out; what was written before stands.
inline constexpr auto OUT_OF_MEMORY = cp1251("Ошибка: не хватило памяти, работа прервана\n");

// The order study of --orders: the header names the span between its two
// parts; a refused grid's row has its interval count, then ORDERS_REFUSED_ROW.

inline constexpr auto ORDERS_HEADER = cp1251("\nПорядок точности на отрезке [");

inline constexpr auto ORDERS_HEADER_END =
    cp1251("]: наибольшая погрешность E и порядок p = log2(E пред. / E)\n");

inline constexpr auto ORDERS_COLUMNS =
    cp1251("интервалы          шаг       E_S3   p_S3      E_S3H  p_S3H       E_S2   p_S2\n");

inline constexpr auto ORDERS_REFUSED_ROW = cp1251("  сетка не проходит проверки программы\n");

inline constexpr auto ORDERS_TOO_LARGE_ROW =
    cp1251("  слишком много интервалов для исследования\n");

inline constexpr auto ORDERS_OUT_OF_RANGE_ROW =
    cp1251("  значения функции или сплайнов выходят за пределы double\n");

inline constexpr auto ORDERS_NOT_PERIODIC_ROW =
    cp1251("  значения на концах различаются: периодические концы невозможны\n");

// Periodic ends of a function whose ends differ; "f(a) = …, f(b) = …" follows.
inline constexpr auto NOT_PERIODIC = cp1251(
    "Ошибка: для --ends=periodic функция должна принимать на обоих концах одно значение "
    "(с точностью 1e-9 от наибольшего |f| в узлах), а ");

// Nodes whose interval the arithmetic cannot take; "x[i] = …, x[i+1] = …" follows.
inline constexpr auto NODES_NOT_INCREASING =
    cp1251("Ошибка: узлы должны строго возрастать, а ");
inline constexpr auto NODES_TOO_CLOSE = cp1251(
    "Ошибка: узлы стоят ближе 1e-150 друг к другу, степени 1/h выйдут за пределы double: ");
inline constexpr auto NODES_TOO_FAR = cp1251(
    "Ошибка: узлы стоят дальше 1e150 друг от друга, степени h выйдут за пределы double: ");

// Usage errors of the options that choose the nodes, the ends and the data;
// SEE_HELP follows, after the value where one is named.
inline constexpr auto NODES_WITH_GRID =
    cp1251("Ошибка: с --nodes узлы берутся из файла, числа сетки N x0 h не нужны");
inline constexpr auto NODES_WITH_CHEBYSHEV =
    cp1251("Ошибка: --nodes и --chebyshev не сочетаются: узлы либо из файла, либо чебышёвские");
inline constexpr auto BAD_ENDS = cp1251(
    "Ошибка: у --ends бывают second, natural, clamped, not-a-knot и periodic, а дано ");
inline constexpr auto BAD_SLOPES =
    cp1251("Ошибка: у --slopes бывают parabola и monotone, а дано ");
inline constexpr auto DATA_WITH_FUNCTION =
    cp1251("Ошибка: --data и --function не сочетаются: значения берутся из таблицы");
inline constexpr auto DATA_WITH_NODES =
    cp1251("Ошибка: --data и --nodes не сочетаются: узлы берутся из таблицы");
inline constexpr auto DATA_WITH_CHEBYSHEV =
    cp1251("Ошибка: --data и --chebyshev не сочетаются: узлы берутся из таблицы");
inline constexpr auto DATA_WITH_GRID =
    cp1251("Ошибка: с --data узлы берутся из таблицы, числа сетки N x0 h не нужны");
inline constexpr auto DATA_WITH_ORDERS = cp1251(
    "Ошибка: --data и --orders не сочетаются: порядку точности нужна функция, с которой "
    "сравнивать сплайны");
inline constexpr auto SECOND_ENDS_WITH_DATA = cp1251(
    "Ошибка: --ends=second берёт f'' на концах, а у таблицы её нет (бывают natural, clamped, "
    "not-a-knot, periodic)");
inline constexpr auto COLUMNS_WITHOUT_DATA =
    cp1251("Ошибка: --columns выбирает столбцы таблицы и бывает только с --data");
inline constexpr auto SLOPES_WITHOUT_DATA = cp1251(
    "Ошибка: --slopes оценивает наклоны по таблице и бывает только с --data");
inline constexpr auto TWO_STANDARD_OUTPUTS =
    cp1251("Ошибка: в стандартный вывод (-) можно направить только один из --csv и --json");
inline constexpr auto STANDARD_OUTPUT_NEEDS_GRID = cp1251(
    "Ошибка: когда --csv или --json пишет в стандартный вывод (-), запросов нет: дайте сетку "
    "числами N x0 h, --nodes или --data");

// Files of nodes and tables of data: {1} is the file's name. Status 1.
inline constexpr auto INPUT_NOT_READ = cp1251("Ошибка: не удалось прочитать файл {1}");
inline constexpr auto INPUT_REASON_EMPTY_NAME = cp1251(": пустое имя файла\n");
inline constexpr auto INPUT_REASON_NO_FILE = cp1251(": нет такого файла\n");
inline constexpr auto INPUT_REASON_NO_FOLDER = cp1251(": нет такой папки\n");
inline constexpr auto INPUT_REASON_IS_FOLDER = cp1251(": это папка\n");
inline constexpr auto INPUT_REASON_NO_PERMISSION = cp1251(": нет прав на чтение\n");
inline constexpr auto INPUT_REASON_NAME_TOO_LONG = cp1251(": слишком длинное имя\n");
inline constexpr auto INPUT_REASON_OUT_OF_MEMORY = cp1251(": файл не помещается в память\n");
inline constexpr auto INPUT_REASON_UNREADABLE = cp1251(": ошибка чтения\n");

inline constexpr auto NODES_NOT_A_NUMBER =
    cp1251("Ошибка: файл узлов {1}, строка {2}: \"{3}\" - не число\n");
inline constexpr auto NODES_BEYOND_DOUBLES =
    cp1251("Ошибка: файл узлов {1}, строка {2}: число \"{3}\" выходит за пределы double\n");
inline constexpr auto NODES_FILE_NOT_INCREASING = cp1251(
    "Ошибка: файл узлов {1}, строка {2}: узлы должны строго возрастать, а {3} не больше "
    "узла на строке {4}\n");
inline constexpr auto NODES_TOO_FEW =
    cp1251("Ошибка: файл узлов {1}: нужно не меньше 2 узлов, а в нём {2}\n");
inline constexpr auto NODES_LINE_TOO_LONG =
    cp1251("Ошибка: файл узлов {1}, строка {2}: строка длиннее 1 МиБ\n");

inline constexpr auto TABLE_NOT_A_NUMBER =
    cp1251("Ошибка: таблица {1}, строка {2}: поле \"{3}\" в столбце {4} - не число\n");
inline constexpr auto TABLE_BEYOND_DOUBLES = cp1251(
    "Ошибка: таблица {1}, строка {2}: число \"{3}\" в столбце {4} выходит за пределы double\n");
inline constexpr auto TABLE_TOO_FEW_FIELDS = cp1251(
    "Ошибка: таблица {1}, строка {2}: в строке полей {3}, а нужен столбец {4}\n");
inline constexpr auto TABLE_NO_HEADER = cp1251(
    "Ошибка: таблица {1}: у неё нет заголовка, а столбец \"{2}\" указан по имени\n");
inline constexpr auto TABLE_UNKNOWN_COLUMN =
    cp1251("Ошибка: таблица {1}, строка {2}: в заголовке нет столбца \"{3}\"\n");
inline constexpr auto TABLE_COLUMN_BEYOND_ROW = cp1251(
    "Ошибка: таблица {1}, строка {2}: столбца {3} нет, в строке полей {4}\n");
inline constexpr auto TABLE_NOT_INCREASING = cp1251(
    "Ошибка: таблица {1}, строки {2} и {3}: x должен строго возрастать\n");
inline constexpr auto TABLE_TOO_FEW_ROWS =
    cp1251("Ошибка: таблица {1}: нужно не меньше 2 строк данных, а в ней {2}\n");
inline constexpr auto TABLE_EMPTY = cp1251("Ошибка: таблица {1}: в файле нет данных\n");
inline constexpr auto TABLE_LINE_TOO_LONG =
    cp1251("Ошибка: таблица {1}, строка {2}: строка длиннее 1 МиБ\n");
inline constexpr auto TABLE_UNCLOSED_QUOTE =
    cp1251("Ошибка: таблица {1}, строка {2}: кавычка не закрыта до конца файла\n");
inline constexpr auto TABLE_NOT_PERIODIC = cp1251(
    "Ошибка: таблица {1}: для --ends=periodic первое и последнее значения y должны "
    "совпадать, а они {2} и {3}\n");
inline constexpr auto BAD_COLUMNS = cp1251(
    "Ошибка: --columns ждёт X,Y или X,Y,DY: номера столбцов с 1 или имена из заголовка, а дано ");
inline constexpr auto CLAMPED_WITHOUT_SLOPES = cp1251(
    "Ошибка: --ends=clamped берёт наклоны на концах из столбца наклонов, а его у таблицы нет");

// The line after the title of a data run.
inline constexpr auto DATA_SOURCE_ESTIMATED = cp1251(
    "Таблица {1}: x - столбец {2}, y - столбец {3}; концы S3: {4}; наклоны S3H и S2: "
    "оценка {5}\n");
inline constexpr auto DATA_SOURCE_GIVEN = cp1251(
    "Таблица {1}: x - столбец {2}, y - столбец {3}; концы S3: {4}; наклоны S3H и S2: "
    "столбец {5}\n");

// Written instead of the means when no sample point fell inside the grid.

inline constexpr auto NO_SAMPLE_POINTS = cp1251("Ни одна точка выборки не попала внутрь сетки\n");

// The text of --help; each of its lines fits the message buffer and 79
// columns. man/splines.1 says the same.
inline constexpr auto HELP_TEXT = cp1251(
    "Использование: splines [ПАРАМЕТРЫ] [N x0 h]\n"
    "\n"
    "Показывает, как кубический (S3), эрмитов (S3H) и параболический (S2) сплайны\n"
    "приближают функцию f(x) на равномерной сетке (без --function это sin x):\n"
    "печатает их коэффициенты, значения и погрешности в точках через полшага и\n"
    "средние погрешности. Без чисел сетка вводится по запросам, а в конце\n"
    "программа ждёт нажатия клавиши; с тремя числами N x0 h запросов и ожидания\n"
    "нет.\n"
    "\n"
    "Сетка:\n"
    "  N            кол-во узлов: целое число от 2 до 50\n"
    "  x0           начальное значение, первый узел: число, можно отрицательное\n"
    "  h            шаг: число от 1e-150 до 1e150, половина которого сдвигает\n"
    "               каждую точку выборки\n"
    "Числа пишутся с точкой: 0.5, -2.5, 1e-3.\n"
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
    "  -h, --help   показать эту справку и выйти\n"
    "  --version    показать версию и выйти\n"
    "  --           дальше только числа сетки\n"
    "\n"
    "Выражение функции:\n"
    "  числа пишутся, как числа сетки: 2, 0.5, 1e-3, 2.5E+4; переменная x;\n"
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
    "  1            сетка или значения отвергнуты: функция не определена на\n"
    "               сетке или результаты выходят за пределы double (сообщение\n"
    "               в стандартном потоке ошибок)\n"
    "  2            ошибка в командной строке, в том числе в выражении функции\n"
    "  3            не удалось записать картинку или стандартный вывод, или не\n"
    "               хватило памяти\n"
    "Если канал вывода (pipe) закрыт раньше времени, программу завершает сигнал\n"
    "SIGPIPE (в оболочке код 141).\n");
