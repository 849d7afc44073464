/*
 * Answers questions about the characters and paragraphs of a text, and adds or removes its items.
 * Searches for given characters step through `textObjNextChar`, so that the second byte of a
 * two-byte character is not taken for a character of its own. Items are only recorded here; the
 * runs follow from them later.
 */
#include "text/object/text_object.h"

#include "core/text/strings.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/text/code_page.h"
#include "platform/windows/window.h"
#include "text/editing/text_selection.h"
#include "text/object/host.h"
#include "text/object/text_runs.h"

namespace loom {

// Built at the first call, so it can be filled in at start-up whatever the order of static
// initialisation.
TextObjectHosts& textObjectHosts() {
    static TextObjectHosts hosts;
    return hosts;
}

// The two entries are one empty line and the closing one, so `lineCount()` is 1 before the first
// layout.
TextObject::TextObject(const Rect& frame, const Rect& box, FileIndex file, Window owner)
    : ownerWindow(owner),
      fileIndex(file),
      frameRect(frame),
      textRect(box),
      lines(2, TextLine{.top = frame.top, .left = frame.left, .baseline = frame.top}) {}

TextObject::~TextObject() { textObjDestroyCaret(*this); }

std::string_view textObjGetText(const TextObject& object, TextRange range) {
    range = range.clampedTo(object.all());
    return std::string_view(object.text).substr(range.start, range.length());
}

Window textObjGetOwnerWindow(const TextObject& object) {
    return isWindow(object.ownerWindow) ? object.ownerWindow : screenWindow();
}

int textObjNextChar(const TextObject& object, int position) {
    return std::min(position + int(charSizeAt(object.text, position)), object.length());
}

int textObjPreviousChar(const TextObject& object, int position) {
    return int(strCharPrev(object.text, std::max(position, 0)));
}

// The end of a text that closes with a CR starts a paragraph too: in ab, CR, both 0 and 3 do.
bool textObjStartsParagraph(const TextObject& object, int position) {
    return position <= 0 || (position <= object.length() && object.text[position - 1] == kParagraphEnd);
}

// The search stops short of `position`, so a CR belongs to the paragraph that it ends.
int textObjParaStart(const TextObject& object, int position) {
    const size_t end = textObjGetText(object, {0, position}).rfind(kParagraphEnd);
    return end == std::string_view::npos ? 0 : int(end) + 1;
}

int textObjNextPara(const TextObject& object, int position) {
    const size_t end = object.text.find(kParagraphEnd, std::max(position, 0));
    return end == std::string::npos ? object.length() : int(end) + 1;
}

// An end that lies at a paragraph's start takes in that paragraph: in ab, CR, cd, CR the range
// {0,3} gives {0,6}.
TextRange textObjParagraphsOf(const TextObject& object, TextRange range) {
    return {textObjParaStart(object, range.start), textObjNextPara(object, range.end)};
}

std::optional<int> textObjFindChars(const TextObject& object, int from, std::string_view characters) {
    for (int at = std::max(from, 0); at < object.length(); at = textObjNextChar(object, at)) {
        if (strCharInSet(strCharAt(object.text, at), characters)) return at;
    }
    return std::nullopt;
}

int textObjCountChars(const TextObject& object, int position, std::string_view characters) {
    int count = 0;
    for (int at = 0; at <= position && at < object.length(); at = textObjNextChar(object, at))
        count += strCharInSet(strCharAt(object.text, at), characters);
    return count;
}

void textObjAddItem(TextObject& object, TextItem item) {
    item.range = item.range.clampedTo(object.all());
    object.items.push_back(item);
    // Marks are passed over when the runs are made, so adding one leaves the runs valid.
    if (item.kind != TextItemKind::Mark) textObjMarkRunsStale(object);
}

void textObjMarkRange(TextObject& object, TextRange range, std::optional<Color> colour) {
    range = range.clampedTo(object.all());
    if (range.empty()) return;
    if (colour) return textObjAddItem(object, {range, int32_t(colour->value), TextItemKind::Mark});
    // A mark that reaches beyond the range stays whole: clearing {4,20} leaves {2,10}.
    std::erase_if(object.items, [&](const TextItem& item) {
        return item.kind == TextItemKind::Mark && range.contains(item.range);
    });
}

}  // namespace loom
