/*
 * Turns a text object, or a range of it, into a packed block and back, and inserts a block into an
 * existing text. Packing fills a PackedText from the object and has packedTextWrite make the
 * bytes. Both ways of reading start alike: packedTextRead checks the block, adoptStyles renames
 * its styles to numbers of the file, and dropUselessStyleItems removes items whose style is not
 * there. That order matters, because the later steps, such as the translation of characters in
 * ownCharactersOf, look styles up by their number in the file.
 */
#include "text/packing/packed_text.h"

#include "core/text/strings.h"
#include "text/fonts/character_map.h"
#include "text/formatting/style_items.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_scrolling.h"
#include "text/object/text_edits.h"
#include "text/object/text_runs.h"
#include "text/packing/packed_record.h"
#include "text/styles/style_merging.h"
#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {
namespace {

PackedText headerOf(const TextObject& object) {
    PackedText packed;
    packed.textRect = object.textRect;
    packed.frameRect = object.frameRect;
    packed.lineSpacing = object.lineSpacing;
    packed.mode = object.mode;
    packed.backColour = object.backColour;
    packed.border = object.border;
    packed.scrollBar = object.scrollBar;
    packed.scrolling = object.scrolling;
    packed.smooth = object.smooth;
    // Judged on the whole text even when a range is packed; if the whole has no high characters,
    // neither has any part of it.
    packed.flags.set(PackedTextFlag::NeedsNoMapping, activeCharacterMap() && !textHasHighChars(object.text));
    packed.flags.set(PackedTextFlag::EditLocked, object.editLocked);
    return packed;
}

/// A text without characters keeps the formatting that is to be typed into it.
void packInsertionPoint(TextObject& object, PackedText& packed) {
    TextStyle typed = txtStyleLock(defaultTextStyle(object.fileIndex));
    // The attributes are laid over the default style in turn, so a later style wins over an
    // earlier one. Each style also travels as an item with an empty range, which addItems
    // recognises.
    for (const uint16_t number : object.pendingStyles.value_or(textObjInsertionStyles(object, 0))) {
        txtStyleCopyAttributes(txtStyleLock(object.styleId(number)), typed);
        packed.items.push_back({{}, number});
    }
    const TextStyleId shared = txtStyleShared(typed, TextStyleKind::DefaultCopy, object.fileIndex);
    // The run names the combined style; when the table is full it falls back to the default copy.
    packed.runs.push_back({.style = shared ? shared.number() : kDefaultCopyNumber});
}

void packRange(const TextObject& object, TextRange range, bool withIcons, PackedText& packed) {
    // Begins with the run that holds the start of the range, whose own start becomes 0. For the
    // range 5 to 9, runs at 0, 3 and 7 give runs at 0 and 2.
    for (TextRun run : std::span(object.runs).subspan(textObjRunAt(object, range.start))) {
        // A run that starts exactly at the end is kept, with a start equal to the packed length,
        // which packedTextRead accepts.
        if (run.start > range.end) break;
        run.start = std::max(run.start - range.start, 0);
        packed.runs.push_back(run);
    }
    for (TextItem item : object.items) {
        if (!item.range.overlaps(range) || (item.kind == TextItemKind::IconReference && !withIcons)) continue;
        const TextRange part = item.range.clampedTo(range);
        // Positions count from the start of the range: an item over 4 to 6 in the range 5 to 9 is
        // cut to 5 to 6 and stored as 0 to 1.
        item.range = {part.start - range.start, part.end - range.start};
        packed.items.push_back(item);
    }
    packed.characters = textObjGetText(object, range);
}

std::vector<uint16_t> stylesUsedBy(const PackedText& packed) {
    std::vector<uint16_t> numbers;
    for (const TextRun& run : packed.runs) numbers.push_back(run.style);
    for (const TextItem& item : packed.items) {
        if (item.isStyle()) numbers.push_back(item.data);
    }
    return numbers;
}

/// Brings the styles that travelled with the text into the file, and has the text name those.
bool adoptStyles(PackedText& packed, FileIndex file) {
    // Without a style block the numbers are taken as those of the file itself.
    if (packed.styles.empty()) return true;
    const Result<StyleNumberMap> numbers = txtStyleReadBlock(packed.styles, file);
    if (!numbers) return false;
    for (TextRun& run : packed.runs) run.style = txtStyleBlockMap(*numbers, run.style);
    for (TextItem& item : packed.items) {
        if (item.isStyle()) item.data = txtStyleBlockMap(*numbers, item.data);
    }
    return true;
}

/// Answers whether there were any.
bool dropUselessStyleItems(PackedText& packed, FileIndex file) {
    // The bounds are tested on the full 32-bit data before the cast, since 65541 cut to 16 bits
    // would pass for style 5.
    return std::erase_if(packed.items, [&](const TextItem& item) {
               return item.isStyle() && (item.data <= kDefaultStyleNumber || item.data > kMaxStyleNumber ||
                                         !txtStyleExists({file, uint16_t(item.data)}));
           }) > 0;
}

TextRange rangeOfRun(const PackedText& packed, size_t index) {
    const bool isLast = index + 1 == packed.runs.size();
    return {packed.runs[index].start, isLast ? int(packed.characters.size()) : packed.runs[index + 1].start};
}

/// Those of the other platform are translated, except in faces that the font map leaves alone.
std::string ownCharactersOf(const PackedText& packed, FileIndex file) {
    std::string characters(packed.characters);
    if (packed.charset == TextPlatform::Own || packed.flags.has(PackedTextFlag::NeedsNoMapping))
        return characters;
    for (size_t index = 0; index < packed.runs.size(); ++index) {
        if (!txtStyleFaceMapsSizes(txtStyleLock({file, packed.runs[index].style}), true)) continue;
        const TextRange run = rangeOfRun(packed, index);
        // Offsets of the packed characters are used in the copy as well, so a translation must be
        // as long as the run it replaces or the later runs would be misplaced.
        characters.replace(
            run.start, run.length(),
            charmapTranslate(packed.characters.substr(run.start, run.length()), packed.charset));
    }
    return characters;
}

/// The items of a block without characters are formatting for the insertion point.
void addItems(TextObject& object, const PackedText& packed, TextRange inserted) {
    // Items are moved to the insertion and cut to it. With 10 to 14 inserted, an item over 2 to 9
    // becomes 12 to 19 and then 12 to 14; one that lies wholly in the part that did not fit is
    // dropped.
    for (TextItem item : packed.items) {
        item.range =
            TextRange{item.range.start + inserted.start, item.range.end + inserted.start}.clampedTo(inserted);
        if (!item.range.empty())
            object.items.push_back(item);
        else if (packed.characters.empty() && item.isStyle())
            textObjAddStyleItem(object, inserted, object.styleId(item.data));
    }
}

/// A text without items is in the default style, which may have been redefined since it was stored.
bool runsAreOutdated(const TextObject& object) {
    const auto isMissing = [&](const TextRun& run) { return !txtStyleExists(object.styleId(run.style)); };
    if (std::ranges::any_of(object.runs, isMissing)) return true;
    return object.items.empty() && !object.text.empty() &&
           txtStyleFontSpecId(textRunStyle(object, object.runs.front())) !=
               txtStyleFontSpecId(txtStyleLock(defaultTextStyle(object.fileIndex)));
}

// Stored lines hold only for the fonts they were measured with, so a text of the other platform is
// laid out anew unless it is locked. The list needs a closing entry that starts at the text's end,
// hence more than one.
bool linesAreUsable(const PackedText& packed) {
    const bool needsOwnFonts =
        packed.charset != TextPlatform::Own && !packed.flags.has(PackedTextFlag::EditLocked);
    return !needsOwnFonts && packed.lines.size() > 1 &&
           packed.lines.back().start == std::ssize(packed.characters) &&
           std::ranges::is_sorted(packed.lines, {}, &TextLine::top);
}

}  // namespace

