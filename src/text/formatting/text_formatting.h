#pragma once

// Reading and changing the formatting of the selection. The changes tell the watchers and draw nothing.

#include "text/layout/paragraph_info.h"

namespace loom {

struct TextSelectionState {
    TextStyle style;  ///< In effect at the fixed end of the selection.
    ParaInfo paragraph;
    TextAttributes mixed;  ///< What is not the same throughout the selection.
};

TextSelectionState textObjGetState(TextObject& object);
/// Only the paragraph attributes, or only the others, that are in effect at the insertion point.
TextStyle textObjStyleFromCaret(TextObject& object, bool paragraph);

/// The attributes that `style` sets, for the selection, or for all the paragraphs that it touches.
void textObjApplyStyle(TextObject& object, const TextStyle& style);
void textObjApplyStyleQuiet(TextObject& object, const TextStyle& style);
void textObjApplyParaStyle(TextObject& object, const TextStyle& style);

/// For named styles.
void textObjAddStyle(TextObject& object, TextStyleId style);
void textObjRemoveStyle(TextObject& object, TextStyleId style);

void textObjSetFontName(TextObject& object, std::string_view face);
void textObjSetSize(TextObject& object, int points);
/// False when the font tables are full.
bool textObjSetFontSpec(TextObject& object, std::string_view face, int points);
void textObjSetStyleBits(TextObject& object, FontStyles which, FontStyles values);
void textObjSetNumberFormat(TextObject& object, uint32_t format);
void textObjSetTextColour(TextObject& object, Color colour);

void textObjSetAlign(TextObject& object, ParaAlign alignment);
void textObjSetFirstIndent(TextObject& object, int indent);
/// `x` is where the lines are to begin, or end.
void textObjSetLeftMargin(TextObject& object, int x);
void textObjSetRightMargin(TextObject& object, int x);
/// As `TextStyle::tabs`, in any order.
void textObjSetTabs(TextObject& object, const std::vector<int>& stops);

/// It is first called when the paragraph attributes next change. An empty one ends the watching.
void textObjSetRulerWatch(TextObject& object, std::function<void(TextAttributes changed)> watch);
void textObjNotifyWatchers(TextObject& object);
void textObjNotifyStyleUse(TextObject& object);

}  // namespace loom
