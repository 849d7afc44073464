#pragma once

// Formatting as style items over ranges. An empty range stands for the insertion point, whose formatting
// waits in the pending styles for the next typed character. Nothing here tells the watchers.

#include <span>

#include "text/object/text_object.h"

namespace loom {

/// Gives the range the attributes that `style` sets, as local formatting, where it does not have them anyway.
void textObjApplyStyleRange(TextObject& object, TextRange range, const TextStyle& style);
/// Takes these attributes out of the local formatting. Named styles stay.
void textObjStripStyles(TextObject& object, TextRange range, TextAttributes attributes);

/// A style of the text's file, usually a named one. Adding extends an item of it that touches the range.
void textObjAddStyleItem(TextObject& object, TextRange range, TextStyleId style);
void textObjRemoveStyleItem(TextObject& object, TextRange range, TextStyleId style);
/// Leaves the range with exactly the styles of these numbers.
void textObjSetRangeStyles(TextObject& object, TextRange range, std::span<const uint16_t> styles);
/// Joins the items of each style that touch or overlap.
void textObjMergeItems(TextObject& object);

/// The numbers of the styles that cover the character before the position (at 0, the first character).
std::vector<uint16_t> textObjInsertionStyles(const TextObject& object, int position);
/// Fits the paragraph formatting to the paragraphs after text was pasted into the range.
void textObjFixParaStyles(TextObject& object, TextRange pasted);
bool textObjIsParagraphItem(const TextObject& object, const TextItem& item);

/// The styles of the selection.
StyleUsage textObjStylesUsed(const TextObject& object);
/// The extent of the hot text at a position.
std::optional<TextRange> textObjHotRangeAt(const TextObject& object, int position);

/// All that is in effect at a character, or at an insertion point: what would be typed there.
TextStyle textObjStyleAt(TextObject& object, int position, bool insertionPoint = false);
/// The attributes in which the characters of a range differ.
TextAttributes textObjMixedAttributes(TextObject& object, TextRange range);
/// A style that sets only some of another's attributes.
TextStyle txtStyleReducedTo(const TextStyle& style, TextAttributes kept);

/// Local formatting is kept in a style of each of these kinds. One with nothing to hold has an empty mask.
struct LocalStyles {
    TextStyle paragraph;
    TextStyle characters;
    TextStyle turnedOff;
};

LocalStyles txtStyleSplitLocal(const TextStyle& style);

}  // namespace loom
