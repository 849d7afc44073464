/*
 * Keeps link names in a pool of the file, and each icon's offset into it in a word that also holds
 * flags. The two offset helpers use the slot unchecked, so the functions that call them first make
 * sure that the icon is valid. Searching and numbering walk the icons of the file and compare only
 * those of one type.
 */
#include "storage/libraries/link_names.h"

#include "core/text/strings.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/unique_name.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

// The offset is the upper 24 bits of the per-icon word.
constexpr int kOffsetShift = 8;
constexpr uint32_t kFlagBits = 0xFF;
constexpr uint32_t kMaxOffset = 0xFFFFFF;
constexpr uint64_t kLowestBareName = 1;

uint32_t linkNameOffset(IconId icon) {
    return slotState(icon.file())->iconWords.get(icon.number()) >> kOffsetShift;
}

void setLinkNameOffset(IconId icon, uint32_t offset) {
    auto& words = slotState(icon.file())->iconWords;
    // Offset 5 with flags 0x12 gives 0x512. Without the mask a new name would spoil the icon's
    // flags.
    words.set(icon.number(), offset << kOffsetShift | (words.get(icon.number()) & kFlagBits));
}

}  // namespace

std::string iconGetLinkName(IconId icon) {
    if (!iconIsValid(icon) || icon.number() < kFirstIconNumber) return {};
    return std::string(slotState(icon.file())->linkNames.get(linkNameOffset(icon)));
}

bool iconSetLinkName(IconId icon, std::string_view text) {
    if (!iconIsValid(icon)) return false;
    if (icon.number() < kFirstIconNumber) return true;
    SlotState& slot = *slotState(icon.file());
    // Without readable words no offset can be set, so only the removal of a name counts as done.
    if (!slot.iconWords.readable()) return text.empty();
    return slot.linkNames.set(icon, text, {linkNameOffset, setLinkNameOffset, kMaxOffset});
}

void iconDeleteLinkName(IconId icon) { iconSetLinkName(icon, {}); }

uint32_t iconLinkNameEntry(IconId icon) {
    if (!iconIsValid(icon) || icon.number() < kFirstIconNumber) return 0;
    return linkNameOffset(icon);
}

bool iconSeparateLinkName(IconId icon) {
    if (!iconIsValid(icon) || icon.number() < kFirstIconNumber) return false;
    // The icon's own name is among those compared, so a shared "Intro" gives a different name,
    // such as "Intro2".
    const std::string name = linkNameMakeUnique(icon.file(), iconType(icon), iconGetLinkName(icon));
    // Cleared first, so that the shared entry stays with the other icon.
    setLinkNameOffset(icon, 0);
    return iconSetLinkName(icon, name);
}

IconId iconFindByLinkName(FileIndex file, IconType type, std::string_view text, IconId except) {
    // Icons without a link name give an empty string, and would match an empty text.
    if (text.empty()) return {};
    for (IconId icon : iconsOfFile(file)) {
        if (iconType(icon) != type || icon.number() == except.number()) continue;
        if (strEqualNoCase(iconGetLinkName(icon), text)) return icon;
    }
    return {};
}

std::string linkNameMakeUnique(FileIndex file, IconType type, std::string_view text, size_t maxLength) {
    std::vector<std::string> names;
    for (IconId icon : iconsOfFile(file)) {
        if (iconType(icon) == type) names.push_back(iconGetLinkName(icon));
    }
    return nameMakeUnique(text, names, maxLength, kLowestBareName);
}

}  // namespace loom
