#pragma once

#include "core/files/file_ref.h"
#include "platform/drawing/palette.h"

namespace loom {

/// The colours of a RIFF palette file, or the colour table of a bitmap file; at most 256. None when the file
/// cannot be read, is of neither kind or is cut short.
Palette sfPaletteLoad(const FileRef& file);

}  // namespace loom
