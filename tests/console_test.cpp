// The message texts and their way to the console.
#include <gtest/gtest.h>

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
    };
    for (const Case& k : cases) {
        // One byte per character in the code page the texts are kept in.
        EXPECT_LT(std::strlen(k.text), MESSAGE_BUFFER_SIZE);
        EXPECT_EQ(capture_stdout([&] { print_text(k.text); }), k.shown);
    }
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
