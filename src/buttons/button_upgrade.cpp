/*
 * Brings the custom buttons of an older file up to date, working on stored bytes because old
 * records need not fit the current structures. Most steps first copy the items they need out of
 * the lists and then write back, so that no list changes while it is being walked. `storedButtons`
 * and `stateSounds` gather that input for buttons and for their sounds. Descriptors need their
 * type before sounds are cut anew, since `upgradeRechunkSound` goes by the type. Renumbering has
 * to reach the lists, the default and the responses alike, or they would name different buttons.
 */
#include "buttons/button_upgrade.h"

#include "buttons/button_record.h"
#include "buttons/button_sounds.h"
#include "buttons/button_store.h"
#include "core/containers/tag_list.h"
#include "lang/values/conversion.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

// 100 - 39 = 61, so the lowest old number lands on the lowest current one.
constexpr uint16_t kNumberShift = kFirstFileButton - kOldFirstFileButton;

// The stored button record.
constexpr size_t kFlagsOffset = 0;
constexpr size_t kGraphicOffset = 6;
// A two-byte number, so a record needs at least 10 bytes to name sounds.
constexpr size_t kSoundRecordOffset = 8;
// Bits of the flags byte. Upgrading a graphic clears this one and sets the next, as the graphic
// number then means a style.
constexpr uint8_t kOldArtworkFlag = 0x04;
constexpr uint8_t kStandardStyleFlag = 0x02;

/// The graphics of the program's old artwork, and the standard styles that replaced them.
struct GraphicReplacement {
    uint16_t artwork;
    uint16_t style;
};
// The pairs do not run in parallel order, so a style cannot be computed from its artwork number.
constexpr GraphicReplacement kReplacedGraphics[] = {{226, 9}, {227, 7}, {228, 10}, {229, 8}};

// A sound descriptor of the layout before the current one.
constexpr size_t kDescriptorKindOffset = 20;
// The last two bytes of the base: how many extra bytes follow it.
constexpr size_t kDescriptorExtraOffset = 46;
constexpr size_t kDescriptorBaseSize = 48;
// A descriptor of this kind is 48 + 32 = 80 bytes long, one of another kind 48.
constexpr uint8_t kCompressedKind = 2;
constexpr uint16_t kCompressedExtra = 32;
constexpr size_t kSoundChunkSize = 4096;
constexpr size_t kDescriptorChunkSizeOffset = 2;

RecordId buttonList(FileIndex file) { return fileRecordOf(file, HeaderWord::CustomButtons); }
RecordId infoList(FileIndex file) { return fileRecordOf(file, HeaderWord::ButtonInfo); }

/// Each button's number with its stored record.
std::vector<std::pair<uint16_t, Bytes>> storedButtons(FileIndex file) {
    // Returns copies, so callers may put items into the list while they loop. Neither size nor
    // number is checked here, so a caller must test the length before reading a field.
    std::vector<std::pair<uint16_t, Bytes>> buttons;
    fg_for_each(buttonList(file), [&](uint16_t tag, ByteView data) {
        if (tag != kButtonListHeaderItem) buttons.emplace_back(tag, copyOf(data));
        return true;
    });
    return buttons;
}

/// A sound's first chunk is its descriptor, unless its type says otherwise: directories of the versions
/// before records had types tell none.
bool isSoundDescriptor(RecordId first) {
    const RecordType type = rmRecordType(first);
    // `Unknown` passes as a descriptor, or sounds from untyped directories would be left without
    // the upgrade.
    return type == RecordType::SoundDescriptor || type == RecordType::Unknown;
}

uint16_t soundRecordOf(ByteView record) {
    // A record too short to hold the field counts as one without sounds.
    return record.size() >= kSoundRecordOffset + 2 ? readAt(record, kSoundRecordOffset).u16() : 0;
}

/// The data lists of every state sound of the file's buttons: sound record and item.
std::vector<std::pair<RecordId, uint16_t>> stateSounds(FileIndex file) {
    // Collected in full before a caller writes, because the converters put items back into these
    // same groups.
    std::vector<std::pair<RecordId, uint16_t>> sounds;
    for (const auto& [number, record] : storedButtons(file)) {
        const RecordId group(file, soundRecordOf(record));
        if (!group) continue;
        fg_for_each(group, [&](uint16_t item, ByteView) {
            if (buttonSoundItemIsData(item)) sounds.emplace_back(group, item);
            return true;
        });
    }
    return sounds;
}

