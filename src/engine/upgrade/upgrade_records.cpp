// The upgrade rules that work on a file's records.

#include <map>
#include <set>

#include "buttons/button_upgrade.h"
#include "core/alerts/alerts.h"
#include "core/containers/tag_list.h"
#include "core/text/string_table.h"
#include "engine/upgrade/upgrade_rules.h"
#include "engine/upgrade/upgrade_step.h"
#include "graphics/picture/pig_records.h"
#include "lang/variables/user_variables.h"
#include "platform/system/clock.h"
#include "storage/groups/file_group.h"
#include "storage/groups/offset_table.h"
#include "storage/icons/data_records.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_header.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/link_names.h"
#include "storage/records/record_cache.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

// ---- The records of user code and libraries

constexpr size_t kMaxFunctionNameItem = 41;
// isSignatureItem accepts an item only when each byte before its first zero is one of these
// letters.
constexpr std::string_view kSignatureLetters = "ABWUFDSCILPV";
constexpr uint32_t kStoredAliasMark = 1;
constexpr int kFunctionWaitSeconds = 5;
constexpr int kSecondMs = 1000;
constexpr int kPumpIntervalMs = 100;
/// Followed by the title of the icon whose records are converted.
constexpr int kConvertingIconString = 7741;

/// The words that name records whose numbers must differ; word 30 and the version are not compared.
bool isComparedWord(int word) {
    // Two words outside the ranges may hold the same number as another word without recordFails
    // counting them.
    return (word >= 2 && word <= 29) || (word >= 31 && word <= 33) || word == 35 || word == 36;
}

// The first zero byte has to be the last byte, so the item is exactly one terminated string: the
// four bytes of "abc" and its zero pass, as 3 + 1 == 4. Empty data has no zero and fails. The
// limit counts the zero, so kMaxFunctionNameItem leaves room for 40 characters.
bool isTextItem(ByteView data, size_t maxLength) {
    const auto nul = std::find(data.begin(), data.end(), 0);
    return nul != data.end() && size_t(nul - data.begin()) + 1 == data.size() && data.size() <= maxLength;
}

// Checks up to the first zero or the end of the item. What follows the zero is not looked at, and
// an empty item passes.
bool isSignatureItem(ByteView data) {
    for (uint8_t c : data) {
        if (c == 0) break;
        if (kSignatureLetters.find(char(c)) == std::string_view::npos) return false;
    }
    return true;
}

// The layout is the mark, a count, and then that many runs of bytes, each after its own 32-bit
// length. One run of 3 bytes makes an item of 4 + 4 + 4 + 3 = 15 bytes. The loop ends as soon as a
// read fails, so a damaged count cannot keep it going, and bytes left over at the end fail the
// item.
bool isStoredAlias(ByteView data) {
    ByteReader in(data);
    if (data.size() < 8 || in.u32() != kStoredAliasMark) return false;
    const uint32_t count = in.u32();
    for (uint32_t i = 0; i < count && in.ok(); ++i) in.bytes(in.u32());
    return in.ok() && in.remaining() == 0;
}

bool itemPasses(HeaderWord word, ByteView data) {
    switch (word) {
    case HeaderWord::UserCode13: return isTextItem(data, kMaxFunctionNameItem);
    // The item's own size as the limit means that its length is not restricted, only its form.
    case HeaderWord::UserCode14: return isTextItem(data, data.size());
    case HeaderWord::UserCode15: return isSignatureItem(data);
    default: return isStoredAlias(data);
    }
}

/// A tag list that ends with tag 0 within the record, holds an item, and whose items all pass their check.
bool isWellFormedGroup(HeaderWord word, ByteView record) {
    const TagListView list(record);
    if (!list.isWellFormed() || list.isEmpty()) return false;
    for (const TagItem& item : list) {
        if (!itemPasses(word, item.data)) return false;
    }
    return true;
}

