#pragma once

// The faces and sizes that an author is offered, and the ones that new texts and buttons start with.

#include <span>
#include <vector>

#include "text/fonts/font_spec.h"

namespace loom {

bool fontIsInstalled(std::string_view face);
/// Sorted, and short enough to be stored.
std::vector<std::string> fontEnumAll();

std::span<const int> fontStandardSizes();
/// A face made of bitmaps offers the sizes it has; any other face the standard ones.
std::vector<int> fontSizesOf(std::string_view face);

struct FaceAndSize {
    std::string face;
    int size = 0;
};

enum class DefaultFont : uint8_t { Text, Button };

FaceAndSize fontSettingRead(DefaultFont which);
void fontSettingDefaults();
/// Both concern `DefaultFont::Text`.
void fontSaveDefault(std::string_view face, int size);
FontSpec fontLoadDefault();

}  // namespace loom
