/*
 * Lets the texts of a displayed icon react to the pointer, and marks search hits in them. A press
 * on hot text is followed at once or, if the style highlights it, kept in `press_` until the
 * button is released within the same range. Following sets a variable and hands over to the
 * presentation hooks. Hot text that reacts to the pointer alone shares one guard among all texts,
 * which works only if each round of asking them lies between the reset and the end call.
 */
#include "engine/objects/runtime_text.h"

#include "core/search/wildcard.h"
#include "core/search/words.h"
#include "engine/kernel/pending_action.h"
#include "engine/presentation/host.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/variables.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/text/code_page.h"
#include "text/fields/embedded_fields.h"
#include "text/formatting/style_items.h"
#include "text/layout/text_drawing.h"
#include "text/layout/text_geometry.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_scrolling.h"
#include "text/object/text_runs.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

/// `WordClicked` takes at most this many bytes of a word, and never half a character.
constexpr size_t kClickedWordLimit = 410;

/// Makes hot text that reacts to the pointer do so once for each visit.
struct HoverGuard {
    // Set by the first round that finds the pointer within, and cleared by the first that does
    // not. With rounds within, within, outside, within, the text is followed in the first and the
    // fourth. Going straight from one such text to another counts as the same visit.
    bool fired = false;
    bool stillWithin = false;
} hover;

bool isHotText(const TextStyle& style, HotTextTrigger trigger) {
    return style.sets(TextAttribute::Interactivity) && style.interactivity == trigger;
}

/// What the hot-text style at a position was applied to.
TextRange hotRangeAt(TextObject& text, int position) {
    // Without a recorded hot range, the style run at the position stands in for it.
    return textObjHotRangeAt(text, position).value_or(textObjRunRange(text, textObjRunAt(text, position)));
}

// A point that hits nothing leaves the variables as they were. A hit without a word still sets
// line and paragraph, but keeps the last word.
void setClickedVariables(TextObject& text, Point point) {
    const std::optional<TextHitInfo> hit = textObjHitInfo(text, point);
    if (!hit) return;
    const auto set = [](SysVar clicked, SysVar lastClicked, const Value& value) {
        exVarSet(clicked, value);
        exVarSet(lastClicked, value);
    };
    set(SysVar::LineClicked, SysVar::LastLineClicked, hit->line);
    set(SysVar::ParagraphClicked, SysVar::LastParagraphClicked, hit->paragraph);
    std::string_view word = hit->word;
    size_t kept = 0;
    // `kept` follows `next` only after a character has passed the limit test. With 409 single
    // bytes and then a double-byte character, `next` becomes 411, the loop breaks and `kept` stays
    // 409. A lead byte at the very end counts as one byte.
    for (size_t next = 0; next < word.size(); kept = next) {
        next += isLeadByte(word[next]) && next + 1 < word.size() ? 2 : 1;
        if (next > kClickedWordLimit) break;
    }
    word = word.substr(0, kept);
    if (!word.empty()) set(SysVar::WordClicked, SysVar::LastWordClicked, std::string(word));
}

// Tries each pattern at the start of each word and at each character between words. Ranges may
// overlap: in "red car", the patterns "red car" and "car" give 0 to 7 and 4 to 7.
std::vector<TextRange> occurrencesOf(const std::vector<std::string>& patterns, const TextObject& text) {
    std::vector<TextRange> found;
    const std::string_view all = text.text;
    for (int start = 0; start < text.length() && !patterns.empty();) {
        int end = start;
        while (!isWordEdge(all.substr(end))) end = textObjNextChar(text, end);
        // At a word edge the loop above does not move, so one character is stepped over here;
        // otherwise the scan would never advance.
        if (end == start) end = textObjNextChar(text, start);

        for (const std::string& pattern : patterns) {
            // A wildcard stays within its word; any other pattern may be a phrase.
            const bool wild = pattern.find('*') != std::string::npos;
            const std::string_view candidate = all.substr(start, wild ? end - start : std::string::npos);
            // No match and an empty match both come to 0, so no empty range is ever added.
            const int length = int(matchWildcard(candidate, pattern, {.ignoreCase = true}).value_or(0));
            if (length > 0 && isWholeWordAt(all, start, start + length))
                found.push_back({start, start + length});
        }
        start = end;
    }
    return found;
}

void trackFields(const TextObject& text, IconId icon) {
    for (const TextItem& item : text.items) {
        // Here `data` serves as the property tag to track; fields with 0 or less are skipped.
        if (item.kind == TextItemKind::Field && item.data > 0) {
            exTrackAddFromProperty(TriggerKind::Text, icon, PropertyTag(item.data));
        }
    }
}

}  // namespace

void PresentedText::notify(ObjectNotice notice) {
    if (notice == ObjectNotice::PieceShown) text().ownerWindow = simGetWindow();
    if (notice == ObjectNotice::PieceLeft) text().ownerWindow = {};
}

RuntimeText::RuntimeText(OwnedText text, IconId icon, int number)
    : PresentedText(std::move(text), icon), number_(number) {}

bool RuntimeText::mouseDown(const ObjectMouse& mouse) {
    if (mouse.button != ObjectMouse::Button::Left || !visualBounds().contains(mouse.point)) return false;
    // When the base class takes the click, neither the variables nor the hot text are touched.
    if (PresentedText::mouseDown(mouse)) return true;

    // Setting variables can run live expressions that erase this text; the reference keeps it
    // alive until the function returns.
    const DisplayObjectPtr alive = shared_from_this();
    // Done for a click on any text, hot or not, so the variables may have changed even when the
    // answer is false.
    setClickedVariables(text(), mouse.point);
    const std::optional<int> position = textObjCharAtPoint(text(), mouse.point);
    const HotTextTrigger trigger = mouse.doubleClick ? HotTextTrigger::DoubleClick : HotTextTrigger::Click;
    if (!position || !isHotText(textObjRunStyleAt(text(), *position), trigger)) return false;

    if (textObjRunStyleAt(text(), *position).sets(TextAttribute::AutoHighlight)) {
        press_ = Press{hotRangeAt(text(), *position), mouse.point};
        showPressed(true);
    } else {
        followHotText(*position, mouse.point);
    }
    return true;
}

