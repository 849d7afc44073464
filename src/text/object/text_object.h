#pragma once

// A piece of styled text. Its formatting is a list of items over ranges of characters; the style runs are
// derived from the items, and the lines from the runs, when they are next needed.
//
// Positions count bytes, and a CR ends a paragraph. Every field may be read, and those under "Appearance"
// may be set; the rest change through the `textObj...` functions, which keep them consistent.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/shapes/graphic_style.h"
#include "platform/windows/window_handle.h"
#include "text/styles/style_table.h"
#include "text/styles/style_usage.h"

namespace loom {

inline constexpr int kMaxTextLength = 32766;
inline constexpr char kParagraphEnd = '\r';

/// `end` lies outside the range.
struct TextRange {
    int start = 0;
    int end = 0;

    constexpr int length() const { return end - start; }
    constexpr bool empty() const { return end <= start; }
    constexpr bool contains(int position) const { return position >= start && position < end; }
    constexpr bool contains(TextRange other) const { return other.start >= start && other.end <= end; }
    constexpr bool overlaps(TextRange other) const { return start < other.end && end > other.start; }
    constexpr bool touches(TextRange other) const { return start <= other.end && end >= other.start; }
    constexpr TextRange united(TextRange other) const {
        return {std::min(start, other.start), std::max(end, other.end)};
    }
    constexpr TextRange clampedTo(TextRange bounds) const {
        const int first = std::clamp(start, bounds.start, bounds.end);
        return {first, std::clamp(end, first, bounds.end)};
    }
    friend constexpr bool operator==(TextRange, TextRange) = default;
};

/// Functions cut a range to the text that they are given.
inline constexpr TextRange kWholeText{0, 0x7FFF};

/// What an item's `data` is. Stored.
enum class TextItemKind : uint8_t {
    Style = 1,          ///< The number of a style of the text's file.
    IconReference = 2,  ///< The number of an icon of that file.
    Navigation = 3,     ///< The packed settings of a hyperlink.
    Field = 4,          ///< Where an embedded expression's code is: see embedded_fields.h.
    Link = 5,           ///< The same, for a calculated hyperlink.
    Mark = 6,           ///< The colour behind the characters.
};

struct TextItem {
    TextRange range;
    int32_t data = 0;
    TextItemKind kind = TextItemKind::Style;

    bool isStyle() const { return kind == TextItemKind::Style; }
    friend bool operator==(const TextItem&, const TextItem&) = default;
};

/// Characters in one complete style, up to the start of the next run.
struct TextRun {
    int start = 0;
    uint16_t style = kDefaultCopyNumber;
    bool hidden = false;  ///< Neither measured nor drawn.
    int shift = 0;        ///< How far the layout raises its baseline.
};

struct TextLine {
    int start = 0;
    int top = 0;
    int left = 0;  ///< After indenting and aligning.
    int baseline = 0;

    friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct TextScrollRecord {
    int visibleHeight = 1;
    int position = 0;           ///< In pixels.
    bool caretPending = false;  ///< The next layout brings the insertion point into view.
    bool compact = false;       ///< Its look, fixed when it is made: whether old-style bars were asked for.
};

/// A smaller line-spacing word is a number of pixels between lines; each step above it adds half a line.
inline constexpr int16_t kSingleLineSpacing = 0x7000;
inline constexpr int16_t kNoTextBorder = 1;
inline constexpr int16_t kThinTextBorder = 2;
/// A text with a border above `kNoTextBorder` has a frame this wide around it.
inline constexpr int kTextFrameWidth = 1;
/// The bottom of a frame that takes any amount of text.
inline constexpr int kEndlessFrameBottom = 32000;

/// Values of `TextObject::staleFrom` that are no position.
inline constexpr int kAllLinesStale = -1;
inline constexpr int kNoLineStale = std::numeric_limits<int>::max();

struct TextObject {
    TextObject(const Rect& frame, const Rect& box, FileIndex file, Window owner);
    TextObject(const TextObject&) = delete;
    TextObject& operator=(const TextObject&) = delete;
    ~TextObject();

