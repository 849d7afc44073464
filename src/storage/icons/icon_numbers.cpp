// The operations of icon_tree.h that hand out icon numbers and take them back.

#include <algorithm>

#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_names.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

int chooseFreeNumber(FileIndex file, SlotState& slot) {
    const int count = slot.capacity();
    const bool usable = slot.freeNumberHint >= kFirstIconNumber && slot.freeNumberHint <= count;
    const int from = usable ? slot.freeNumberHint : kFirstIconNumber;
    int number = iconFindFreeNumber(file, from, count);
    if (number == count && from > kFirstIconNumber)
        number = iconFindFreeNumber(file, kFirstIconNumber, count);
    return slot.freeNumberHint = number;
}

}  // namespace

int iconFindFreeNumber(FileIndex file, int from, int count) {
    const SlotState* slot = slotState(file);
    if (!slot) return count;
    for (int number = std::max(from, 1); number < count; ++number) {
        if (number >= slot->capacity()) return number;
        // The icons of an unreadable block only look free.
        const IconBlock& block = *slot->blocks[number / kIconsPerBlock];
        if (block.readable() && block.header(number).type == IconType::Free) return number;
    }
    return count;
}

IconId iconCreate(FileIndex file, IconType type, std::string_view title, uint16_t number) {
    SlotState* slot = slotState(file);
    if (!slot || type == IconType::Free) return {};
    const IconId icon(file, number ? number : chooseFreeNumber(file, *slot));
    if (iconIsValid(icon) || !fileGrowIconTables(file, icon.number() + 1)) return {};
    if (!iconWriteHeader(icon, {.type = type})) return {};
    if (!iconSetTitle(icon, title)) {
        iconWriteHeader(icon, {});
        return {};
    }
    // A damaged file may have left properties under a free number.
    (void)iconPropListStore(icon, {});
    iconSetInfo(icon, sel::kMayHoldReferences, false);
    iconSetInfo(icon, sel::kNamedInExpression, false);
    iconSetInfo(icon, sel::kLinkedMark, false);
    iconSetInfo(icon, sel::kIconColor, IconColor::White);
    iconStampModified(icon);
    return icon;
}

void iconFree(IconId icon) {
    if (!iconIsValid(icon)) return;
    // This fails only in a property block that cannot be read, whose lists are empty anyway.
    (void)iconPropListStore(icon, {});
    iconDeleteContentRecord(icon);
    if (icon.file() != kCourseFile) iconDeleteLinkName(icon);
    iconSetInTitleList(icon, TitleList::HighCharacters, false);
    iconSetInTitleList(icon, TitleList::Foreign, false);
    iconWriteHeader(icon, {});

    int& hint = slotState(icon.file())->freeNumberHint;
    hint = std::min<int>(hint, icon.number());
}

}  // namespace loom
