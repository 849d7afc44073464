#pragma once

// The font and colour tables of an RTF document, and what its formatting words do to a style.

#include <map>

#include "text/rtf/rtf_tokens.h"
#include "text/styles/text_style.h"

namespace loom {

class RtfFormatting {
public:
    /// Each reads to the end of the table's group.
    void readFontTable(RtfTokenizer& tokens);
    void readColourTable(RtfTokenizer& tokens);

    /// False for a word that is about something else.
    bool applyCharacterWord(const RtfToken& token, TextStyle& style);
    bool applyParagraphWord(const RtfToken& token, TextStyle& style);

    void resetCharacters(TextStyle& style);
    void resetParagraph(TextStyle& style);
    void applyDefaultFont(TextStyle& style);

    std::optional<int> defaultFont;
    /// Whose faces and sizes the document names. Until it says so, the first telling face decides.
    std::optional<TextPlatform> fontPlatform;
    /// Indents leave room for text within it.
    std::optional<int> availableWidth;

private:
    void setFont(TextStyle& style, int number);
    void setSize(TextStyle& style, int points) const;
    int boundedIndent(int twips, int otherIndents) const;

    std::map<int, std::string> fonts_;
    std::vector<Color> colours_;
    bool nextTabIsDecimal_ = false;
};

}  // namespace loom
