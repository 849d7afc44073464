/*
 * Keeps the presentation window up to date from a display list, through up to two buffers that
 * hold the lower layers. Changes are collected as rectangles per surface by `screenInvalidate`,
 * and `screenFlushUpdates` paints them from the background upwards; what is painted on one surface
 * is carried on to the next. All state lives in the one `screen` object, which the functions here
 * share without a lock. A window must be attached before anything is painted, and the client
 * rectangle decides the size of the buffers.
 */
#include "graphics/screen/presentation_screen.h"

#include <algorithm>

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "graphics/colors/program_palette.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/host.h"
#include "graphics/screen/layer_painter.h"
#include "platform/base/scope.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

constexpr int kBlinkMilliseconds = 200;
/// An error that persists must not keep the program painting.
constexpr int kMostPassesAfterErrors = 3;

struct Buffer {
    Bitmap bitmap;
    RectList updates;
    bool forbidden = false;  ///< By choice, or because it could not be made.
};

struct PresentationScreen {
    Window window;
    Rect client;
    Point scrollOrigin;
    DisplayList list;
    Color background = kWhite;
    ScreenTransition transition;

    Buffer back;    ///< The background layer.
    Buffer middle;  ///< The background and middle layers.
    RectList windowUpdates;
    /// Where the middle buffer was left as it was, under objects drawn on the window.
    RectList staleMiddle;

    bool dirty = false;
    bool blinks = false;
    bool painting = false;
    uint32_t flushes = 0;
    bool paintError = false;
    bool paintAlertShown = false;
};

PresentationScreen screen;

void reportBufferFailure() {
    if (screenHooks().reportBufferFailure) return screenHooks().reportBufferFailure(Error::OutOfMemory);
    alertShow(Alert::SystemProblem, fileErrorText(Error::OutOfMemory));
}

// A bitmap of the wrong size is dropped and made anew, with the whole client area to paint. A
// failure sets `forbidden`, so it is reported once and not tried again at each paint, until
// `screenSetBuffering` allows the buffer anew.
void prepareBuffer(Buffer& buffer) {
    if (buffer.forbidden || buffer.bitmap.size() != screen.client.size()) buffer.bitmap = {};
    if (buffer.bitmap || buffer.forbidden || screen.client.empty()) return;

    buffer.bitmap = Bitmap(screen.client.size());
    buffer.updates = {screen.client};
    buffer.forbidden = !buffer.bitmap;
    if (buffer.forbidden) reportBufferFailure();
}

void prepareBuffers() {
    prepareBuffer(screen.back);
    prepareBuffer(screen.middle);
    // The swap exchanges the `forbidden` flags as well: the back buffer becomes the forbidden one,
    // so the next call does not try to make it again. The bitmap held the background alone, hence
    // the full repaint.
    if (screen.back.bitmap && !screen.middle.bitmap) {
        // A single buffer serves as the middle one.
        std::swap(screen.back, screen.middle);
        screen.middle.updates = {screen.client};
    }
}

// Marks the areas on the window itself, even when the surface about to be painted is a buffer:
// red, green or blue by the lowest layer in the pass.
void blinkUpdates(const PaintPass& pass) {
    const Color color = pass.layers.has(ScreenLayer::Background) ? Color::hex(0xFF0000)
                        : pass.layers.has(ScreenLayer::Middle)   ? Color::hex(0x00FF00)
                                                                 : Color::hex(0x0000FF);
    rlistFill(pass.areas, screenGetDC(), Brush::solid(color));
    sleepPresenting(kBlinkMilliseconds);
}

/// The objects of the middle layer that this paint draws straight on the window, which spares copying them
/// through the middle buffer: those that may be, cover their bounds and have nothing shown over them.
std::vector<const DisplayObject*> objectsDrawnOnWindow() {
    // Without a middle buffer there is no copy to spare. A transition and blinking need the
    // ordinary path through the buffers.
    if (!screen.middle.bitmap || screen.transition || screen.blinks) return {};
    const auto showsOver = [](const DisplayObject& object, const Rect& area) {
        return object.isShown() && object.visualBounds().intersects(area);
    };
    std::vector<const DisplayObject*> chosen;
    for (const DisplayObject& object : screen.list.frontToBack()) {
        if (object.layers != ScreenLayers(ScreenLayer::Middle) || !object.mayDrawOnWindow() ||
            !object.isShown() || !object.coversBounds())
            continue;
        const Rect& area = object.bounds();
        bool hidden = false;
        for (const DisplayObject& other : screen.list.frontToBack()) {
            // The list runs from front to back, so reaching the object itself means that all
            // objects in front of it have been checked.
            if (&other == &object) break;
            hidden = hidden || (other.layers.hasAny(ScreenLayer::Middle) && showsOver(other, area));
        }
        // Objects of the top layer are checked wherever they stand in the list, as that layer is
        // painted last.
        for (const DisplayObject& other : screen.list.backToFront()) {
            hidden = hidden || (other.layers.has(ScreenLayer::Top) && showsOver(other, area));
        }
        if (!hidden) chosen.push_back(&object);
    }
    return chosen;
}

