#pragma once

// Half-width and full-width Shift-JIS characters, and the classes that word breaking goes by.
// Unless `strWidthTranslationActive`, widening and narrowing change nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace loom {

/// Which characters change their width: the `kWidth` bits, combined with `|`.
using WidthClasses = unsigned;
inline constexpr WidthClasses kWidthLetters = 1;
inline constexpr WidthClasses kWidthDigits = 2;
inline constexpr WidthClasses kWidthSymbols = 4;
inline constexpr WidthClasses kWidthKatakana = 8;
inline constexpr WidthClasses kWidthAll = 15;

/// One character as a number: its byte, or the lead byte in the low and the trail byte in the high
/// half.
using CharCode = uint16_t;

/// The first character of the text; 0 when it is empty.
CharCode strCharCode(std::string_view text);
std::string strFromCharCode(CharCode code);

/// The first character of the text in its other width, or as it is when its class is not selected.
CharCode strWidenChar(std::string_view text, WidthClasses classes);
CharCode strNarrowChar(std::string_view text, WidthClasses classes);
std::string strWiden(std::string_view text, WidthClasses classes);
std::string strNarrow(std::string_view text, WidthClasses classes);

enum class CharClass : uint8_t {
    End = 0,
    Letter = 1,
    Symbol = 3,
    Katakana = 4,
    Blank = 7,  ///< and the control characters
    Other = 8,
    Digit = 0x41,
    WideLetter = 0x81,
    WideSymbol = 0x83,
    WideKatakana = 0x84,
    Hiragana = 0x85,
    Kanji = 0x86,
    WideBlank = 0x87,
    WideOther = 0x88,
    WideDigit = 0xC1,
};

/// The class of the first character.
CharClass strCharClass(std::string_view text);

/// Whether two classes can belong to one word: width is ignored, and digits go with letters.
constexpr bool isSameScript(CharClass a, CharClass b) {
    constexpr unsigned kScriptBits = 0x3F;
    return (static_cast<unsigned>(a) & kScriptBits) == (static_cast<unsigned>(b) & kScriptBits);
}

}  // namespace loom
