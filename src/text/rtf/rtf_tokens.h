#pragma once

// Splits RTF into groups, control words and text. Any bytes may be given to it.

#include <optional>
#include <string>
#include <string_view>

namespace loom {

/// The control words that mean something to the reader.
enum class RtfWord : uint8_t {
    Unknown,
    Destination,  ///< Its whole group is passed over.
    Rtf,
    Ansi,
    Mac,
    Pc,
    Info,
    Title,
    FontTable,
    DefaultFont,
    ColourTable,
    Red,
    Green,
    Blue,
    StyleSheet,
    Style,
    NextStyle,
    PaperWidth,
    PaperHeight,
    MarginLeft,
    MarginRight,
    MarginTop,
    MarginBottom,
    DefaultTab,
    ResetParagraph,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    FirstIndent,
    LeftIndent,
    RightIndent,
    DecimalTab,
    TabStop,
    ResetCharacters,
    Font,
    FontSize,
    Colour,
    Bold,
    Italic,
    Underline,
    NoUnderline,
    Outline,
    Shadow,
    Superscript,
    Subscript,
    Character,  ///< Stands for the character in the token's text.
    Paragraph,
    PageBreak,
    Unicode,
    UnicodeFallbackSize,
};

enum class RtfTokenKind : uint8_t { GroupOpen, GroupClose, Word, Text, End };

struct RtfToken {
    RtfTokenKind kind = RtfTokenKind::End;
    RtfWord word = RtfWord::Unknown;
    std::optional<int32_t> parameter;
    std::string text;

    int32_t number() const { return parameter.value_or(0); }
};

inline constexpr size_t kMaxRtfTextToken = 999;

class RtfTokenizer {
public:
    /// The data must outlive it. It ends at a NUL, and with its outermost group.
    explicit RtfTokenizer(std::string_view data)
        : rest_(data.substr(0, data.find('\0'))), size_(rest_.size()) {}

    RtfToken next();
    /// The next token while the group that is open at `depth` lasts; nothing once that group has closed or
    /// the data has ended.
    std::optional<RtfToken> nextWithin(int depth);

    /// Passes over all that is left of the innermost group, with its closing brace.
    void skipGroup();

    int depth() const { return depth_; }
    size_t position() const { return size_ - rest_.size(); }

private:
    bool take(std::string_view prefix);
    bool atControl() const;
    RtfToken text();
    RtfToken control();
    RtfToken controlWord();

    std::string_view rest_;
    size_t size_;
    int depth_ = 0;
};

/// The screen has 96 pixels to the inch, and RTF 1440 twips.
inline constexpr int kTwipsPerPixel = 15;
constexpr int rtfTwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

/// RTF gives font sizes in half points.
inline constexpr int kHalfPointsPerPoint = 2;

}  // namespace loom
