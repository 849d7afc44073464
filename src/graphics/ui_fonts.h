#pragma once

// The fonts in which the authoring windows draw their own labels, lists and captions.

#include <string_view>

#include "platform/drawing/dc.h"
#include "platform/drawing/font.h"

namespace loom {

/// Buttons store these numbers.
enum class UiFont : uint8_t {
    Label = 1,  ///< Icon titles and the rows of lists.
    LabelBold = 2,
    Plain = 3,
    PlainBold = 4,
    PlainItalic = 5,
    Heading = 6,
    PaletteCaption = 7,
    SmallCaption = 8,
    CreditsEntry = 9,
    CreditsHeading = 10,
    SmallSerif = 11,
    LinkedLabel = 12,  ///< The title of an icon that is linked to a library.
    System = 13,
    Menu = 14,
    Large = 15,
    Largest = 16,
};

/// The system font for a number that has no font.
Font uiFontHandle(UiFont font);
inline const FontMetrics& uiFontGet(UiFont font) { return fontMetrics(uiFontHandle(font)); }
inline int uiFontTextWidth(UiFont font, std::string_view text) { return textWidth(uiFontHandle(font), text); }

/// From here on the context draws text in that font, on its baseline and without a background.
void fontSelectBaseline(Dc dc, Font font);
inline void uiFontSelect(Dc dc, UiFont font) { fontSelectBaseline(dc, uiFontHandle(font)); }

/// Draws at the left end of the baseline, or at the top left corner. The context stays as it was.
void uiFontTextOut(Dc dc, UiFont font, Point baseline, std::string_view text);
void uiFontTextOutTop(Dc dc, UiFont font, Point top, std::string_view text);

}  // namespace loom
