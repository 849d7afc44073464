/*
 * Keeps the palette state that the code of this folder shares, and converts palettes to and from
 * their stored bytes. The state is one static object, which `colorInit` and `colorTerm` both put
 * back to its defaults; the change listener lies outside it and survives them. Hashes are computed
 * over the stored form, so a change to what `colorWriteLogPalette` writes also changes every hash
 * computed afterwards, and those kept with pictures and movies would no longer match.
 */
#include "graphics/colors/program_palette.h"

#include <bit>

#include "graphics/colors/palette_state.h"
#include "platform/drawing/dc.h"

namespace loom {
namespace {

constexpr uint16_t kLogPaletteVersion = 0x300;
static_assert(kEmptyLogPaletteSize == sizeof kLogPaletteVersion + sizeof(uint16_t));

/// The colours whose channels are multiples of this make up the built-in palette's cube.
constexpr int kCubeStep = 51;
// The greys run from 12 to 240; black and white are left to the cube.
constexpr int kGrayCount = 20;
constexpr int kGrayStep = 12;

/// Apart from the palette's state, which `colorInit` and `colorTerm` clear.
struct ChangeListener {
    void (*tell)() = nullptr;
} changeListener;

}  // namespace

PaletteState& paletteState() {
    static PaletteState state;
    return state;
}

void colorInit() { paletteState() = {}; }
void colorTerm() { paletteState() = {}; }

Palette colorPalette() { return paletteState().installed; }
void colorSetChangeListener(void (*listener)()) { changeListener.tell = listener; }

void colorTellPaletteChanged() {
    if (changeListener.tell) changeListener.tell();
}
PaletteHash colorPaletteKind() { return paletteState().hash; }
bool colorPreservesSystemColors() { return paletteState().preservesSystemColors; }
void colorForgetPalette() { paletteState().course = {}; }

void colorSelectPalette(Dc dc) {
    if (const Palette palette = colorPalette()) setPalette(dc, palette);
}

Palette colorReadLogPalette(ByteView stored) {
    ByteReader in(stored);
    // The version is skipped, not checked. The count is believed before the entries are read, but
    // as 16 bits it asks for 65535 entries at most.
    std::vector<PaletteEntry> entries(in.skip(sizeof kLogPaletteVersion).u16());
    // Braces evaluate from left to right, which keeps the reads in the stored order.
    for (PaletteEntry& entry : entries) entry = {in.u8(), in.u8(), in.u8(), in.u8()};
    return in.ok() ? Palette(std::move(entries)) : Palette();
}

Bytes colorWriteLogPalette(const Palette& palette) {
    ByteWriter out;
    out.u16(kLogPaletteVersion).u16(palette.size());
    for (const PaletteEntry entry : palette.entries())
        out.u8(entry.red).u8(entry.green).u8(entry.blue).u8(entry.flags);
    return out.take();
}

PaletteHash colorPaletteHash(const Palette& palette) {
    PaletteHash hash = 0;
    // The rotation makes the order of bytes count: 1 then 2 gives 0x01000002, but 2 then 1 gives
    // 0x02000001.
    for (const uint8_t byte : colorWriteLogPalette(palette)) hash = std::rotr(hash, 8) ^ byte;
    return hash;
}

Palette colorBuiltInPalette() {
    std::vector<PaletteEntry> own;
    const auto add = [&](int red, int green, int blue) {
        own.push_back(PaletteEntry::of(Color::rgb(red, green, blue)));
    };
    // Six levels a channel, 0 to 255, make 216 colours; with the 20 greys that is 236.
    for (int red = 0; red <= UINT8_MAX; red += kCubeStep) {
        for (int green = 0; green <= UINT8_MAX; green += kCubeStep) {
            for (int blue = 0; blue <= UINT8_MAX; blue += kCubeStep) add(red, green, blue);
        }
    }
    for (int gray = 1; gray <= kGrayCount; ++gray) add(gray * kGrayStep, gray * kGrayStep, gray * kGrayStep);

    const Palette standard = Palette::standard();
    std::vector<PaletteEntry> entries(standard.entries().begin(), standard.entries().end());
    // Inserting at the middle leaves half of the standard colours at each end, where
    // `colorTableFor` counts on them when it shortens a palette.
    entries.insert(entries.begin() + entries.size() / 2, own.begin(), own.end());
    return Palette(std::move(entries));
}

}  // namespace loom
