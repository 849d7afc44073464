#pragma once

// Drawing on windows. Each keeps an image of its client area, so drawing is allowed at any time, pixels
// can be read back, and being uncovered asks for no painting. Drawing never shows on top of a child.

#include <optional>

#include "platform/drawing/dc.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// A context on a window's client area, with default attributes. It follows the window through a
/// resize, and draws nothing once the window has gone.
OwnedDc windowDc(Window window);

/// Asks for a `Msg::Paint`; `erase` also for a `Msg::EraseBackground`.
void invalidateWindow(Window window, bool erase = true);
void invalidateRect(Window window, const Rect& rect, bool erase = true);
void invalidateRegion(Window window, const Region& region, bool erase = true);
void invalidateWindowAndChildren(Window window);
void validateWindow(Window window);
void validateRect(Window window, const Rect& rect);
/// What waits to be painted.
Region updateRegion(Window window);
/// Sends `Msg::Paint` at once to the window and its descendants, where anything is invalid.
void updateWindow(Window window);

/// Moves the pixels of `area` and invalidates what that leaves bare. Without an area: the whole client
/// area, and the children move along.
void scrollWindow(Window window, Point by, std::optional<Rect> area = std::nullopt);

/// Answers a `Msg::Paint`: validates the window, has its background erased if that was asked for, and
/// gives a context that is clipped to what was invalid.
class PaintScope {
public:
    explicit PaintScope(Window window);

    Dc dc() const { return dc_; }
    /// The bounds of what was invalid.
    const Rect& rect() const { return rect_; }

private:
    OwnedDc dc_;
    Rect rect_;
};

}  // namespace loom
