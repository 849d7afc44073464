// Which palette is installed: the course's, a script's, or that of a saved presentation.

#include <algorithm>

#include "graphics/colors/palette_state.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// The first word of a saved state.
constexpr uint16_t kValidState = 0;

bool coursePreservesSystemColors() {
    // The course stores the opposite setting, hence the negation. Without a course the answer is
    // true, as in a fresh `PaletteState`.
    return !fileSlotIsOpen(kCourseFile) || !iconGetInfo(topIcon(kCourseFile), sel::kReplaceSystemColors);
}

bool preservesSystemColors(Flags<SetPaletteOption> options) {
    // The order settles conflicts: options 1 and 4 together give false. With none of the three
    // set, the installed palette's setting stays in force.
    if (options.has(SetPaletteOption::ReplaceSystemColors)) return false;
    if (options.has(SetPaletteOption::PreserveSystemColors)) return true;
    if (options.has(SetPaletteOption::SystemColorsAsInCourse)) return coursePreservesSystemColors();
    return colorPreservesSystemColors();
}

}  // namespace

Palette colorDefaultLogPalette() {
    if (!fileSlotIsOpen(kCourseFile)) return colorBuiltInPalette();
    const Palette own = colorReadLogPalette(iconPropView(topIcon(kCourseFile), PropertyTag::Palette));
    // A stored palette that is absent, damaged or without entries reads as none, and the built-in
    // one replaces it.
    return own ? own : colorBuiltInPalette();
}

CoursePalette colorCreatePalette() {
    CoursePalette& course = paletteState().course;
    // An empty palette marks the cache as not filled; `colorForgetPalette` brings it back to that.
    if (!course.palette) {
        course.palette = colorDefaultLogPalette();
        course.hash = colorPaletteHash(course.palette);
    }
    return course;
}

void colorSetPaletteFromLog(const Palette& palette, bool preserveSystemColors) {
    PaletteState& state = paletteState();
    // Taken before the state is overwritten, for the comparison at the end.
    const Palette before = state.installed;
    state.isDefault = !palette;
    state.installed = palette ? palette : colorDefaultLogPalette();
    state.hash = colorPaletteHash(state.installed);
    state.preservesSystemColors = preserveSystemColors;
    // Told last, so that a listener reads the new state. Only the entries count: a change of the
    // system colours setting alone is not announced.
    if (!std::ranges::equal(before.entries(), state.installed.entries())) colorTellPaletteChanged();
}

void colorUseFilePalette() { colorSetPaletteFromLog({}, coursePreservesSystemColors()); }

void colorSetPalette(const Palette& palette, Flags<SetPaletteOption> options) {
    colorSetPaletteFromLog(palette, preservesSystemColors(options));
    // Has to follow the installation, which computes a hash of its own. Without a palette the
    // option has no effect, and the default palette keeps its real hash.
    if (palette && options.has(SetPaletteOption::Unchanged)) paletteState().hash = 0;
}

Bytes colorSaveState() {
    const PaletteState& state = paletteState();
    ByteWriter out;
    out.u16(kValidState).i32(state.preservesSystemColors);
    // A default palette is written without entries, so that restoring it installs the default of
    // the course that is open by then, not a copy of the old colours.
    out.bytes(colorWriteLogPalette(state.isDefault ? Palette() : state.installed));
    return out.take();
}

void colorRestoreState(ByteView record) {
    ByteReader in(record);
    const bool valid = in.u16() == kValidState;
    const bool preserve = in.i32() != 0;
    const ByteView stored = in.rest();
    const Palette palette = colorReadLogPalette(stored);
    // An empty stored palette and a damaged one both read as none; the size tells them apart.
    // Exactly 4 bytes mean the default palette, which still takes the saved system colours
    // setting, while other unreadable lengths fall back on the course for both.
    if (valid && (palette || stored.size() == kEmptyLogPaletteSize))
        colorSetPaletteFromLog(palette, preserve);
    else
        colorUseFilePalette();
}

}  // namespace loom
