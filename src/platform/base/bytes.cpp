/*
 * Implements the out-of-line half of the bounded reader and writer. The writer's fields pass
 * through `claim`, which checks room, moves the position and hands back the bytes to fill; `bytes`
 * bypasses it only when appending to the writer's own buffer. A failure empties later claims, so
 * chained calls need one check of `ok` at the end.
 */
#include "platform/base/bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace loom {

ByteReader& ByteReader::seek(size_t position) {
    if (position > data_.size()) {
        ok_ = false;
    } else {
        position_ = position;
    }
    return *this;
}

std::string_view ByteReader::text() {
    const std::string_view found = textBeforeNul(data_.subspan(position_));
    // Counting the NUL makes the skip fail when the text runs to the end without one.
    skip(found.size() + 1);
    return ok_ ? found : std::string_view();
}

Bytes ByteWriter::take() {
    position_ = 0;
    return std::exchange(own_, {});
}

ByteWriter& ByteWriter::seek(size_t position) {
    if (position > size()) {
        ok_ = false;
    } else {
        position_ = position;
    }
    return *this;
}

ByteSpan ByteWriter::claim(size_t count) {
    // The subtraction cannot wrap, because the position never passes the end of the target.
    if (inPlace_ && count > target_.size() - position_) ok_ = false;
    if (!ok_) return {};
    const size_t start = position_;
    position_ += count;
    if (inPlace_) return target_.subspan(start, count);
    if (position_ > own_.size()) own_.resize(position_);
    return ByteSpan(own_).subspan(start, count);
}

ByteWriter& ByteWriter::number(uint64_t value, size_t size) {
    // After a failed claim the span is empty and nothing is written. Otherwise the low byte goes
    // first: 0x1234 in two bytes becomes 34 12.
    for (uint8_t& byte : claim(size)) {
        byte = uint8_t(value);
        value >>= 8;
    }
    return *this;
}

ByteWriter& ByteWriter::reserve(size_t count) {
    if (!inPlace_) own_.reserve(own_.size() + count);
    return *this;
}

ByteWriter& ByteWriter::bytes(ByteView data) {
    if (!inPlace_ && ok_ && position_ == own_.size()) {
        // At the end the bytes are copied once, with no zeros laid down first.
        own_.insert(own_.end(), data.begin(), data.end());
        position_ += data.size();
        return *this;
    }
    const ByteSpan field = claim(data.size());
    if (!field.empty()) std::memmove(field.data(), data.data(), field.size());
    return *this;
}

ByteWriter& ByteWriter::zeros(size_t count) {
    std::ranges::fill(claim(count), 0);
    return *this;
}

ByteWriter& ByteWriter::fixedText(std::string_view text, size_t size) {
    // "abc" in a field of 3 becomes "ab" and one zero; a size of 0 writes nothing.
    const std::string_view fitting = text.substr(0, size ? size - 1 : 0);
    return bytes(asBytes(fitting)).zeros(size - fitting.size());
}

}  // namespace loom
