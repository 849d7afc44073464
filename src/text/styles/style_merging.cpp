/*
 * Brings a style into a file's table and gives it up again if the table already has one to use in
 * its place. Stored blocks and copies from another file both go through `addOrReuse`, which adds
 * first, because the search compares entries of one table by their ids. A named style is then
 * matched by name as the merging mode says, an unnamed one by kind and attributes. Callers must go
 * on with the id they get back, which may be that of an older style.
 */
#include "text/styles/style_merging.h"

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "text/styles/style_record.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

bool differAtMostInLink(TextStyleId a, TextStyleId b) {
    return txtStyleCompare(a, b).without(TextAttribute::Link).empty();
}

CopiedStyle addOrReuse(TextStyle style, FileIndex file, StyleMerging merging) {
    const TextStyleId added = txtStyleAdd(std::move(style), file);
    const TextStyleId equivalent = added ? txtStyleFindEquivalent(added, merging) : TextStyleId();
    if (!equivalent) return {added, bool(added)};
    txtStyleFree(added);
    return {equivalent, false};
}

// A custom cursor is copied into the target file and the style takes its new code; if that fails,
// the arrow stands in. Other cursors keep their code.
void copyCursor(TextStyle& style, FileIndex from, FileIndex to) {
    const CursorRef cursor = cursRefForCode(from, CursorCode(style.cursor));
    if (cursor.custom) style.cursor = raw(cursCopyIconCursor(cursor, to).value_or(CursorCode::Arrow));
}

/// The default style's name is not stored.
TextStyle withItsName(TextStyle style, uint16_t number, FileIndex file) {
    if (number == kDefaultStyleNumber) style.name = txtStyleName(defaultTextStyle(file));
    return style;
}

}  // namespace

TextAttributes txtStyleCompare(TextStyleId a, TextStyleId b) {
    const TextAttributes unequal = txtStyleCompare(txtStyleLock(a), txtStyleLock(b));
    const bool bothLink =
        txtStyleLock(a).sets(TextAttribute::Link) && txtStyleLock(b).sets(TextAttribute::Link);
    // A link is the number of an icon in the style's own file, so the numbers of two files say
    // nothing about each other. If only one style has a link, the difference stands.
    return bothLink && a.file() != b.file() ? unequal.without(TextAttribute::Link) : unequal;
}

TextStyleId txtStyleFindSame(TextStyleId id) {
    const TextStyle& wanted = txtStyleLock(id);
    const TextStyleId buttonStyle = txtStyleButtonStyle(id.file());
    for (const TextStyleId other : txtStylesOf(id.file())) {
        const TextStyle& style = txtStyleLock(other);
        if (other == id || other == buttonStyle || style.slotFlags.has(TextStyleFlag::Temporary)) continue;
        if (style.kind == wanted.kind && style.mask == wanted.mask && txtStyleCompare(style, wanted).empty())
            return other;
    }
    return {};
}

TextStyleId txtStyleFindEquivalent(TextStyleId id, StyleMerging merging) {
    if (merging == StyleMerging::AlwaysAdd) return {};
    TextStyle& style = txtStyleLock(id);
    if (!style.isNamed()) return txtStyleFindSame(id);

    // The next name is tried on a copy, so a style that finds its equal keeps its name. If "Title"
    // and "Title2" are taken by different styles and "Title3" is free, the style becomes "Title3";
    // were "Title2" equal, its id would be returned.
    std::string name = style.name;
    while (const TextStyleId namesake = txtStyleFindByName(id.file(), name, id)) {
        if (merging == StyleMerging::UseNamesake || differAtMostInLink(id, namesake)) return namesake;
        name = txtStyleNextName(name);
    }
    txtStyleSetName(style, name);
    return {};
}

std::string txtStyleNextName(std::string_view name) {
    constexpr size_t kMaxDigits = 9;
    if (name.empty()) name = "Pasted style";

    // Counts back over at most nine digits, so that the number plus one fits an int. "Item09"
    // gives "Item10", and "Item0" gives "Item2", as numbers below 1 count as 1. Stepping by
    // characters keeps the second byte of a double-byte one from passing for a digit.
    size_t stem = name.size();
    while (stem > 0 && name.size() - stem < kMaxDigits && isAsciiDigit(name[strCharPrev(name, stem)])) --stem;
    const std::string number = std::to_string(std::max(strToInt(name.substr(stem)), 1) + 1);
    // A long name loses the end of its stem, never its digits, or the new name might not differ.
    return strCopyN(name.substr(0, stem), kStyleNameSize - number.size()) + number;
}

Result<StyleNumberMap> txtStyleReadBlock(ByteView block, FileIndex file) {
    const Result<StoredStyles> stored = styleRecordRead(block, file);
    if (!stored) return stored.error();
    StyleNumberMap numbers;
    for (const auto& [number, style] : stored->styles) {
        const TextStyleId id =
            addOrReuse(withItsName(style, number, file), file, StyleMerging::RenameIfDifferent).id;
        // The table is full. The styles added so far stay in the map, and `txtStyleBlockMap` gives
        // 0 for the rest, a number that no stored style can have.
        if (!id) break;
        numbers[number] = id.number();
    }
    return numbers;
}

uint16_t txtStyleBlockMap(const StyleNumberMap& map, uint16_t storedNumber) {
    const auto found = map.find(storedNumber);
    return found != map.end() ? found->second : 0;
}

CopiedStyle txtStyleCopyToFile(TextStyleId source, FileIndex target, StyleMerging merging) {
    if (!txtStyleExists(source)) return {};
    TextStyle style = withItsName(txtStyleLock(source), source.number(), target);
    const bool isButtonLabel = style.slotFlags.has(TextStyleFlag::ButtonLabel);
    // The cursor must be the target's before the style is added, since `addOrReuse` compares it
    // with the styles there.
    if (style.sets(TextAttribute::Cursor)) copyCursor(style, source.file(), target);
    const CopiedStyle copy = addOrReuse(std::move(style), target, merging);
    if (isButtonLabel) txtStyleLock(copy.id).slotFlags.set(TextStyleFlag::ButtonLabel);
    return copy;
}

bool txtStyleNamesConflict(FileIndex source, FileIndex target) {
    return std::ranges::any_of(txtStylesOf(source), [&](TextStyleId id) {
        // The default style is left out, as it is not stored with a name of its own.
        if (id.number() == kDefaultStyleNumber || !txtStyleLock(id).isNamed()) return false;
        const TextStyleId namesake = txtStyleFindByName(target, txtStyleName(id));
        return namesake && !txtStyleCompare(id, namesake).empty();
    });
}

}  // namespace loom
