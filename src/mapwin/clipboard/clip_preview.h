// What other programs see of icons on the clipboard.
#pragma once

#include "mapwin/clipboard/clip_writer.h"

namespace loom {

/// A picture that says which icons were copied, from where and when: a metafile picture for the program and
/// a packed DIB for other programs. Either is empty when it could not be made.
struct IconClipPreview {
    Bytes metafile;
    Bytes dib;
};

IconClipPreview iconClipPreview(const ClipSelection& selection, const ClipTables& tables, size_t imageSize);

}  // namespace loom