/// Tags of one list moved up by the shift; the header item's last number instead.
Error renumberList(FileIndex file, HeaderWord word, RecordType type) {
    const RecordId list = fileRecordOf(file, word);
    // A file without this list has nothing to move, which is no error.
    if (!list) return Error::None;
    // Built aside and stored in one piece. Moving items within the list could overwrite others: 39
    // would land on 100 before the old 100 had gone to 161. Until the final put, the stored list
    // is untouched.
    TagList moved;
    bool fits = true;
    fg_for_each(list, [&](uint16_t tag, ByteView data) {
        if (tag == kButtonListHeaderItem) {
            Bytes header = copyOf(data);
            // Moves the last number in bytes 2 and 3 along with the buttons, so that numbering
            // goes on from the right place. The version in front keeps its value.
            if (header.size() >= 4) writeAt(header, 2).u16(readAt(header, 2).u16() + kNumberShift);
            fits = fits && moved.setItem(tag, header, TagList::Limit::Large);
        } else {
            fits = fits && moved.setItem(uint16_t(tag + kNumberShift), data, TagList::Limit::Large);
        }
        return true;
    });
    if (!fits) return Error::OutOfMemory;
    return rmPutRecord(list, type, copyOf(moved.bytes()));
}

}  // namespace

Bytes soundHeaderUpgrade(ByteView old) {
    constexpr size_t kRateOffset = 28;
    constexpr size_t kOldRateSize = 10;
    constexpr size_t kOldHeaderSize = 50;
    // Length is the one test made, so a longer header that already has the eight-byte rate must
    // not be passed in: its rate would be converted again.
    if (old.size() < kOldHeaderSize) return copyOf(old);
    ByteWriter out;
    out.bytes(old.first(kRateOffset));
    // Bytes 28 to 37 become 28 to 35. A 50-byte header shrinks to 48, and a field at 48 moves to
    // 46, while those before 28 stay where they are.
    out.f64(real80ToDouble(old.subspan(kRateOffset).first<kOldRateSize>()));
    out.bytes(old.subspan(kRateOffset + kOldRateSize));
    return out.take();
}

Bytes upgradeSoundDescriptor(ByteView old) {
    Bytes descriptor = copyOf(old);
    // Makes room for the fields at 20 and 46, which are used next whatever the input's length.
    if (descriptor.size() < kDescriptorExtraOffset + 2) descriptor.resize(kDescriptorExtraOffset + 2);
    const uint16_t extra = descriptor[kDescriptorKindOffset] == kCompressedKind ? kCompressedExtra : 0;
    writeAt(descriptor, kDescriptorExtraOffset).u16(extra);
    // Cuts or grows to the exact length. With the compressed kind, 60 bytes become 80; with
    // another kind they become 48, and what lay behind the base is dropped.
    descriptor.resize(kDescriptorBaseSize + extra);
    return descriptor;
}

int buttonUpgradeCount(FileIndex file) { return int(storedButtons(file).size()); }

bool buttonUpgradeHasSounds(FileIndex file) {
    for (const auto& [number, record] : storedButtons(file)) {
        if (soundRecordOf(record) != 0) return true;
    }
    return false;
}

Error buttonUpgradeSoundDescriptors(FileIndex file) {
    // A sound whose list or first chunk cannot be read is passed over, and the others still get
    // their turn. The result is `None` in each case.
    for (const auto& [group, item] : stateSounds(file)) {
        Result<ChunkList> list = chunkListFromBytes(file, fg_get_item(group, item));
        if (!list || chunkListCount(*list) == 0) continue;
        const RecordId first = chunkRecordId(*list, 1);
        if (!isSoundDescriptor(first)) continue;
        const Result<Bytes> old = rmCopyRecord(first);
        if (!old) continue;
        // The rate has to shrink first, since the second step uses offsets that hold after the
        // fields behind it have moved up.
        const Bytes upgraded = upgradeSoundDescriptor(soundHeaderUpgrade(*old));
        if (failed(chunkPut(*list, 1, RecordType::SoundDescriptor, upgraded))) {
            rmDeleteRecord(first);
        }
    }
    return Error::None;
}