// The words that recordFails is asked about. The last two have no case of their own in itemPasses
// and take its default, the stored alias check.
constexpr HeaderWord kCheckedWords[] = {HeaderWord::UserCode13, HeaderWord::UserCode14,
                                        HeaderWord::UserCode15, HeaderWord::UserCode16,
                                        HeaderWord::LibrarySearchLists};

// A word of 0 names no record and passes. Any other has to name a record that no other compared
// word names, that can be copied, and that holds a well-formed group.
bool recordFails(FileIndex file, HeaderWord word) {
    const uint16_t number = fileHeaderWord(file, word);
    if (number == 0) return false;
    // The count includes the word itself when it is a compared one, so it takes a second match to
    // fail: if two compared words both hold record 7, the count is 2 and either word fails.
    int named = 0;
    for (int other = 0; other < kHeaderWordCount; ++other) {
        named += isComparedWord(other) && fileHeaderWord(file, HeaderWord(other)) == number;
    }
    if (named > 1) return true;
    const RecordId id = fileRecordOf(file, word);
    // For the library lists a stored size of 0 is a failure in itself, found before the record is
    // copied.
    if (word == HeaderWord::LibrarySearchLists && rmStoredRecordSize(id) == 0) return true;
    const Result<Bytes> record = rmCopyRecord(id);
    return !record || !isWellFormedGroup(word, *record);
}

// ---- The record conversion walk

class RecordTyping {
public:
    RecordTyping(FileIndex file, bool progress) : file_(file), progress_(progress) {}

    /// False once one has failed.
    bool give(RecordId id, RecordType type) {
        // The first role given to a record wins, since a number already in seen_ is passed over.
        // The insertion stands last in the test, so null ids and missing records are not
        // remembered. A skip counts as success, but after an error each further call does nothing
        // and answers false, which lets callers make several calls and look at ok() afterwards.
        if (failed(error_) || !id || !rmRecordExists(id) || !seen_.insert(id.number()).second)
            return !failed(error_);
        if (progress_) thermAdvance();
        if (const Error error = rmSetRecordType(id, type); failed(error)) return fail(error);
        // Records of this type are only marked; their data is not put back.
        if (type == RecordType::Special) return true;
        // Putting the unchanged data back under its new type is what makes the record due to be
        // stored again.
        Result<Bytes> data = rmCopyRecord(id);
        if (!data) return fail(data.error());
        return !failed(rmPutRecord(id, type, *std::move(data))) || fail(Error::DamagedFile);
    }
    // Types the picture first and then the bitmap records that its data names. A picture that
    // cannot be copied raises no error, and its bitmaps get no type from here.
    void givePicture(RecordId id) {
        if (!give(id, RecordType::Picture)) return;
        const Result<Bytes> picture = rmCopyRecord(id);
        if (picture) {
            for (RecordId bitmap : pigBitmapRecords(*picture, file_, BitmapRecordTypes::AlsoUntyped))
                give(bitmap, RecordType::Bitmap);
        }
    }
    /// Written only when the layout changes it.
    void convertDescriptor(RecordId id) {
        // A descriptor that cannot be read is left alone without an error, while a failed write
        // stops the whole walk through error_.
        const Result<Bytes> old = rmCopyRecord(id);
        if (!old) return;
        Bytes converted = upgradeSoundDescriptor(*old);
        if (converted != *old && failed(rmPutRecord(id, RecordType::SoundDescriptor, std::move(converted)))) {
            fail(kConversionFailed);
        }
    }
    void giveMediaRecords(IconId icon, RecordType first, RecordType others) {
        const std::optional<ChunkList> list = iconRecordListGet(icon);
        if (!list) return;
        // Chunks count from 1, and the first has a role of its own: in a Sound icon with three
        // chunks, chunk 1 is the descriptor and chunks 2 and 3 are data.
        for (size_t chunk = 1; chunk <= chunkListCount(*list); ++chunk) {
            give(chunkRecordId(*list, chunk), chunk == 1 ? first : others);
        }
    }
    // Claims the records that no role has reached and that still have no type. A failure to set
    // the type is ignored here and does not fail the conversion.
    void giveRest() {
        for (RecordId id : rmRecordIds(file_)) {
            if (!seen_.contains(id.number()) && rmRecordType(id) == RecordType::Unknown) {
                (void)rmSetRecordType(id, RecordType::Special);
            }
        }
    }
    Error error() const { return error_; }
    bool ok() const { return !failed(error_); }

private:
    bool fail(Error error) {
        error_ = error;
        return false;
    }

