#pragma once

// The lists of knowledge objects in the knowledge-object dialogs: each entry stands for its bank entry.

#include <vector>

#include "media/knowledge/ko_bank.h"
#include "platform/windows/window.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

/// Fills the list with the objects by name and selects the first. False when there is none.
bool koListFill(Window dialog, int item, const std::vector<size_t>& objects);
/// The selected object; null when none is.
const KoEntry* koListSelected(Window dialog, int item);

/// Entries are drawn with the picture of their first icon in its colour, then the name.
int koListEntryHeight();
void koListDrawEntry(const DlgDrawing& drawing, bool enabled);
/// The column of the pictures, where a drag begins.
bool koListInPictureColumn(Point inList);

}  // namespace loom
