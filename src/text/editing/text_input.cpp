#include "text/editing/text_input.h"

#include "platform/text/code_page.h"
#include "text/editing/text_selection.h"
#include "text/formatting/text_formatting.h"
#include "text/layout/line_breaks.h"
#include "text/layout/text_geometry.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_scrolling.h"
#include "text/object/host.h"
#include "text/object/text_edits.h"

namespace loom {
namespace {

constexpr KeyCode kBackspace = '\b';
constexpr KeyCode kDelete = virtualKeyCode(VirtualKey::Delete);
constexpr char kDeleteCharacter = 127;

void finishInput(TextObject& object) {
    if (textObjectHosts().resetCustomCursor) textObjectHosts().resetCustomCursor();
    textObjNotifyWatchers(object);
}

bool deleteByKey(TextObject& object, KeyCode key) {
    TextRange& selection = object.selection;
    if (selection.empty() && key == kBackspace)
        selection.start = textObjPreviousChar(object, selection.start);
    else if (selection.empty())
        selection.end = textObjNextChar(object, selection.end);
    if (selection.empty()) return false;
    object.caretAtLineEnd = false;
    textObjDeleteSelection(object);
    return true;
}

bool isBlankAt(const TextObject& object, int position) { return uint8_t(object.text[position]) <= ' '; }

int previousWord(const TextObject& object, int position) {
    if (isDoubleByteMode()) return textPrevBreak(object.text, position);
    while (position > 0 && isBlankAt(object, position - 1)) --position;
    while (position > 0 && !isBlankAt(object, position - 1)) --position;
    return position;
}

int nextWord(const TextObject& object, int position) {
    if (isDoubleByteMode()) return textNextBreak(object.text, position, BreakRule::SkipSpacesAfter);
    while (position < object.length() && !isBlankAt(object, position)) ++position;
    while (position < object.length() && isBlankAt(object, position)) ++position;
    return position;
}

int lineStart(TextObject& object, int position) {
    const int line = textObjLineOfPos(object, position);
    return object.lines[line].start;
}

TextInsertionPoint lineEnd(TextObject& object, int position) {
    const int next = textObjLineOfPos(object, position) + 1;
    return {next == object.lineCount() ? object.length()
                                       : textObjPreviousChar(object, object.lines[next].start)};
}

TextInsertionPoint linesAway(TextObject& object, int position, int count) {
    const int x = textObjPointFromPos(object, position).left;
    const int line = std::clamp(textObjLineOfPos(object, position) + count, 0, object.lineCount() - 1);
    return textObjPosFromPoint(object, {x, object.lines[line].top});
}

int pagesAway(TextObject& object, int count) {
    return object.scrollBar ? textScrollPages(object, count) : object.selection.start;
}

/// Where a key takes the caret from that position; nothing for a key that does not move it.
std::optional<TextInsertionPoint> destinationOf(TextObject& object, KeyCode key, int from) {
    using To = TextInsertionPoint;
    const bool far = key & kKeyCtrl;
    switch (key & kKeyMask) {
    case virtualKeyCode(VirtualKey::Home): return To{far ? 0 : lineStart(object, from)};
    case virtualKeyCode(VirtualKey::End): return far ? To{object.length()} : lineEnd(object, from);
    case virtualKeyCode(VirtualKey::Left):
        return To{far ? previousWord(object, from) : textObjPreviousChar(object, from)};
    case virtualKeyCode(VirtualKey::Right):
        return To{far ? nextWord(object, from) : textObjNextChar(object, object.selection.end)};
    case virtualKeyCode(VirtualKey::Up): return linesAway(object, from, -1);
    case virtualKeyCode(VirtualKey::Down): return linesAway(object, from, 1);
    case virtualKeyCode(VirtualKey::PageUp): return To{pagesAway(object, -1)};
    case virtualKeyCode(VirtualKey::PageDown): return To{pagesAway(object, 1)};
    default: return std::nullopt;
    }
}

bool moveByKey(TextObject& object, Dc dc, KeyCode key) {
    const TextRange old = object.selection;
    const bool extends = key & kKeyShift;
    const bool fixedAtEnd = old.start != object.anchor.start && old.end == object.anchor.end;
    const std::optional<TextInsertionPoint> to =
        destinationOf(object, key, extends && !fixedAtEnd ? old.end : old.start);
    if (!to) return false;

    const int fixed = !extends ? to->position : fixedAtEnd ? old.end : old.start;
    object.anchor = {fixed, fixed};
    object.caretAtLineEnd = to->atLineEnd;
    textObjSetSelection(object, dc, object.anchor.united({to->position, to->position}));
    return true;
}

}  // namespace

bool textObjIsTypable(char character) {
    return character == '\t' || character == kParagraphEnd ||
           (uint8_t(character) >= ' ' && character != kDeleteCharacter);
}

bool textObjTypeChar(TextObject& object, char character) {
    if (!textObjIsTypable(character)) return false;
    object.waitingLeadByte += character;
    if (object.waitingLeadByte.size() > 1 || !isLeadByte(character))
        textObjTypeString(object, std::exchange(object.waitingLeadByte, {}));
    return true;
}

bool textObjTypeString(TextObject& object, std::string_view characters) {
    if (characters.empty()) return false;
    object.caretAtLineEnd = false;
    textObjReplaceSelection(object, characters);
    finishInput(object);
    return true;
}

bool textObjKey(TextObject& object, Dc dc, KeyCode key) {
    const KeyCode plain = key & kKeyMask;
    const bool deletes = plain == kBackspace || plain == kDelete;
    if (!(deletes ? deleteByKey(object, plain) : moveByKey(object, dc, key))) return false;
    textObjScrollToCaret(object);
    textObjUpdateCaret(object, dc);
    finishInput(object);
    return deletes;
}

}  // namespace loom
