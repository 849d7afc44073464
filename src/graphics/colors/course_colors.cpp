/*
 * Turns icon colour codes into colours through a fixed table, and reads the course's presentation
 * colours from properties of the course's top icon. The stored background and the chroma key share
 * one helper, which gives the caller's fallback while no course is open. The background to paint
 * on is the system's window colour if the course asks for that, and otherwise the stored one.
 */
#include "graphics/colors/course_colors.h"

#include "platform/base/enums.h"
#include "platform/drawing/system_colors.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// In the order of `IconColor`.
constexpr uint32_t kIconColors[kIconColorCount] = {
    0xFFFFFF, 0xFFFF99, 0xFFCCFF, 0x99CC99, 0xFF9999, 0x99CCFF, 0xFF0000, 0x0000FF,
    0xFF00CC, 0x00FF00, 0x9966FF, 0xFF9800, 0xA8A8A8, 0xCC9966, 0x00CCFF, 0x008080,
};

Color courseColor(PropertyTag tag, Color whenAbsent) {
    if (!fileSlotIsOpen(kCourseFile)) return whenAbsent;
    // The fallback is also the property's default, so a missing property and a closed course give
    // the same colour.
    return Color{uint32_t(iconPropGetLong(topIcon(kCourseFile), tag, int32_t(whenAbsent.value)))}.plain();
}

}  // namespace

Color colorTableEntry(IconColor code) {
    // Code 15 is the last in the table; 16 already gives white.
    return raw(code) < kIconColorCount ? Color::hex(kIconColors[raw(code)]) : kWhite;
}

Color colorOfIcon(IconId icon) { return colorTableEntry(iconGetInfo(icon, sel::kIconColor)); }

void colorSetIconColor(IconId icon, IconColor code) {
    iconSetInfo(icon, sel::kIconColor, code);
    iconStampModified(icon);
}

Color colorFileBackground() {
    const bool matches =
        fileSlotIsOpen(kCourseFile) && iconGetInfo(topIcon(kCourseFile), sel::kMatchWindowColor);
    return matches ? systemColor(SystemColor::Window) : colorFileBackgroundStored();
}

Color colorFileBackgroundStored() { return courseColor(PropertyTag::BackgroundColor, kWhite); }
Color colorFileChromaKey() { return courseColor(PropertyTag::ChromaKeyColor, kDefaultChromaKey); }

}  // namespace loom
