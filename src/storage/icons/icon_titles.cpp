// Storing titles, and the hash table and lists that go with them.

#include "storage/icons/icon_titles.h"

#include <algorithm>

#include "core/text/strings.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/navigate_title.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

// `titles.set` reads an icon's offset through the first function and writes a new one into the
// header through the second.
constexpr NameOffsets kTitleOffsets{
    [](IconId icon) { return iconTreeFields(icon).titleOffset; },
    [](IconId icon, uint32_t offset) {
        editIconHeader(icon, [offset](IconHeader& header) { header.titleOffset = offset; });
    },
    kMaxTitleOffset,
};

// Null both when no map is active and when the active one does not apply to titles, so callers
// need one test.
IconCharacterMap* characterMapForTitles() {
    IconCharacterMap* map = activeCharacterMap();
    return map && map->appliesTo(IconCharacterMap::Use::Titles) ? map : nullptr;
}

bool hasHighCharacters(std::string_view text) { return !std::ranges::all_of(text, isAscii); }

// 0 marks an icon without a title. No real title can be mistaken for that, as `iconTitleHash`
// never gives 0.
uint16_t hashEntryOf(IconId icon) {
    const std::string title = iconStoredTitle(icon);
    return title.empty() ? 0 : iconTitleHash(title);
}

}  // namespace

std::string iconStoredTitle(IconId icon) {
    const uint32_t offset = iconTreeFields(icon).titleOffset;
    if (offset == 0) return {};
    // Translation works on this copy; the stored bytes stay foreign until `fileRebuildTitleLists`
    // writes them back.
    std::string title(slotState(icon.file())->titles.get(offset));
    if (iconInTitleList(icon, TitleList::Foreign)) {
        if (IconCharacterMap* map = characterMapForTitles()) map->translate(title);
    }
    return title;
}

bool iconHasGeneratedTitle(IconId icon) {
    return iconType(icon) == IconType::Navigate && iconTreeFields(icon).titleOffset == 0 &&
           !iconGetInfo(icon, sel::kNavHasOwnTitle);
}

std::string iconGetTitle(IconId icon) {
    return iconHasGeneratedTitle(icon) ? navDefaultTitle(icon) : iconStoredTitle(icon);
}

bool iconSetTitle(IconId icon, std::string_view text) {
    if (!iconIsValid(icon)) return false;
    if (icon.number() < kFirstIconNumber) return true;
    SlotState& slot = *slotState(icon.file());
    if (!slot.titles.set(icon, text, kTitleOffsets)) return false;

    // This must come before the hash below. `hashEntryOf` reads the title back, and for an icon
    // still listed as foreign it would translate the new text once more.
    iconSetInTitleList(icon, TitleList::Foreign, false);
    iconSetInTitleList(icon, TitleList::HighCharacters, activeCharacterMap() && hasHighCharacters(text));
    if (slot.titleHashes.exists()) slot.titleHashes.set(icon.number(), hashEntryOf(icon));
    // Emptying the title clears the flag, so the icon goes back to its generated title.
    if (iconType(icon) == IconType::Navigate) iconSetInfo(icon, sel::kNavHasOwnTitle, !text.empty());
    return true;
}

void iconDeleteTitle(IconId icon) { iconSetTitle(icon, {}); }

void fileBuildTitleHashes(FileIndex file) {
    SlotState* slot = slotState(file);
    if (!slot) return;
    // All entries start at 0, so numbers that the walk from icon 1 does not reach read as
    // untitled.
    std::vector<uint16_t> hashes(slot->capacity());
    for (IconId icon : iconDescendants(topIcon(file))) {
        if (iconIsValid(icon)) hashes[icon.number()] = hashEntryOf(icon);
    }
    slot->titleHashes.replace(std::move(hashes));
}

bool iconInTitleList(IconId icon, TitleList which) {
    SlotState* slot = slotState(icon.file());
    return slot && slot->titleList(which).numbers.search(icon.number()) != 0;
}

void iconSetInTitleList(IconId icon, TitleList which, bool member) {
    // When membership is already as wanted nothing happens, so no number goes in twice and
    // `changed` is set only by a real change.
    if (!iconIsValid(icon) || iconInTitleList(icon, which) == member) return;
    TitleIdList& list = slotState(icon.file())->titleList(which);
    member ? void(list.numbers.insertSorted(icon.number())) : list.numbers.removeSorted(icon.number());
    list.changed = true;
}

void iconUpdateTitleList(IconId icon) {
    if (hasHighCharacters(iconStoredTitle(icon))) iconSetInTitleList(icon, TitleList::HighCharacters, true);
}

bool fileRebuildTitleLists(FileIndex file) {
    SlotState* slot = slotState(file);
    // Without a map the titles stay listed as foreign, and that counts as success.
    if (!slot || !characterMapForTitles()) return slot != nullptr;
    TitleIdList& foreign = slot->titleList(TitleList::Foreign);
    if (foreign.numbers.isEmpty()) return true;
    if (!slot->titles.readable()) return false;

    // Storing the translated text takes the icon off the list. After a failure halfway, the icons
    // already done are off it, so a second call does not translate them again.
    for (const int16_t number : IdSet(foreign.numbers)) {
        const IconId icon(file, number);
        if (iconIsValid(icon) && !iconSetTitle(icon, iconStoredTitle(icon))) return false;
    }
    // Drops what the loop passed over: numbers no longer in use, and reserved icons, for which
    // `iconSetTitle` returns early.
    foreign.numbers.clear();
    foreign.changed = true;
    return true;
}

}  // namespace loom
