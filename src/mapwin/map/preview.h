// A look at what an icon shows, in a small window beside it that the next key or click closes.
#pragma once

#include "core/ids.h"
#include "platform/drawing/dc.h"
#include "platform/windows/message.h"

namespace loom {

/// The destination of a Navigate icon; any other icon itself.
IconId mapPreviewSubject(IconId icon);
bool mapPreviewable(IconId icon);

/// Erase and Motion icons show the display that they act on. False when there is nothing to show.
bool mapShowPreview(IconId icon);
/// The icon whose display is shown; null without a preview.
IconId mapPreviewIcon();
/// Whether one was open.
bool mapPreviewClose();
/// For the procedure of a window that opens previews to call first. True when the message has been used up.
bool mapPreviewMessage(const Message& message);

/// Draws an icon's display so that it fits a rectangle, with a label when it had to shrink.
void mapPreviewPaint(Dc dc, IconId icon, const Rect& rect);

/// Where a picture goes to fit a frame: at full size when it fits, else at the smaller of the two rounded
/// percentages that the frame's width and height make of the picture's, centred, and never beginning left
/// of the frame or above it.
struct PreviewFit {
    Rect destination;
    int percent = 100;
};
PreviewFit mapPreviewFit(Size picture, const Rect& frame);

}  // namespace loom
