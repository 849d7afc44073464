/*
 * Reads, writes and edits counted id lists, with the longer template members compiled here for
 * both item widths. Positions count from 1 and 0 means absent, so remove can pass the result of
 * positionOf straight to removeAt, which ignores 0.
 */
#include "core/containers/id_set.h"

#include <algorithm>

namespace loom {
namespace {

constexpr size_t kBlockStep = 128;

}  // namespace

template <typename Item>
Result<CountedSet<Item>> CountedSet<Item>::fromBytes(ByteView stored) {
    ByteReader in(stored);
    const size_t count = in.u16();
    in.seek(sizeof(Item));
    // The count is read unsigned, so a negative one appears as 32768 or more, above the limits of
    // 32703 for 16-bit and 16351 for 32-bit items.
    if (!in.ok() || count > kMaxCount || count * sizeof(Item) > in.remaining()) return Error::DamagedFile;
    CountedSet set;
    set.items_.resize(count);
    for (Item& item : set.items_) item = sizeof(Item) == 2 ? in.i16() : in.i32();
    return set;
}

template <typename Item>
Bytes CountedSet<Item>::toBytes() const {
    ByteWriter out;
    out.u16(count()).padTo(sizeof(Item));
    for (const Item item : items_) sizeof(Item) == 2 ? out.i16(item) : out.i32(item);
    return out.take();
}

template <typename Item>
Bytes CountedSet<Item>::toPaddedBytes() const {
    return ByteWriter().bytes(toBytes()).padTo(kBlockStep).take();
}

template <typename Item>
size_t CountedSet<Item>::positionOf(Item item) const {
    const auto found = std::ranges::find(items_, item);
    return found == items_.end() ? 0 : found - items_.begin() + 1;
}

template <typename Item>
bool CountedSet<Item>::insertAt(size_t position, Item item) {
    if (position == 0 || count() >= kMaxCount) return false;
    // Position 10 in a set of 3 is cut to index 3, the end.
    items_.insert(items_.begin() + std::min(position - 1, count()), item);
    return true;
}

template <typename Item>
bool CountedSet<Item>::put(size_t position, Item item) {
    if (position == 0 || position > kMaxCount) return false;
    // Position 6 in a set of 3 grows it to 6, leaving zeros at 4 and 5.
    if (position > count()) items_.resize(position);
    items_[position - 1] = item;
    return true;
}

template <typename Item>
void CountedSet<Item>::removeAt(size_t position) {
    if (position >= 1 && position <= count()) items_.erase(items_.begin() + (position - 1));
}

template <typename Item>
void CountedSet<Item>::removeAll(const CountedSet& other) {
    // From the last item on, which also works when `other` is this set.
    for (size_t position = other.count(); position > 0; --position) remove(other.get(position));
}

// The header declares these two extern, so another item type needs a line in both places.
template class CountedSet<int16_t>;
template class CountedSet<int32_t>;

}  // namespace loom
