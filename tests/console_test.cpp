// The message texts and their way to the console.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

#include "capture.h"
#include "console.h"
#include "messages.h"
#include "platform.h"

namespace {

TEST(Messages, every_text_reaches_the_console_whole) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {TITLE, "*** Сплайны ***\n"},
        {SUBTITLE, "Параболический, Кубический, Эрмитов\n\n"},
        {NODE_COUNT_PROMPT, "Введите кол-во узлов: "},
        {START_PROMPT, "Начальное значение  : "},
        {STEP_PROMPT, "Введите шаг         : "},
        {CUBIC_HEADER, "\nКубический сплайн (матрица коэффициентов)\n"},
        {HERMITE_HEADER, "Эрмитов сплайн (матрица коэффициентов)\n"},
        {PARABOLIC_HEADER, "Параболический сплайн (матрица коэффициентов)\n"},
        {ERROR_HEADER, "Погрешность: \n"},
        {MEAN_ERROR_HEADER, "Средняя погрешность: \n"},
        {BAD_NODE_COUNT, "Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n"},
        {BAD_START, "Ошибка: начальное значение должно быть числом в пределах double\n"},
        {BAD_STEP, "Ошибка: шаг должен быть числом больше 0\n"},
        {GRID_END_TOO_FAR, "Ошибка: конец сетки x0 + N*h выходит за пределы double\n"},
        {STEP_TOO_SMALL, "Ошибка: шаг слишком мал: половина шага не сдвигает точку выборки\n"},
        {NO_SAMPLE_POINTS, "Ни одна точка выборки не попала внутрь сетки\n"},
        {STEP_BELOW_RANGE,
         "Ошибка: шаг слишком мал: степени 1/h выйдут за пределы double (нужен шаг не меньше 1e-150)\n"},
        {STEP_ABOVE_RANGE,
         "Ошибка: шаг слишком велик: степени h выйдут за пределы double (нужен шаг не больше 1e150)\n"},
        {UNKNOWN_OPTION, "Ошибка: неизвестный параметр "},
        {MISSING_VALUE, "Ошибка: нет значения у параметра "},
        {UNEXPECTED_VALUE, "Ошибка: не бывает значения у параметра "},
        {GRID_ARGUMENT_COUNT, "Ошибка: сетку задают три числа N x0 h или ни одного, а дано чисел: "},
        {SEE_HELP, "; справка: splines --help\n"},
        {OUTPUT_LOST, "Ошибка: не удалось записать стандартный вывод\n"},
        {PLOT_NOT_CREATED, "Ошибка: не удалось создать файл картинки "},
        {PLOT_NOT_WRITTEN, "Ошибка: не удалось записать картинку в файл "},
        {ORDERS_HEADER, "\nПорядок точности на отрезке ["},
        {ORDERS_HEADER_END, "]: наибольшая погрешность E и порядок p = log2(E пред. / E)\n"},
        {ORDERS_COLUMNS,
         "интервалы          шаг       E_S3   p_S3      E_S3H  p_S3H       E_S2   p_S2\n"},
        {ORDERS_REFUSED_ROW, "  сетка не проходит проверки программы\n"},
        {STEP_OUTSIDE_DOUBLES, "Ошибка: шаг выходит за пределы double (нужен шаг не больше 1e150)\n"},
        {STEP_BELOW_DOUBLES,
         "Ошибка: шаг так мал, что в double становится нулём (нужен шаг не меньше 1e-150)\n"},
        {INPUT_ENDED, "Ошибка: ввод закончился раньше, чем были введены все три числа сетки\n"},
        {PLOT_TO_STANDARD_OUTPUT,
         "Ошибка: картинка --plot пишется только в файл, стандартный вывод занят самой работой"},
        {OUT_OF_MEMORY, "Ошибка: не хватило памяти, работа прервана\n"},
        {FILE_REASON_NO_FOLDER, ": нет такой папки\n"},
        {FILE_REASON_IS_FOLDER, ": это папка\n"},
        {FILE_REASON_NO_PERMISSION, ": нет прав на запись\n"},
        {FILE_REASON_FOLDER_CLOSED, ": нет прав на запись в папку\n"},
        {FILE_REASON_NO_SPACE, ": нет места на диске\n"},
        {FILE_REASON_TOO_LARGE, ": превышен предел размера файла\n"},
        {FILE_REASON_NO_READER, ": канал никто не читает\n"},
        {FILE_REASON_NO_NEW_FILES, ": в этой папке нельзя создавать файлы\n"},
        {FILE_REASON_READ_ONLY, ": файловая система только для чтения\n"},
        {FILE_REASON_NO_TERMINAL, ": нет терминала\n"},
        {FILE_REASON_NO_DEVICE, ": нет такого устройства\n"},
        {FILE_REASON_IO_ERROR, ": ошибка ввода-вывода\n"},
        {FILE_REASON_LINK_LOOP, ": петля символических ссылок\n"},
        {FILE_REASON_EMPTY_NAME, ": пустое имя файла\n"},
        {FILE_REASON_NAME_TOO_LONG, ": слишком длинное имя\n"},
        {FILE_REASON_STANDARD_OUTPUT, ": туда идёт стандартный вывод, он занят самой работой\n"},
    };
    for (const Case& k : cases) {
        // One byte per character in the code page the texts are kept in.
        EXPECT_LT(std::strlen(k.text), MESSAGE_BUFFER_SIZE);
        EXPECT_EQ(capture_stdout([&] { print_text(k.text); }), k.shown);
    }
}

// The help text comes out whole: no line is cut by the buffer, though in
// UTF-8 a Cyrillic letter takes two bytes of it.
TEST(Messages, every_help_line_fits_the_buffer_in_utf8) {
    const iconv_t to_utf8 = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(to_utf8, reinterpret_cast<iconv_t>(-1));
    std::string whole;
    const std::string help = static_cast<const char*>(HELP_TEXT);
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = help.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the help text ends in a line feed";
        const std::string text = help.substr(start, end + 1 - start);
        start = end + 1;
        const char* line = text.c_str();
        char converted[4 * MESSAGE_BUFFER_SIZE];
        char* in = const_cast<char*>(line);
        std::size_t in_left = std::strlen(line);
        char* out = converted;
        std::size_t out_left = sizeof converted;
        ASSERT_NE(iconv(to_utf8, &in, &in_left, &out, &out_left), static_cast<std::size_t>(-1));
        const std::string expected(converted, out);
        EXPECT_LT(expected.size(), MESSAGE_BUFFER_SIZE) << expected;
        EXPECT_EQ(capture_stdout([&] { print_text(line); }), expected);
        whole += expected;
    }
    iconv_close(to_utf8);
    EXPECT_EQ(capture_stdout([] { print_text_lines(HELP_TEXT); }), whole);
}

TEST(Messages, conversion_stays_inside_its_buffer) {
    // "*** С" takes 6 bytes in UTF-8; the next letter would need 2 more than
    // the 7 that leave room for the terminator.
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    convert_for_console(TITLE, buffer, 8);
    EXPECT_STREQ(buffer, "*** С");
    EXPECT_EQ(std::string(buffer + 8, 8), std::string(8, '#'));

    convert_for_console(TITLE, buffer, 1);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
