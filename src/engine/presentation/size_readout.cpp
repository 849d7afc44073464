/*
 * Prints the content size of the presentation window in a small child window while the user drags
 * the frame. The class has to be registered before the child is created, and the child starts
 * hidden. Showing it stores the margin between frame and content and starts a timer; later frame
 * sizes become content sizes again by taking off that margin. The timer hides the child once the
 * left button is up.
 */
#include "engine/presentation/size_readout.h"

#include "graphics/ui_fonts.h"
#include "platform/drawing/text.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

constexpr char kReadoutClass[] = "RZ_SIZE_CLASS";
constexpr int kReadoutId = 1;
constexpr Size kReadoutSize{100, 20};
constexpr int kButtonTimer = 1;
constexpr int kButtonPollMs = 100;

struct SizeReadout {
    Size margin;  ///< By how much the frame is larger than the content.
    Size shown;
};

Size operator-(Size a, Size b) { return {a.width - b.width, a.height - b.height}; }

void paintReadout(Window window) {
    const PaintScope paint(window);
    const Size size = windowData<SizeReadout>(window)->shown;
    uiFontSelect(paint.dc(), UiFont::Label);
    setTextColor(paint.dc(), systemColor(SystemColor::WindowText));
    const std::string text = "  w: " + std::to_string(size.width) + "    h:" + std::to_string(size.height);
    drawText(paint.dc(), clientRect(window), text, {.alignY = AlignY::Center, .clipped = false});
}

Answer simSizeReadoutProc(const Message& message) {
    switch (message.id) {
    // Painting, showing and following find their sizes in this data, so it is attached before
    // anything can be drawn.
    case Msg::Create: attachWindowData<SizeReadout>(message.window); return 0;
    case Msg::Paint: paintReadout(message.window); return 0;
    case Msg::Timer:
        // While the button is held the timer keeps running and asks again at its next tick.
        if (isKeyDownNow(VirtualKey::LeftButton)) return 0;
        killWindowTimer(message.window, kButtonTimer);
        showWindow(message.window, ShowCommand::Hide);
        return 0;
    default: return defaultWindowProc(message);
    }
}

}  // namespace

void sizeReadoutRegisterClass() {
    registerWindowClass(
        {.name = kReadoutClass, .proc = simSizeReadoutProc, .background = SystemColor::Window});
}

void sizeReadoutCreate(Window presentation, int top) {
    createWindow({.className = kReadoutClass,
                  .style = WindowStyle::Child | WindowStyle::Border,
                  .rect = Rect::at({0, top}, kReadoutSize),
                  .parent = presentation,
                  .id = kReadoutId});
}

void sizeReadoutShow(Window presentation, Size contentSize) {
    const Window window = childWindowById(presentation, kReadoutId);
    SizeReadout* readout = windowData<SizeReadout>(window);
    if (!readout) return;
    *readout = {windowRect(presentation).size() - contentSize, contentSize};
    invalidateWindow(window);
    showWindow(window, ShowCommand::ShowNoActivate);
    setWindowTimer(window, kButtonTimer, kButtonPollMs);
}

void sizeReadoutFollow(Window presentation, Size frameSize) {
    const Window window = childWindowById(presentation, kReadoutId);
    SizeReadout* readout = windowData<SizeReadout>(window);
    // With a frame of 416 by 339 around content of 400 by 300 the margin is 16 by 39, so a drag to
    // 516 by 339 shows 500 by 300. An unchanged size returns here and causes no repaint.
    if (!readout || !isWindowVisible(window) || readout->shown == frameSize - readout->margin) return;
    readout->shown = frameSize - readout->margin;
    invalidateWindow(window);
    // Paints at once; an invalidation alone would wait until the queue has no other messages.
    updateWindow(window);
}

}  // namespace loom
