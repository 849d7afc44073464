#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/handle.h"

namespace loom {

/// A font. Equal requests give the same handle, and a font lasts as long as the program, so nobody
/// owns one. No font stands for `systemFont()`.
using Font = Handle<struct FontTag>;

inline constexpr int kNormalWeight = 400;
inline constexpr int kBoldWeight = 700;

/// The parts of a pitch-and-family byte, as stored font records hold it.
inline constexpr uint8_t kFontPitchBits = 0x03;
inline constexpr uint8_t kFixedPitch = 0x01;
inline constexpr uint8_t kVariablePitch = 0x02;
inline constexpr uint8_t kFontFamilyBits = 0xF0;
inline constexpr uint8_t kSerifFamily = 0x10;
inline constexpr uint8_t kSansSerifFamily = 0x20;
inline constexpr uint8_t kMonospaceFamily = 0x30;

inline constexpr uint8_t kWesternCharSet = 0;
inline constexpr uint8_t kSymbolCharSet = 2;

struct FontRequest {
    /// Any letter case. The classic names ("Arial", "Helv", "Times New Roman", "System" ...) give
    /// their Liberation counterparts; any other absent face is replaced by `pitchAndFamily`.
    std::string face{};
    /// In pixels: negative for the character height, positive for the cell height, 0 for the default.
    int height = 0;
    int weight = kNormalWeight;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t pitchAndFamily = 0;

    friend auto operator<=>(const FontRequest&, const FontRequest&) = default;
};

/// In pixels. Every font is scalable and has no overhang.
struct FontMetrics {
    int height = 0;  ///< of the cell: ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;  ///< cell height less character height
    int externalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;

    int lineHeight() const { return height + externalLeading; }
};

/// Never fails: a face that cannot be had is replaced by a similar one.
Font fontFor(const FontRequest& request);
/// The font of a new drawing context: the face "System" at 10 points.
Font systemFont();
/// The font of menus, dialogs and controls.
Font interfaceFont();

const FontRequest& fontRequestOf(Font font);
const FontMetrics& fontMetrics(Font font);

/// Advances are whole pixels without kerning, smoothed or not, so the widths of pieces add up.
int textWidth(Font font, std::string_view text);
int charWidth(Font font, char character);
/// How many of a text's first bytes fit into a width.
size_t textFitCount(Font font, std::string_view text, int width);

struct FontFace {
    std::string name;
    uint8_t pitchAndFamily = 0;
    uint8_t charSet = kWesternCharSet;
};

/// The families on this machine, sorted and without duplicates.
const std::vector<FontFace>& installedFontFaces();
/// An installed family by its name in any letter case.
std::optional<FontFace> findInstalledFontFace(std::string_view name);
/// Whether a name is one of the classic ones that always give a fitting font, installed or not.
bool isClassicFontFace(std::string_view name);
/// The point sizes, ascending, of an installed face that is made of bitmaps; nothing for a face that scales
/// and for one that is not installed.
std::vector<int> fontBitmapSizes(std::string_view face);

}  // namespace loom
