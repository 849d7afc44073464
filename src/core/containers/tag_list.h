#pragma once

// A property bag in its stored form: items {u16 tag, u16 length, data padded to even}, ended by tag 0.

#include <concepts>
#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// Takes a tag as a number or as an enumerator, so that each user can have its own enumeration.
struct ItemTag {
    template <typename T>
    requires(std::is_enum_v<T> || std::integral<T>) constexpr ItemTag(T tag) : value(uint16_t(tag)) {}

    uint16_t value;
};

struct TagItem {
    uint16_t tag = 0;
    ByteView data;
};

/// Reads a list in bytes that someone else owns. Any bytes are safe: the list ends at the first item
/// that does not lie wholly within them. Bytes behind the terminator are ignored.
class TagListView {
public:
    class Iterator {
    public:
        explicit Iterator(ByteView rest);

        const TagItem& operator*() const { return item_; }
        const TagItem* operator->() const { return &item_; }
        Iterator& operator++();
        bool operator==(std::default_sentinel_t) const { return item_.tag == 0; }

    private:
        ByteView rest_;
        TagItem item_;
    };

    TagListView() = default;
    explicit TagListView(ByteView bytes) : bytes_(bytes) {}
    ByteView bytes() const { return bytes_; }

    Iterator begin() const { return Iterator(bytes_); }
    std::default_sentinel_t end() const { return {}; }

    /// Whether the items end in a terminator within the bytes.
    bool isWellFormed() const;
    bool isEmpty() const { return begin() == end(); }
    /// Of the items and the terminator.
    size_t byteSize() const;

    bool contains(ItemTag tag) const { return !find(tag).empty(); }
    /// The item's data; empty when it is absent.
    ByteView find(ItemTag tag) const;
    /// Copies the item and zeroes the rest of `buffer`. One that is absent or too long copies nothing.
    /// The result is the number of bytes copied.
    size_t getItem(ItemTag tag, ByteSpan buffer) const;
    /// The text of a string item; empty when it is absent.
    std::string_view getString(ItemTag tag) const;
    /// The tag of item `position`, from 1 (0 counts as 1); 0 past the end.
    uint16_t tagAt(size_t position) const;

private:
    ByteView bytes_;
};

/// A list that owns its bytes and is always well formed. A change ends the life of views of its items.
class TagList {
public:
    static constexpr size_t kEmptySize = 2;
    static constexpr size_t kMaxItemLength = 65498;

    /// A small list stays below `kSmallBlockLimit` bytes.
    enum class Limit { Small, Large };

    TagList() = default;
    /// Copies the items that the view can read.
    explicit TagList(TagListView view);
    TagList(const TagList& other) { assign(other.stored()); }
    TagList& operator=(const TagList& other) {
        if (this != &other) assign(other.stored());
        return *this;
    }
    TagList(TagList&&) noexcept = default;
    TagList& operator=(TagList&&) noexcept = default;
    ~TagList() = default;
    /// `Error::DamagedFile` unless the bytes are well formed.
    static Result<TagList> fromBytes(ByteView stored);

    /// The stored form.
    ByteView bytes() const;
    TagListView view() const { return TagListView(bytes()); }
    operator TagListView() const { return view(); }

    TagListView::Iterator begin() const { return view().begin(); }
    std::default_sentinel_t end() const { return {}; }
    bool isEmpty() const { return view().isEmpty(); }
    size_t byteSize() const { return bytes().size(); }
    bool contains(ItemTag tag) const { return view().contains(tag); }
    ByteView find(ItemTag tag) const { return view().find(tag); }
    size_t getItem(ItemTag tag, ByteSpan buffer) const { return view().getItem(tag, buffer); }
    std::string_view getString(ItemTag tag) const { return view().getString(tag); }
    uint16_t tagAt(size_t position) const { return view().tagAt(position); }

    /// The item's data, to be changed in place.
    ByteSpan edit(ItemTag tag);
    /// Replaces the item where it stands or adds it at the end; empty data deletes it. False, and no
    /// change, for tag 0, data longer than `kMaxItemLength`, or growth beyond the limit.
    bool setItem(ItemTag tag, ByteView data, Limit limit = Limit::Small);
    /// Stores the text and a NUL; an empty text deletes the item.
    bool setString(ItemTag tag, std::string_view text, Limit limit = Limit::Small);
    void deleteItem(ItemTag tag);
    void reset() { stored_.reset(); }

    friend bool operator==(const TagList& a, const TagList& b) {
        return asText(a.bytes()) == asText(b.bytes());
    }

private:
    /// The items and the terminator; nothing for the empty list.
    ByteSpan stored() const;
    /// Takes a copy of the items and the terminator, or of nothing.
    void assign(ByteView items);

    /// The size of the items and the terminator in 4 bytes, then those bytes; nothing at all stands for the
    /// empty list. One pointer, so that an array of lists, one for each of many icons, takes few cache lines.
    std::unique_ptr<uint8_t[]> stored_;
};

}  // namespace loom
