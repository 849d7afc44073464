#pragma once

#include <cstdint>

namespace loom {

/// A colour as files and scripts hold it: red in the lowest byte, then green and blue. The top byte is 0
/// for a plain colour, 1 for an index into the selected palette and 2 for its nearest entry.
struct Color {
    uint32_t value = 0;

    static constexpr Color rgb(uint8_t red, uint8_t green, uint8_t blue) {
        return {uint32_t(red | green << 8 | blue << 16)};
    }
    /// From the familiar notation 0xRRGGBB.
    static constexpr Color hex(uint32_t rrggbb) { return rgb(rrggbb >> 16, rrggbb >> 8, rrggbb); }
    static constexpr Color paletteIndex(uint16_t index) { return {kIndexKind << 24 | index}; }

    constexpr uint8_t red() const { return value; }
    constexpr uint8_t green() const { return value >> 8; }
    constexpr uint8_t blue() const { return value >> 16; }
    constexpr uint32_t toHex() const { return red() << 16 | green() << 8 | blue(); }

    constexpr bool isPaletteIndex() const { return value >> 24 == kIndexKind; }
    constexpr uint16_t index() const { return value; }
    constexpr Color plain() const { return {value & 0xFFFFFF}; }
    constexpr Color paletteRelative() const { return {plain().value | kNearestKind << 24}; }

    friend constexpr bool operator==(Color, Color) = default;

    static constexpr uint32_t kIndexKind = 1;
    static constexpr uint32_t kNearestKind = 2;
};

inline constexpr Color kBlack = Color::hex(0x000000);
inline constexpr Color kWhite = Color::hex(0xFFFFFF);

}  // namespace loom