Error buttonUpgradeNumbers(FileIndex file) {
    // Nothing here tells whether a file has been renumbered already, so this must run once per
    // file: a second run would turn 100 into 161.
    if (const Error error = renumberList(file, HeaderWord::CustomButtons, RecordType::Buttons); failed(error))
        return error;
    thermAdvance();
    if (const Error error = renumberList(file, HeaderWord::ButtonInfo, RecordType::ButtonInfo); failed(error))
        return error;
    thermAdvance();

    const IconId top = topIcon(file);
    if (Bytes preferred = iconPropGet(top, PropertyTag::ButtonInfo); preferred.size() >= 2) {
        // Numbers below 39 are not custom buttons and stay. The bytes behind the number are
        // written back unchanged.
        if (const uint16_t number = readAt(preferred, 0).u16(); number >= kOldFirstFileButton) {
            writeAt(preferred, 0).u16(number + kNumberShift);
            (void)iconPropSet(top, PropertyTag::ButtonInfo, preferred);
        }
    }
    thermAdvance();

    // A library keeps its icons under its own root, a course under its top icon.
    const IconId root = fileIsLibrary(file) ? libraryRoot(file) : top;
    for (IconId icon : iconDescendants(root)) {
        // The button number is read just for icons that have a button attached.
        if (iconGetInfo(icon, sel::kAttachKind) == AttachKind::Button) {
            const uint16_t number = iconGetSetting(icon, sel::kButtonNumber);
            if (number >= kOldFirstFileButton)
                iconSetSetting(icon, sel::kButtonNumber, number + kNumberShift);
        }
        // Advances per icon, with or without a button, so the progress total has to count icons
        // for this step.
        thermAdvance();
    }
    return Error::None;
}

Error buttonUpgradeResourceGraphics(FileIndex file) {
    for (auto& [number, record] : storedButtons(file)) {
        thermAdvance();
        // Both bytes of the graphic must be there, and the flag must say that the number means old
        // artwork. Without the flag, a 226 would be something else.
        if (record.size() < kGraphicOffset + 2 || !(record[kFlagsOffset] & kOldArtworkFlag)) continue;
        const uint16_t graphic = readAt(record, kGraphicOffset).u16();
        for (const GraphicReplacement& replacement : kReplacedGraphics) {
            // Compares the number read before the loop, so a style just written cannot match a
            // later row. Artwork missing from the table leaves the record and its flag alone.
            if (graphic != replacement.artwork) continue;
            writeAt(record, kGraphicOffset).u16(replacement.style);
            // Other bits are kept: flags 0x05 with graphic 226 become flags 0x03 with style 9.
            record[kFlagsOffset] = (record[kFlagsOffset] & ~kOldArtworkFlag) | kStandardStyleFlag;
            if (const Error error = fg_put_item(buttonList(file), RecordType::Buttons, number, record);
                failed(error))
                return error;
        }
    }
    return Error::None;
}

Error buttonUpgradeDescriptions(FileIndex file) {
    // Copied out first, because the loop below puts items into the same list.
    std::vector<std::pair<uint16_t, Bytes>> infos;
    fg_for_each(infoList(file), [&](uint16_t tag, ByteView data) {
        infos.emplace_back(tag, copyOf(data));
        return true;
    });
    for (const auto& [number, stored] : infos) {
        thermAdvance();
        std::optional<ButtonInfo> info = buttonInfoFromBytes(stored);
        if (!info) continue;
        const uint8_t before = info->nameCharset;
        // Setting the name to itself has `buttonSetName` work out `nameCharset` afresh.
        buttonSetName(*info, info->name);
        // An info whose mark was right already is not written again.
        if (info->nameCharset == before) continue;
        if (const Error error =
                fg_put_item(infoList(file), RecordType::ButtonInfo, number, buttonInfoToBytes(*info));
            failed(error))
            return error;
    }
    return Error::None;
}

