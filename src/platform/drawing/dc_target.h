#pragma once

// Inside the platform layer only: how windows and printers put a drawing context on their images.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"

namespace loom {

/// Pixels that a context's target takes to write later (see `writePixelsLater`): the parts of the image
/// that they cover, and where the top-left pixel of what the writer writes lies, in image coordinates.
struct LateWrite {
    std::vector<Rect> parts;
    Point corner;
    LatePixels pixels;
};

/// What a context draws on.
struct DcTarget {
    Bitmap image{};
    /// Where the device point (0, 0) lies in the image.
    Point origin{};
    /// The part that may be drawn on, in image coordinates, whatever clip region the context is
    /// given; all of the image when absent.
    std::optional<Region> visible{};
    /// Told after every drawing call that touched something, with its bounds in image coordinates.
    std::function<void(const Rect&)> onDrawn{};
    /// A printer's page takes texts as text: each line that `textOut` would draw comes here instead, with its
    /// baseline's start in image coordinates, when it lies where the context may draw.
    std::function<void(Point, std::string_view, Font, Color)> onText{};
    /// Takes pixels to be written later; without it they are written at once.
    std::function<void(LateWrite)> takeLater{};
    /// Told before anything draws on or reads an area of the image, in image coordinates, so that pixels
    /// taken for later are written there first.
    std::function<void(const Rect&)> beforeUse{};
    /// A context that records a metafile keeps its drawing calls here and draws nothing.
    std::shared_ptr<struct DcRecording> recording{};
};

/// A context with default attributes. Give it to an `OwnedDc`, or end it with `dcDestroy`.
Dc dcCreate(DcTarget target);
void dcDestroy(Dc dc);

/// Keeps a context's attributes and clip region, but lets it draw elsewhere: on the new image of a
/// window that was resized, or on nothing once the window is gone.
void dcRetarget(Dc dc, DcTarget target);

}  // namespace loom
