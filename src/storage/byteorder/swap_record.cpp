/*
 * Converts a whole stored record between the two byte orders, in place. `swapRecord` wraps the
 * bytes in a swapper and `swapByType` picks the layout by the record's type: a plain chain of
 * fields, a loop over equal elements, or a list whose items go to small converters. Layouts that
 * belong elsewhere go through one shared table of installed converters, which must be filled
 * before a record that needs one arrives. The first error ends the work and leaves the bytes
 * before it converted.
 */
#include "storage/byteorder/swap_record.h"

#include <map>

#include "storage/byteorder/layouts.h"

namespace loom {
namespace {

constexpr size_t kStoredValueSize = 16;
constexpr size_t kLibraryEntrySize = 512;
constexpr size_t kSettingsItemSize = 96;

// The map is created at first use, so a converter can be installed even while the static objects
// of other files are still being set up.
std::map<ForeignLayout, LayoutSwapper>& converters() {
    static std::map<ForeignLayout, LayoutSwapper> installed;
    return installed;
}

/// Converts `count` elements, or as many as there are before the record ends.
template <typename SwapOne>
Error swapEach(Swapper& data, size_t count, SwapOne swapOne) {
    // The test of `ok` ends the loop at the first element that does not fit, so a huge count in a
    // damaged record costs only one failed round.
    for (size_t i = 0; i < count && data.ok(); ++i) swapOne();
    return data.error();
}

// ---- Libraries

/// Returns the number of entries that follow.
uint32_t swapTableHead(Swapper& table) {
    // The head takes 2 + 4 + 4 + 4 + 2 = 16 bytes, with the count at offset 6. `u32` converts the
    // count and also returns it as a usable number in either direction.
    const uint32_t count = table.shorts().longs().u32();
    table.longs().skip(2);
    return count;
}

Error swapLinkTable(Swapper& table) {
    // The head is converted while the arguments are worked out, so the position is at the first
    // entry when the loop starts. An entry takes 12 + 4 = 16 bytes.
    return swapEach(table, swapTableHead(table), [&] { table.shorts(6).longs(); });
}

// Only the first 8 + 8 + 2 = 18 bytes of an entry hold numbers to convert; the caller's seek
// passes over the rest.
Swapper& swapLibraryEntry(Swapper& entry) { return entry.shorts(4).longs(2).shorts(); }

Error swapLibraryTable(Swapper& table) {
    size_t start = 0;
    // `start` grows before each seek, so the entries lie at 512, 1024 and so on, and the head has
    // the first 512 bytes to itself.
    return swapEach(table, swapTableHead(table),
                    [&] { swapLibraryEntry(table.seek(start += kLibraryEntrySize)); });
}

// ---- Media

/// The header of a device-independent bitmap.
Swapper& swapBitmapHeader(Swapper& bitmap) { return bitmap.longs(3).shorts(2).longs(6); }

Error swapMovieHeader(Swapper& movie) {
    const size_t frameCount = movie.u16();
    const size_t matteCount = movie.u16();
    const size_t framesAt = movie.shorts(2).u32();
    const size_t mattesAt = movie.u32();
    const size_t bitmapHeaderAt = movie.u32();
    // The rest of the header has to be converted now, because the seeks below leave it and do not
    // come back.
    movie.longs().shorts().longs(2);

    const auto swapFrames = [&](size_t offset, size_t count) {
        // The offset of an empty table is not followed, so its value cannot fail the record.
        // Offsets count from the start of the record, and an element takes 32 bytes.
        if (count > 0) movie.seek(offset);
        return swapEach(movie, count, [&] { movie.shorts().longs(2).shorts(2).longs(2).shorts().longs(2); });
    };
    if (failed(swapFrames(framesAt, frameCount)) || failed(swapFrames(mattesAt, matteCount)))
        return movie.error();
    swapBitmapHeader(movie.seek(bitmapHeaderAt));
    return movie.error();
}

Error swapSoundDescriptor(Swapper& sound) {
    // The real number has to be reversed as one field of 8 bytes; as two longs its halves would
    // end up in each other's place. All fields together take 48 bytes.
    sound.shorts().longs(2).shorts().longs(2).skip(2).shorts().skip(4).real();
    return sound.shorts().longs().shorts(3).error();
}

// ---- Items of file groups

Error swapClipTable(uint16_t tag, Swapper& item) {
    constexpr uint16_t kDescriptionTag = 2;
    constexpr uint16_t kTextTag = 8;
    constexpr uint16_t kLastTableTag = 9;
    if (tag == kDescriptionTag) {
        // A description of another size has an unknown layout and is left unconverted, without an
        // error. The fields below cover the first 74 of the 96 bytes.
        if (item.remaining() != kSettingsItemSize) return Error::None;
        // Reached for tags 1, 3 to 7 and 9 in the branch below; tag 0 ends a tag list and so does
        // not arrive here.
        item.skip(4).longs(4).shorts().longs().skip(34).shorts(2).longs().shorts().longs();
    } else if (tag <= kLastTableTag && tag != kTextTag) {
        item.allShorts();
    }
    return item.error();
}

Error swapGraphicsSetting(uint16_t tag, Swapper& item) {
    constexpr uint16_t kAttributesTag = 1;
    constexpr uint16_t kGridTag = 3;
    constexpr uint16_t kPlacementTags[] = {2, 5, 7, 9, 11, 13, 15};
    if (tag == kAttributesTag && item.remaining() == kSettingsItemSize) {
        // These steps add up to exactly 96 bytes, the size tested above. Attributes of any other
        // size match neither of the following branches and stay as they are.
        item.skip(4).shorts().longs(3).skip(8).shorts(3).longs(2).skip(8).shorts(2).longs().skip(32).shorts(
            4);
    } else if (tag == kGridTag) {
        item.shorts();
    } else if (std::ranges::count(kPlacementTags, tag)) {
        item.allLongs();
    }
    return item.error();
}

Error swapButtonSound(uint16_t tag, Swapper& item) {
    constexpr uint16_t kFirstDescriptorTag = 8;
    constexpr uint16_t kLastDescriptorTag = 15;
    const bool isDescriptor = tag >= kFirstDescriptorTag && tag <= kLastDescriptorTag;
    // The count is converted and read before `longs` starts, which then continues behind it: a
    // count of 3 covers 2 + 12 = 14 bytes. Descriptors are left as they are.
    return isDescriptor ? Error::None : item.longs(item.u16()).error();
}

Error swapStoredValue(uint16_t, Swapper& item) { return swapSubItem16(item); }
Error swapBackReferences(uint16_t, Swapper& item) { return item.allShorts().error(); }
Error swapFlowlineMark(uint16_t, Swapper& item) { return item.shorts(3).longs().error(); }
Error swapOpenWindow(uint16_t, Swapper& item) { return item.shorts(4).error(); }
Error swapCursor(uint16_t, Swapper& item) { return item.shorts().longs().shorts(3).error(); }

TagItemSwapper itemsOf(ForeignLayout layout) {
    // The layout is captured by value, because the returned function outlives this call.
    return [layout](uint16_t tag, Swapper& item) { return swapForeignLayout(layout, tag, item); };
}

// ---- Tables that fill their record

Error swapFlagPairs(Swapper& table) {
    table.longs();
    // The number of pairs is worked out after the leading long is passed. A pair is two packed
    // words of 16 bits, and a remainder of under 4 bytes stays unconverted.
    return swapEach(table, table.remaining() / 4, [&] {
        table.bitFields({9, 1, 1, 1, 1, 2, 1}).bitFields({8, 1, 1, 1, 1, 1, 1, 2});
    });
}

Error swapValueTable(Swapper& table) {
    while (table.remaining() >= kStoredValueSize) {
        // `swapSubItem16` tells a full value by its size of 16 bytes, so it needs a swapper that
        // holds this one value and not the rest of the table.
        Swapper value(table.take(kStoredValueSize), table.direction());
        if (const Error error = swapSubItem16(value); failed(error)) return error;
    }
    return Error::None;
}

Error swapByType(RecordType type, Swapper& data) {
    using enum RecordType;
    switch (type) {
    case Unknown: return kBadRecordType;
    case PlatformData: return Error::MissingEntryPoint;

    case Header:
    case TitleHashes:
    case VariableIndex:
    case NumberPairs: return data.allShorts().error();
    case Titles:
    case LinkTableNames:
    case IconLinkNames: return data.longs(2).error();
    case HighCharTitles:
    // The first word counts the shorts that follow it.
    case UntranslatedTitles: return data.shorts(data.u16()).error();
    case IconStates:
        return swapEach(data, data.remaining() / 8, [&] { data.longs().bitFields({1, 1, 4, 26}); });
    case IconWords: return swapEach(data, data.remaining() / 4, [&] { data.bitFields({1, 7, 24}); });
    case FlagPairs: return swapFlagPairs(data);
    case ValueTable: return swapValueTable(data);
    case LinkTable: return swapLinkTable(data);
    case LibraryTable: return swapLibraryTable(data);
    // Here the entry stands alone at the start of the record, without the head and the spacing of
    // a library table.
    case LibrarySettings: return swapLibraryEntry(data).error();

    case VariableNames:
    case VariableDescriptions:
    case UserFunctionInternalNames:
    case UserFunctionDescriptions:
    case UserFunctionSignatures:
    case UserFunctionFiles:
    case UserFunctionNames:
    case LibrarySearchLists: return swapTaggedList(data);
    case VariableValues: return swapTaggedList(data, swapStoredValue);
    case ClipTables: return swapTaggedList(data, swapClipTable);
    case VariableBackRefs:
    case FunctionBackRefs:
    case StyleBackRefs: return swapTaggedList(data, swapBackReferences);
    case FlowlineMarks: return swapTaggedList(data, swapFlowlineMark);
    case OpenWindows: return swapTaggedList(data, swapOpenWindow);
    case GraphicsSettings: return swapTaggedList(data, swapGraphicsSetting);
    case Cursors:
    case SmallCursors: return swapTaggedList(data, swapCursor);
    case ButtonSounds: return swapTaggedList(data, swapButtonSound);
    case Buttons: return swapTaggedList(data, itemsOf(ForeignLayout::Button));
    case ButtonInfo: return swapTaggedList(data, itemsOf(ForeignLayout::ButtonInfo));
    case FontMap: return swapTaggedList(data, itemsOf(ForeignLayout::FontMapItem));

    case IconHeaders: return swapIconHeaderBlock(data);
    case IconProperties: return swapPropertyBlock(data);
    // Just the leading short of each list is converted; for keywords, below, only the offset table
    // is.
    case IconWordLists: return swapOffsetTable(data, 4, [](Swapper& list) { return list.shorts().error(); });
    case IconKeywords: return swapOffsetTable(data, 4);

    case TextStyles: return swapForeignLayout(ForeignLayout::TextStyleTable, 0, data);
    case Picture: return swapForeignLayout(ForeignLayout::PictureStream, 0, data);
    case MovieHeader: return swapMovieHeader(data);
    case Bitmap: return swapForeignLayout(ForeignLayout::Bitmap, 0, data);
    case SoundDescriptor: return swapSoundDescriptor(data);
    // A type without a layout here is left alone and reported as a success.
    default: return Error::None;
    }
}

}  // namespace

// A second converter for the same layout replaces the first.
void swapSetConverter(ForeignLayout layout, LayoutSwapper converter) { converters()[layout] = converter; }

Error swapForeignLayout(ForeignLayout layout, uint16_t tag, Swapper& data) {
    // Looking up a layout that was never installed adds a null entry, which the next line turns
    // into an error.
    const LayoutSwapper converter = converters()[layout];
    if (!converter) return Error::MissingEntryPoint;
    const Error error = converter(tag, data);
    // A converter may return no error and still have run past the end, which only the swapper then
    // knows.
    return failed(error) ? error : data.error();
}

Error swapSubItem16(Swapper& value) {
    enum : uint8_t {
        kText = 0,
        kInteger = 1,
        kReal = 2,
        kFirstId = 4,
        kLastId = 9,
        kListText = 19,
        kSymbolText = 20
    };
    constexpr uint8_t kTextInRecord = 2;
    constexpr uint8_t kTextInOwnedRecord = 3;
    constexpr size_t kTypeOffset = 1;
    constexpr size_t kStorageOffset = 2;

    // Read through `data`, so the position stays at the start and the skips below count from
    // there. The swapper must therefore be fresh.
    const uint8_t type = readAt(value.data(), kTypeOffset).u8();
    // These types are handled ahead of the size test, because they need only 6 bytes: two that
    // stay and one long.
    if (type >= kFirstId && type <= kLastId) return value.skip(2).longs().error();
    // Any other type is converted only in its full size of 16 bytes; a value of another size is
    // left alone without an error.
    if (value.remaining() != kStoredValueSize) return Error::None;
    if (type == kInteger) value.skip(2).longs();
    if (type == kReal) value.skip(2).real();
    if (type == kText || type == kListText || type == kSymbolText) {
        const uint8_t storage = readAt(value.data(), kStorageOffset).u8();
        // The two shorts at offset 8 are converted only when the storage byte says that the text
        // is in a record. Otherwise those bytes stay as they are.
        value.skip(4).longs().shorts(storage == kTextInRecord || storage == kTextInOwnedRecord ? 2 : 0);
    }
    return value.error();
}

Error swapRecord(RecordType type, ByteSpan record, SwapDirection direction) {
    Swapper data(record, direction);
    // An empty record succeeds whatever its type, even `Unknown`, since its layout is never looked
    // up.
    return record.empty() ? Error::None : swapByType(type, data);
}

}  // namespace loom