Result<ChunkList> upgradeRechunkSound(const ChunkList& list) {
    const RecordId first = chunkRecordId(list, 1);
    // Needs at least one chunk in the list. The type must be exact here: an `Unknown` first chunk
    // is joined in as sound data, unlike in `isSoundDescriptor`.
    const bool described = rmRecordType(first) == RecordType::SoundDescriptor;
    const Result<Bytes> data = chunkListJoin(list, described ? 2 : 1);
    if (!data) return data.error();
    const RecordType pieces = described ? RecordType::SoundData : RecordType::MediaPiece;
    // With a descriptor the pieces start at chunk 2, leaving 1 free for it. 10000 bytes then
    // become chunks 2 to 4, of 4096, 4096 and 1808 bytes.
    Result<ChunkList> chunks =
        chunkListFromData(list.file, pieces, *data, kSoundChunkSize, described ? 2 : 1);
    if (!chunks || !described) return chunks;
    // The new list gets its own copy, so that the caller can delete the old chunks, descriptor
    // included, without harming it.
    Result<Bytes> descriptor = rmCopyRecord(first);
    Error error = descriptor ? Error::None : descriptor.error();
    if (!failed(error)) {
        if (descriptor->size() < kDescriptorChunkSizeOffset + 4)
            descriptor->resize(kDescriptorChunkSizeOffset + 4);
        // The descriptor states the chunk size in the four bytes from 2 on, and has to agree with
        // how the data was just cut.
        writeAt(*descriptor, kDescriptorChunkSizeOffset).u32(kSoundChunkSize);
        error = chunkPut(*chunks, 1, RecordType::SoundDescriptor, *std::move(descriptor));
    }
    if (failed(error)) {
        // The caller gets an error and no list, so the new records have to go here or nothing
        // would name them.
        chunkListDeleteAll(*chunks);
        return error;
    }
    return chunks;
}

Error convertButtonSoundChunks(FileIndex file) {
    Error result = Error::None;
    for (const auto& [group, item] : stateSounds(file)) {
        thermAdvance();
        Result<ChunkList> list = chunkListFromBytes(file, fg_get_item(group, item));
        if (!list || chunkListCount(*list) == 0) continue;
        Result<ChunkList> chunks = upgradeRechunkSound(*list);
        // Both sets of chunks exist until the item names the new one. Deleting the old set earlier
        // would leave the button without its sound if the put failed.
        Error error = chunks ? fg_put_item(group, RecordType::ButtonSounds, item, chunkListToBytes(*chunks))
                             : chunks.error();
        if (!failed(error)) {
            chunkListDeleteAll(*list);
        } else if (chunks) {
            // The item still names the old chunks, so it is the new ones that go.
            chunkListDeleteAll(*chunks);
        }
        // Keeps the first error and goes on, so one bad sound does not hold up the others.
        if (failed(error) && !failed(result)) result = error;
    }
    return result;
}

std::vector<ButtonRecordRole> buttonUpgradeRecordRoles(FileIndex file) {
    // Changes nothing in the file. A record that several buttons name is listed once for each of
    // them.
    std::vector<ButtonRecordRole> roles;
    for (const auto& [number, stored] : storedButtons(file)) {
        const std::optional<ButtonRecord> record = buttonRecordFromBytes(stored);
        if (!record) continue;
        if (buttonHasPictureRecord(*record))
            roles.push_back({RecordId(file, record->picture), RecordType::Picture});
        if (record->soundRecord == 0) continue;
        const RecordId group(file, record->soundRecord);
        roles.push_back({group, RecordType::ButtonSounds});
        fg_for_each(group, [&](uint16_t item, ByteView data) {
            if (!buttonSoundItemIsData(item)) return true;
            if (const Result<ChunkList> list = chunkListFromBytes(file, data)) {
                // Chunks count from 1. The first may be a descriptor, even if its type is still
                // unknown; those after it are sound data.
                for (size_t chunk = 1; chunk <= chunkListCount(*list); ++chunk) {
                    const bool descriptor = chunk == 1 && isSoundDescriptor(chunkRecordId(*list, 1));
                    roles.push_back({chunkRecordId(*list, chunk),
                                     descriptor ? RecordType::SoundDescriptor : RecordType::SoundData});
                }
            }
            return true;
        });
    }
    return roles;
}

}  // namespace loom
