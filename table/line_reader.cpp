#include "line_reader.h"

#include <cerrno>
#include <cstring>

#include "text_lines.h"

namespace {

// The bytes read from the file at a time.
constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 16;

// The most bytes of a line kept before its LF: the longest content and a
// CR. A line with more is kept to this length, which shows it too long.
constexpr std::size_t KEPT_LINE_BYTES = LONGEST_LINE_BYTES + 1;

}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file), block_(BLOCK_BYTES) {}

LineReader::LineReader(std::string_view bytes) : file_(nullptr), bytes_(bytes), ended_(true) {}

std::string_view LineReader::text() const { return file_ != nullptr ? std::string_view(kept_) : bytes_; }

bool LineReader::holds(std::size_t position) {
    if (file_ == nullptr) {
        return position < bytes_.size();
    }
    while (position >= kept_.size()) {
        if (!take_line()) {
            return false;
        }
    }
    return true;
}

void LineReader::let_go(std::size_t position) {
    if (file_ == nullptr) {
        bytes_.remove_prefix(position < bytes_.size() ? position : bytes_.size());
    } else {
        kept_.erase(0, position);
    }
}

bool LineReader::take_line() {
    if (ended_) {
        return false;
    }
    std::size_t length = 0;  // of the line so far, its LF not counted
    for (;;) {
        if (block_at_ == block_end_ && !read_block()) {
            ended_ = true;
            return length > 0;
        }
        const char* const begin = block_.data() + block_at_;
        const std::size_t left = block_end_ - block_at_;
        const void* const feed = std::memchr(begin, '\n', left);
        const std::size_t before_feed =
            feed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(feed) - begin) : left;
        if (length + before_feed > KEPT_LINE_BYTES) {
            // Too long wherever it ends: nothing after it is read.
            kept_.append(begin, KEPT_LINE_BYTES + 1 - length);
            ended_ = true;
            return true;
        }
        const std::size_t piece = feed != nullptr ? before_feed + 1 : left;
        kept_.append(begin, piece);
        block_at_ += piece;
        length += before_feed;
        if (feed != nullptr) {
            return true;
        }
    }
}

bool LineReader::read_block() {
    for (;;) {
        const std::size_t got = std::fread(block_.data(), 1, BLOCK_BYTES, file_);
        if (got > 0) {
            block_at_ = 0;
            block_end_ = got;
            return true;
        }
        if (!std::ferror(file_)) {
            return false;
        }
        const int error = errno;
        if (error != EINTR) {
            fault_ = read_fault(error);
            return false;
        }
        std::clearerr(file_);
    }
}
