/*
 * Changes the bytes of a text and carries along the item ranges, run starts and, where needed, the
 * selection that refer to them, then notes from where the lines are stale. Deletion and insertion
 * hand styles on through `pendingStyles`: the one fills them, the next insertion uses them up.
 * Runs are patched in place, and marked stale where an edit may alter their styles.
 */
#include "text/object/text_edits.h"

#include "core/text/strings.h"
#include "text/formatting/style_items.h"
#include "text/layout/text_scrolling.h"
#include "text/object/text_runs.h"

namespace loom {
namespace {

/// What an empty field consists of, hidden, so that its item keeps a range.
constexpr std::string_view kEmptyFieldFiller = "{";

std::string_view cutToFit(std::string_view characters, int room) {
    return characters.substr(0, strFitBytes(characters, std::max(room, 0)));
}

/// Applies `moved` to every run's start and to both ends of every item.
template <typename Move>
void movePositions(TextObject& object, Move moved) {
    // `moved` must map 0 to 0, because the first run has to start there.
    for (TextItem& item : object.items) item.range = {moved(item.range.start), moved(item.range.end)};
    for (TextRun& run : object.runs) run.start = moved(run.start);
}

void removeEmptyItems(TextObject& object) {
    std::erase_if(object.items, [](const TextItem& item) { return item.range.empty(); });
}

/// Two paragraphs that a deletion has joined take the formatting of the first.
void snapParagraphItems(TextObject& object, int joint) {
    // Deleting {1,4} from ab, CR, cd, CR, ef turns the paragraph items {0,3} and {3,6} into {0,1}
    // and {1,3}. Snapped to the next paragraph start they become {0,3} and the empty {3,3}, which
    // the caller then removes.
    const auto snap = [&](int& position) {
        if (textObjStartsParagraph(object, position)) return;
        const int next = textObjNextPara(object, position);
        if (std::exchange(position, next) != next) textObjMarkRunsStale(object);
    };
    for (TextItem& item : object.items) {
        const bool meetsJoint = item.range.start == joint || item.range.end == joint;
        if (item.range.empty() || !meetsJoint || !textObjIsParagraphItem(object, item)) continue;
        snap(item.range.start);
        snap(item.range.end);
    }
}

}  // namespace

void textObjInsert(TextObject& object, std::string_view characters) {
    characters = cutToFit(characters, kMaxTextLength - object.length());
    if (characters.empty()) return;
    const int at = object.selection.start;
    const TextRange inserted{at, at + int(characters.size())};
    const bool joinsFollowing = at == 0 || (at < object.length() && textObjStartsParagraph(object, at));

    object.text.insert(at, characters);
    // In mid-paragraph an item that ends at the insertion point grows: three bytes at 5 make {2,5}
    // into {2,8}. At a paragraph's start that item stays, and {5,9} becomes {5,12}. Behind a
    // closing CR nothing follows, so the preceding items grow there too.
    const int firstMoved = joinsFollowing ? at + 1 : at;
    movePositions(object,
                  [&](int position) { return position + (position >= firstMoved ? inserted.length() : 0); });
    textObjInvalidateLayout(object, at);
    object.selection = {inserted.end, inserted.end};

    // Cleared as they are taken, so that they style one insertion only.
    if (const auto pending = std::exchange(object.pendingStyles, std::nullopt))
        textObjSetRangeStyles(object, inserted, *pending);
    textObjMarkCaretScroll(object);
}

void textObjDeleteSelection(TextObject& object) {
    const TextRange gone = object.selection;
    if (gone.empty()) return;
    // Read before the erasure, while the items still cover the first deleted character.
    object.pendingStyles = textObjInsertionStyles(object, textObjNextChar(object, gone.start));

    object.text.erase(gone.start, gone.length());
    object.selection.end = gone.start;
    textObjInvalidateLayout(object, gone.start);
    movePositions(object, [&](int position) {
        return position > gone.start ? std::max(position - gone.length(), gone.start) : position;
    });
    snapParagraphItems(object, gone.start);
    removeEmptyItems(object);
    textObjMergeItems(object);
    textObjMergeRuns(object);
    textObjMarkCaretScroll(object);
}

void textObjReplaceSelection(TextObject& object, std::string_view characters) {
    textObjDeleteSelection(object);
    textObjInsert(object, characters);
}

void textObjSetFieldText(TextObject& object, std::string_view value, TextRange field) {
    field = field.clampedTo(object.all());
    if (field.empty()) return;
    static_cast<void>(textObjRebuildRuns(object));

    value = cutToFit(value, kMaxTextLength - object.length() + field.length());
    // Must precede the replacement, since `field` is given in the old positions.
    textObjSetRunHidden(object, field, value.empty());
    if (value.empty()) value = kEmptyFieldFiller;
    object.text.replace(field.start, field.length(), value);

    const int newEnd = field.start + int(value.size());
    // For a field {10,20} and four new bytes, 25 becomes 19, 12 stays, and 17 is drawn back to 14.
    const auto moved = [&](int position) {
        return position >= field.end ? position + newEnd - field.end : std::min(position, newEnd);
    };
    movePositions(object, moved);
    object.selection = {moved(object.selection.start), moved(object.selection.end)};
    // Without the lower bound a field at 0 would give -1, which is `kAllLinesStale`.
    textObjInvalidateLayout(object, std::max(field.start - 1, 0));
}

void textObjInsertUnstyled(TextObject& object, int position, std::string_view characters) {
    const int count = int(characters.size());
    if (count == 0) return;
    object.text.insert(position, characters);

    std::vector<TextItem> secondHalves;
    // Three bytes at 5 cut a style {2,10} into {2,5} and {8,13}, but stretch an item of another
    // kind to {2,13}. The second halves wait in a list of their own, as appending to `items` here
    // would invalidate the loop.
    for (TextItem& item : object.items) {
        if (item.range.start >= position) item.range.start += count;
        if (item.range.end > position || item.range.start > position) item.range.end += count;
        if (item.isStyle() && item.range.start < position && item.range.end > position) {
            secondHalves.push_back({{position + count, item.range.end}, item.data});
            item.range.end = position;
        }
    }
    object.items.insert(object.items.end(), secondHalves.begin(), secondHalves.end());

    // The rebuild finds hidden runs by their starts, so these must move with the text even though
    // the runs are marked stale below.
    for (TextRun& run : std::span(object.runs).subspan(1)) {
        if (run.start >= position) run.start += count;
    }
    if (position == 0 && count < object.length()) {
        object.runs.front().start = count;
        object.runs.insert(object.runs.begin(), TextRun{});
    }
    textObjMarkRunsStale(object);
    textObjInvalidateLayout(object, position);
}

}  // namespace loom