    // Appearance.
    DrawMode mode = DrawMode::Opaque;
    Color backColour = kWhite;
    int16_t border = kNoTextBorder;
    bool smooth = false;      ///< Anti-aliased while it is not being edited.
    bool editLocked = false;  ///< The user may not edit it.
    Window ownerWindow;       ///< Holds the caret; the presentation's window stands in for one that is gone.

    // Content.
    FileIndex fileIndex;  ///< Whose styles the items and runs name.
    std::string text;
    std::vector<TextItem> items;   ///< In the order of their making.
    std::vector<TextRun> runs{1};  ///< Never empty; the first starts at 0.
    bool runsStale = false;

    // Layout.
    Rect frameRect;  ///< Its top is that of the first line.
    Rect textRect;   ///< Margins and tabs are measured from it. The layout makes it as high as the text.
    int16_t lineSpacing = kSingleLineSpacing;
    TextPlatform charset = TextPlatform::Own;  ///< Whose fonts the lines were made with.
    /// At least one line, and a closing entry that starts at the end of the text and lies below it.
    std::vector<TextLine> lines;
    int staleFrom = kAllLinesStale;
    Rect changedArea;  ///< What has changed since `textObjLayout` last reported it.
    bool scrolling = false;
    std::optional<TextScrollRecord> scrollBar;

    // Editing.
    bool active = false;  ///< It shows its caret or highlight.
    TextRange selection;
    TextRange anchor;             ///< What stays selected while the selection is extended.
    bool wordSelect = false;      ///< A drag extends the selection by words.
    bool caretAtLineEnd = false;  ///< Of a wrapped line, rather than at the start of the next.
    std::string waitingLeadByte;  ///< The first byte of a two-byte character, until the second is typed.
    /// The numbers of the styles that the next insertion gets in place of those around it.
    std::optional<std::vector<uint16_t>> pendingStyles;

    // Observers.
    /// Told of every area that scrolling changes; without it the screen's background layer is invalidated.
    std::function<void(const Rect&)> scrollHook;
    /// Told which styles the selection uses.
    std::function<void(const StyleUsage&)> styleWatch;
    /// Told which paragraph attributes at the selection have changed. See `textObjSetRulerWatch`.
    std::function<void(TextAttributes)> rulerWatch;
    std::optional<TextStyle> rulerStyle;

    int length() const { return int(text.size()); }
    TextRange all() const { return {0, length()}; }
    int lineCount() const { return int(lines.size()) - 1; }
    TextStyleId styleId(int number) const { return {fileIndex, uint16_t(number)}; }
};

using OwnedText = std::unique_ptr<TextObject>;

inline OwnedText textObjCreate(const Rect& frame, const Rect& box, FileIndex file, Window owner = {}) {
    return std::make_unique<TextObject>(frame, box, file, owner);
}

/// Valid until the text changes.
std::string_view textObjGetText(const TextObject& object, TextRange range = kWholeText);
inline bool textObjHasSelection(const TextObject& object) {
    return object.active && !object.selection.empty();
}
/// `ownerWindow`, or what stands in for it.
Window textObjGetOwnerWindow(const TextObject& object);

// Characters and paragraphs. The results lie within the text, and never inside a two-byte character.

int textObjNextChar(const TextObject& object, int position);
int textObjPreviousChar(const TextObject& object, int position);
bool textObjStartsParagraph(const TextObject& object, int position);
int textObjParaStart(const TextObject& object, int position);
/// The position behind the next CR, or the end of the text.
int textObjNextPara(const TextObject& object, int position);
/// From the start of the paragraph with `range.start` to the end of the one with `range.end`.
TextRange textObjParagraphsOf(const TextObject& object, TextRange range);

/// The first position from `from` on that holds one of the characters.
std::optional<int> textObjFindChars(const TextObject& object, int from, std::string_view characters);
/// How many of them lie at or before the position.
int textObjCountChars(const TextObject& object, int position, std::string_view characters);

// Items.

/// Its range is cut to the text.
void textObjAddItem(TextObject& object, TextItem item);
/// Paints the background of the characters, or with no colour removes the marks that lie within the range.
void textObjMarkRange(TextObject& object, TextRange range, std::optional<Color> colour);

/// The lines from that position on must be laid out again.
inline void textObjInvalidateLayout(TextObject& object, int from = kAllLinesStale) {
    object.staleFrom = std::min(object.staleFrom, from);
}

}  // namespace loom
