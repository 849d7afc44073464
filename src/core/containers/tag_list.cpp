#include "core/containers/tag_list.h"

#include <algorithm>

#include "core/memory.h"

namespace loom {
namespace {

constexpr size_t kItemHeaderSize = 4;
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
    bytes_ = out.bytes(kTerminator).take();
}

Result<TagList> TagList::fromBytes(ByteView stored) {
    const TagListView view(stored);
    if (!view.isWellFormed()) return Error::DamagedFile;
    return TagList(view);
}

ByteView TagList::bytes() const { return bytes_.empty() ? ByteView(kTerminator) : ByteView(bytes_); }

ByteSpan TagList::edit(ItemTag tag) {
    const ByteView data = find(tag);
    return data.empty() ? ByteSpan() : ByteSpan(bytes_).subspan(data.data() - bytes_.data(), data.size());
}

bool TagList::setItem(ItemTag tag, ByteView data, Limit limit) {
    if (tag.value == 0 || data.size() > kMaxItemLength) return false;
    const Bytes item = encodeItem(tag.value, data);
    if (bytes_.empty()) bytes_ = copyOf(kTerminator);

    const ByteView old = find(tag);
    const size_t oldSize = old.empty() ? 0 : storedSize(old);
    const size_t offset =
        old.empty() ? bytes_.size() - kEmptySize : old.data() - bytes_.data() - kItemHeaderSize;
    const bool growsTooLarge =
        item.size() > oldSize && bytes_.size() - oldSize + item.size() >= kSmallBlockLimit;
    if (growsTooLarge && limit == Limit::Small) return false;

    const auto place = bytes_.begin() + offset;
    bytes_.insert(bytes_.erase(place, place + oldSize), item.begin(), item.end());
    return true;
}

bool TagList::setString(ItemTag tag, std::string_view text, Limit limit) {
    return setItem(tag, text.empty() ? Bytes() : ByteWriter().text(text).take(), limit);
}

void TagList::deleteItem(ItemTag tag) { setItem(tag, {}); }

}  // namespace loom
