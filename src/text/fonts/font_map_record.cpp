/*
 * Packs the font map and the character tables into the tagged items of one record per file, and
 * unpacks them again. Names go once into a string pool, and fixed 16-byte entries refer to them by
 * their offsets. On opening, fontmapApplyToFile tries the record and falls back to the default
 * map, after which the map is settled and files opened later do not change it. Reading, writing
 * and byte swapping each spell out the layout, so a change to it must be made in all three.
 */
#include "text/fonts/font_map_record.h"

#include <algorithm>

#include "core/containers/string_pool.h"
#include "core/containers/tag_list.h"
#include "core/text/strings.h"
#include "storage/groups/file_group.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "text/fonts/character_map.h"
#include "text/fonts/font_map.h"
#include "text/fonts/font_map_file.h"
#include "text/fonts/font_names.h"

namespace loom {
namespace {

constexpr uint16_t kHeaderItem = 1;
constexpr uint16_t kNamesItem = 2;
constexpr uint16_t kNameIndexItem = 3;
constexpr PerDirection<uint16_t> kEntriesItem = {100, 101};
constexpr PerDirection<uint16_t> kCharactersItem = {200, 201};

constexpr uint32_t kVersion = 1;
// Version, name count and two entry counts, at four bytes each. With the spare bytes the header
// has 32.
constexpr size_t kShortHeaderSize = 16;  ///< An older header lacks the spare bytes.
constexpr size_t kHeaderSpareBytes = 16;
constexpr size_t kEntrySize = 16;
/// The index has the offset of each name in the pool.
constexpr size_t kNameIndexEntrySize = sizeof(uint32_t);
// Stands where the pool offset of a source name would be, for the substitutes that serve any face.
constexpr uint32_t kAnyFaceId = 0xFFFFFFFE;

enum class EntryFlag : uint32_t { Valid = 0x01, KeepsSizes = 0x02, Automatic = 0x20 };

size_t spareBytesIn(size_t headerSize) { return headerSize > kShortHeaderSize ? kHeaderSpareBytes : 0; }

/// The names in byte order, so that entries in the order of their names are in the order of their ids.
struct StoredNames {
    // Collects the names first and adds them to the pool afterwards, since the ids are offsets
    // that must rise in the sorted order of the map. Packing looks names up with at(), which
    // throws for an unknown one, so this must be built from the same map that is packed.
    explicit StoredNames(const FontMap& map) {
        for (const TextPlatform source : kSourcePlatforms) {
            for (const auto& [face, substitutes] : map.from(source)) {
                if (face != kAnyFace) ids[face];
                for (const FontSubstitute& substitute : substitutes) ids[substitute.face];
            }
        }
        for (auto& [name, id] : ids) index.u32(id = pool.add(name));
    }