/// The middle buffer is painted where it was left as it was, unless it stays under an object drawn on the
/// window; there it is left so again.
void repairStaleMiddle(const std::vector<const DisplayObject*>& onWindow) {
    // The old list is emptied before the new one is filled below. A stale rectangle stays
    // unpainted only if a single object contains all of it; two that cover it together do not
    // count.
    for (const Rect& stale : std::exchange(screen.staleMiddle, {})) {
        const bool stillUnder = std::ranges::any_of(
            onWindow, [&](const DisplayObject* object) { return object->bounds().contains(stale); });
        if (!stillUnder) rlistAddRect(screen.middle.updates, stale);
    }
    for (const DisplayObject* object : onWindow) screen.staleMiddle.push_back(object->bounds());
}

/// One pass from the background up to the window. A layer without a buffer is painted with the next.
class SurfaceChain {
public:
    explicit SurfaceChain(std::vector<const DisplayObject*> onWindow) {
        pass_.onWindow = std::move(onWindow);
    }

    // Without a bitmap, the layer and its areas stay in the pass and fall to the next surface.
    // With no buffers at all, the window is painted with all three layers at once.
    void paintBuffer(Buffer& buffer, ScreenLayer layer) {
        pass_.layers |= layer;
        rlistConcat(pass_.areas, buffer.updates);
        if (buffer.bitmap) paintOn(OwnedDc(buffer.bitmap), {});
    }

    void paintWindow() {
        pass_.layers |= ScreenLayer::Top;
        rlistConcat(pass_.areas, screen.windowUpdates);
        paintOn(screenGetDC(), screen.transition);
    }

private:
    // The layers are reset after drawing but the areas are not, so the next surface copies what
    // changed here. `below_` must keep the previous surface until the drawing is done, since
    // `source` reads from it; for the first surface it is empty.
    void paintOn(OwnedDc surface, ScreenTransition transition) {
        LayerSource source{below_, std::move(transition)};
        if (screen.blinks) source.beforePainting = blinkUpdates;
        colorSelectPalette(surface);
        pass_.dc = surface;
        dispListDrawLayer(screen.list, pass_, source);
        pass_.layers = {};
        below_ = std::move(surface);
    }

    PaintPass pass_{};
    OwnedDc below_;
};

// The steps depend on each other: the buffers must exist before objects are chosen for the window,
// and stale areas must be back in the middle buffer's updates before the chain takes them up. What
// Windows reports as invalid is reduced to its bounding rectangle and turned into logical
// coordinates.
void paintSurfaces() {
    const Region invalid = updateRegion(screen.window);
    if (!invalid.empty()) rlistAddRect(screen.windowUpdates, screenRectToLogical(invalid.bounds()));
    prepareBuffers();
    std::vector<const DisplayObject*> onWindow = objectsDrawnOnWindow();
    repairStaleMiddle(onWindow);
    SurfaceChain chain(onWindow);
    chain.paintBuffer(screen.back, ScreenLayer::Background);
    chain.paintBuffer(screen.middle, ScreenLayer::Middle);
    chain.paintWindow();
    // One that no longer covers its bounds showed less than it hid: the buffer is painted there next.
    for (const DisplayObject* object : onWindow) {
        // Painting may change the answer, so it is asked again. The new mark outlives this pass
        // and leaves the screen dirty for the next flush.
        if (!object->coversBounds()) screenInvalidate(object->bounds(), ScreenLayer::Middle);
    }
}

/// An object that fails asks to be painted again, as a grey box.
void screenPaintPending() {
    // Repeats while a pass reports an error, three times at most. The alert appears on the first
    // error and then not again until `screenRearmPaintAlert`.
    for (int pass = 0; pass < kMostPassesAfterErrors; ++pass) {
        screen.paintError = false;
        paintSurfaces();
        if (!screen.paintError) return;
        if (!std::exchange(screen.paintAlertShown, true)) alertShow(Alert::NoMemoryForGraphic);
    }
}

}  // namespace

ScreenHooks& screenHooks() {
    static ScreenHooks hooks;
    return hooks;
}

void screenInit() { screenTerm(); }

// Puts everything back to its defaults, including window, hooks' counterpart state such as the
// transition, and the buffering choice; the hooks themselves are kept elsewhere and stay.
void screenTerm() {
    screen.list.clear();
    screen = {};
}

DisplayList& screenList() { return screen.list; }

void screenAttachWindow(Window window) {
    screen.window = window;
    screenUpdateClientRect();
}

