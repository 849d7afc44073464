#pragma once

// The palettes of lines, fills, modes, colours and alignments. That of the text styles is a dialog's.

#include "platform/base/color.h"

namespace loom {

inline constexpr Color kCellLineColor = Color::hex(0xC4C9D0);
inline constexpr Color kChosenCellColor = Color::hex(0xCFE3FB);
inline constexpr Color kChosenFrameColor = Color::hex(0x2F7DE1);

/// Lets `windOpen` open them.
void tbRegisterPalettes();
void tbRegisterColorsPalette();

void tbRefreshPalettes();
/// Notes in the course which of all six are open, and closes them.
void tbSavePalettes();
void tbRestorePalettes();

}  // namespace loom
