/*
 * Keeps a backing image for each window, along with the contexts that draw into it and the region
 * that still needs painting. Drawing through a context changes the image, and `noteDrawn` then has
 * Qt show the touched area. Invalidating only enlarges the region and enters the window in
 * `invalidWindows`, where `nextInvalidWindow` finds the next one to paint. `sendPaint` delivers
 * the message, and a `PaintScope` made in answer takes the region as its clip and validates it.
 * Region, erase flag and map change together in `setInvalid`.
 */
#include "platform/windows/paint.h"

#include "platform/drawing/blit.h"
#include "platform/drawing/dc_target.h"
#include "platform/qt/window_state.h"

namespace loom {
namespace {

/// The windows with something to paint, by their serial numbers.
std::map<uint64_t, Window> invalidWindows;

enum class Drawn { Now, Later };

void noteDrawn(Window handle, const Rect& area, Drawn drawn = Drawn::Now) {
    const WindowRef window = findWindow(handle);
    if (!window) return;
    // The first drawing updates the whole widget, whatever `area` and `redraw` say, and tells Qt
    // that the widget paints all its pixels itself.
    if (!std::exchange(window->drawn, true)) {
        window->clientWidget->setAttribute(Qt::WA_OpaquePaintEvent);
        window->clientWidget->update();
        return;
    }
    // With redrawing off the pixels are already in the image; only showing them is left out.
    if (!window->redraw) return;
    // Pixels kept for later are shown by the platform itself before Qt's next turn, which spares Qt a paint
    // of its own for each frame of a movie.
    if (drawn == Drawn::Later) return showLatePixelsSoon(*window, area);
    window->clientWidget->update(toQRect(area));
}

// The callbacks hold the handle, not the state, and look it up on each call, so a context that
// outlives its window does no harm to a dead state.
DcTarget targetOf(const WindowState& window) {
    const Window handle = window.handle;
    return {.image = window.image,
            .onDrawn = [handle](const Rect& area) { noteDrawn(handle, area); },
            .takeLater =
                [handle](LateWrite late) {
                    if (const WindowRef window = findWindow(handle))
                        noteDrawn(handle, takeLatePixels(*window, std::move(late)), Drawn::Later);
                },
            .beforeUse =
                [handle](const Rect& area) {
                    if (const WindowRef window = findWindow(handle)) settleLatePixels(*window, area);
                }};
}

Bitmap blankImage(const WindowState& window) {
    const Bitmap image(window.client.size());
    if (image) image.fill(systemColor(window.windowClass.background.value_or(SystemColor::ButtonFace)));
    return image;
}

// Needed after each change of `window.image`, since a context keeps the target it was last given.
void retargetContexts(WindowState& window) {
    std::erase_if(window.contexts, [](Dc dc) { return !dcExists(dc); });
    for (Dc dc : window.contexts) dcRetarget(dc, targetOf(window));
}

void setInvalid(WindowState& window, Region region) {
    // The region is in client coordinates, so it is clipped to the client area moved to the
    // origin.
    region.intersect(window.client.movedTo({}));
    window.invalid = std::move(region);
    if (window.invalid.empty()) {
        window.needsErase = false;
        invalidWindows.erase(window.serial);
    } else {
        invalidWindows[window.serial] = window.handle;
    }
}

bool canPaint(const WindowState& window) { return window.redraw && isWindowVisible(window.handle); }

}  // namespace

OwnedDc windowDc(Window handle) {
    const WindowRef window = findWindow(handle);
    // A window that has gone yields a context on an empty bitmap, so callers get an `OwnedDc`
    // either way.
    if (!window) return OwnedDc(Bitmap());
    if (!window->image) window->image = blankImage(*window);
    std::erase_if(window->contexts, [](Dc dc) { return !dcExists(dc); });
    return OwnedDc(window->contexts.emplace_back(dcCreate(targetOf(*window))));
}

void resizeImage(WindowState& window, Size oldSize) {
    if (window.image || !window.contexts.empty()) {
        // Must come before the exchange: pixels settled later would miss the copy into the new
        // image.
        settleLatePixels(window, window.image.bounds());
        const Bitmap old = std::exchange(window.image, blankImage(window));
        if (old && window.image) drawBitmap(OwnedDc(window.image), {}, old);
        retargetContexts(window);
    }
    Region added(window.client.movedTo({}));
    // Growing from 100x50 to 120x50 leaves just the 20x50 strip on the right; shrinking leaves
    // nothing.
    if (!window.windowClass.redrawOnResize) added.subtract(Rect::at({}, oldSize));
    // Passes the region through again to clip it to the new client size.
    setInvalid(window, window.invalid);
    invalidateRegion(window.handle, added);
}

void releaseImage(WindowState& window) {
    window.image = {};
    window.latePixels.clear();
    // The contexts may outlive the image, so they are pointed at the empty one.
    retargetContexts(window);
    setInvalid(window, {});
}

void invalidateRegion(Window handle, const Region& region, bool erase) {
    const WindowRef window = findWindow(handle);
    if (!window || region.empty() || !isWindowVisible(handle)) return;
    Region invalid = window->invalid;
    invalid.unite(region);
    // Accumulates: a later call without `erase` does not cancel an erase already asked for.
    window->needsErase |= erase;
    setInvalid(*window, std::move(invalid));
    if (window->hosted) {
        window->hosted->update();
        for (QWidget* part : window->hosted->findChildren<QWidget*>()) part->update();
    }
}

void invalidateRect(Window window, const Rect& rect, bool erase) {
    invalidateRegion(window, Region(rect), erase);
}
void invalidateWindow(Window window, bool erase) { invalidateRect(window, clientRect(window), erase); }

void invalidateWindowAndChildren(Window window) {
    invalidateWindow(window);
    for (Window child : childWindows(window)) invalidateWindowAndChildren(child);
}

void validateRect(Window handle, const Rect& rect) {
    const WindowRef window = findWindow(handle);
    if (!window) return;
    // Counts even when nothing was invalid, because `sendPaint` reads it as the sign that the
    // procedure answered.
    ++window->validations;
    Region invalid = window->invalid;
    invalid.subtract(rect);
    setInvalid(*window, std::move(invalid));
}

void validateWindow(Window window) { validateRect(window, clientRect(window)); }

Region updateRegion(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->invalid : Region();
}

Window nextInvalidWindow(const std::function<bool(Window)>& accepts) {
    for (const auto& [serial, handle] : invalidWindows) {
        // Windows that cannot paint now stay in the map and are passed over. The lookup is not
        // checked, so a window must leave the map, as in `releaseImage`, before its handle dies.
        if (canPaint(*findWindow(handle)) && accepts(handle)) return handle;
    }
    return {};
}

void sendPaint(const WindowRef& window) {
    const uint32_t validations = window->validations;
    sendMessage(window->handle, Msg::Paint);
    // A procedure that ignores the message would otherwise be sent it for ever.
    if (window->validations == validations) validateWindow(window->handle);
}

void updateWindow(Window handle) {
    const WindowRef window = findWindow(handle);
    // A window that cannot paint also holds back its children.
    if (!window || !canPaint(*window)) return;
    if (!window->invalid.empty()) sendPaint(window);
    for (Window child : childWindows(handle)) updateWindow(child);
}

void scrollWindow(Window handle, Point by, std::optional<Rect> area) {
    const WindowRef window = findWindow(handle);
    if (!window || by == Point()) return;
    const Rect scrolled = area.value_or(clientRect(handle));
    // What waited to be painted has moved with the pixels.
    Region stale = window->invalid;
    // With an area from x = 0 to 100 and a shift of -15, a stale strip from 10 to 20 becomes -5 to
    // 5, then 0 to 5 after the second clip. The strip's old place stays invalid too, since
    // `invalidateRegion` only adds.
    stale.intersect(scrolled);
    stale.offset(by);
    stale.intersect(scrolled);
    stale.unite(scrollPixels(windowDc(handle), scrolled, by));
    invalidateRegion(handle, stale);
    // Children move along only when the whole client area scrolls.
    if (area) return;
    for (Window child : childWindows(handle)) moveWindow(child, windowRectInParent(child).topLeft() + by);
}

PaintScope::PaintScope(Window handle) : dc_(windowDc(handle)) {
    const WindowRef window = findWindow(handle);
    if (!window) return;
    // The flag, bounds and clip are all read before `validateWindow`, which empties the region and
    // so clears `needsErase`.
    const bool erase = window->needsErase;
    rect_ = window->invalid.bounds();
    setClipRegion(dc_, window->invalid);
    validateWindow(handle);
    // Sent with the clip already set on the context, so erasing through it stays within the region
    // that was invalid.
    if (erase) sendMessage({.window = handle, .id = Msg::EraseBackground, .first = dc().bits()});
}

}  // namespace loom
