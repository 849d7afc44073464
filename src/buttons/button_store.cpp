/*
 * Looks up, stores, replaces and deletes buttons by id. A built-in button is answered from the
 * program's own definitions and refuses changes, while a custom one is kept as two items under the
 * same number, its record in one list of the file and its info in another. Existence hangs on the
 * record alone, so missing info reads as empty info. Writes go through `writeItem`, info before
 * record, and adding or replacing undoes its work when a write fails. Pictures and sounds are
 * freed after the stored items have stopped naming them.
 */
#include "buttons/button_store.h"

#include <set>

#include "buttons/button_editing.h"
#include "buttons/button_sounds.h"
#include "core/alerts/alerts.h"
#include "graphics/picture/pig_records.h"
#include "storage/groups/file_group.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"

namespace loom {
namespace {

/// A file has two groups with an item for each button, under its number.
struct ButtonList {
    // Finds the list's record through the file's header.
    HeaderWord word;
    // The type that the list is given when an item is written.
    RecordType type;
};
constexpr ButtonList kRecordList{HeaderWord::CustomButtons, RecordType::Buttons};
constexpr ButtonList kInfoList{HeaderWord::ButtonInfo, RecordType::ButtonInfo};

/// What a label adds to the size that the author is told.
constexpr size_t kLabelDataSize = 82;

Bytes readItem(ButtonList list, ButtonId id) {
    return fg_get_item(fileRecordOf(buttonFileOf(id), list.word), id.number());
}

/// Empty data deletes the item.
Error writeItem(ButtonList list, ButtonId id, ByteView data) {
    const FileIndex file = buttonFileOf(id);
    // Makes the group available first, so that the first button of a file has a list to go into.
    const Result<RecordId> group = fileEnsureRecord(file, list.word);
    if (!group) return group.error();
    const Error error = fg_put_item(*group, list.type, id.number(), data);
    // Runs after a failed put as well, so that the header does not go on naming a group that is
    // not there. The caller still gets the put's own error.
    fileForgetMissingRecord(file, list.word);
    return error;
}

void removeItems(ButtonId id) {
    // Reading before deleting keeps `writeItem` from setting up a list just to remove an item that
    // it never had.
    for (const ButtonList list : {kRecordList, kInfoList})
        if (!readItem(list, id).empty()) (void)writeItem(list, id, {});
}

/// The first free number after the one that was given out last.
std::optional<ButtonId> freshId(FileIndex file) {
    std::set<uint16_t> taken;
    fg_for_each(fileRecordOf(file, kRecordList.word), [&](uint16_t number, ByteView) {
        taken.insert(number);
        return true;
    });
    // The header item holds the version in bytes 0 and 1 and the last number in bytes 2 and 3.
    // Without a header the search starts at the end of the range, so that its first step wraps to
    // 100.
    const Bytes header = readItem(kRecordList, {file, kButtonListHeaderItem});
    uint16_t number = header.empty()
                          ? kLastFileButton
                          : std::max(readAt(header, sizeof kButtonListVersion).u16(), kFirstFileButton);
    // One try for each number in the range, so a full file ends the loop. After 120 come 121, 122
    // and so on; 65534 is followed by 100. Going on from the last number puts off using a deleted
    // button's number again.
    for (int tried = kFirstFileButton; tried <= kLastFileButton; ++tried) {
        number = number >= kLastFileButton ? kFirstFileButton : number + 1;
        if (!taken.contains(number)) return ButtonId(file, number);
    }
    return std::nullopt;
}

// Takes the count from the caller, not from `button.info`. The record goes last because it is what
// makes a button exist: if the info fails, no new button appears. If the record fails, the info is
// already written, and the caller has to undo that.
Error writeButton(ButtonId id, const ButtonDefinition& button, int useCount) {
    ButtonInfo info = button.info;
    info.useCount = int16_t(useCount);
    const Error error = writeItem(kInfoList, id, buttonInfoToBytes(info));
    return failed(error) ? error : writeItem(kRecordList, id, buttonRecordToBytes(button.record));
}

// Visits once per state that owns a label, so a button with three labels in one style comes up
// three times.
void forEachLabelStyle(FileIndex file, const std::function<void(ButtonId, TextStyleId)>& visit) {
    for (const ButtonId id : buttonsOfFile(file)) {
        const ButtonRecord button = buttonGetRecord(id).value_or(ButtonRecord{});
        for (const ButtonState state : kButtonStates)
            if (button[state].owns(ButtonPart::Label)) visit(id, buttonLabelStyle(file, button, state));
    }
}

void markLabelStyle(TextStyleId style) {
    // Styles numbered up to `kDefaultStyleNumber` are left without the flag.
    if (style.number() > kDefaultStyleNumber) txtStyleLock(style).slotFlags.set(TextStyleFlag::ButtonLabel);
}

}  // namespace

FileIndex buttonFileOf(ButtonId id) {
    return buttonIsStandard(id) || id.file() == FileIndex::None ? kCourseFile : id.file();
}

bool buttonExists(ButtonId id) { return buttonGetRecord(id).has_value(); }

std::optional<ButtonRecord> buttonGetRecord(ButtonId id) {
    if (buttonIsStandard(id)) return builtInButtonRecord(BuiltInButton(id.number()));
    return buttonRecordFromBytes(readItem(kRecordList, id));
}

ButtonInfo buttonGetInfo(ButtonId id) {
    if (buttonIsStandard(id)) return builtInButtonInfo(BuiltInButton(id.number()));
    return buttonInfoFromBytes(readItem(kInfoList, id)).value_or(ButtonInfo{});
}

std::optional<ButtonDefinition> buttonGet(ButtonId id) {
    const std::optional<ButtonRecord> record = buttonGetRecord(id);
    if (!record) return std::nullopt;
    // The definition carries the resolved file, so a course button asked for without a file still
    // comes back with `kCourseFile`.
    return ButtonDefinition{buttonFileOf(id), *record, buttonGetInfo(id)};
}

std::vector<ButtonId> buttonsOfFile(FileIndex file) {
    std::vector<ButtonId> buttons;
    fg_for_each(fileRecordOf(file, kRecordList.word), [&](uint16_t number, ByteView data) {
        // Items of another size are no current records and are passed over, the four-byte header
        // among them.
        if (number >= kBuiltInButtonCount && data.size() == kButtonRecordSize)
            buttons.emplace_back(file, number);
        return true;
    });
    return buttons;
}

std::optional<ButtonId> buttonAdd(const ButtonDefinition& button) {
    if (!fileSlotIsOpen(button.file)) return std::nullopt;
    const std::optional<ButtonId> id = freshId(button.file);
    if (!id) {
        alertShow(Alert::ButtonError, ButtonErrorMessage::TooMany);
        return std::nullopt;
    }
    // Written after the button itself, so a number counts as given out once its button is stored.
    // If either write fails, both items are removed.
    const Bytes header = ByteWriter().u16(kButtonListVersion).u16(id->number()).take();
    if (failed(writeButton(*id, button, 0)) ||
        failed(writeItem(kRecordList, {button.file, kButtonListHeaderItem}, header))) {
        removeItems(*id);
        alertShow(Alert::ButtonError, ButtonErrorMessage::NoMemoryToAdd);
        return std::nullopt;
    }
    return id;
}

Error buttonReplace(ButtonId id, const ButtonDefinition& button) {
    // Fetched before the write, for the use count, for putting the old state back on failure, and
    // for knowing what to free afterwards.
    std::optional<ButtonDefinition> old = buttonGet(id);
    if (!old || buttonIsStandard(id)) return Error::InvalidArgument;
    if (const Error error = writeButton(id, button, old->info.useCount); failed(error)) {
        (void)writeButton(id, *old, old->info.useCount);
        return error;
    }
    // A picture or sound record that both definitions name is still in use. Clearing its number in
    // the old copy keeps `buttonFreeData` from freeing it.
    if (old->record.picture == button.record.picture) old->record.picture = 0;
    if (old->record.soundRecord == button.record.soundRecord) old->record.soundRecord = 0;
    buttonFreeData(*old);
    return Error::None;
}

void buttonDelete(ButtonId id) {
    // The copy outlives the stored items, whose record numbers are needed to free the picture and
    // sounds.
    std::optional<ButtonDefinition> button = buttonGet(id);
    if (!button || buttonIsStandard(id)) return;
    removeItems(id);
    buttonFreeData(*button);
}

void buttonChangeUseCount(ButtonId id, int by) {
    if (buttonIsStandard(id) || !buttonExists(id)) return;
    ButtonInfo info = buttonGetInfo(id);
    // Added up as an int and then held between 0 and 32767: 0 less 1 stays 0, and 32767 plus 1
    // stays 32767.
    info.useCount = int16_t(std::clamp<int>(info.useCount + by, 0, INT16_MAX));
    (void)writeItem(kInfoList, id, buttonInfoToBytes(info));
}

size_t buttonDataSize(ButtonId id) {
    size_t size = kButtonRecordSize;
    const std::optional<ButtonRecord> button = buttonGetRecord(id);
    // A missing or built-in button counts as one bare record.
    if (!button || buttonIsStandard(id)) return size;
    const FileIndex file = buttonFileOf(id);
    if (buttonHasPictureRecord(*button)) size += pigRecordTotalSize({file, button->picture});
    size += rmRecordSize({file, button->soundRecord});
    for (const ButtonState state : kButtonStates) {
        // Counts what a state owns itself, so a label or sound borrowed from another state is not
        // added twice. Two owned labels add 164 bytes.
        if ((*button)[state].owns(ButtonPart::Label)) size += kLabelDataSize;
        if (!(*button)[state].owns(ButtonPart::Sound)) continue;
        if (const auto sound = buttonStateSound(file, *button, state)) size += chunkListDataSize(sound->data);
    }
    return size;
}

void buttonMarkLabelStyles(FileIndex file) {
    // Clearing comes first, or a style that the last label has given up would stay marked.
    txtStyleClearButtonFlags(file);
    markLabelStyle(txtStyleButtonStyle(file));
    forEachLabelStyle(file, [](ButtonId, TextStyleId style) { markLabelStyle(style); });
}

std::vector<ButtonId> buttonStyleUsers(FileIndex file, uint16_t styleNumber) {
    std::vector<ButtonId> users;
    forEachLabelStyle(file, [&](ButtonId id, TextStyleId style) {
        if (style.number() == styleNumber) users.push_back(id);
    });
    return users;
}

}  // namespace loom