// Also lets go of the window, so flushes paint nothing until another is attached. The stale areas
// can be forgotten because a new buffer is painted whole.
void screenFreeBuffers() {
    screen.window = {};
    screen.back.bitmap = screen.middle.bitmap = {};
    screen.staleMiddle.clear();
}

Window screenWindow() { return screen.window; }

void screenUpdateClientRect() {
    if (screen.window) screen.client = clientRect(screen.window);
}

Rect screenClientRect() { return screen.client; }

Point screenGetScrollOrigin() { return screen.scrollOrigin; }

// The contents move by the old origin minus the new one: from (0, 0) to (0, 50) they shift up by
// 50. The old origin must therefore still be in place when the window is scrolled.
void screenScrollTo(Point origin) {
    if (screen.window) scrollWindow(screen.window, screen.scrollOrigin - origin, clientRect(screen.window));
    screen.scrollOrigin = origin;
}

// Without a window the caller gets a context on an empty bitmap. The scroll origin is applied
// here, so callers draw in logical coordinates.
OwnedDc screenGetDC() {
    OwnedDc dc = screen.window ? windowDc(screen.window) : OwnedDc(Bitmap());
    dcOffsetWindowOrg(dc, screen.scrollOrigin);
    colorSelectPalette(dc);
    return dc;
}

// Clip regions are in device coordinates. With a window origin of (0, 50), a logical y of 60
// becomes 10.
void selectClipRgnLogical(Dc dc, Region region) {
    region.offset(-dcGetWindowOrg(dc));
    setClipRegion(dc, std::move(region));
}

void screenInvalidate(const Rect& rect, ScreenLayers layer) {
    // What is painted on one surface is passed on to those above it.
    RectList* updates = layer == ScreenLayer::Background ? &screen.back.updates
                        : layer == ScreenLayer::Middle   ? &screen.middle.updates
                        : layer == ScreenLayer::Top      ? &screen.windowUpdates
                                                         : nullptr;
    // A combination of layers matches none of the cases above and is ignored, so callers name
    // exactly one.
    if (!updates) return;
    rlistAddRect(*updates, rect.intersected(screen.client));
    screen.dirty = true;
}

void screenInvalidateHandles(const Rect& rect) { screenInvalidate(rect, ScreenLayer::Top); }

bool screenIsDirty() { return screen.dirty; }

void screenMarkDirty() { screen.dirty = true; }

// A call made while painting returns at once; areas marked meanwhile stay in the lists for a later
// flush. Deleted objects are purged after the painting, when no pass holds pointers to them.
// `dirty` is worked out anew from the lists, so a bare `screenMarkDirty` lasts until the next
// flush.
void screenFlushUpdates() {
    if (screen.painting) return;
    const ScopedValue painting(screen.painting, true);
    ++screen.flushes;
    if (screen.window) screenPaintPending();
    dispListPurge(screen.list);

    const bool markedMeanwhile =
        !screen.back.updates.empty() || !screen.middle.updates.empty() || !screen.windowUpdates.empty();
    screen.dirty = screen.window && markedMeanwhile;
}

uint32_t screenFlushCount() { return screen.flushes; }

void screenSetTransition(ScreenTransition transition) { screen.transition = std::move(transition); }

bool screenHasTransition() { return bool(screen.transition); }

void screenNotePaintError() { screen.paintError = true; }

void screenRearmPaintAlert() { screen.paintAlertShown = false; }

// A value out of range changes nothing and just asks for the present state. The result may be less
// than was wanted, when a bitmap could not be made or no window is attached.
ScreenBuffering screenSetBuffering(ScreenBuffering wanted) {
    if (wanted >= ScreenBuffering::None && wanted <= ScreenBuffering::TwoBuffers) {
        screen.back.forbidden = wanted != ScreenBuffering::TwoBuffers;
        screen.middle.forbidden = wanted == ScreenBuffering::None;
    }
    if (screen.window) prepareBuffers();
    return screenGetBuffering();
}

// Counts the bitmaps that exist, not those allowed, and relies on the enumerators following one
// another from `None`.
ScreenBuffering screenGetBuffering() {
    return ScreenBuffering(raw(ScreenBuffering::None) + bool(screen.back.bitmap) +
                           bool(screen.middle.bitmap));
}

Color screenBackgroundColor() { return screen.background; }

void screenSetBackgroundColor(Color color) {
    if (std::exchange(screen.background, color) != color) screenUpdateBackgroundBrush();
}

// Marking the lowest layer is enough, since its areas are carried up to the window.
void screenUpdateBackgroundBrush() {
    if (screen.window) screenInvalidate(screen.client, ScreenLayer::Background);
}

void screenFillBackground(const RectList& areas, Dc dc) {
    rlistFill(areas, dc, Brush::solid(screen.background));
}

void screenSetBlinkUpdates(bool on) { screen.blinks = on; }

}  // namespace loom
