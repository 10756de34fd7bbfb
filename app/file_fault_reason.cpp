/*
 * Turns an output file's fault into the id of a message through a single switch; it holds no state
 * and builds no text, so the wording in the run's language is looked up from the id later.
 */
#include "file_fault_reason.h"

std::optional<Message> file_fault_reason(FileFault fault) {
    switch (fault) {
    case FileFault::empty_name:
        return Message::FILE_REASON_EMPTY_NAME;
    case FileFault::no_folder:
        return Message::FILE_REASON_NO_FOLDER;
    case FileFault::is_folder:
        return Message::FILE_REASON_IS_FOLDER;
    case FileFault::no_permission:
        return Message::FILE_REASON_NO_PERMISSION;
    case FileFault::folder_closed:
        return Message::FILE_REASON_FOLDER_CLOSED;
    case FileFault::no_new_files:
        return Message::FILE_REASON_NO_NEW_FILES;
    case FileFault::read_only:
        return Message::FILE_REASON_READ_ONLY;
    case FileFault::no_space:
        return Message::FILE_REASON_NO_SPACE;
    case FileFault::too_large:
        return Message::FILE_REASON_TOO_LARGE;
    case FileFault::no_reader:
        return Message::FILE_REASON_NO_READER;
    case FileFault::no_terminal:
        return Message::FILE_REASON_NO_TERMINAL;
    case FileFault::no_device:
        return Message::FILE_REASON_NO_DEVICE;
    case FileFault::io_error:
        return Message::FILE_REASON_IO_ERROR;
    case FileFault::link_loop:
        return Message::FILE_REASON_LINK_LOOP;
    case FileFault::name_too_long:
        return Message::FILE_REASON_NAME_TOO_LONG;
    case FileFault::standard_output:
        return Message::FILE_REASON_STANDARD_OUTPUT;
    // Named here instead of under a default, so that a compiler which warns of unhandled
    // enumerators can point out a new FileFault without a case.
    case FileFault::none:
    case FileFault::other:
        break;
    }
    // Also reached by a value that no case lists, so a caller tests the optional before using its
    // message.
    return std::nullopt;
}
