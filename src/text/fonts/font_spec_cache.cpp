/*
 * Keeps the specs in use in one growing list and hands out ids that are positions in it, counted
 * from 1. Entries are appended or all cleared together, so an id keeps its meaning until
 * fontSpecsFree. Writing a section follows the list order, which makes a stored id the same number
 * as the id in memory; reading one back looks for a matching entry before adding another.
 */
#include "text/fonts/font_spec_cache.h"

#include <deque>

#include "text/fonts/font_record.h"

namespace loom {
namespace {

constexpr size_t kMaxSpecs = 32767;
constexpr size_t kNameIdSize = 2;

struct CachedSpec {
    FontNameId name = FontNameId::None;
    FontSpec spec;
};

// A deque, because push_back leaves references to its elements valid, and fontSpecLock hands such
// references out.
std::deque<CachedSpec> cache;

const CachedSpec& entryOf(FontSpecId id) {
    static const CachedSpec kNone;
    return id != FontSpecId::None && raw(id) <= cache.size() ? cache[raw(id) - 1] : kNone;
}

FontSpecId find(FontNameId name, int size, TextPlatform platform) {
    for (size_t number = 1; number <= cache.size(); ++number) {
        const auto id = FontSpecId(number);
        if (fontSpecNameId(id) == name && fontSpecSize(id, platform) == size) return id;
    }
    return FontSpecId::None;
}

std::optional<FontSpec> readEntry(ByteView section, uint16_t storedId) {
    ByteReader in(section);
    const uint16_t count = in.u16();
    const size_t entrySize = in.u16();
    if (storedId < 1 || storedId > count) return std::nullopt;
    // The stride comes from the section, as older records are shorter. With entries of 64 bytes,
    // stored id 3 skips 128 bytes after the two header numbers.
    ByteReader entry(in.skip((storedId - 1) * entrySize).bytes(entrySize));
    // The stored name id is passed over; the caller of fontSpecFromSection says which face is
    // meant.
    return fontRecordRead(entry.skip(kNameIdSize));
}

}  // namespace

FontSpecId fontSpecCreate(FontNameId name, int points) {
    FontSpec spec;
    fontSpecSet(spec, fontNameGet(name), points);
    return fontSpecAdd(name, std::move(spec));
}

FontSpecId fontSpecAdd(FontNameId name, FontSpec spec) {
    if (cache.size() == kMaxSpecs) return FontSpecId::None;
    cache.push_back({name, std::move(spec)});
    return FontSpecId(cache.size());
}

FontSpecId fontSpecFind(FontNameId name, int points) { return find(name, points, TextPlatform::Own); }

FontSpecId fontSpecFindByOtherSize(FontNameId name, int size) {
    return find(name, size, TextPlatform::Other);
}

const FontSpec& fontSpecLock(FontSpecId id) { return entryOf(id).spec; }
bool fontSpecSetCachedMode(FontSpecId id, FontMode mode) {
    // Checked here because entryOf answers an unknown id with one shared constant entry, which
    // must not be changed.
    if (id == FontSpecId::None || raw(id) > cache.size()) return false;
    return fontSpecSetMode(cache[raw(id) - 1].spec, mode);
}

FontNameId fontSpecNameId(FontSpecId id) { return entryOf(id).name; }

int fontSpecSize(FontSpecId id, TextPlatform platform) {
    const FontSpec& spec = fontSpecLock(id);
    return platform == TextPlatform::Own ? fontSpecPointSize(spec) : spec.otherPart.pointSize;
}

void fontSpecRemapAll(TextPlatform kept) {
    // Entries are replaced in place, so ids and references from fontSpecLock carry on and show the
    // new measures.
    for (CachedSpec& entry : cache) {
        fontSpecNormalize(entry.spec, kept);
        entry.spec = fontSpecFromRecord(entry.spec, entry.name);
    }
}

void fontSpecsFree() { cache.clear(); }

void fontSpecsWrite(ByteWriter& out) {
    out.u16(cache.size()).u16(kNameIdSize + kFontRecordSize);
    // The name id is an argument, so it is written before the record that follows it.
    for (const CachedSpec& entry : cache) fontRecordWrite(entry.spec, out.u16(raw(entry.name)));
}

FontSpecId fontSpecFromSection(ByteView section, uint16_t storedId, FontNameId name) {
    const std::optional<FontSpec> record = readEntry(section, storedId);
    if (!record) return FontSpecId::None;
    // The size is compared on the platform whose description counts in the record. An entry found
    // this way is used unchanged, and the record is discarded.
    const FontSpecId known = record->mode.has(FontMode::ByMetrics)
                                 ? fontSpecFindByOtherSize(name, record->otherPart.pointSize)
                                 : fontSpecFind(name, record->pointSize);
    if (known != FontSpecId::None) return known;

    FontSpec spec = fontSpecFromRecord(*record, name);
    if (!spec.mode.has(FontMode::ByMetrics)) spec.mode.set(FontMode::ByNameAndSize);
    return fontSpecAdd(name, std::move(spec));
}

void fontSpecsSwap(Swapper& section) {
    const uint16_t count = section.u16();
    section.shorts();
    for (int index = 0; index < count && section.ok(); ++index) fontRecordSwap(section.shorts());
}

}  // namespace loom
