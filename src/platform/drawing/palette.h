#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/color.h"

namespace loom {

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;

    constexpr Color color() const { return Color::rgb(red, green, blue); }
    static constexpr PaletteEntry of(Color color) { return {color.red(), color.green(), color.blue(), 0}; }

    friend constexpr bool operator==(PaletteEntry, PaletteEntry) = default;
};

/// A logical palette: an unchangeable list of colours that is cheap to copy. The screen has no
/// hardware palette, so a palette only gives meaning to colour indexes.
class Palette {
public:
    /// No palette.
    Palette() = default;
    explicit Palette(std::vector<PaletteEntry> entries);

    /// The 20 colours that a drawing context without a palette of its own uses.
    static Palette standard();

    explicit operator bool() const { return size() != 0; }
    std::span<const PaletteEntry> entries() const;
    size_t size() const { return entries().size(); }

    /// The colour of an entry; black for an index outside the palette.
    Color colorAt(size_t index) const;
    /// The first of the entries nearest to a colour; 0 without entries.
    size_t nearestIndex(Color color) const;

private:
    std::shared_ptr<const std::vector<PaletteEntry>> entries_;
};

}  // namespace loom
