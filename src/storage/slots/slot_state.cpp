/*
 * Owns the in-memory state of every file slot, in one table indexed by file number. A slot is open
 * exactly while its entry holds a state, and the other functions look it up through slotState,
 * treating a free slot as having no flags, lost parts or blocks. Replacing or dropping a state
 * destroys it, so pointers to it or its blocks must not be kept across that.
 */
#include "storage/slots/slot_state.h"

#include <algorithm>

#include "storage/records/content_edits.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

// One more than the last file number, so that kLastFile itself has an entry.
std::array<std::unique_ptr<SlotState>, raw(kLastFile) + 1> slots;

bool flagOf(FileIndex file, bool SlotState::*flag) {
    const SlotState* slot = slotState(file);
    return slot && slot->*flag;
}

void setFlag(FileIndex file, bool SlotState::*flag, bool on) {
    if (SlotState* slot = slotState(file)) slot->*flag = on;
}

}  // namespace

// A number beyond the table gives null here, while resetSlotState and dropSlotState throw on it
// through at().
SlotState* slotState(FileIndex file) { return raw(file) < slots.size() ? slots[raw(file)].get() : nullptr; }
SlotState& resetSlotState(FileIndex file) {
    storageNoteEdit();
    return *(slots.at(raw(file)) = std::make_unique<SlotState>());
}

void dropSlotState(FileIndex file) {
    storageNoteEdit();
    slots.at(raw(file)).reset();
}

void fileNoteLostPart(FileIndex file, LostPart part) {
    SlotState* slot = slotState(file);
    // Each part is listed once, however often it is noted.
    if (slot && std::ranges::find(slot->lost, part) == slot->lost.end()) slot->lost.push_back(part);
}

std::vector<LostPart> fileTakeLostParts(FileIndex file) {
    SlotState* slot = slotState(file);
    // Taking the list empties it, so a loss is handed out a single time.
    return slot ? std::exchange(slot->lost, {}) : std::vector<LostPart>();
}

void fileSlotTableInit() {
    storageNoteEdit();
    slots = {};
}

void fileSlotTableFree() {
    storageNoteEdit();
    slots = {};
}

IconBlock* blockOfIcon(IconId icon) {
    const SlotState* slot = slotState(icon.file());
    if (!slot || !icon || icon.number() >= slot->capacity()) return nullptr;
    // With 256 numbers to a block, icon 300 is in blocks[1]. The capacity test above keeps the
    // index within the vector.
    return slot->blocks[icon.number() / kIconsPerBlock].get();
}

bool fileSlotIsOpen(FileIndex file) { return slotState(file) != nullptr; }

bool fileIsModified(FileIndex file) { return flagOf(file, &SlotState::modified); }
void fileSetModified(FileIndex file, bool on) { setFlag(file, &SlotState::modified, on); }
bool fileIsTemporary(FileIndex file) { return flagOf(file, &SlotState::temporary); }
void fileSetTemporary(FileIndex file, bool on) { setFlag(file, &SlotState::temporary, on); }
bool fileIsUntitled(FileIndex file) { return flagOf(file, &SlotState::untitled); }
void fileSetUntitled(FileIndex file, bool on) { setFlag(file, &SlotState::untitled, on); }
bool fileIsLibrary(FileIndex file) { return flagOf(file, &SlotState::library); }
void fileSetLibrary(FileIndex file, bool on) {
    // Of the four flags, this is the only one whose change counts as a content edit.
    storageNoteEdit();
    setFlag(file, &SlotState::library, on);
}

}  // namespace loom