    FileIndex file_;
    bool progress_;
    // Holds record numbers without their file, so one object can serve one file only.
    std::set<uint16_t> seen_;
    Error error_ = Error::None;
};

// Apart from the two words tested here, a header word and the type of its record have the same
// number, which allows the plain cast.
RecordType typeOfHeaderWord(int word) {
    if (word == raw(HeaderWord::VariableIndex)) return RecordType::VariableIndex;
    if (word == raw(HeaderWord::LibrarySearchLists)) return RecordType::LibrarySearchLists;
    return RecordType(word);
}

/// Cursors of a kind that kept their image in a record of its own name it in their item.
void typeCursorRecords(RecordTyping& typing, FileIndex file) {
    constexpr size_t kKindOffset = 1;
    constexpr uint8_t kKind[] = {0, 2};
    constexpr size_t kRecordOffset = 8;
    // The numbers are collected first and typed after the walk, so that no record is rewritten
    // while the group is still being read.
    std::vector<RecordId> records;
    fg_for_each(fileRecordOf(file, HeaderWord::CustomCursors), [&](uint16_t, ByteView data) {
        // The record number takes two bytes at offset 8, so an item needs at least 10 bytes. The
        // size is tested first, which keeps the reads after it within the item.
        if (data.size() >= kRecordOffset + 2 && data[kKindOffset] == kKind[0] &&
            data[kKindOffset + 1] == kKind[1]) {
            records.push_back(RecordId(file, readAt(data, kRecordOffset).u16()));
        }
        return true;
    });
    for (RecordId record : records) typing.give(record, RecordType::LongText);
}

// Handles the icon types whose content lies in records of its own; for the others nothing is
// typed.
void typeIconContent(RecordTyping& typing, IconId icon) {
    switch (iconType(icon)) {
    case IconType::Display:
    case IconType::Interaction: typing.givePicture(iconContentRecord(icon)); break;
    case IconType::Movie:
        typing.giveMediaRecords(icon, RecordType::MovieHeader, RecordType::MovieData);
        break;
    case IconType::Sound:
        typing.giveMediaRecords(icon, RecordType::SoundDescriptor, RecordType::SoundData);
        break;
    default: break;
    }
}

}  // namespace

// An entry of 0 stands for no link name and is not compared. With the entries 0, 5, 0, 5 the
// answer comes at the second 5.
bool upgradeHasSharedLinkNames(FileIndex file) {
    std::set<uint32_t> entries;
    for (IconId icon : iconsOfFile(file)) {
        const uint32_t entry = iconLinkNameEntry(icon);
        if (entry != 0 && !entries.insert(entry).second) return true;
    }
    return false;
}

// The first icon with an entry keeps it and each later one is given its own: with the entries 5,
// 5, 5 the second and third icons are separated. A cancel is noticed between icons and does not
// undo those already separated.
Error upgradeSeparateLinkNames(FileIndex file) {
    std::set<uint32_t> entries;
    for (IconId icon : iconsOfFile(file)) {
        if (thermPump()) return Error::Cancelled;
        const uint32_t entry = iconLinkNameEntry(icon);
        if (entry != 0 && !entries.insert(entry).second) {
            if (!iconSeparateLinkName(icon)) return Error::OutOfMemory;
        }
        thermAdvance();
    }
    return Error::None;
}

