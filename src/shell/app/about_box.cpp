/*
 * Shows a modal box with the program's name and version, either with scrolling credits or as a
 * splash that times out. aboutShow creates the window, routes its messages to an AboutBox on the
 * stack and runs a message loop of its own until the box is done. One timer serves both modes: it
 * moves the credits, or ends the splash where there are none. The credits are drawn once onto a
 * tall strip, and painting copies the part now in view.
 */
#include "shell/app/about_box.h"

#include "core/alerts/beep.h"
#include "core/program_info.h"
#include "platform/base/resources.h"
#include "platform/controls/modal_scope.h"
#include "platform/drawing/art.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kAboutClass = "KXAbout";
constexpr Size kBoxSize{600, 400};
constexpr Point kNameCorner{22, 232};
constexpr int kNameHeight = 48;
constexpr Rect kVersionRect{24, 300, 380, 390};
constexpr Rect kCreditsRect{391, 237, 582, 382};
constexpr int kCreditsMargin = 8;
constexpr Color kCreditsFrame = Color::rgb(126, 126, 126);

constexpr int kTimer = 1;
constexpr int kSplashMs = 6000;
constexpr int kCreditsPauseMs = 3000;
constexpr int kCreditsStepMs = 50;

Font boldFont(int height) {
    FontRequest request = fontRequestOf(interfaceFont());
    request.weight = kBoldWeight;
    request.height = height;
    return fontFor(request);
}

/// The whole text on one long strip.
Bitmap creditsCreate() {
    const std::vector<std::string_view> lines = resourceLines(resourceText("about/credits.txt").value_or(""));
    const Font headingFont = boldFont(fontRequestOf(interfaceFont()).height);
    // The taller spacing of the heading font plus 2 serves both fonts, so that the lines stay
    // evenly spaced. At a line height of 16, 30 lines make a strip of 496 with both margins.
    const int lineHeight = fontMetrics(headingFont).lineHeight() + 2;
    const Bitmap strip({kCreditsRect.width(), int(lines.size()) * lineHeight + 2 * kCreditsMargin});
    strip.fill(kWhite);
    const OwnedDc dc(strip);
    Point at{kCreditsMargin, kCreditsMargin};
    for (const std::string_view line : lines) {
        // A leading space marks an ordinary line; the rest are headings in bold.
        setFont(dc, line.starts_with(' ') ? interfaceFont() : headingFont);
        textOut(dc, at, line);
        at.y += lineHeight;
    }
    return strip;
}

// Holds what the box needs between messages. An empty credits_ stands for the splash mode, both
// for the timer and for painting.
class AboutBox {
public:
    explicit AboutBox(AboutMode mode) : credits_(mode == AboutMode::About ? creditsCreate() : Bitmap()) {}

    bool isDone() const { return done_; }

    Answer handle(const Message& message) {
        switch (message.id) {
        // The temporary PaintScope lives until paint returns, so its drawing context stays valid
        // throughout.
        case Msg::Paint: paint(PaintScope(message.window).dc()); return 0;
        case Msg::Timer: credits_ ? scrollCredits(message.window) : finish(); return 0;
        case Msg::KeyDown:
        case Msg::SysKeyDown:
        case Msg::LeftDown:
        case Msg::RightDown:
        case Msg::MiddleDown:
        // Close merely sets the flag and skips the default handling, so that aboutShow destroys
        // the window in its own order.
        case Msg::Close: finish(); return 0;
        default: return defaultWindowProc(message);
        }
    }

private:
    void finish() { done_ = true; }

    void scrollCredits(Window window) {
        // Once it has left at the top, the text comes in again from below.
        if (++scrolled_ > credits_.height()) scrolled_ = -kCreditsRect.height();
        invalidateRect(window, kCreditsRect, false);
        // The first wait was 3000 ms; from here on the same timer is set to 50 ms at each step.
        setWindowTimer(window, kTimer, kCreditsStepMs);
    }

    void paint(Dc dc) const {
        drawArt(dc, {}, "app/about");
        setBackgroundMode(dc, BackgroundMode::Transparent);
        setTextColor(dc, kWhite);
        setFont(dc, boldFont(-kNameHeight));
        textOut(dc, kNameCorner, "Courseloom");
        setFont(dc, interfaceFont());
        drawText(dc, kVersionRect, versionText(), {.flow = TextFlow::Wrapped});
        if (!credits_) return;
        frameRect(dc, kCreditsRect.inflated(1), kCreditsFrame);
        // White also covers the rows that the strip does not reach while it scrolls in or out.
        fillRect(dc, kCreditsRect, kWhite);
        blit(dc, kCreditsRect, credits_, {0, scrolled_});
    }

    Bitmap credits_;
    int scrolled_ = 0;
    bool done_ = false;
};

Window createBox() {
    registerWindowClass({.name = std::string(kAboutClass)});
    const Point center = nearestMonitor(wndMainWindow()).bounds.center();
    // On a monitor of 1920 by 1080 at the origin the center is 960, 540 and the client area starts
    // at 660, 340. The border is added outside it, so the art keeps its 600 by 400.
    const Rect client = Rect::at(center - Point{kBoxSize.width / 2, kBoxSize.height / 2}, kBoxSize);
    return createWindow({.className = std::string(kAboutClass),
                         .text = "About Courseloom",
                         .style = WindowStyle::Border,
                         .rect = windowRectForClient(client, WindowStyle::Border),
                         .parent = wndMainWindow()});
}

}  // namespace

void aboutShow(AboutMode mode) {
    AboutBox box(mode);
    ModalScope modal;
    const Window window = createBox();
    if (!window) return utilBeep();
    // The procedure refers to the local box, which therefore must outlive the window.
    setWindowProc(window, [&box](const Message& message) { return box.handle(message); });
    setWindowTimer(window, kTimer, mode == AboutMode::Splash ? kSplashMs : kCreditsPauseMs);
    showWindow(window);
    setFocusWindow(window);
    setMouseCapture(window);  // So that a click beside the box closes it too.

    while (!box.isDone() && isWindow(window)) {
        const Message message = getMessage();
        if (message.id == Msg::Quit) {
            // The outer loop has to see the quit as well, so it is posted again with its exit
            // code.
            postQuitMessage(message.number());
            break;
        }
        dispatchMessage(message);
    }
    releaseMouseCapture();
    // The other windows are enabled before the box goes, so that activation can return to one of
    // them.
    modal.enableWindows();
    destroyWindow(window);
}

}  // namespace loom
