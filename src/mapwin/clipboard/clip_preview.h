// What other programs see of icons on the clipboard.
#pragma once

#include "mapwin/clipboard/clip_writer.h"

namespace loom {

/// A packed DIB that says which icons were copied, from where and when.
Bytes iconClipPreview(const ClipSelection& selection, const ClipTables& tables, size_t imageSize);

}  // namespace loom
