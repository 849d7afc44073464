#pragma once

// Inside this folder only: what reader, writer and converter must agree on.

#include <cstddef>
#include <cstdint>

namespace loom {

inline constexpr size_t kPigPointSize = 4;
inline constexpr size_t kPigSpriteReservedSize = 22;
inline constexpr size_t kPigBitmapReservedSize = 20;

/// Two words of a bitmap's head that nobody reads, and that are written as this.
inline constexpr uint16_t kPigUnusedWord = 1;
inline constexpr size_t kPigUnusedWordsSize = 2 * sizeof kPigUnusedWord;

// An offset in a bitmap's head counts from the end of its own field.
inline constexpr size_t kPigInlineMaskBase = 34;
inline constexpr size_t kPigInlineImageBase = 38;
inline constexpr size_t kPigHitMaskBase = 54;

/// The mask offset of a bitmap record without a mask.
inline constexpr uint32_t kPigNoMask = 0xFFFFFFFF;

}  // namespace loom
