#pragma once

// Where a line may be broken and where a word ends. In single-byte text that is at blanks; double-byte text
// has few of them and goes by the classes of its characters.

#include <string>
#include <string_view>

#include "platform/base/enums.h"

namespace loom {

enum class BreakRule : uint8_t {
    Classes = 1,             ///< Obey the language's lists of what may not begin or end a line, or be parted.
    SkipSpacesAfter = 2,     ///< `textNextBreak` goes on to the next piece.
    KeepSpace = 4,           ///< `textPrevBreak` does not first step back, unless between two blanks.
    WordSelection = 8,       ///< Break between characters of different scripts.
    StopAfterSpaces = 16,    ///< `textNextBreak` takes leading blanks as a piece.
    SymbolsAreLetters = 32,  ///< For `WordSelection`.
};
using BreakRules = Flags<BreakRule>;

/// The lists of a double-byte language.
struct LineBreakLists {
    std::string notAtLineStart;
    std::string notAtLineEnd;
    /// Character n of the one is not parted from character n of the other. "0" stands for every digit.
    std::string pairFirsts;
    std::string pairSeconds;
};

/// With the lists of the string table, or with others.
void edLineBreakInit();
void edLineBreakInit(const LineBreakLists& lists);

/// Whether a blank of either width is at the position.
bool textIsSpaceAt(std::string_view text, int position);
int textSkipSpaces(std::string_view text, int position);

/// Between the characters at these two positions.
bool textBreakAllowed(std::string_view text, int before, int after, BreakRules rules);
/// The end of the piece that follows the blanks at `start`.
int textNextBreak(std::string_view text, int start, BreakRules rules = {});
/// The start of the piece before the position.
int textPrevBreak(std::string_view text, int position, BreakRules rules = {});

}  // namespace loom