Bytes textObjPack(TextObject& object, TextRange range, TextPackOptions options) {
    static_cast<void>(textObjUpdateLines(object));
    range = range.clampedTo(object.all());
    PackedText packed = headerOf(object);
    packed.charset = options.charset;
    // Icon numbers mean something only in this file, so they are left out when styles travel along
    // for use in any file.
    if (range.end == 0)
        packInsertionPoint(object, packed);
    else
        packRange(object, range, !options.withStyles, packed);
    if (range == object.all()) packed.lines = object.lines;

    // Collected after the runs and items are in place. This buffer has to outlive the write,
    // because `packed.styles` is only a view of it.
    const Bytes styles =
        options.withStyles ? txtStylePackUsed(object.fileIndex, stylesUsedBy(packed)) : Bytes();
    packed.styles = styles;
    return packedTextWrite(packed);
}

OwnedText textObjUnpack(ByteView block, FileIndex file, Window owner) {
    std::optional<PackedText> packed = packedTextRead(block);
    if (!packed || !adoptStyles(*packed, file)) return nullptr;
    const bool lostStyles = dropUselessStyleItems(*packed, file);

    OwnedText object = textObjCreate(packed->frameRect, packed->textRect, file, owner);
    object->lineSpacing = packed->lineSpacing;
    object->mode = packed->mode;
    object->backColour = packed->backColour;
    object->border = packed->border;
    object->scrollBar = packed->scrollBar;
    // The bar is made anew, with the look that new bars have now.
    if (object->scrollBar) object->scrollBar->compact = ssbOldStyle();
    object->scrolling = packed->scrolling;
    object->smooth = packed->smooth;
    object->charset = packed->charset;
    object->editLocked = packed->flags.has(PackedTextFlag::EditLocked);

    object->text = ownCharactersOf(*packed, file);
    // A block without runs leaves those that the new object was created with, and they are marked
    // stale below.
    if (!packed->runs.empty()) object->runs = packed->runs;
    addItems(*object, *packed, object->all());
    // The runs have a dropped style's attributes worked into them, so they must be rebuilt. The
    // test for empty runs comes before runsAreOutdated, which looks at the first run.
    object->runsStale = lostStyles || packed->runs.empty() || runsAreOutdated(*object);
    if (linesAreUsable(*packed)) {
        object->lines = std::move(packed->lines);
        object->staleFrom = kNoLineStale;
    }
    return object;
}

