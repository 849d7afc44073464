#pragma once

#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// Many texts in one block, each named by its offset. The stored form is a u32 0, the u32 used size
/// (these 8 bytes included), then the texts, each with its NUL.
///
/// Inserting, removing or replacing a text shifts the offsets behind it. An offset outside the texts
/// reads as an empty text and changes nothing. A text ends at its first NUL.
class StringPool {
public:
    using Offset = uint32_t;
    static constexpr Offset kFirstOffset = 8;

    struct Entry {
        Offset offset;
        std::string_view text;
    };

    class Iterator {
    public:
        Iterator(const StringPool& pool, Offset offset) : pool_(&pool), offset_(offset) {}

        Entry operator*() const { return {offset_, pool_->get(offset_)}; }
        Iterator& operator++() {
            offset_ += pool_->stringSize(offset_);
            return *this;
        }
        bool operator==(const Iterator&) const = default;

    private:
        const StringPool* pool_;
        Offset offset_;
    };

    StringPool();
    /// `Error::DamagedFile` unless the used size lies within the bytes and the last text has its NUL.
    static Result<StringPool> fromBytes(ByteView stored);
    /// A pool of NUL-terminated texts that have no header.
    static StringPool fromStrings(ByteView strings);

    /// The stored form.
    ByteView bytes() const { return bytes_; }
    /// The texts without the header.
    ByteView strings() const { return bytes().subspan(kFirstOffset); }
    Offset usedSize() const { return bytes_.size(); }

    Iterator begin() const { return {*this, kFirstOffset}; }
    Iterator end() const { return {*this, usedSize()}; }
    bool isValidOffset(Offset offset) const { return offset >= kFirstOffset && offset < usedSize(); }
    /// Valid until the pool changes.
    std::string_view get(Offset offset) const;
    /// With the NUL; 0 for an invalid offset.
    size_t stringSize(Offset offset) const;

    /// Inserts the text at `position`, or at the end when that is no valid offset, and returns its offset.
    Offset add(std::string_view text, Offset position = 0);
    /// Returns the number of bytes removed.
    size_t remove(Offset offset);
    /// Returns the change in size. An empty text removes the string altogether.
    int replace(Offset offset, std::string_view text);

private:
    void splice(Offset offset, size_t oldSize, ByteView inserted);

    Bytes bytes_;
};

}  // namespace loom
