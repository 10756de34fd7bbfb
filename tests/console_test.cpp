// The message texts and their way to the console, in both languages.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "capture.h"
#include "console.h"
#include "messages.h"

namespace {

// Runs `body` in `language` and puts Russian back afterwards.
template <class Body>
std::string output_in(Language language, Body body) {
    // The language is state shared by the whole process, so it has to be set before the body runs
    // and put back afterwards. Tests that print without naming a language would otherwise depend
    // on which test ran before them.
    set_language(language);
    const std::string out = capture_stdout(body);
    set_language(Language::russian);
    return out;
}

// `text` from Windows-1251 to UTF-8 by the C library's converter.
std::string utf8_of_cp1251(const char* text) {
    // iconv_open() takes the target set first and the source second. It reports failure by the
    // value -1 cast to its handle type, not by a null pointer.
    const iconv_t cd = iconv_open("UTF-8", "CP1251");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // A UTF-8 character takes at most four bytes and a Windows-1251 character is a single byte, so
    // four times the length always suffices and iconv() cannot stop for lack of room.
    std::string out(4 * std::strlen(text) + 1, '\0');
    // iconv() wants a pointer to non-const input because it advances that pointer. It does not
    // write to the characters themselves.
    char* in = const_cast<char*>(text);
    std::size_t in_left = std::strlen(text);
    char* next = &out[0];
    std::size_t out_left = out.size();
    EXPECT_NE(iconv(cd, &in, &in_left, &next, &out_left), static_cast<std::size_t>(-1)) << text;
    iconv_close(cd);
    // iconv() lowers out_left by what it wrote, so the difference is the length of the result. For
    // three Cyrillic letters the buffer has 13 bytes, 6 are written, 7 are left, and the string is
    // cut to 6.
    out.resize(out.size() - out_left);
    return out;
}

// Every message of either language comes out whole, however long (the
// help text takes some 6 KB in UTF-8), as the C library would convert it.
// The picture's texts go into its SVG document, never to the console.
TEST(Messages, every_text_reaches_the_console_whole_in_both_languages) {
    // The loop covers each value below MESSAGE_COUNT, so a message added to the enumeration is
    // tested without any change here.
    for (std::size_t i = 0; i < MESSAGE_COUNT; ++i) {
        const auto id = static_cast<Message>(i);
        if (is_picture_text(id)) {
            continue;
        }
        SCOPED_TRACE(i);
        // The Russian text is stored in Windows-1251 and the console shows UTF-8. Comparing with a
        // separate converter keeps a mistake in the program's own conversion from confirming
        // itself.
        const std::string russian = utf8_of_cp1251(message_text(id, Language::russian));
        EXPECT_EQ(output_in(Language::russian, [&] { print_text(id); }), russian);
        const std::string english = message_text(id, Language::english);
        EXPECT_EQ(output_in(Language::english, [&] { print_text(id); }), english);
        // Equal texts would mean that a message was left untranslated or that one language's text
        // was entered for both.
        EXPECT_NE(russian, english);
    }
}

// The test above takes its expected text from the message table itself, so it cannot notice wrong
// wording there. Here the words are written out, and an intended change of wording has to be made
// in both places.
TEST(Messages, russian_texts_read_as_written) {
    struct Case {
        Message id;
        const char* shown;
    };
    const Case cases[] = {
        {Message::TITLE, "*** Сплайны ***\n"},
        {Message::SUBTITLE, "Параболический, Кубический, Эрмитов\n\n"},
        {Message::NODE_COUNT_PROMPT, "Введите кол-во узлов: "},
        {Message::START_PROMPT, "Начальное значение  : "},
        {Message::STEP_PROMPT, "Введите шаг         : "},
        {Message::CUBIC_HEADER, "\nКубический сплайн (матрица коэффициентов)\n"},
        {Message::HERMITE_HEADER, "Эрмитов сплайн (матрица коэффициентов)\n"},
        {Message::PARABOLIC_HEADER, "Параболический сплайн (матрица коэффициентов)\n"},
        {Message::ERROR_HEADER, "Погрешность: \n"},
        {Message::MEAN_ERROR_HEADER, "Средняя погрешность: \n"},
        {Message::BAD_NODE_COUNT, "Ошибка: кол-во узлов должно быть целым числом от 2 до 50\n"},
        {Message::BAD_START, "Ошибка: начальное значение должно быть числом в пределах double\n"},
        {Message::BAD_STEP, "Ошибка: шаг должен быть числом больше 0\n"},
        {Message::GRID_END_TOO_FAR, "Ошибка: конец сетки x0 + N*h выходит за пределы double\n"},
        {Message::STEP_TOO_SMALL, "Ошибка: шаг слишком мал: половина шага не сдвигает точку выборки\n"},
        {Message::NO_SAMPLE_POINTS, "Ни одна точка выборки не попала внутрь сетки\n"},
        {Message::OUT_OF_SCALE,
         "Ошибка: значения и ширины интервалов вместе выходят за пределы double: коэффициенты "
         "сплайнов при степенях x - x_i не умещаются в double (при значениях порядка 1 ширины "
         "интервалов должны лежать примерно от 1e-102 до 1e102)\n"},
        {Message::OUTPUT_LOST, "Ошибка: не удалось записать стандартный вывод\n"},
        // The splines' columns follow it, one pair per spline of the run.
        {Message::ORDERS_COLUMNS, "интервалы          шаг"},
        {Message::ORDERS_REFUSED_ROW, "  сетка не проходит проверки программы\n"},
        {Message::STEP_OUTSIDE_DOUBLES, "Ошибка: шаг выходит за пределы double\n"},
        {Message::STEP_BELOW_DOUBLES, "Ошибка: шаг так мал, что в double становится нулём\n"},
        {Message::INPUT_ENDED, "Ошибка: ввод закончился раньше, чем были введены все три числа сетки\n"},
        {Message::PLOT_TO_STANDARD_OUTPUT,
         "Ошибка: картинка --plot пишется только в файл, стандартный вывод занят самой работой; "
         "справка: splines --help\n"},
        {Message::OUT_OF_MEMORY, "Ошибка: не хватило памяти, работа прервана\n"},
        {Message::FILE_REASON_NO_FOLDER, "нет такой папки"},
        {Message::FILE_REASON_IS_FOLDER, "это папка"},
        {Message::FILE_REASON_NO_PERMISSION, "нет прав на запись"},
        {Message::FILE_REASON_FOLDER_CLOSED, "нет прав на запись в папку"},
        {Message::FILE_REASON_NO_SPACE, "нет места на диске"},
        {Message::FILE_REASON_TOO_LARGE, "превышен предел размера файла"},
        {Message::FILE_REASON_NO_READER, "канал никто не читает"},
        {Message::FILE_REASON_NO_NEW_FILES, "в этой папке нельзя создавать файлы"},
        {Message::FILE_REASON_READ_ONLY, "файловая система только для чтения"},
        {Message::FILE_REASON_NO_TERMINAL, "нет терминала"},
        {Message::FILE_REASON_NO_DEVICE, "нет такого устройства"},
        {Message::FILE_REASON_IO_ERROR, "ошибка ввода-вывода"},
        {Message::FILE_REASON_LINK_LOOP, "петля символических ссылок"},
        {Message::FILE_REASON_EMPTY_NAME, "пустое имя файла"},
        {Message::FILE_REASON_NAME_TOO_LONG, "слишком длинное имя"},
        {Message::FILE_REASON_STANDARD_OUTPUT, "туда идёт стандартный вывод, он занят самой работой"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(output_in(Language::russian, [&] { print_text(k.id); }), k.shown);
    }
}

// Each argument takes its placeholder, in the order the language puts them;
// the user's own text goes out as typed, shortened and with control
// characters made visible; a message as an argument speaks the run's language.
TEST(Messages, placeholders_take_their_arguments_in_either_language) {
    const std::string long_name = "--" + std::string(100, 'a');
    // A value this long also shows how the length is written: Russian groups the digits as 120
    // 000, while the English row below prints 5000 without a separator.
    const std::string long_value = std::string(120000, 'b');
    std::string long_path;  // 39 folders of 100 bytes and a name: 4 000 bytes
    for (int k = 0; k < 39; ++k) {
        long_path += "/" + std::string(99, 'd');
    }
    long_path += "/" + std::string(99, 'f');
    // Longer than the 4096 bytes after which a file name is cut, while long_path with its 4000
    // bytes must still come out whole. Together they hold the limit from both sides.
    const std::string beyond_any_path(5000, 'p');
    struct Case {
        Language language;
        Message id;
        std::vector<MessageArgument> arguments;
        std::string shown;
    };
    // Arguments are built here while Russian is set, and message_argument() takes its text in the
    // language set at that moment. The English row about an unreadable file therefore asks for the
    // English text explicitly. In the row with 59 letters x, the two bytes of ё would be bytes 60
    // and 61, so a cut after 60 would split the letter; the value ends after 59 instead.
    const Case cases[] = {
        {Language::russian, Message::UNKNOWN_OPTION, {as_typed("--bad\x1b[2J")},
         "Ошибка: неизвестный параметр --bad?[2J; справка: splines --help\n"},
        {Language::english, Message::UNKNOWN_OPTION, {as_typed(long_name.c_str())},
         "Error: unknown option --" + std::string(58, 'a') + "... (102 bytes in all); see splines --help\n"},
        {Language::russian, Message::UNKNOWN_OPTION, {as_typed(long_value.c_str())},
         "Ошибка: неизвестный параметр " + std::string(60, 'b') +
             "... (всего байт: 120 000); справка: splines --help\n"},
        // A file's name is shown whole, however long; the user's text is in
        // the locale's own set: UTF-8 passes unchanged.
        {Language::russian, Message::PLOT_NOT_CREATED_BECAUSE,
         {as_file_name("картинка.svg"), message_argument(Message::FILE_REASON_NO_FOLDER)},
         "Ошибка: не удалось создать файл картинки картинка.svg: нет такой папки\n"},
        {Language::russian, Message::PLOT_NOT_CREATED_BECAUSE,
         {as_file_name(long_path.c_str()), message_argument(Message::FILE_REASON_NO_FOLDER)},
         "Ошибка: не удалось создать файл картинки " + long_path + ": нет такой папки\n"},
        {Language::english, Message::INPUT_NOT_READ,
         {as_file_name(beyond_any_path.c_str()),
          plain(message_text(Message::FILE_REASON_NAME_TOO_LONG, Language::english))},
         "Error: the file " + std::string(4096, 'p') + "... (5000 bytes in all) could not be read: "
             "the name is too long\n"},
        // A shortened value is cut between characters.
        {Language::english, Message::TABLE_NOT_A_NUMBER,
         {plain("t.csv"), plain("2"), as_quoted(std::string(59, 'x') + "ёz"), plain("1")},
         "Error: table t.csv, line 2: the field \"" + std::string(59, 'x') +
             "...\" (62 bytes in all) in column 1 is not a number\n"},
        // An empty one is shown as a shell takes it, quoted or not.
        {Language::english, Message::PLOT_NOT_CREATED, {as_file_name("")},
         "Error: the picture file \"\" could not be created\n"},
        {Language::russian, Message::TABLE_NOT_A_NUMBER, {plain("t.csv"), plain("2"), as_quoted(""), plain("1")},
         "Ошибка: таблица t.csv, строка 2: поле \"\" в столбце 1 - не число\n"},
        {Language::russian, Message::UNDEFINED_AT, {plain("f''(x)"), plain("1.0000001")},
         "Ошибка: f''(x) не определена при x = 1.0000001\n"},
        {Language::english, Message::UNDEFINED_AT, {plain("f'(x)"), plain("0")},
         "Error: f'(x) is undefined at x = 0\n"},
        {Language::russian, Message::TOO_DEEP, {plain("101"), plain("100")},
         "Ошибка в выражении функции, позиция 101: вложенность глубже 100 уровней; справка: "
         "splines --help\n"},
        {Language::english, Message::EXPECTED_CLOSE, {plain("7"), as_quoted("]")},
         "Error in the function's expression at position 7: expected a closing parenthesis, but "
         "found \"]\"; see splines --help\n"},
        {Language::russian, Message::ORDERS_HEADER, {plain("0, 2")},
         "\nПорядок точности на отрезке [0, 2]: наибольшая погрешность E и порядок p = log2(E "
         "пред. / E)\n"},
        {Language::english, Message::GRID_ARGUMENT_COUNT, {plain("4")},
         "Error: the grid is given as three numbers N x0 h or not at all; numbers given: 4; see "
         "splines --help\n"},
        // A placeholder without its argument stays as written.
        {Language::english, Message::BAD_ORDER_ROWS, {},
         "Error: --orders=ROWS takes a whole number of rows from 2 to 16, but {1} was given; see "
         "splines --help\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shown);
        const std::string out = output_in(k.language, [&] {
            // The braced lists have their length fixed in the source, so each number of arguments
            // needs a call of its own. The default branch reads four elements: a row must have
            // none, one, two or four arguments, and a row with three needs another case first.
            switch (k.arguments.size()) {
            case 0:
                print_message(k.id, {});
                break;
            case 1:
                print_message(k.id, {k.arguments[0]});
                break;
            case 2:
                print_message(k.id, {k.arguments[0], k.arguments[1]});
                break;
            default:
                print_message(k.id, {k.arguments[0], k.arguments[1], k.arguments[2], k.arguments[3]});
                break;
            }
        });
        EXPECT_EQ(out, k.shown);
    }
}

// A text kept after its first conversion is that of the language it was
// kept in: setting the language drops it. A message as an argument is taken
// in the language set.
TEST(Messages, texts_follow_the_language_set) {
    // The same message is printed in Russian, English and Russian again. A text kept from the
    // first call would show in the second, and one kept from the second would show in the third,
    // so both directions of the switch are covered.
    EXPECT_EQ(output_in(Language::russian, [] { print_text(Message::ERROR_HEADER); }),
              "Погрешность: \n");
    EXPECT_EQ(output_in(Language::english, [] { print_text(Message::ERROR_HEADER); }), "Error: \n");
    EXPECT_EQ(output_in(Language::russian, [] { print_text(Message::ERROR_HEADER); }),
              "Погрешность: \n");
    EXPECT_EQ(output_in(Language::english,
                        [] {
                            // The argument is made inside the body, after output_in() has set
                            // English. Built outside, it would carry the Russian reason into the
                            // English sentence.
                            print_message(Message::PLOT_NOT_CREATED_BECAUSE,
                                          {as_typed("run"), message_argument(Message::FILE_REASON_IS_FOLDER)});
                        }),
              "Error: the picture file run could not be created: it is a folder\n");
}

}  // namespace