bool textObjInsertPacked(ByteView block, TextObject& object) {
    std::optional<PackedText> packed = packedTextRead(block);
    // Both checks come before the selection is deleted, so a refused block leaves the text
    // untouched.
    if (!packed || !adoptStyles(*packed, object.fileIndex)) return false;
    dropUselessStyleItems(*packed, object.fileIndex);
    textObjDeleteSelection(object);

    std::string characters = ownCharactersOf(*packed, object.fileIndex);
    // The room is measured after the deletion, so the characters of the selection make place for
    // new ones.
    characters.resize(strFitBytes(characters, kMaxTextLength - object.length()));
    const int at = object.selection.start;
    const TextRange inserted{at, at + int(characters.size())};
    textObjInsertUnstyled(object, at, characters);
    addItems(object, *packed, inserted);
    // Only the hiding is taken from the block's runs; their styles follow from the items added
    // above. Runs are cut to the characters that fitted, and those beyond them are skipped.
    for (size_t index = 0; index < packed->runs.size(); ++index) {
        const TextRange run = rangeOfRun(*packed, index);
        const TextRange placed = TextRange{at + run.start, at + run.end}.clampedTo(inserted);
        if (!placed.empty()) textObjSetRunHidden(object, placed, packed->runs[index].hidden);
    }
    textObjMergeItems(object);

    object.selection = {inserted.end, inserted.end};
    // When nothing was inserted, the formatting for the insertion point has to survive.
    if (!inserted.empty()) object.pendingStyles.reset();
    textObjMarkCaretScroll(object);
    return true;
}

}  // namespace loom
