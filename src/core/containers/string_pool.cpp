/*
 * Keeps NUL-terminated texts back to back behind a header that records the used size, and names
 * each text by its byte offset. Edits go through splice, which moves the bytes and rewrites that
 * size, so one that changes a length shifts the offsets of the texts behind it.
 */
#include "core/containers/string_pool.h"

namespace loom {
namespace {

constexpr size_t kUsedSizeOffset = 4;

// Cuts at the first NUL, since one stored inside would split the text in two.
Bytes withNul(std::string_view text) { return ByteWriter().text(textBeforeNul(asBytes(text))).take(); }

}  // namespace

StringPool::StringPool() : bytes_(ByteWriter().u32(0).u32(kFirstOffset).take()) {}

Result<StringPool> StringPool::fromBytes(ByteView stored) {
    const Offset used = readAt(stored, kUsedSizeOffset).u32();
    if (used < kFirstOffset || used > stored.size()) return Error::DamagedFile;
    const ByteView strings = stored.subspan(kFirstOffset, used - kFirstOffset);
    if (!strings.empty() && strings.back() != 0) return Error::DamagedFile;
    // Bytes past the used size are left behind.
    return fromStrings(strings);
}

StringPool StringPool::fromStrings(ByteView strings) {
    StringPool pool;
    pool.splice(kFirstOffset, 0, strings);
    // Supplies a missing final NUL, which fromBytes refuses instead.
    if (!strings.empty() && strings.back() != 0) pool.splice(pool.usedSize(), 0, withNul(""));
    return pool;
}

std::string_view StringPool::get(Offset offset) const {
    return isValidOffset(offset) ? textBeforeNul(bytes().subspan(offset)) : std::string_view();
}

size_t StringPool::stringSize(Offset offset) const {
    return isValidOffset(offset) ? get(offset).size() + 1 : 0;
}

StringPool::Offset StringPool::add(std::string_view text, Offset position) {
    const Offset offset = isValidOffset(position) ? position : usedSize();
    splice(offset, 0, withNul(text));
    return offset;
}

// replace returns the growth in bytes, so its negative is what was freed.
size_t StringPool::remove(Offset offset) { return -replace(offset, ""); }

int StringPool::replace(Offset offset, std::string_view text) {
    if (!isValidOffset(offset)) return 0;
    const int sizeBefore = usedSize();
    // An offset from a damaged file may lie inside a text, whose start must keep its NUL.
    const bool startsText = offset == kFirstOffset || bytes_[offset - 1] == 0;
    // Replacing "cat" by "horse" takes out 4 bytes, puts in 6 and returns 2; an empty text takes
    // out all 4, NUL included.
    splice(offset, stringSize(offset), text.empty() && startsText ? Bytes() : withNul(text));
    return int(usedSize()) - sizeBefore;
}

void StringPool::splice(Offset offset, size_t oldSize, ByteView inserted) {
    const auto place = bytes_.begin() + offset;
    // `inserted` must not view this pool's own bytes, which erase shifts before they are read.
    bytes_.insert(bytes_.erase(place, place + oldSize), inserted.begin(), inserted.end());
    writeAt(bytes_, kUsedSizeOffset).u32(usedSize());
}

}  // namespace loom