    std::map<std::string, uint32_t> ids;
    StringPool pool;
    ByteWriter index;
};

void writeRun(ByteWriter& out, uint32_t sourceId, const std::vector<FontSubstitute>& run,
              const StoredNames& names) {
    for (const FontSubstitute& substitute : run) {
        Flags<EntryFlag> flags = EntryFlag::Valid;
        flags.set(EntryFlag::KeepsSizes, !substitute.mapsSizes);
        flags.set(EntryFlag::Automatic, substitute.automatic);
        const auto writeEntry = [&](int from, int to) {
            out.u32(sourceId).u32(names.ids.at(substitute.face)).u16(from).u16(to).u32(flags.bits());
        };
        // The entry for sizes 0 and 0 stands for the pair of faces itself, so that a substitute
        // without sizes is stored too. Sizes {12: 10} give two entries, 0 to 0 and 12 to 10, or 32
        // bytes.
        writeEntry(0, 0);
        for (const auto& [from, to] : substitute.sizes) writeEntry(from, to);
    }
}

Bytes packTable(const FontMapTable& table, const StoredNames& names) {
    ByteWriter out;
    for (const auto& [face, run] : table) {
        // The empty name sorts first in the table, but its id is the highest. Its run is therefore
        // left out here and written last, which keeps the entries in the order of their ids.
        if (face != kAnyFace) writeRun(out, names.ids.at(face), run, names);
    }
    if (const auto general = table.find(kAnyFace); general != table.end())
        writeRun(out, kAnyFaceId, general->second, names);
    return out.take();
}

// Gives nothing as soon as an entry is cut short or names an offset outside the pool. A count that
// is too large therefore ends at the first entry that is not there.
std::optional<FontMapTable> unpackTable(ByteView entries, uint32_t count, const StringPool& names) {
    FontMapTable table;
    ByteReader in(entries);
    for (; count > 0; --count) {
        const uint32_t sourceId = in.u32(), targetId = in.u32();
        const uint16_t fromSize = in.u16(), toSize = in.u16();
        const auto flags = Flags<EntryFlag>::fromBits(in.u32());
        const bool sourceIsKnown = sourceId == kAnyFaceId || names.isValidOffset(sourceId);
        if (!in.ok() || !sourceIsKnown || !names.isValidOffset(targetId)) return std::nullopt;

        std::vector<FontSubstitute>& run = table[strCopyN(names.get(sourceId), kFaceNameSize)];
        const std::string target = strCopyN(names.get(targetId), kFaceNameSize);
        // Entries in a row with the same source and target make up one substitute, whose flags
        // come from the first of them. The entries 0 to 0, 12 to 10 and 14 to 12 give one
        // substitute with two sizes.
        if (run.empty() || run.back().face != target) {
            run.push_back({target, !flags.has(EntryFlag::KeepsSizes), flags.has(EntryFlag::Automatic)});
        }
        if (fromSize != 0) run.back().sizes[fromSize] = toSize;
    }
    return table;
}

std::optional<FontMap> unpackMap(RecordId record) {
    const Bytes header = fg_get_item(record, kHeaderItem);
    ByteReader in(header);
    const size_t nameCount = in.skip(sizeof kVersion).u32();
    in.skip(spareBytesIn(header.size()));
    // Values in braces are read from left to right, so the counts come in the order in which they
    // are stored.
    const PerDirection<uint32_t> counts = {in.u32(), in.u32()};
    // Three names need at least 12 bytes of index. The index serves only for this check, as the
    // entries hold offsets into the pool themselves.
    if (!in.ok() || nameCount * kNameIndexEntrySize > fgItemLength(record, kNameIndexItem))
        return std::nullopt;

    const StringPool names = StringPool::fromBytes(fg_get_item(record, kNamesItem)).valueOr({});
    FontMap map;
    for (const TextPlatform source : kSourcePlatforms) {
        auto table = unpackTable(fg_get_item(record, kEntriesItem.from(source)), counts.from(source), names);
        if (!table) return std::nullopt;
        map.from(source) = std::move(*table);
    }
    return map;
}

void charmapReadFromFile(RecordId record) {
    for (const TextPlatform source : kSourcePlatforms) {
        const Bytes stored = fg_get_item(record, kCharactersItem.from(source));
        // An item of any other length is passed over, and its table stays as the caller left it,
        // which after fontmapReload is the identity.
        if (stored.size() != kCharacterCount) continue;
        // A NUL, as a damaged record can hold, would end every text that the character passes through.
        for (int code = kFirstMappedCharacter; code < kCharacterCount; ++code) {
            if (stored[code] != 0) characterMap().tables.from(source)[code] = stored[code];
        }
    }
}

}  // namespace

// The flags are loaded either way, as they are a property of the course and not part of the
// record. A lost part is noted only if a record exists but could not be read; a file without one
// just gets the default map.
void fontmapApplyToFile(FileIndex file) {
    if (fontmapIsSettled()) return;
    charmapLoadFlags();
    if (fontmapReadRecord(file)) return;
    fontmapLoadDefault();
    if (rmRecordExists(fileRecordOf(file, HeaderWord::FontMap))) fileNoteLostPart(file, LostPart::FontMap);
}

bool fontmapReadRecord(FileIndex file) {
    const RecordId record = fileRecordOf(file, HeaderWord::FontMap);
    // Unpacked in full before anything is changed, so a record that cannot be read leaves the live
    // map as it was. Settling comes last because fontmapReload clears that flag.
    std::optional<FontMap> map = unpackMap(record);
    if (!map) return false;
    fontmapReload();
    fontMap() = std::move(*map);
    charmapReadFromFile(record);
    fontmapSettle();
    return true;
}

// Packs the map as fontmapWriteToFile does, but only to measure it. The limit holds for each item
// by itself, not for their sum; the header and the character tables have fixed sizes and are not
// measured.
bool fontmapFitsRecord() {
    const StoredNames names(fontMap());
    const size_t sizes[] = {names.pool.bytes().size(), names.index.view().size(),
                            packTable(fontMap().fromOther, names).size(),
                            packTable(fontMap().fromOwn, names).size()};
    return std::ranges::all_of(sizes, [](size_t size) { return size <= TagList::kMaxItemLength; });
}

Error fontmapWriteToFile(FileIndex file) {
    const StoredNames names(fontMap());
    const Bytes fromOther = packTable(fontMap().fromOther, names),
                fromOwn = packTable(fontMap().fromOwn, names);
    ByteWriter header;
    header.u32(kVersion).u32(names.ids.size()).zeros(kHeaderSpareBytes);
    // The counts are of entries, not of substitutes: 48 bytes are 3 entries, which may be one
    // substitute with two sizes.
    header.u32(fromOther.size() / kEntrySize).u32(fromOwn.size() / kEntrySize);

    const std::pair<uint16_t, ByteView> items[] = {
        {kNamesItem, names.pool.bytes()},
        {kNameIndexItem, names.index.view()},
        {kEntriesItem.fromOther, fromOther},
        {kEntriesItem.fromOwn, fromOwn},
        {kHeaderItem, header.view()},
        {kCharactersItem.fromOther, characterMap().tables.fromOther},
        {kCharactersItem.fromOwn, characterMap().tables.fromOwn},
    };
    // A damaged map keeps its bytes, and the map is saved into a record of its own.
    if (const RecordId stored = fileRecordOf(file, HeaderWord::FontMap);
        rmRecordExists(stored) && !unpackMap(stored))
        fileSetHeaderWord(file, HeaderWord::FontMap, 0);
    const Result<RecordId> record = fileEnsureRecord(file, HeaderWord::FontMap);
    if (!record) return record.error();
    for (const auto& [tag, data] : items) {
        // An item that already holds the same bytes is not written again, so saving an unchanged
        // map leaves the record alone.
        if (std::ranges::equal(data, fg_get_item(*record, tag))) continue;
        if (const Error error = fg_put_item(*record, RecordType::FontMap, tag, data); failed(error)) {
            fileForgetMissingRecord(file, HeaderWord::FontMap);
            return error;
        }
    }
    return Error::None;
}

Error fontmapSwapRecord(uint16_t tag, Swapper& item) {
    if (tag == kHeaderItem) {
        // Two longs, the spare bytes if the header has them, then two longs: the same order in
        // which fontmapWriteToFile writes them.
        item.longs(2).skip(spareBytesIn(item.data().size())).longs(2);
    } else if (tag == kNamesItem) {
        item.longs(2);
    } else if (tag == kNameIndexItem) {
        item.allLongs();
    } else if (tag >= kEntriesItem.fromOther && tag < kCharactersItem.fromOther) {
        while (item.remaining() >= kEntrySize) item.longs(2).shorts(2).longs();
    }
    // The character tables are single bytes with nothing to swap, so their tags pass through all
    // the branches.
    return item.error();
}

}  // namespace loom
