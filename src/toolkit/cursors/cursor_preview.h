#pragma once

// Pictures of cursors, for dialogs. The visible part is centred in the rectangle and clipped to it.

#include "platform/drawing/dc_handle.h"
#include "toolkit/cursors/cursor_record.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

void cursDrawImage(Dc dc, const CursorImage& image, const Rect& rect);
void cursDrawPreview(Dc dc, CursorRef ref, const Rect& rect);

/// The Load Cursor dialog, which previews the selected file. Nothing when the author cancels.
std::optional<FileRef> cursChooseCurFile();

}  // namespace loom
