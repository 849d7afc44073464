#pragma once

#include <cstdint>

namespace loom {

/// Courses travel between two platforms, which differ in their faces, sizes and characters.
enum class TextPlatform : uint8_t {
    Own = 1,    ///< "Win" in a font map file.
    Other = 2,  ///< "Mac".
};

constexpr TextPlatform opposite(TextPlatform platform) {
    return platform == TextPlatform::Own ? TextPlatform::Other : TextPlatform::Own;
}

/// What is kept once for each direction, found by the platform that it leads from.
template <typename T>
struct PerDirection {
    T fromOther{};
    T fromOwn{};

    T& from(TextPlatform source) { return source == TextPlatform::Own ? fromOwn : fromOther; }
    const T& from(TextPlatform source) const { return source == TextPlatform::Own ? fromOwn : fromOther; }
};

/// In the order in which files hold the directions.
inline constexpr TextPlatform kSourcePlatforms[] = {TextPlatform::Other, TextPlatform::Own};

}  // namespace loom
