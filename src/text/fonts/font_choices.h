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
/// Every face on this platform is scalable.
inline std::span<const int> fontSizesOf(std::string_view /*face*/) { return fontStandardSizes(); }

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
