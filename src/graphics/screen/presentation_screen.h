#pragma once

// The one drawing target of the presentation window and of display editing: a window, a display list and
// up to two buffers. Nothing draws display objects directly; areas are marked, and the next paint pass
// repaints just those.

#include <functional>

#include "graphics/screen/rect_list.h"
#include "graphics/screen/screen_layer.h"
#include "platform/drawing/dc.h"
#include "platform/windows/window_handle.h"

namespace loom {

class DisplayList;

/// Both leave no window, no objects and a white background. The hooks stay.
void screenInit();
void screenTerm();

/// Everything that is shown.
DisplayList& screenList();

// The window and its coordinates. Logical ones are the client's plus the scroll origin.

void screenAttachWindow(Window window);
/// Forgets the window and drops the buffers.
void screenFreeBuffers();
Window screenWindow();
/// To be called when the window has changed size.
void screenUpdateClientRect();
Rect screenClientRect();

Point screenGetScrollOrigin();
void screenScrollTo(Point origin);
inline Point screenPointToLogical(Point client) { return client + screenGetScrollOrigin(); }
inline Point screenPointToClient(Point logical) { return logical - screenGetScrollOrigin(); }
inline Rect screenRectToLogical(const Rect& client) { return client.moved(screenGetScrollOrigin()); }

/// For drawing on the window outside a paint pass, in logical coordinates. Without a window it can only
/// measure text.
OwnedDc screenGetDC();
void selectClipRgnLogical(Dc dc, Region region);

// Painting.

/// Has an area of one layer, and of those above it, painted afresh. Any other set of layers does nothing.
void screenInvalidate(const Rect& rect, ScreenLayers layer);
/// For selection handles, which lie above everything and in no buffer.
void screenInvalidateHandles(const Rect& rect);

/// Whether something waits to be painted; the engine asks when it is idle.
bool screenIsDirty();
void screenMarkDirty();

/// Paints everything that waits, the window's own invalid area included (it stays invalid), and then
/// purges the deleted objects. Does nothing from inside a paint pass.
void screenFlushUpdates();
/// How many times waiting areas were painted; it only grows, so that a caller can tell whether the screen
/// was brought up to date meanwhile.
uint32_t screenFlushCount();

/// Brings the changed areas from the buffer onto the window, in place of the plain copy.
using ScreenTransition = std::function<void(const RectList& areas, Dc buffer, Dc window, const Rect& client)>;

/// It stays until it is replaced, which it may do itself. It needs a buffer.
void screenSetTransition(ScreenTransition transition);
bool screenHasTransition();

/// For an object that could not draw itself: the pass ends with an alert, the first time.
void screenNotePaintError();
/// Lets that alert be shown once more; for when display editing opens.
void screenRearmPaintAlert();

/// Scripts see these numbers.
enum class ScreenBuffering { None = 1, OneBuffer = 2, TwoBuffers = 3 };

/// Makes the buffers at once and answers how many there are. Another number keeps the choice.
ScreenBuffering screenSetBuffering(ScreenBuffering wanted);
ScreenBuffering screenGetBuffering();

Color screenBackgroundColor();
void screenSetBackgroundColor(Color color);
/// Repaints everything; for when the palette has changed.
void screenUpdateBackgroundBrush();
void screenFillBackground(const RectList& areas, Dc dc);

/// A diagnostic: areas flash red, green or blue, by their layer, before they are painted.
void screenSetBlinkUpdates(bool on);

}  // namespace loom
