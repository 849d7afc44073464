/*
 * Stores each icon's word list and keywords as entries in block records, one record per kind for
 * every 256 icons, whose numbers stand in the file's header. Readers get a copy or a view of the
 * entry, and follow a linked icon to its library icon for the word list; writers always address
 * the icon's own entry. A write creates the block on demand, edits a copy and stores it whole. The
 * keyword functions pack their texts into one such entry, closed by an empty text and a character
 * set byte.
 */
#include "storage/icons/icon_aux.h"

#include "core/text/strings.h"
#include "storage/groups/offset_table.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"

namespace loom {
namespace {

/// The byte behind a keyword list. Any other value marks another platform's character set.
constexpr uint8_t kPlainKeywords = 0;
constexpr uint8_t kMappedKeywords = 1;

bool hasBlock(IconId icon) { return icon && icon.number() < fileIconCapacity(icon.file()); }

// Icon 600 has entry 88 of its block, as 600 - 2 * 256 = 88.
size_t entryIndex(IconId icon) { return icon.number() % kIconsPerBlock; }

HeaderWord blockWord(IconId icon, IconAux kind) {
    return iconBlockWord(icon.number(),
                         kind == IconAux::WordList ? IconBlockPart::WordLists : IconBlockPart::Keywords);
}

RecordId blockRecord(IconId icon, IconAux kind) {
    return hasBlock(icon) ? fileRecordOf(icon.file(), blockWord(icon, kind)) : RecordId();
}

IconId entryOwner(IconId icon, IconAux kind) {
    return kind == IconAux::WordList ? libResolveIcon(icon) : icon;
}

Result<Bytes> readEntry(IconId icon, IconAux kind) {
    const RecordId id = wordListRecordOf(icon, kind);
    // A block that was never made is an empty success, while one that exists but cannot be loaded
    // is an error.
    if (!rmRecordExists(id)) return Bytes();
    const Result<RecordLock> block = rmGetRecord(id);
    if (!block) return block.error();
    return blockCopyI32Entry(block->bytes(), entryIndex(entryOwner(icon, kind)));
}

/// Calls `each`, if there is one, with each stored keyword, and returns the byte behind them.
uint8_t readKeywords(ByteView entry, const std::function<void(std::string_view)>& each) {
    ByteReader in(entry);
    // The zero byte that ends the list reads as an empty text, which is why no empty keyword may
    // be stored.
    for (std::string_view keyword = in.text(); !keyword.empty(); keyword = in.text()) {
        if (each) each(keyword);
    }
    return in.u8();
}

/// Whether the author sees keywords translated, as the byte behind them tells.
bool keywordsAreTranslated(uint8_t characterSet) {
    IconCharacterMap* map = activeCharacterMap();
    // The values 0 and 1 are both written here and need no translation; from 2 upwards the
    // character map decides.
    return characterSet > kMappedKeywords && map && map->appliesTo(IconCharacterMap::Use::Keywords);
}

Result<RecordLock> iconAuxBlockFor(IconId icon, IconAux kind) {
    if (const RecordId id = blockRecord(icon, kind); rmRecordExists(id)) return rmGetRecord(id);
    // An icon beyond the file's capacity has no header word to hold a block number, so nothing is
    // created for it.
    if (!hasBlock(icon)) return Error::MissingRecord;
    const RecordType type = kind == IconAux::WordList ? RecordType::IconWordLists : RecordType::IconKeywords;
    const Result<RecordId> id = rmNewRecord(icon.file(), type, *blockNewI32Offsets(kIconsPerBlock, 0, 0));
    if (!id) return id.error();
    // Entered only once the record exists, so that a failed creation leaves the header as it was.
    fileSetHeaderWord(icon.file(), blockWord(icon, kind), id->number());
    return rmGetRecord(*id);
}

}  // namespace

RecordId wordListRecordOf(IconId icon, IconAux kind) { return blockRecord(entryOwner(icon, kind), kind); }

Bytes iconAuxGet(IconId icon, IconAux kind) { return readEntry(icon, kind).valueOr({}); }

ByteView iconAuxView(IconId icon, IconAux kind) {
    const IconId owner = entryOwner(icon, kind);
    const RecordId id = blockRecord(owner, kind);
    if (!rmRecordExists(id)) return {};
    return blockI32EntryView(rmPeekRecord(id), entryIndex(owner));
}

size_t iconAuxSize(IconId icon, IconAux kind) { return iconAuxGet(icon, kind).size(); }

Error iconAuxPut(IconId icon, IconAux kind, ByteView data) {
    // Clearing must not create a block just to hold an empty entry.
    if (data.empty() && !rmRecordExists(blockRecord(icon, kind))) return Error::None;
    const Result<RecordLock> block = iconAuxBlockFor(icon, kind);
    if (!block) return block.error();
    // An entry that is already empty saves rewriting the entries of the whole block.
    if (data.empty() && blockI32Entry(block->bytes(), entryIndex(icon)).empty()) return Error::None;

    // The edit is made on a copy, so the stored block keeps its old entries if the new one cannot
    // be set.
    Bytes changed = block->bytes();
    if (!blockSetI32Entry(changed, entryIndex(icon), data)) return Error::DamagedFile;
    // Otherwise each of its 256 icons would have the whole block compressed and written.
    rmSetRecordWriteThrough(block->id(), false);
    return rmPutRecord(block->id(), block->type(), std::move(changed));
}

Error iconAuxCopy(IconId from, IconId to, IconAux kind) {
    const Result<Bytes> entry = readEntry(from, kind);
    return entry && !entry->empty() ? iconAuxPut(to, kind, *entry) : entry.error();
}

Error iconAuxDelete(IconId icon, IconAux kind) {
    // Its words are read from the library icon, so there is nothing of its own to clear.
    if (kind == IconAux::WordList && iconLinkIndex(icon) != 0) return Error::None;
    return iconAuxPut(icon, kind, {});
}

std::vector<std::string> iconGetKeywords(IconId icon) {
    std::vector<std::string> keywords;
    const uint8_t characterSet =
        readKeywords(iconAuxView(icon, IconAux::Keywords),
                     [&](std::string_view keyword) { keywords.emplace_back(keyword); });
    // The character set stands behind the last keyword, so translation has to wait until all are
    // collected.
    if (keywordsAreTranslated(characterSet)) {
        for (std::string& keyword : keywords) activeCharacterMap()->translate(keyword);
    }
    return keywords;
}

bool iconReadKeywords(IconId icon, const std::function<void(std::string_view)>& each) {
    const ByteView entry = iconAuxView(icon, IconAux::Keywords);
    // A first pass without a callback finds the character set, so that `each` never sees a keyword
    // that needs translating.
    if (keywordsAreTranslated(readKeywords(entry, {}))) return false;
    readKeywords(entry, each);
    return true;
}

Error iconSetKeywords(IconId icon, const std::vector<std::string>& keywords) {
    ByteWriter out;
    for (const std::string& keyword : keywords) {
        if (!keyword.empty()) out.text(keyword);
    }
    if (out.size() == 0) return iconAuxDelete(icon, IconAux::Keywords);
    const bool hasHighCharacters =
        std::ranges::any_of(out.view(), [](uint8_t byte) { return !isAscii(char(byte)); });
    // The keywords "red" and "blue" are followed by 0 for the end and 0 for plain; the last byte
    // is 1 when any byte is not ASCII and a character map is active.
    out.u8(0).u8(hasHighCharacters && activeCharacterMap() ? kMappedKeywords : kPlainKeywords);
    return iconAuxPut(icon, IconAux::Keywords, out.view());
}

}  // namespace loom
