#pragma once

// The style runs, which combine the default style with the style items that cover them.

#include "text/object/text_object.h"

namespace loom {

inline void textObjMarkRunsStale(TextObject& object) { object.runsStale = true; }
/// Does nothing unless they are stale. `OutOfMemory`, with the old runs kept, when the style table is full.
Error textObjRebuildRuns(TextObject& object);
/// The runs, brought up to date.
const std::vector<TextRun>& textObjRuns(TextObject& object);

/// The index of the run that holds the position.
size_t textObjRunAt(const TextObject& object, int position);
TextRange textObjRunRange(const TextObject& object, size_t run);
/// The default style stands in for one that has left the table.
const TextStyle& textRunStyle(const TextObject& object, const TextRun& run);
/// Everything that is in effect at a position.
const TextStyle& textObjRunStyleAt(TextObject& object, int position);
inline uint32_t textObjNumberFormatAt(TextObject& object, int position) {
    return textObjRunStyleAt(object, position).numberFormat;
}

/// Drops empty runs and joins equal neighbours.
void textObjMergeRuns(TextObject& object);
/// Gives the range runs of its own, and hides or shows them.
void textObjSetRunHidden(TextObject& object, TextRange range, bool hidden);
/// The ranges of the hidden runs, such as the one that holds an empty field's place, from the first.
std::vector<TextRange> textObjHiddenRanges(TextObject& object);

/// The unnamed style of the file that has this kind and these attributes, added when there is none. The null
/// id when the table is full.
TextStyleId txtStyleShared(const TextStyle& attributes, TextStyleKind kind, FileIndex file);

}  // namespace loom
