#pragma once

// Text in the program's code page, drawn with a context's font, text colour and background mode.

#include <cstdint>
#include <string_view>

#include "platform/drawing/dc.h"

namespace loom {

/// One line, placed by the context's text anchor.
void textOut(Dc dc, Point at, std::string_view text);
/// The width that `textOut` covers, the character extra included.
int textWidth(Dc dc, std::string_view text);
/// That width and the font's cell height.
Size textExtent(Dc dc, std::string_view text);
const FontMetrics& fontMetrics(Dc dc);

enum class AlignX : uint8_t { Left, Center, Right };
enum class AlignY : uint8_t { Top, Center, Bottom };

enum class TextFlow : uint8_t {
    SingleLine,
    Lines,    ///< CR, LF and CR LF end a line
    Wrapped,  ///< and so does a space before a word that would not fit
};

/// How a text is set in a rectangle.
struct TextLayout {
    AlignX alignX = AlignX::Left;
    AlignY alignY = AlignY::Top;
    TextFlow flow = TextFlow::SingleLine;
    bool mnemonics = false;  ///< "&x" is an underlined x and "&&" an ampersand
    bool ellipsis = false;   ///< a line that is too wide ends in "..."
    bool clipped = true;
};

/// Draws a text in a rectangle, whatever the text anchor; a tab moves to the next multiple of eight
/// average characters. Gives the height of the text.
int drawText(Dc dc, const Rect& rect, std::string_view text, const TextLayout& layout = {});
/// The size that `drawText` would fill in a rectangle of that width.
Size measureText(Font font, std::string_view text, int width, const TextLayout& layout = {});

}  // namespace loom
