#pragma once

// The program's one logical palette. The screen has no hardware palette, so a palette is installed as it
// is, and neither the system's colours nor what is already on the screen ever change with it.

#include <cstdint>

#include "platform/base/bytes.h"
#include "platform/base/enums.h"
#include "platform/drawing/dc_handle.h"
#include "platform/drawing/palette.h"

namespace loom {

/// Tells equal palettes from different ones; it is stored with pictures and movies.
using PaletteHash = uint32_t;

/// Both leave no palette installed.
void colorInit();
void colorTerm();

/// None until one is installed.
Palette colorPalette();
/// Who hears that a palette with other colours was installed: the plug-ins' notifications, which set it.
void colorSetChangeListener(void (*listener)());
PaletteHash colorPaletteKind();
bool colorPreservesSystemColors();
/// Lets a context look up colour indexes in the installed palette.
void colorSelectPalette(Dc dc);

/// The stored form of a palette: a version, a count and the entries. None when it is damaged or empty.
Palette colorReadLogPalette(ByteView stored);
Bytes colorWriteLogPalette(const Palette& palette);
/// The stored form of a palette without entries, which is only its version and its count.
inline constexpr size_t kEmptyLogPaletteSize = 4;

/// 256 colours: the standard ones at both ends, and a colour cube and greys between them.
Palette colorBuiltInPalette();
/// The open course's own palette, or else the built-in one.
Palette colorDefaultLogPalette();
PaletteHash colorPaletteHash(const Palette& palette);

struct CoursePalette {
    Palette palette;
    PaletteHash hash = 0;
};

/// `colorDefaultLogPalette` as it was at the first call since `colorForgetPalette`.
CoursePalette colorCreatePalette();
/// For when a course is opened or closed, or its palette is changed.
void colorForgetPalette();

/// Installs `colorDefaultLogPalette` with the course's Preserve System Colors setting.
void colorUseFilePalette();
/// Installs a palette; without one, `colorDefaultLogPalette`.
void colorSetPaletteFromLog(const Palette& palette, bool preserveSystemColors);

/// The options of the script function SetPalette. Of those about system colours the first one holds.
enum class SetPaletteOption : uint32_t {
    ReplaceSystemColors = 1,
    Unchanged = 2,  ///< The palette is taken as it is, and equals no other: its hash is 0.
    PreserveSystemColors = 4,
    SystemColorsAsInCourse = 8,
};

void colorSetPalette(const Palette& palette, Flags<SetPaletteOption> options);

/// The installed palette as the record that is kept with a presentation's state.
Bytes colorSaveState();
/// Falls back on `colorUseFilePalette` when the record is absent or damaged.
void colorRestoreState(ByteView record);

}  // namespace loom
