#pragma once

#include <gtest/gtest.h>

#include "platform/drawing/shapes.h"
#include "platform/system/clock.h"
#include "platform/windows/application.h"
#include "platform/windows/automation.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"

namespace loom {

/// The window system on an injected clock, with a main window. Windows of `make` note their messages.
class WindowFixture : public testing::Test {
protected:
    static constexpr WindowStyles kCaptionedChild = kMainWindowStyle | WindowStyle::Child;

    WindowFixture() {
        const auto proc = [this](const Message& message) {
            heard.push_back(message);
            const std::optional<Answer> answer = handler ? handler(message) : std::nullopt;
            return answer ? *answer : defaultWindowProc(message);
        };
        registerWindowClass(
            {.name = "noting", .proc = proc, .background = SystemColor::Window, .doubleClicks = true});
        main = make(kMainWindowStyle, {0, 0, 800, 600});
        settle();
    }

    Window make(WindowStyles style, const Rect& rect, Window parent = {}) {
        return createWindow({"noting", "Window", style | WindowStyle::Visible, rect, parent});
    }

    void settle() {
        dispatchPendingMessages();
        heard.clear();
    }

    /// Dispatches what waits, and gives the messages of a range that have come since the last time.
    std::vector<Message> take(MessageRange range) {
        dispatchPendingMessages();
        std::erase_if(heard, [range](const Message& message) { return !range.contains(message.id); });
        return std::exchange(heard, {});
    }

    void drag(Point from, Point to) {
        injectMouseMove(from);
        injectMouseButton(MouseKey::Left, true);
        injectMouseMove(to);
        injectMouseButton(MouseKey::Left, false);
        dispatchPendingMessages();
    }

    /// Every pixel of the client area, once it is painted, row by row.
    static std::vector<std::optional<Color>> clientPixels(Window window) {
        updateWindow(window);
        const OwnedDc dc = windowDc(window);
        const Size size = clientRect(window).size();
        std::vector<std::optional<Color>> pixels;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) pixels.push_back(getPixel(dc.get(), {x, y}));
        return pixels;
    }

    std::vector<Message> heard;
    /// Sees the messages first; what it answers stands.
    std::function<std::optional<Answer>(const Message&)> handler;
    InjectedClock clock;
    PlatformSession platform;
    Window main;
};

}  // namespace loom
