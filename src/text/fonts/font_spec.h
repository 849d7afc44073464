#pragma once

// One face at one size, measured on the display, and perhaps also as the other platform measured it.

#include <array>
#include <string>
#include <string_view>

#include "platform/drawing/font.h"
#include "text/fonts/font_names.h"

namespace loom {

/// The same bits say in a text style's mask which of them it sets.
enum class FontStyle : uint16_t {
    Bold = 0x01,
    Italic = 0x02,
    Underline = 0x04,
    Outline = 0x08,
    Shadow = 0x10,
    Superscript = 0x20,
    Subscript = 0x40,
};
using FontStyles = Flags<FontStyle>;
inline constexpr FontStyles kAllFontStyles = FontStyles::fromBits(0x7F);

/// Which of its two descriptions counts.
enum class FontMode : uint16_t { ByMetrics = 0x10, ByNameAndSize = 0x20 };

/// The font on the other platform. What has no name here is only carried along.
struct OtherFontPart {
    int16_t pointSize = 0;
    uint16_t present = 0;
    uint16_t carriedBytes = 0;
    std::array<int16_t, 2> carriedBefore{};
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t leading = 0;
    int16_t carriedAfter = 0;
};

struct FontSpec {
    OtherFontPart otherPart;

    int16_t heightPx = 0;  ///< The negated character height; -1 without a size, 0 until it is worked out.
    bool measured = false;
    bool outlineRead = false;
    bool scalable = false;
    int16_t sampleWidth = 0;
    int16_t sampleWidthBold = 0;
    int16_t cellHeight = 0;
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t internalLeading = 0;
    int16_t externalLeading = 0;
    int16_t maxCharWidth = 0;
    uint8_t pitchAndFamily = 0;
    uint8_t charSet = 0;
    int16_t overhang = 0;
    std::array<int16_t, 4> outlineMetrics{};
    int16_t pointSize = 0;

    FontStyles styleBits;
    Flags<FontMode> mode = FontMode::ByNameAndSize;
    std::string face;
};

int pointsToPixels(int points);
int pixelsToPoints(int pixels);

// Each of these drops the other platform's description and measures anew. A negative size is in pixels.
void fontSpecSet(FontSpec& spec, std::string_view face, int size);
void fontSpecSetFace(FontSpec& spec, std::string_view face);
void fontSpecSetSize(FontSpec& spec, int size);

/// Finds a size when there is only the other platform's, through the font map for `name`, and measures.
void fontSpecResolve(FontSpec& spec, FontNameId name = FontNameId::None);

/// Goes by the measures when no size is recorded.
int fontSpecPointSize(const FontSpec& spec);

inline bool fontSpecIsByMetrics(const FontSpec& spec) { return !spec.mode.has(FontMode::ByNameAndSize); }
/// False for `ByMetrics` when the other platform's size is not known.
bool fontSpecSetMode(FontSpec& spec, FontMode mode);
/// Keeps only that platform's description, if it is complete.
void fontSpecNormalize(FontSpec& spec, TextPlatform kept);

struct FontLineMetrics {
    int ascent = 0;
    int descent = 0;
    int leading = 0;

    int lineHeight() const { return ascent + descent + leading; }
};

/// As that platform measured them, or without one as the mode says.
FontLineMetrics fontMetricSet(const FontSpec& spec, std::optional<TextPlatform> platform = std::nullopt);

/// The font to draw with, in its own style or in another.
Font fontSpecCreateFont(const FontSpec& spec, FontStyles styles);
inline Font fontSpecCreateFont(const FontSpec& spec) { return fontSpecCreateFont(spec, spec.styleBits); }

}  // namespace loom
