/*
 * Edits formatting as a list of items, each pairing a range with a style number, by cutting ranges
 * out, adding pieces and merging neighbours. Local formatting is split into up to three styles by
 * kind, and attributes already supplied by the styles underneath are left out. For an empty range
 * the same calls work on pendingStyles, which is filled from the surrounding text when first
 * needed. The runs are derived from the items, so a change to the items has to mark them stale.
 */
#include "text/formatting/style_items.h"

#include <map>

#include "text/object/text_runs.h"

namespace loom {
namespace {

/// The font styles whose turning off is kept in a style of its own.
constexpr FontStyles kSwitchableStyles =
    FontStyle::Bold | FontStyle::Italic | FontStyle::Underline | FontStyle::Outline | FontStyle::Shadow;

const TextStyle& styleNumbered(const TextObject& object, int number) {
    return txtStyleLock(object.styleId(number));
}

// Stripping goes by this test, so named styles and default copies survive it.
bool isLocal(const TextStyle& style) { return !style.isNamed() && style.kind != TextStyleKind::DefaultCopy; }

/// A position whose preceding character gives its formatting to what is typed at `position`.
int behindModelCharacter(const TextObject& object, int position) {
    // At a paragraph start the character before belongs to another paragraph, so the first
    // character of this one serves as the model. If a paragraph starts at 10 and that character
    // has length 1, the result is 11.
    return textObjStartsParagraph(object, position) ? textObjNextChar(object, position) : position;
}

std::vector<uint16_t>& pendingStylesAt(TextObject& object, int position) {
    // The position matters only while there is no list yet; a list that exists is returned
    // whatever position is asked for.
    if (!object.pendingStyles)
        object.pendingStyles = textObjInsertionStyles(object, behindModelCharacter(object, position));
    return *object.pendingStyles;
}

/// The null id when nothing is left of the style.
TextStyleId styleWithout(const TextObject& object, int number, TextAttributes attributes) {
    const TextStyle& style = styleNumbered(object, number);
    const TextAttributes left = style.mask.without(attributes);
    // The style itself stays as it is, since other items may use its number. The remainder becomes
    // a style of the same kind.
    return left.empty() ? TextStyleId()
                        : txtStyleShared(txtStyleReducedTo(style, left), style.kind, object.fileIndex);
}

/// Takes the range out of the style items whose style is `affected`, and gives the pieces that it took.
template <typename Predicate>
std::vector<TextItem> cutOutOfItems(TextObject& object, TextRange range, Predicate affected) {
    std::vector<TextItem> kept;
    std::vector<TextItem> taken;
    for (const TextItem& item : object.items) {
        if (!item.isStyle() || !item.range.overlaps(range) || !affected(item.data)) {
            kept.push_back(item);
            continue;
        }
        taken.push_back({item.range.clampedTo(range), item.data});
        // An item over 0 to 10 cut by 3 to 6 leaves 0 to 3 and 6 to 10. If the item starts at 4
        // instead, the first rest is the reversed 4 to 3, which must count as empty.
        for (const TextRange rest : {TextRange{item.range.start, range.start}, {range.end, item.range.end}}) {
            if (!rest.empty()) kept.push_back({rest, item.data});
        }
    }
    object.items = std::move(kept);
    if (!taken.empty()) textObjMarkRunsStale(object);
    return taken;
}

/// Takes away the local style of that kind which covers exactly the range; gives its number.
std::optional<int> takeStyleOfKind(TextObject& object, TextRange range, TextStyleKind kind) {
    const auto isOfKind = [&](int number) { return styleNumbered(object, number).kind == kind; };
    std::optional<int> number;
    if (range.empty()) {
        std::vector<uint16_t>& pending = pendingStylesAt(object, range.start);
        if (const auto found = std::ranges::find_if(pending, isOfKind); found != pending.end()) {
            // The number is read first, because erase invalidates the iterator.
            number = *found;
            pending.erase(found);
        }
        return number;
    }
    // An item that merely overlaps the range is left alone: merging into it would change text
    // outside the range.
    const auto found = std::ranges::find_if(object.items, [&](const TextItem& item) {
        return item.isStyle() && item.range == range && isOfKind(item.data);
    });
    if (found != object.items.end()) {
        number = found->data;
        object.items.erase(found);
    }
    return number;
}

void addLocalStyleOfKind(TextObject& object, TextRange range, const TextStyle& style) {
    if (style.mask.empty()) return;
    const std::optional<int> present = takeStyleOfKind(object, range, style.kind);
    // New attributes are copied over those already present, so the new value wins where both set
    // one and the rest is kept.
    TextStyle merged = present ? styleNumbered(object, *present) : TextStyle();
    txtStyleCopyAttributes(style, merged);
    const TextStyleId shared = txtStyleShared(merged, style.kind, object.fileIndex);
    // If no shared style is obtained, the style taken away above is put back under its old number.
    textObjAddStyleItem(object, range, shared ? shared : object.styleId(present.value_or(0)));
}

void addLocalStyle(TextObject& object, TextRange range, const TextStyle& style) {
    const LocalStyles local = txtStyleSplitLocal(style);
    addLocalStyleOfKind(object, range, local.paragraph);
    addLocalStyleOfKind(object, range, local.characters);
    addLocalStyleOfKind(object, range, local.turnedOff);
}

/// What a paragraph item is to cover once text has been pasted. `starts` goes from the first to the last
/// paragraph start within the pasted text, and is empty when there are fewer than two.
TextRange fittedParagraphRange(const TextObject& object, TextRange item, TextRange pasted, TextRange starts) {
    if (starts.empty()) {
        // No whole paragraph was pasted, so formatting that came with the text goes, and that of
        // the paragraph around it spreads over the gap. With 5 to 8 pasted in mid-paragraph, an
        // item over 0 to 5 becomes 0 to 8.
        if (pasted.contains(item)) return {};
        const bool leadsIn = item.end == pasted.start && !textObjStartsParagraph(object, pasted.start);
        return leadsIn || item.start == pasted.end ? item.united(pasted) : item;
    }
    // Take 5 to 30 as pasted, with paragraph starts from 10 to 20. The pieces 5 to 10 and 20 to 30
    // join paragraphs that were there before, so pasted formatting is held to 10 to 20: an item
    // over 5 to 30 shrinks to that.
    if (item.start >= pasted.start && item.start < starts.start)
        return {starts.start, std::min(starts.end, item.end)};
    if (item.end >= starts.end && item.end < pasted.end) return {item.start, starts.end};
    // The neighbouring items fill the pieces given up above. In the same example, an item ending
    // at 5 is extended to 10, and one starting at 30 now starts at 20.
    if (item.end == pasted.start) return {item.start, starts.start};
    if (item.start == pasted.end) return {starts.end, item.end};
    return item;
}

}  // namespace

TextStyle txtStyleReducedTo(const TextStyle& style, TextAttributes kept) {
    TextStyle masked = style;
    masked.mask = style.mask & kept;
    // Copying into a fresh style leaves behind the values outside the mask, along with the kind,
    // which txtStyleSplitLocal therefore sets afterwards.
    TextStyle reduced;
    txtStyleCopyAttributes(masked, reduced);
    return reduced;
}

LocalStyles txtStyleSplitLocal(const TextStyle& style) {
    const auto part = [&](TextAttributes attributes, TextStyleKind kind) {
        TextStyle reduced = txtStyleReducedTo(style, attributes);
        reduced.kind = kind;
        return reduced;
    };
    // This also holds styles that the mask does not set; part drops those. If the mask sets bold
    // and italic but only bold is on, bold goes to characters and italic to turnedOff.
    const TextAttributes turnedOff = attributesOf(kSwitchableStyles.without(style.styleBits));
    return {part(kParagraphAttributes, TextStyleKind::Paragraph),
            part(style.mask.without(kParagraphAttributes | turnedOff), TextStyleKind::Local),
            part(turnedOff, TextStyleKind::StylesOff)};
}

void textObjApplyStyleRange(TextObject& object, TextRange range, const TextStyle& style) {
    range = range.clampedTo(object.all());
    // Stripping has to come before the comparison. Otherwise an attribute that matches only
    // through local formatting would be judged equal, and then be lost with that formatting.
    textObjStripStyles(object, range, style.mask);
    const TextAttributes unequal = txtStyleCompare(style, textObjStyleAt(object, range.start, range.empty()));
    // The comparison sees just the start of the range. If a named style makes 0 to 5 bold and bold
    // is applied to 0 to 10, the start is equal, and the mixed attributes are what bring bold in.
    addLocalStyle(object, range, txtStyleReducedTo(style, unequal | textObjMixedAttributes(object, range)));
}

void textObjStripStyles(TextObject& object, TextRange range, TextAttributes attributes) {
    range = range.clampedTo(object.all());
    const auto affected = [&](int number) {
        const TextStyle& style = styleNumbered(object, number);
        return isLocal(style) && style.mask.hasAny(attributes);
    };
    if (!range.empty()) {
        for (const TextItem& piece : cutOutOfItems(object, range, affected)) {
            // The pieces go in without a search for neighbours, as one merge at the end joins them
            // all.
            if (const TextStyleId rest = styleWithout(object, piece.data, attributes))
                textObjAddItem(object, {piece.range, rest.number()});
        }
        return textObjMergeItems(object);
    }
    // The list is moved out first because textObjAddStyleItem refills the same list during the
    // loop. A style with nothing left gives the null id, which that function ignores.
    for (const uint16_t number : std::exchange(pendingStylesAt(object, range.start), {})) {
        textObjAddStyleItem(
            object, range,
            affected(number) ? styleWithout(object, number, attributes) : object.styleId(number));
    }
}

void textObjAddStyleItem(TextObject& object, TextRange range, TextStyleId style) {
    if (!style) return;
    range = range.clampedTo(object.all());
    if (range.empty()) {
        std::vector<uint16_t>& pending = pendingStylesAt(object, range.start);
        if (std::ranges::find(pending, style.number()) == pending.end()) pending.push_back(style.number());
        return;
    }
    const auto touching = std::ranges::find_if(object.items, [&](const TextItem& item) {
        return item.isStyle() && item.data == style.number() && item.range.touches(range);
    });
    if (touching == object.items.end()) return textObjAddItem(object, {range, style.number()});
    if (touching->range.contains(range)) return;
    // The wider range may now reach another item of the style: with items over 0 to 5 and 8 to 12,
    // adding 5 to 8 gives 0 to 8, and the merge makes it 0 to 12.
    touching->range = touching->range.united(range);
    textObjMergeItems(object);
    // Needed here, since merging does not mark the runs itself.
    textObjMarkRunsStale(object);
}

void textObjRemoveStyleItem(TextObject& object, TextRange range, TextStyleId style) {
    range = range.clampedTo(object.all());
    if (range.empty())
        std::erase(pendingStylesAt(object, range.start), style.number());
    else
        cutOutOfItems(object, range, [&](int number) { return number == style.number(); });
}

void textObjSetRangeStyles(TextObject& object, TextRange range, std::span<const uint16_t> styles) {
    // Items of the listed styles are left in place, so the loop below has only the gaps to fill.
    cutOutOfItems(object, range,
                  [&](int number) { return std::ranges::find(styles, number) == styles.end(); });
    for (const uint16_t number : styles) textObjAddStyleItem(object, range, object.styleId(number));
}

void textObjMergeItems(TextObject& object) {
    // The pointers hold because the list does not change size until the erase at the end. Sorting
    // by style and start puts items that can be joined next to each other, so one pass is enough.
    std::vector<TextItem*> byStyle;
    for (TextItem& item : object.items) {
        if (item.isStyle()) byStyle.push_back(&item);
    }
    std::ranges::sort(byStyle, {},
                      [](const TextItem* item) { return std::pair(item->data, item->range.start); });

    TextItem* open = nullptr;
    for (TextItem* item : byStyle) {
        if (open && open->data == item->data && open->range.touches(item->range)) {
            // Both point into the same vector, so the lower address is the earlier item. After the
            // swap the later one is emptied, and it is erased below.
            if (item < open) std::swap(item, open);  // The older one keeps its place.
            open->range = open->range.united(std::exchange(item->range, {}));
        } else {
            open = item;
        }
    }
    std::erase_if(object.items, [](const TextItem& item) { return item.isStyle() && item.range.empty(); });
}

std::vector<uint16_t> textObjInsertionStyles(const TextObject& object, int position) {
    // Orders the styles by where their items start; those with equal starts keep the list order.
    // The order counts, because textObjStyleAt copies the styles in turn and a later one overrides
    // an earlier one.
    std::multimap<int, uint16_t> byStart;
    for (const TextItem& item : object.items) {
        if (item.isStyle() && item.range.contains(std::max(position - 1, 0)))
            byStart.emplace(item.range.start, item.data);
    }
    std::vector<uint16_t> numbers;
    for (const auto& entry : byStart) numbers.push_back(entry.second);
    return numbers;
}

bool textObjIsParagraphItem(const TextObject& object, const TextItem& item) {
    return item.isStyle() && styleNumbered(object, item.data).kind == TextStyleKind::Paragraph;
}

void textObjFixParaStyles(TextObject& object, TextRange pasted) {
    pasted = pasted.clampedTo(object.all());
    if (pasted.empty()) return;
    // From the first paragraph start in the pasted text to the last. With one start both ends are
    // equal; with none the range is reversed, as with 5 to 8 pasted into a paragraph over 0 to 50,
    // which gives 50 to 0. Both have to count as empty.
    const TextRange starts{
        textObjStartsParagraph(object, pasted.start) ? pasted.start : textObjNextPara(object, pasted.start),
        pasted.end == object.length() ? pasted.end : textObjParaStart(object, pasted.end)};
    for (TextItem& item : object.items) {
        // Touching is enough, because items that end or begin at the edge of the pasted text may
        // have to grow into it.
        if (item.range.touches(pasted) && textObjIsParagraphItem(object, item))
            item.range = fittedParagraphRange(object, item.range, pasted, starts);
    }
    std::erase_if(object.items, [](const TextItem& item) { return item.range.empty(); });
    textObjMergeItems(object);
    textObjMarkRunsStale(object);
}

StyleUsage textObjStylesUsed(const TextObject& object) {
    StyleUsage usage;
    const TextRange selection = object.selection;
    if (selection.empty()) {
        const int model = behindModelCharacter(object, selection.start);
        // The insertion styles are computed without being stored, so asking does not create a
        // pending list.
        for (const uint16_t number : object.pendingStyles.value_or(textObjInsertionStyles(object, model)))
            usage.set(number, StyleUse::Used);
        return usage;
    }
    for (const TextItem& item : object.items) {
        if (item.isStyle() && item.range.overlaps(selection))
            usage.set(item.data, item.range.contains(selection) ? StyleUse::Used : StyleUse::Mixed);
    }
    return usage;
}

std::optional<TextRange> textObjHotRangeAt(const TextObject& object, int position) {
    std::optional<TextRange> hot;
    for (const TextItem& item : object.items) {
        if (item.isStyle() && item.range.contains(position) &&
            styleNumbered(object, item.data).sets(TextAttribute::Interactivity))
            hot = hot.value_or(item.range).united(item.range);
    }
    return hot;
}

TextStyle textObjStyleAt(TextObject& object, int position, bool insertionPoint) {
    TextStyle style;
    if (insertionPoint && object.pendingStyles) {
        // The default style is the base, and the pending styles go over it in list order. The
        // position plays no part here.
        txtStyleCopyAttributes(styleNumbered(object, kDefaultStyleNumber), style);
        for (const uint16_t number : *object.pendingStyles)
            txtStyleCopyAttributes(styleNumbered(object, number), style);
        return style;
    }
    // An insertion point takes after the character before it, except at a paragraph start, where
    // the character that follows decides.
    if (insertionPoint && !textObjStartsParagraph(object, position))
        position = textObjPreviousChar(object, position);
    txtStyleCopyAttributes(textObjRunStyleAt(object, position), style);
    return style;
}

TextAttributes textObjMixedAttributes(TextObject& object, TextRange range) {
    const std::vector<TextRun>& runs = textObjRuns(object);
    TextAttributes mixed;
    // Comparing neighbours is enough, since an attribute that varies has to change at some border
    // between runs. With runs starting at 0, 4 and 9, the range 2 to 9 compares the first two; a
    // range within one run gives nothing.
    for (size_t run = textObjRunAt(object, range.start) + 1; run < runs.size() && runs[run].start < range.end;
         ++run)
        mixed |= txtStyleCompare(textRunStyle(object, runs[run - 1]), textRunStyle(object, runs[run]));
    return mixed;
}

}  // namespace loom
