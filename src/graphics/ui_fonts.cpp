/*
 * Maps each font role to a face, height, weight and slant, and draws text in it. The drawing
 * functions look the font up by role, select it through fontSelectBaseline and place the text by
 * its baseline; a position given by the top is first converted to a baseline.
 */
#include "graphics/ui_fonts.h"

#include "platform/drawing/text.h"

namespace loom {
namespace {

constexpr std::string_view kLabelFace = "Helv";
constexpr std::string_view kLargeFace = "MS Sans Serif";

Font sans(int cellHeight, int weight = kNormalWeight, bool italic = false,
          std::string_view face = kLabelFace) {
    return fontFor({.face = std::string(face),
                    .height = cellHeight,
                    .weight = weight,
                    .italic = italic,
                    .pitchAndFamily = kSansSerifFamily | kVariablePitch});
}

}  // namespace

Font uiFontHandle(UiFont font) {
    constexpr int kDefaultHeight = 0;
    switch (font) {
    case UiFont::Label: return sans(13);
    case UiFont::LinkedLabel: return sans(13, kNormalWeight, true);
    case UiFont::CreditsEntry: return sans(14);
    case UiFont::LabelBold:
    case UiFont::PaletteCaption:
    case UiFont::SmallCaption:
    case UiFont::CreditsHeading: return sans(14, kBoldWeight);
    case UiFont::Plain: return sans(kDefaultHeight);
    case UiFont::PlainItalic: return sans(kDefaultHeight, kNormalWeight, true);
    case UiFont::PlainBold:
    case UiFont::Heading: return sans(kDefaultHeight, kBoldWeight);
    case UiFont::Large: return sans(20, kNormalWeight, false, kLargeFace);
    case UiFont::Largest: return sans(24, kNormalWeight, false, kLargeFace);
    case UiFont::SmallSerif: return fontFor({.height = 12, .pitchAndFamily = kSerifFamily | kVariablePitch});
    case UiFont::Menu: return interfaceFont();
    // The switch has no default, so a stored number outside the enum, such as 0 or 17, also falls
    // through to the system font.
    case UiFont::System: break;
    }
    return systemFont();
}

void fontSelectBaseline(Dc dc, Font font) {
    setFont(dc, font);
    setTextAnchor(dc, TextAnchorX::Left, TextAnchorY::Baseline);
    setBackgroundMode(dc, BackgroundMode::Transparent);
}

void uiFontTextOut(Dc dc, UiFont font, Point baseline, std::string_view text) {
    // The saver must come before the selection, which changes the font, the anchor and the
    // background mode for good.
    const DcSaver saved(dc);
    uiFontSelect(dc, font);
    textOut(dc, baseline, text);
}

void uiFontTextOutTop(Dc dc, UiFont font, Point top, std::string_view text) {
    // With the top at 20 and an ascent of 11, the baseline lies at 31.
    uiFontTextOut(dc, font, top + Point{0, uiFontGet(font).ascent}, text);
}

}  // namespace loom
