/*
 * Stores, finds, plays and deletes the sounds of a button's states, which share one group record
 * per button. Reading goes through `ownSound`, which copes with both places for the last state's
 * data, while `storeSound` first moves such data to the present place. Setting and deleting change
 * the group at once but the `ButtonDefinition` only in memory, so the caller has to store its
 * record and information afterwards.
 */
#include "buttons/button_sounds.h"

#include "buttons/button_store.h"
#include "buttons/host.h"
#include "storage/groups/file_group.h"

namespace loom {
namespace {

// The sound record is a group: items 1 to 7 hold the data of the first seven states, items 8 to 15 the
// descriptors, and item 16 the data of the last state. Older files have those in the first descriptor's
// place.
constexpr uint16_t kFirstDescriptorItem = 8;
constexpr uint16_t kLastStateDataItem = 16;
constexpr ButtonState kLastState = kButtonStates.back();

// Up, with value 0, has item 1, and DownChecked has item 7. The same rule would give
// DisabledChecked item 8, which is the descriptor of Up, so it has item 16 instead.
uint16_t dataItem(ButtonState state) { return state == kLastState ? kLastStateDataItem : raw(state) + 1; }
uint16_t descriptorItem(ButtonState state) { return kFirstDescriptorItem + raw(state); }

// Item 8 can hold the last state's data only while Up owns no sound, because otherwise it is the
// descriptor of Up. Anything in item 16 shows that the data are in the present place.
bool lastStateIsInOldPlace(RecordId group, const ButtonRecord& button) {
    return button[kLastState].owns(ButtonPart::Sound) && !button[ButtonState::Up].owns(ButtonPart::Sound) &&
           fgItemLength(group, kLastStateDataItem) == 0;
}

uint16_t storedDataItem(RecordId group, const ButtonRecord& button, ButtonState state) {
    return state == kLastState && lastStateIsInOldPlace(group, button) ? kFirstDescriptorItem
                                                                       : dataItem(state);
}

// Gives nothing when the state only borrows, when the button has no sound record, or when the data
// cannot be read.
std::optional<ButtonSound> ownSound(FileIndex file, const ButtonRecord& button, ButtonState state) {
    const RecordId group(file, button.soundRecord);
    if (!button[state].owns(ButtonPart::Sound) || !group) return std::nullopt;
    Result<ChunkList> data =
        chunkListFromBytes(file, fg_get_item(group, storedDataItem(group, button, state)));
    if (!data) return std::nullopt;
    return ButtonSound{*std::move(data), fg_get_item(group, descriptorItem(state))};
}

Error putItem(RecordId group, uint16_t item, ByteView data) {
    return fg_put_item(group, RecordType::ButtonSounds, item, data);
}

/// The data go last: until they are stored, the state's old sound stands.
Error storeSound(RecordId group, const ButtonRecord& button, ButtonState state, const ButtonSound& sound) {
    // Has to come before the descriptor is written: giving Up a sound would overwrite item 8, and
    // with it the last state's data.
    if (lastStateIsInOldPlace(group, button)) {
        const Error error = putItem(group, kLastStateDataItem, fg_get_item(group, kFirstDescriptorItem));
        if (failed(error)) return error;
        (void)fg_delete_item(group, kFirstDescriptorItem);
    }
    // Kept so that a failure with the data can put it back beside the old sound.
    const Bytes oldDescriptor = fg_get_item(group, descriptorItem(state));
    Error error = putItem(group, descriptorItem(state), sound.descriptor);
    if (!failed(error)) error = putItem(group, dataItem(state), chunkListToBytes(sound.data));
    if (failed(error)) (void)putItem(group, descriptorItem(state), oldDescriptor);
    return error;
}

}  // namespace

bool buttonSoundItemIsData(uint16_t item) {
    return (item >= dataItem(ButtonState::Up) && item < kFirstDescriptorItem) || item == kLastStateDataItem;
}

std::optional<ButtonSound> buttonStateSound(FileIndex file, const ButtonRecord& button, ButtonState state) {
    // A borrowing state gives the sound of the state it refers to.
    return ownSound(file, button, buttonStatePart(button, state, ButtonPart::Sound));
}

void buttonPlayState(ButtonId id, ButtonState state) {
    if (const auto button = buttonGetRecord(id)) buttonPlayStateSound(buttonFileOf(id), *button, state);
}

void buttonPlayStateSound(FileIndex file, const ButtonRecord& button, ButtonState state) {
    if (const auto sound = buttonStateSound(file, button, state)) buttonHooks().playSound(*sound);
}

Error buttonSetStateSound(ButtonDefinition& button, ButtonState state, const ButtonSound& sound) {
    ButtonRecord& record = button.record;
    // Read before the new sound takes over its items, since the list of old chunks could not be
    // found afterwards.
    std::optional<ButtonSound> old = ownSound(button.file, record, state);
    const Result<RecordId> group = record.soundRecord != 0
                                       ? RecordId(button.file, record.soundRecord)
                                       : rmFindFreeRecord({button.file, kFirstFreeRecordNumber});
    if (!group) return group.error();
    if (const Error error = storeSound(*group, record, state, sound); failed(error)) return error;

    // The old chunks go only after the new sound is stored; on failure they remain in use and
    // `button` is unchanged.
    if (old) chunkListDeleteAll(old->data);
    record.soundRecord = group->number();
    record[state].setOwns(ButtonPart::Sound, true);
    record[state].setBorrows(ButtonPart::Sound, false);
    button.info[state].soundChecksum = chunkListChecksum(sound.data);
    return Error::None;
}

void buttonDeleteStateSound(ButtonDefinition& button, ButtonState state) {
    ButtonRecord& record = button.record;
    if (!record[state].owns(ButtonPart::Sound)) return;
    const RecordId group(button.file, record.soundRecord);
    // The chunks go first, as they are found through the data item. The ownership flag is cleared
    // last, because `storedDataItem` needs it to tell where the last state's data lie.
    if (auto sound = ownSound(button.file, record, state)) chunkListDeleteAll(sound->data);
    (void)fg_delete_item(group, storedDataItem(group, record, state));
    (void)fg_delete_item(group, descriptorItem(state));
    // If the group is gone along with its items, the button must not keep its number; the next
    // sound then looks for a free record.
    if (!rmRecordExists(group)) record.soundRecord = 0;
    record[state].setOwns(ButtonPart::Sound, false);
    button.info[state].soundChecksum = 0;
}

}  // namespace loom
