#pragma once

// Knowledge-object palettes: small floating windows that show the knowledge objects of one category as a
// grid of icon pictures. One is dragged onto a map to be put in there, an icon dropped onto a palette is
// saved into its category as a new knowledge object, and a palette's pop-up menu makes a category, deletes a
// knowledge object or shows another category. The settings keep the open palettes between runs.

#include <optional>
#include <string>

#include "core/ids.h"
#include "platform/windows/window.h"

namespace loom {

/// Window > Model Palette: a palette of the default category, which is made when it is missing.
void koPaletteOpen();
/// A palette of a category folder; none when the window cannot be made.
Window koPaletteCreate(const std::string& folder, std::optional<Rect> place = std::nullopt);

/// The selected icons of the active map, saved as a knowledge object of the palette's category, named
/// after the dropped icon.
void koPaletteDropIcon(Window palette, IconId icon);

/// Whether a new category's name is one plain folder name: no separator, no drive, not "." or "..".
bool koCategoryNameIsPlain(std::string_view name);
/// The file name that a title gives a new knowledge object: no separators or characters that file names
/// may not hold, and "Untitled" for what is left empty.
std::string koSafeFileName(std::string_view title);

/// When the main window closes: the palettes that are open, with their places.
void koPalettesSave();
/// At start-up: opens those again, and has them follow the bank from then on.
bool koPalettesStart();
void koPalettesEnd();

}  // namespace loom
