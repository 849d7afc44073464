#pragma once

// The picture that the desktop shows for a file of a kind.

#include <string_view>

#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// The side of a file's picture in the heads of property dialogs.
inline constexpr int kFileIconSide = 32;

/// Draws the desktop's picture of the file's kind, `kFileIconSide` square, centred in a box. The file
/// need not exist: its name tells the kind. False when the desktop has no picture for it.
bool drawFileTypeIcon(Dc dc, std::string_view path, const Rect& box);

}  // namespace loom
