#pragma once

// The words and symbols of a font map file.

#include <string>
#include <string_view>

#include "text/fonts/text_platform.h"

namespace loom {

/// The words and symbols that have a text, in the order of their texts in the string table.
enum class FontWord : uint8_t {
    Mac,
    Win,
    AnyFace,  ///< "_Default_"
    Map,
    All,
    None,
    Colon,
    Arrow,
    DoubleQuote,
    Apostrophe,
    Prefix,  ///< Hides its line from readers that only know the comment sign. For us it is not there.
    Comment,
    Dashes,  ///< The other comment sign.
};

/// As the string table gives it, without its trailing blanks.
std::string_view fontWordText(FontWord word);

inline std::string_view tokenOfPlatform(TextPlatform platform) {
    return fontWordText(platform == TextPlatform::Own ? FontWord::Win : FontWord::Mac);
}

enum class FontTokenKind : uint8_t {
    Platform,
    AnyFace,
    Map,
    All,
    None,
    Colon,
    Arrow,
    Name,
    Number,
    EndOfLine,
    EndOfFile
};

struct FontToken {
    FontTokenKind kind = FontTokenKind::EndOfLine;
    std::string text;  ///< Empty for symbols and ends.
    TextPlatform platform = TextPlatform::Own;

    bool endsLine() const { return kind == FontTokenKind::EndOfLine || kind == FontTokenKind::EndOfFile; }
};

/// Reads one line at a time. At its end it stays there until `nextLine`.
class FontMapTokenizer {
public:
    explicit FontMapTokenizer(std::string_view text) : laterLines_(text) {}

    /// False at the end of the text.
    bool nextLine();
    FontToken next();

    int lineNumber() const { return lineNumber_; }
    std::string_view consumed() const { return line_.substr(0, line_.size() - rest_.size()); }
    std::string_view rest() const { return rest_; }

private:
    bool take(FontWord symbol);
    bool atWordEnd() const;
    void skipBlanks();
    FontToken quotedName(FontWord quote);
    FontToken word();

    std::string_view laterLines_;
    std::string_view line_;
    std::string_view rest_;
    bool lineIsEnded_ = true;
    int lineNumber_ = 0;
};

}  // namespace loom