void RuntimeText::mouseMoved(const ObjectMouse& mouse) {
    if (!press_) return;
    const std::optional<int> position = textObjCharAtPoint(text(), mouse.point);
    // Leaving the range only takes the highlight away. The press goes on, and coming back
    // highlights it again.
    showPressed(position && press_->range.contains(*position));
}

void RuntimeText::mouseUp(const ObjectMouse& mouse) {
    if (!press_) return;
    // Must come before `press_` is emptied, as it reads it. Emptying it before the text is
    // followed means that whatever the link sets off finds no press under way.
    showPressed(false);
    const Press press = *std::exchange(press_, std::nullopt);
    const std::optional<int> position = textObjCharAtPoint(text(), mouse.point);
    if (position && press.range.contains(*position)) followHotText(*position, press.point);
}

void RuntimeText::showPressed(bool inverted) {
    // Inverting twice restores the picture, so it is done only when the state really changes.
    if (std::exchange(press_->inverted, inverted) != inverted) {
        textObjInvertRange(text(), screenGetDC(), press_->range);
    }
}

void RuntimeText::followHotText(int position, Point point) {
    const DisplayObjectPtr alive = shared_from_this();
    // Set before the link is followed, so that what it leads to can read the text.
    exVarSet(SysVar::HotTextClicked, textObjGetText(text(), hotRangeAt(text(), position)));
    if (presentationHooks().followTextLink(text(), icon(), position)) return;
    // Captures copies of the icon and the point, not this object, which may be gone when the
    // action runs.
    exSetPendingAction([owner = icon(), point] { presentationHooks().editTextLinkAt(owner, point); });
}

std::optional<CursorRef> RuntimeText::pointerOver(Point point) {
    const std::optional<int> position = textObjCharAtPoint(text(), point);
    if (!position) return std::nullopt;
    const TextStyle& style = textObjRunStyleAt(text(), *position);
    std::optional<CursorRef> cursor;
    if (style.sets(TextAttribute::Cursor))
        cursor = cursRefForCode(text().fileIndex, CursorCode(style.cursor));

    // The cursor is already worked out: following may change or erase the text that `style` refers
    // to, so only locals are used after it.
    if (isHotText(style, HotTextTrigger::CursorWithin)) {
        hover.stillWithin = true;
        if (!std::exchange(hover.fired, true)) followHotText(*position, point);
    }
    return cursor;
}

void RuntimeText::markSearchHits() {
    const SearchHits hits = presentationHooks().searchHits(icon());
    std::vector<TextRange> ranges = occurrencesOf(hits.words, text());
    for (const SearchHits::InText& hit : hits.ranges) {
        if (hit.textNumber == number_) ranges.push_back(hit.range);
    }
    if (ranges.empty() && !highlighted_) return;

    // New ranges need not cover the old ones, so all marks are taken away first.
    textObjMarkRange(text(), kWholeText, std::nullopt);
    for (const TextRange range : ranges) textObjMarkRange(text(), range, hits.colour);
    // Scrolls only when the text goes from unmarked to marked; marking again does not move what
    // the reader is looking at.
    if (!ranges.empty() && !highlighted_ && textObjHasScrollBar(text())) {
        textObjScrollToLine(text(), textObjLineOfPos(text(), ranges.front().start));
    }
    highlighted_ = !ranges.empty();
    invalidate();
}

Error RuntimeText::saveState(ByteWriter& out) {
    const Error error = PresentedText::saveState(out);
    // `restoreState` reads these two in the same order, after the base class's part. A press under
    // way is not saved.
    out.i32(number_).u8(highlighted_);
    return error;
}

Error RuntimeText::restoreState(ByteReader& in, IconId owner) {
    if (const Error error = PresentedText::restoreState(in, owner); failed(error)) return error;
    number_ = in.i32();
    // Restored so that the next marking neither scrolls the text again nor fails to remove old
    // marks.
    highlighted_ = in.u8() != 0;
    return in.ok() ? Error::None : Error::DamagedFile;
}

RuntimeText* exTextDisplayCreate(ByteView packed, IconId icon, FileIndex file, ScreenLayers mode, bool track,
                                 DisplayList& list, int number) {
    OwnedText unpacked = textObjUnpack(packed, file, simGetWindow());
    if (!unpacked) return nullptr;
    RuntimeText& object = list.add<RuntimeText>(std::move(unpacked), icon, number);
    object.layers = mode.empty() ? ScreenLayer::Background : mode;

    // Field values go in before the marking, since they shift the positions that it works out.
    if (embedCountFields(object.text()) > 0) {
        object.refreshFields(PigFieldMode::Values);
        if (track) trackFields(object.text(), icon);
    }
    object.markSearchHits();
    object.relayout();
    return &object;
}

bool exAnyObjectMatches() {
    return exFindObjectIf(
        [](DisplayObject&, EngineTrailer& trailer) { return trailer.number == ObjectNumber::EntryField; });
}

void exHotTextHoverReset() { hover.stillWithin = false; }

void exHotTextHoverEnd() {
    // No text has reported the pointer since the reset, so the visit is over and the next may be
    // followed again.
    if (!hover.stillWithin) hover.fired = false;
}

}  // namespace loom
