#include "core/containers/tag_list.h"

#include <algorithm>
#include <cstring>

#include "core/memory.h"

namespace loom {
namespace {

constexpr size_t kItemHeaderSize = 4;
constexpr size_t kSizeField = sizeof(uint32_t);
constexpr uint8_t kTerminator[TagList::kEmptySize] = {};

/// Bytes that an item takes in the list.
size_t storedSize(ByteView data) { return kItemHeaderSize + data.size() + data.size() % 2; }

Bytes encodeItem(uint16_t tag, ByteView data) {
    if (data.empty()) return {};
    return ByteWriter().u16(tag).u16(data.size()).bytes(data).padTo(2).take();
}

}  // namespace

TagListView::Iterator::Iterator(ByteView rest) : rest_(rest) { ++*this; }

TagListView::Iterator& TagListView::Iterator::operator++() {
    ByteReader in(rest_);
    const uint16_t tag = in.u16();
    const ByteView data = in.bytes(in.u16());
    in.skip(data.size() % 2);
    item_ = in.ok() ? TagItem{tag, data} : TagItem{};
    rest_ = in.rest();
    return *this;
}

size_t TagListView::byteSize() const {
    size_t size = TagList::kEmptySize;
    for (const TagItem& item : *this) size += storedSize(item.data);
    return size;
}

bool TagListView::isWellFormed() const {
    ByteReader terminator = readAt(bytes_, byteSize() - TagList::kEmptySize);
    return terminator.u16() == 0 && terminator.ok();
}

ByteView TagListView::find(ItemTag tag) const {
    for (const TagItem& item : *this) {
        if (item.tag == tag.value) return item.data;
    }
    return {};
}

size_t TagListView::getItem(ItemTag tag, ByteSpan buffer) const {
    ByteView data = find(tag);
    if (data.size() > buffer.size()) data = {};
    std::fill(std::ranges::copy(data, buffer.begin()).out, buffer.end(), 0);
    return data.size();
}

std::string_view TagListView::getString(ItemTag tag) const {
    const ByteView data = find(tag);
    return data.empty() ? std::string_view() : textBeforeNul(data.first(data.size() - 1));
}

uint16_t TagListView::tagAt(size_t position) const {
    for (const TagItem& item : *this) {
        if (position-- <= 1) return item.tag;
    }
    return 0;
}

TagList::TagList(TagListView view) {
    ByteWriter out;
    for (const TagItem& item : view) out.bytes(encodeItem(item.tag, item.data));
    assign(out.bytes(kTerminator).view());
}

Result<TagList> TagList::fromBytes(ByteView stored) {
    const TagListView view(stored);
    if (!view.isWellFormed()) return Error::DamagedFile;
    return TagList(view);
}

ByteSpan TagList::stored() const {
    if (!stored_) return {};
    uint32_t size = 0;
    std::memcpy(&size, stored_.get(), kSizeField);
    return {stored_.get() + kSizeField, size};
}

void TagList::assign(ByteView items) {
    // Only the terminator is the empty list.
    if (items.size() <= kEmptySize) return stored_.reset();
    const auto size = uint32_t(items.size());
    stored_ = std::make_unique_for_overwrite<uint8_t[]>(kSizeField + size);
    std::memcpy(stored_.get(), &size, kSizeField);
    std::ranges::copy(items, stored_.get() + kSizeField);
}

ByteView TagList::bytes() const { return stored_ ? ByteView(stored()) : ByteView(kTerminator); }

ByteSpan TagList::edit(ItemTag tag) {
    const ByteView data = find(tag);
    const ByteSpan items = stored();
    return data.empty() ? ByteSpan() : items.subspan(data.data() - items.data(), data.size());
}

bool TagList::setItem(ItemTag tag, ByteView data, Limit limit) {
    if (tag.value == 0 || data.size() > kMaxItemLength) return false;
    const Bytes item = encodeItem(tag.value, data);
    Bytes items = copyOf(bytes());

    const ByteView old = find(tag);
    const size_t oldSize = old.empty() ? 0 : storedSize(old);
    const size_t offset =
        old.empty() ? items.size() - kEmptySize : old.data() - bytes().data() - kItemHeaderSize;
    const bool growsTooLarge =
        item.size() > oldSize && items.size() - oldSize + item.size() >= kSmallBlockLimit;
    if (growsTooLarge && limit == Limit::Small) return false;

    const auto place = items.begin() + offset;
    items.insert(items.erase(place, place + oldSize), item.begin(), item.end());
    assign(items);
    return true;
}

bool TagList::setString(ItemTag tag, std::string_view text, Limit limit) {
    return setItem(tag, text.empty() ? Bytes() : ByteWriter().text(text).take(), limit);
}

void TagList::deleteItem(ItemTag tag) { setItem(tag, {}); }

}  // namespace loom
