// Console output shared by every stage: the messages go out in the run's
// language, converted from the code page they are held in to the console's
// character set, whole, whatever their length.
#pragma once

#include <initializer_list>
#include <string>

#include "messages.h"
#include "console_text.h"

// Sets the language of every message written after it. Called once at
// start-up, before the first message; until then the language is Russian.
void set_language(Language language);

// The language set by set_language.
Language current_language();

// A value for a message's placeholder, with where its text comes from. One
// shown shortened is followed, in the message's language, by how long it
// is in all.
struct MessageArgument {
    std::string text;
    TextOrigin origin;
    std::size_t whole_length = 0;  // bytes of a shortened value; 0 for one shown whole
};

// The user's own `text` (an option's value as typed), with control
// characters as '?'. One longer than about 60 bytes is cut there with "..."
// and followed by how long it is in all ("--aaaa... (120 000 bytes in
// all)"); an empty one is shown as a shell takes it, "", not as nothing.
MessageArgument as_typed(const char* text);

// The same in double quotes, for a field of a table, a piece of a file or a
// token of an expression: "text", "" for an empty one, and a long one as
// "head..." followed by how long it is in all.
MessageArgument as_quoted(const std::string& text);

// A file's name whole, with control characters as '?': every name a system
// takes. Only one beyond any system's longest path (FILE_NAME_SHOWN bytes)
// is cut as as_typed cuts; an empty one is "".
MessageArgument as_file_name(const char* text);

// The user's own `text` whole, with control characters as '?': for a name
// the report itself shows, where nothing may be cut.
MessageArgument as_typed_whole(const char* text);

// A text the program made itself: a number, a label (ASCII or Windows-1251).
MessageArgument plain(std::string text);

// The text of message `id` in the run's language.
MessageArgument message_argument(Message id);

// Writes message `id` to the standard output stream. Texts without
// placeholders are converted once and kept, so that writing one again (the
// sweep's header, once per sample point) costs no conversion.
void print_text(Message id);

// The bytes that print_text(id) writes to the standard output stream, for a
// writer that gathers its text in a buffer of its own; nullptr where the
// text goes out otherwise (as characters to a Windows console), so that
// print_text must write it.
const std::string* output_bytes(Message id);

// Writes message `id` to the standard output stream, its placeholder {n}
// replaced by arguments[n-1] (a placeholder without an argument stays).
void print_message(Message id, std::initializer_list<MessageArgument> arguments);

// The same for a refusal, written to the standard error stream instead.
void print_error(Message id, std::initializer_list<MessageArgument> arguments = {});

// Converts message `id` for the standard error stream now and keeps it, so
// that print_error_without_memory(id) writes it as print_error would.
void keep_error_ready(Message id);

// Writes message `id` (one without placeholders) to the standard error
// stream without taking memory, for when there is none: as kept by
// keep_error_ready, else in UTF-8, converted a few bytes at a time.
void print_error_without_memory(Message id);

// Flushes both standard output streams and tells whether everything written
// to standard output so far reached it.
bool standard_output_complete();

// Flushes everything written so far and waits for one key press (see
// wait_for_key_press in key_wait.h).
void wait_for_key();
