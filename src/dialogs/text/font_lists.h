#pragma once

// Combo boxes of faces and sizes.

#include <string_view>

#include "platform/windows/window_handle.h"

namespace loom {

void fontFaceListFill(Window dialog, int item);
/// Selects the entry with that text in any case, adding it if need be.
void listSelectByText(Window dialog, int item, std::string_view text);

inline constexpr int kLargestTypedFontSize = 10000;

/// The data of "Other ..."; that of the other entries is their size.
inline constexpr int kOtherFontSize = 0;
/// Offers the face's sizes and `size`, which it selects.
void fontSizeListFill(Window dialog, int item, std::string_view face, int size);

}  // namespace loom
