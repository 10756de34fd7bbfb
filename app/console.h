// Console output shared by every stage: the messages go out in the run's
// language, converted from the code page they are held in to the console's
// character set, whole, whatever their length.
#pragma once

#include <initializer_list>
#include <string>

#include "messages.h"
#include "platform.h"

// Sets the language of every message written after it. Called once at
// start-up, before the first message; until then the language is Russian.
void set_language(Language language);

// The language set by set_language.
Language current_language();

// A value for a message's placeholder, with where its text comes from.
struct MessageArgument {
    std::string text;
    TextOrigin origin;
};

// The user's own `text` (an argument as typed), shown shortened to about 60
// bytes with "..." and with control characters as '?'.
MessageArgument as_typed(const char* text);

// A text the program made itself: a number, a label (ASCII or Windows-1251).
MessageArgument plain(std::string text);

// The text of message `id` in the run's language.
MessageArgument message_argument(Message id);

// Writes message `id` to the standard output stream. Texts without
// placeholders are converted once and kept, so that writing one again (the
// sweep's header, once per sample point) costs no conversion.
void print_text(Message id);

// Writes message `id` to the standard output stream, its placeholder {n}
// replaced by arguments[n-1] (a placeholder without an argument stays).
void print_message(Message id, std::initializer_list<MessageArgument> arguments);

// The same for a refusal, written to the standard error stream instead.
void print_error(Message id, std::initializer_list<MessageArgument> arguments = {});

// Converts message `id` for the standard error stream now, so that a later
// print_error(id) without arguments needs no memory of its own (for the
// messages of memory that ran out and of output that was lost).
void keep_error_ready(Message id);

// Flushes both standard output streams and tells whether everything written
// to standard output so far reached it.
bool standard_output_complete();

// Flushes everything written so far and waits for one key press (see
// wait_for_key_press in platform.h).
void wait_for_key();