// Compares the size of the top icon's stored header with the size it has when written out now. If
// the block cannot be read the answer is false, and the step does not run.
bool upgradeRootHeaderIsShort(FileIndex file) {
    const IconId top = topIcon(file);
    const Result<Bytes> headers =
        rmCopyRecord(fileRecordOf(file, iconBlockWord(top.number(), IconBlockPart::Headers)));
    if (!headers) return false;
    Bytes block = *headers;
    const size_t stored = blockU16Entry(block, top.number() % kIconsPerBlock).size();
    // A full header of 41 bytes is padded to 42, so a stored entry of 40 bytes is short and one of
    // 42 is not.
    const size_t full = storeIconHeader(iconHeader(top), top.number()).size();
    // Entries are padded to an even length. The settings that lived outside the header move in too.
    return stored < full + full % 2 || iconPropHas(top, PropertyTag::OldUncPaths) ||
           iconPropHas(top, PropertyTag::OldLongFileNames);
}

Error upgradeExpandRootIcon(FileIndex file) {
    const IconId top = topIcon(file);
    // Writing back the header just read stores it at its full present size.
    if (!iconWriteHeader(top, iconHeader(top))) return Error::OutOfMemory;
    if (file != kCourseFile) return Error::None;
    const auto carry = [top](PropertyTag tag, IconFlag flag) {
        // Without the property the flag stays as it is. The value has to be read before the
        // property is deleted, and with the property gone upgradeRootHeaderIsShort no longer finds
        // a reason to run the step.
        if (!iconPropHas(top, tag)) return;
        iconSetInfo(top, flag, iconPropGetLong(top, tag) != 0);
        (void)iconPropDelete(top, tag);
    };
    carry(PropertyTag::OldUncPaths, sel::kUncPaths);
    carry(PropertyTag::OldLongFileNames, sel::kLongFileNames);
    return Error::None;
}

bool upgradeHasBadFunctionRecords(FileIndex file) {
    return std::ranges::any_of(kCheckedWords, [file](HeaderWord word) { return recordFails(file, word); });
}

Error upgradeDropBadFunctionRecords(FileIndex file) {
    // All words are judged before any is cleared. When two of them share a record both have to go,
    // but if the first were cleared at once, the second would be the only one left with that
    // number and could pass.
    std::vector<HeaderWord> bad;
    for (HeaderWord word : kCheckedWords) {
        if (recordFails(file, word)) bad.push_back(word);
    }
    // The wait is skipped when only the library lists are bad. It lasts five rounds of ten sleeps
    // of 100 ms, with a look for a cancel before each sleep, and a cancel leaves all the header
    // words as they were.
    if (std::ranges::any_of(bad, [](HeaderWord word) { return word != HeaderWord::LibrarySearchLists; })) {
        for (int second = 0; second < kFunctionWaitSeconds; ++second) {
            for (int waited = 0; waited < kSecondMs; waited += kPumpIntervalMs) {
                if (thermPump()) return Error::Cancelled;
                clockSleep(kPumpIntervalMs);
            }
            thermAdvance();
        }
    }
    // The records stay in the file, where nothing names them any more.
    for (HeaderWord word : bad) fileSetHeaderWord(file, word, 0);
    thermAdvance();
    return Error::None;
}

