/*
 * Holds palette entries in one shared, constant list, so copies of a palette point to the same
 * data. Both lookups, by index and by colour, read through `entries`, which turns a missing list
 * into an empty span.
 */
#include "platform/drawing/palette.h"

#include <algorithm>
#include <utility>

namespace loom {

Palette::Palette(std::vector<PaletteEntry> entries)
    : entries_(std::make_shared<const std::vector<PaletteEntry>>(std::move(entries))) {}

Palette Palette::standard() {
    static const Palette palette({
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    });
    return palette;
}

std::span<const PaletteEntry> Palette::entries() const {
    return entries_ ? std::span(*entries_) : std::span<const PaletteEntry>();
}

Color Palette::colorAt(size_t index) const { return index < size() ? entries()[index].color() : kBlack; }

size_t Palette::nearestIndex(Color color) const {
    // Squared distance in red, green and blue; the differences are ints, so they may be negative.
    // In the standard palette (130, 0, 0) is 4 away from (128, 0, 0), which gives index 1.
    const auto distance = [color](PaletteEntry entry) {
        const int red = entry.red - color.red();
        const int green = entry.green - color.green();
        const int blue = entry.blue - color.blue();
        return red * red + green * green + blue * blue;
    };
    const auto all = entries();
    return static_cast<size_t>(std::ranges::min_element(all, {}, distance) - all.begin());
}

}  // namespace loom
