#pragma once

// A set of text attributes. A style sets only those in its mask and leaves the rest to the text's others.
// Fields may be read directly; change them through the setters, which keep the mask true.

#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/drawing/dc.h"
#include "text/fonts/font_spec_cache.h"

namespace loom {

/// Bits 0 to 6 of a mask are those of `FontStyle`: see `attributesOf`.
enum class TextAttribute : uint32_t {
    Face = 0x100,
    Size = 0x200,
    ParaAlign = 0x800,
    NumberFormat = 0x1000,
    Color = 0x4000,
    LeftMargin = 0x100000,
    RightMargin = 0x200000,
    FirstIndent = 0x400000,
    Tabs = 0x800000,
    Cursor = 0x1000000,
    Interactivity = 0x2000000,
    AutoHighlight = 0x4000000,
    Complete = 0x8000000,  ///< Marks the default style and its copy.
    Link = 0x10000000,
};
using TextAttributes = Flags<TextAttribute>;

constexpr TextAttributes attributesOf(FontStyles styles) {
    return TextAttributes::fromBits((styles & kAllFontStyles).bits());
}
constexpr FontStyles fontStylesIn(TextAttributes mask) {
    return FontStyles::fromBits(uint16_t(mask.bits())) & kAllFontStyles;
}

inline constexpr TextAttributes kParagraphAttributes = TextAttribute::ParaAlign | TextAttribute::LeftMargin |
                                                       TextAttribute::RightMargin |
                                                       TextAttribute::FirstIndent | TextAttribute::Tabs;
inline constexpr TextAttributes kHotTextAttributes =
    TextAttribute::Cursor | TextAttribute::Interactivity | TextAttribute::AutoHighlight | TextAttribute::Link;

enum class TextStyleKind : uint16_t {
    Local = 0,  ///< Character attributes only.
    DefaultCopy = 1,
    Named = 2,
    Paragraph = 3,
    StylesOff = 4,  ///< A local style that only turns font styles off.
};

enum class TextStyleFlag : uint16_t {
    InUse = 0x01,
    Temporary = 0x02,  ///< Made for a text that is being edited.
    RedefinedForUsers = 0x04,
    ButtonLabel = 0x08,
    Referenced = 0x10,  ///< By an icon, at the last save.
    RedefinedForReferrers = 0x20,
    FaceByMetrics = 0x40,
    FontsMapped = 0x80,
};
inline constexpr Flags<TextStyleFlag> kRedefinitionMarks =
    TextStyleFlag::RedefinedForUsers | TextStyleFlag::RedefinedForReferrers;

enum class ParaAlign : int16_t { Left = 0, Center = 1, Right = 2, Justify = 3 };
enum class HotTextTrigger : uint8_t { Click = 0, DoubleClick = 1, CursorWithin = 2 };

/// A stored style name, with its NUL.
inline constexpr size_t kStyleNameSize = 40;

struct TextStyle {
    TextAttributes mask;
    Color colour;
    uint32_t numberFormat = 0;  ///< The bits of `NumberStyle`.
    Flags<TextStyleFlag> slotFlags;
    TextStyleKind kind = TextStyleKind::Local;
    HotTextTrigger interactivity = HotTextTrigger::Click;
    FontStyles styleBits;
    ParaAlign paraAlign = ParaAlign::Left;
    int16_t firstIndent = 0;
    int16_t leftMargin = 0;
    int16_t rightMargin = 0;
    /// Distances from the text's left edge, in rising order. A negated one is a decimal tab.
    std::vector<int> tabs;
    uint16_t cursor = 0;  ///< A cursor's stored number.
    uint16_t link = 0;    ///< The number of a Navigate icon under the file's `hyperlinkRoot`.
    FontNameId fontNameId = FontNameId::None;
    int16_t pointSize = 0;
    mutable FontSpecId fontSpecId = FontSpecId::None;  ///< Read it through `txtStyleFontSpecId`.
    std::string name;

    /// Stored fields that mean nothing here.
    uint8_t spareByte = 0;
    std::array<uint16_t, 2> spareWords{};

    bool sets(TextAttributes attributes) const { return mask.has(attributes); }
    bool isNamed() const { return kind == TextStyleKind::Named; }
};

void txtStyleSetFontName(TextStyle& style, std::string_view face, TextPlatform platform = TextPlatform::Own);
void txtStyleSetSize(TextStyle& style, int points);
/// A size of the other platform goes through the font map for the style's face.
void txtStyleSetSizeMapped(TextStyle& style, int points, TextPlatform platform);
/// Both face and size.
void txtStyleSetFontSpec(TextStyle& style, FontSpecId spec);
/// Each of `which` is turned on or off as in `values`.
void txtStyleSetStyleBits(TextStyle& style, FontStyles which, FontStyles values);
void txtStyleSetColor(TextStyle& style, Color colour);
void txtStyleSetNumberFormat(TextStyle& style, uint32_t format);

void txtStyleSetParaAlign(TextStyle& style, ParaAlign alignment);
void txtStyleSetIndent(TextStyle& style, int indent);
void txtStyleSetLeftMargin(TextStyle& style, int margin);
void txtStyleSetRightMargin(TextStyle& style, int margin);
void txtStyleSetTabs(TextStyle& style, const std::vector<int>& tabs);
/// A stop of either kind at that distance stays as it is.
void txtStyleAddTab(TextStyle& style, int stop);
/// Answers the stop that was at that distance, or 0.
int txtStyleRemoveTab(TextStyle& style, int stop);

void txtStyleSetInteractivity(TextStyle& style, HotTextTrigger trigger);
void txtStyleSetAutoHighlight(TextStyle& style);
void txtStyleSetCursor(TextStyle& style, uint16_t cursor);
void txtStyleSetLink(TextStyle& style, uint16_t navigateIcon);

void txtStyleSetName(TextStyle& style, std::string_view name);
void txtStyleClearAttributes(TextStyle& style, TextAttributes attributes);

/// The target takes every attribute that the source sets.
void txtStyleCopyAttributes(const TextStyle& source, TextStyle& target);

/// The attributes that only one of the two sets, or that they set to different values.
TextAttributes txtStyleCompare(const TextStyle& a, const TextStyle& b);

/// "Arial 12 Bold Color".
std::string txtStyleDescription(const TextStyle& style);

/// The style's face and size in the cache, which gets them when it lacks them.
FontSpecId txtStyleResolveSpec(const TextStyle& style);
/// The same, but `None` for a style that sets no face.
FontSpecId txtStyleFontSpecId(const TextStyle& style);

/// Whether the font map maps the sizes of its face.
bool txtStyleFaceMapsSizes(const TextStyle& style, bool withoutFace);

/// What to draw with, and its ascent, descent and line height: all 0 for a style that sets no face.
Font txtStyleCreateFont(const TextStyle& style);
FontLineMetrics txtStyleMetrics(const TextStyle& style);

int txtStyleTextWidth(const TextStyle& style, std::string_view text);
void txtStyleTextOut(Dc dc, const TextStyle& style, Point baseline, std::string_view text);

}  // namespace loom
