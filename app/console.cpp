#include "console.h"

#include <cstdio>
#include <iostream>
#include <utility>

#include "key_wait.h"
#include "text.h"

namespace {

Language run_language = Language::russian;

// A message converted for one stream, kept for the next time it is written.
struct KeptText {
    bool ready = false;
    ConsoleText text;
};
KeptText kept_output[MESSAGE_COUNT];
KeptText kept_error[MESSAGE_COUNT];

// Longest part of an argument that a message shows.
constexpr std::size_t ARGUMENT_SHOWN = 60;

// Longest file name shown whole: beyond the longest path of any system the
// program runs on (4096 bytes on Linux, 32 767 characters on Windows only
// with a prefix that no one types).
constexpr std::size_t FILE_NAME_SHOWN = 4096;

// A count as the messages write a large one: its digits in groups of three
// from the right, split by blanks (120 000), from five digits on.
std::string grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 5) {
        return digits;
    }
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, " ");
    }
    return digits;
}

// What follows a shortened value: its whole length, in the run's language.
std::string length_note(std::size_t bytes) {
    std::string note = message_text(Message::SHORTENED_LENGTH, run_language);
    const std::size_t at = note.find("{1}");
    note.replace(at, 3, grouped(bytes));
    return note;
}

// The text of `id` with its placeholders filled, converted for `stream`:
// each piece of the text and each argument converted from where it comes.
ConsoleText filled(StandardStream stream, Message id,
                   std::initializer_list<MessageArgument> arguments) {
    const char* const pattern = message_text(id, run_language);
    ConsoleText out;
    const char* piece = pattern;
    for (const char* c = pattern; *c != '\0';) {
        const bool placeholder = c[0] == '{' && c[1] >= '1' && c[1] <= '9' && c[2] == '}';
        const auto n = placeholder ? static_cast<std::size_t>(c[1] - '1') : 0;
        if (!placeholder || n >= arguments.size()) {
            ++c;
            continue;
        }
        append_for_console(stream, std::string_view(piece, static_cast<std::size_t>(c - piece)),
                           TextOrigin::program, out);
        const MessageArgument& argument = arguments.begin()[n];
        append_for_console(stream, argument.text, argument.origin, out);
        if (argument.whole_length > 0) {
            append_for_console(stream, length_note(argument.whole_length), TextOrigin::program, out);
        }
        c += 3;
        piece = c;
    }
    append_for_console(stream, piece, TextOrigin::program, out);
    return out;
}

const ConsoleText& kept(StandardStream stream, Message id) {
    KeptText& slot = (stream == StandardStream::output ? kept_output : kept_error)[static_cast<std::size_t>(id)];
    if (!slot.ready) {
        slot.text = filled(stream, id, {});
        slot.ready = true;
    }
    return slot.text;
}

// `text` with control characters as '?', whole up to `most` bytes; a
// longer one is cut there, before a UTF-8 continuation byte so that no
// character is split, with "..." and the whole length after it.
MessageArgument shown_text(const std::string& text, std::size_t most, const char* quote) {
    if (text.empty()) {
        return {"\"\"", TextOrigin::program, 0};
    }
    std::size_t n = text.size() > most ? most : text.size();
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
            --n;
        }
    }
    MessageArgument shown{quote, TextOrigin::user, 0};
    for (std::size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        shown.text += byte < 0x20 || byte == 0x7F ? '?' : text[i];
    }
    if (n < text.size()) {
        shown.text += "...";
        shown.whole_length = text.size();
    }
    shown.text += quote;
    return shown;
}

}  // namespace

void set_language(Language language) {
    run_language = language;
    for (KeptText* kept_texts : {kept_output, kept_error}) {
        for (std::size_t i = 0; i < MESSAGE_COUNT; ++i) {
            if (kept_texts[i].ready) {
                kept_texts[i] = KeptText{};
            }
        }
    }
}

Language current_language() { return run_language; }

MessageArgument as_typed_whole(const char* text) {
    std::string shown;
    for (const char* c = text; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : *c;
    }
    return {shown, TextOrigin::user, 0};
}

MessageArgument as_typed(const char* text) { return shown_text(text, ARGUMENT_SHOWN, ""); }

MessageArgument as_quoted(const std::string& text) { return shown_text(text, ARGUMENT_SHOWN, "\""); }

MessageArgument as_file_name(const char* text) { return shown_text(text, FILE_NAME_SHOWN, ""); }

MessageArgument plain(std::string text) { return {std::move(text), TextOrigin::program, 0}; }

MessageArgument message_argument(Message id) {
    return {message_text(id, run_language), TextOrigin::program, 0};
}

void print_text(Message id) { write_console_text(StandardStream::output, kept(StandardStream::output, id)); }

const std::string* output_bytes(Message id) {
    const ConsoleText& text = kept(StandardStream::output, id);
    return text.wide.empty() ? &text.bytes : nullptr;
}

void print_message(Message id, std::initializer_list<MessageArgument> arguments) {
    write_console_text(StandardStream::output, filled(StandardStream::output, id, arguments));
}

// std::cerr is tied to std::cout: what the program wrote before comes first.
void print_error(Message id, std::initializer_list<MessageArgument> arguments) {
    if (arguments.size() == 0) {
        write_console_text(StandardStream::error, kept(StandardStream::error, id));
        return;
    }
    write_console_text(StandardStream::error, filled(StandardStream::error, id, arguments));
}

void keep_error_ready(Message id) { kept(StandardStream::error, id); }

void print_error_without_memory(Message id) {
    const KeptText& slot = kept_error[static_cast<std::size_t>(id)];
    if (slot.ready) {
        write_console_text(StandardStream::error, slot.text);
        return;
    }
    char piece[64];
    std::size_t length = 0;
    for (const char* c = message_text(id, run_language); *c != '\0'; ++c) {
        char utf8[3];
        const std::size_t n = utf8_of_cp1251(static_cast<unsigned char>(*c), utf8);
        if (length + n > sizeof piece) {
            std::cerr.write(piece, static_cast<std::streamsize>(length));
            length = 0;
        }
        for (std::size_t k = 0; k < n; ++k) {
            piece[length++] = utf8[k];
        }
    }
    std::cerr.write(piece, static_cast<std::streamsize>(length));
}

// The C++ stream writes through the C stream's buffer (the two are
// synchronised), so a failure shows on one or the other.
bool standard_output_complete() {
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    return flushed && !std::cout.bad() && std::ferror(stdout) == 0 && !console_output_failed();
}

void wait_for_key() {
    std::cout.flush();
    wait_for_key_press();
}