// Works from the most certain roles to the least: the header, the records named by header words,
// the icon blocks, the buttons, the cursors, the content of the icons, and then the rest. The
// order matters because RecordTyping keeps the first type that a record is given.
Error convertRecords(FileIndex file, bool progress) {
    rmPurgeAll();
    RecordTyping typing(file, progress);
    if (!typing.give(RecordId(file, 1), RecordType::Header)) {
        return failed(typing.error()) ? typing.error() : kConversionFailed;
    }
    for (int word = 2; word <= raw(HeaderWord::LibrarySearchLists) && typing.ok(); ++word) {
        // Record30 gets no role here; it is deleted by convertUserVariables, which belongs to a
        // later step.
        if (word == raw(HeaderWord::Record30) || word == raw(HeaderWord::Version)) continue;
        typing.give(fileRecordOf(file, HeaderWord(word)), typeOfHeaderWord(word));
    }
    // A capacity of two and a half blocks gives blocks 0, 1 and 2, so a partly used last block is
    // included. The types of the parts follow IconHeaders in the order of the parts.
    for (int block = 0; block * kIconsPerBlock < fileIconCapacity(file) && typing.ok(); ++block) {
        for (int part = 0; part < kIconBlockParts; ++part) {
            const HeaderWord word = iconBlockWord(block * kIconsPerBlock, IconBlockPart(part));
            typing.give(fileRecordOf(file, word), RecordType(raw(RecordType::IconHeaders) + part));
        }
    }
    for (const ButtonRecordRole& role : buttonUpgradeRecordRoles(file)) {
        if (role.type == RecordType::Picture) {
            // Pictures take a path of their own because their bitmaps need a type too.
            typing.givePicture(role.record);
        } else if (typing.give(role.record, role.type) && role.type == RecordType::SoundDescriptor) {
            // The descriptor's layout is changed only after give has typed the record and put its
            // old bytes back.
            typing.convertDescriptor(role.record);
        }
    }
    typeCursorRecords(typing, file);
    // Up to here a failure is returned without an alert, as there is no icon to name; in the walk
    // below the alert names the icon that failed.
    if (!typing.ok()) return typing.error();
    for (IconId root : {topIcon(file), libraryRoot(file), hyperlinkRoot(file)}) {
        for (IconId icon : iconSubtree(root)) {
            if (progress) thermSetText(strLoadText(kConvertingIconString) + iconGetTitle(icon));
            typeIconContent(typing, icon);
            if (!typing.ok()) {
                alertShow(Alert::ConversionAborted, iconGetTitle(icon), icon.bits());
                return typing.error();
            }
        }
    }
    // Has to come last, since it would otherwise mark records as Special whose real role is still
    // to be found.
    typing.giveRest();
    return Error::None;
}

Error convertUserVariables(FileIndex file) {
    if (!fileSlotIsOpen(file)) return kConversionFailed;
    const Result<RecordId> values = fileEnsureRecord(file, HeaderWord::VariableValues);
    if (!values) return Error::TooManyRecords;
    // The compact form of an integer 0: a zero byte and the type.
    constexpr uint8_t kIntegerZero[] = {0, 1};
    for (const NamedVariable& variable : varNames(file)) {
        if (variable.name.empty() || variable.name == "%") continue;
        const uint16_t tag = uint16_t(raw(variable.id));
        // A variable that already has a stored value keeps it. One with id 12 and no item gets the
        // two bytes of kIntegerZero under tag 12.
        if (fgItemLength(*values, tag) != 0) continue;
        if (const Error error = fg_put_item(*values, RecordType::VariableValues, tag, kIntegerZero);
            failed(error))
            return error;
    }
    fileForgetMissingRecord(file, HeaderWord::VariableValues);
    // The old table goes only after each value has been stored, so an error in the loop leaves it
    // in place.
    fileDeleteRecordOf(file, HeaderWord::Record30);
    // Matches the fixed weight of 3 that this step has in the rule table.
    thermAdvance(3);
    return Error::None;
}

// One bad icon does not stop the others: the loop goes on and the first error is returned at the
// end. If the second and fourth icons fail, the answer is the error of the second.
Error convertSoundChunks(FileIndex file) {
    Error result = Error::None;
    for (IconId icon : upgradeTreeIcons(file)) {
        thermAdvance();
        // Icons with a link index are passed over, so only sounds that hold their own record list
        // are cut anew.
        if (iconType(icon) != IconType::Sound || iconLinkIndex(icon) != 0) continue;
        const std::optional<ChunkList> list = iconRecordListGet(icon);
        if (!list || chunkListCount(*list) == 0) continue;
        Result<ChunkList> chunks = upgradeRechunkSound(*list);
        // The new list is attached only when the cutting succeeded; otherwise the icon keeps its
        // old one.
        const Error error = chunks ? iconRecordListAttach(icon, *chunks) : chunks.error();
        if (failed(error) && !failed(result)) result = error;
    }
    return result;
}

}  // namespace loom
