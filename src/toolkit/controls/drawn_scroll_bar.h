#pragma once

// A vertical scroll bar that is no window: its owner places it, paints it and hands it presses.

#include <functional>

#include "platform/drawing/dc.h"
#include "platform/windows/window_handle.h"

namespace loom {

enum class ScrollBarLook : uint8_t {
    Standard,  ///< An arrow at each end.
    Compact,   ///< Both arrows in one box at the bottom; the further from its middle, the faster they scroll.
};

inline constexpr int kDrawnScrollBarWidth = 16;

/// Whether new scrolling texts get the compact look. Scripts set it, and each run starts without.
bool ssbOldStyle();
void ssbSetOldStyle(bool oldStyle);

struct ScrollSteps {
    int count = 1;  ///< Of the positions, in units.
    int unit = 1;   ///< In pixels.
    int page = 0;   ///< In units.
    /// The bounds of an arrow's step in pixels. The standard look takes half of their difference.
    int minStep = 1;
    int maxStep = 1;
};

/// A plain value, so an owner that keeps its own position may make one whenever it paints or tracks.
class DrawnScrollBar {
public:
    /// Told whenever the position is set, in pixels, also when it has not changed.
    using Listener = std::function<void(int position, bool redraw)>;

    /// In the presentation window, coordinates are the logical ones of its screen.
    explicit DrawnScrollBar(Window window = {}, const Rect& rect = {},
                            ScrollBarLook look = ScrollBarLook::Standard, Listener listener = {});

    void setWindow(Window window) { window_ = window; }
    /// While that context exists, changes are drawn there in place of the window.
    void setDc(Dc dc) { dc_ = dc; }
    void setListener(Listener listener) { listener_ = std::move(listener); }
    void setRect(const Rect& rect);
    const Rect& rect() const { return rect_; }
    void showThumb(bool show) { showThumb_ = show; }

    /// Keeps the position inside the new range.
    void setRange(const ScrollSteps& steps);
    /// In units. Answers the previous one.
    int setPosition(int units, bool redraw);
    int position() const { return pixels_ / steps_.unit; }
    void setPixelPosition(int pixels, bool redraw);
    int pixelPosition() const { return pixels_; }

    void paint(Dc dc) const;
    /// On paper: black lines and a grey track, in the compact layout.
    void print(Dc dc) const;
    /// Follows a press until its release, which stays in the queue. False when the point is not on the bar.
    bool track(Point press);

    Rect trackRect() const;
    Rect thumbRect() const;
    Rect upArrowRect() const;
    Rect downArrowRect() const;

private:
    enum class Direction { Up = -1, None = 0, Down = 1 };

    bool compact() const { return look_ == ScrollBarLook::Compact; }
    int thumbTravel() const;
    void redraw() const;
    void moveTo(int pixels);
    void pressArrow(Direction direction);
    void followMouse(Point press, int pauseMs, const std::function<void(Point)>& act) const;
    void trackArrows(Point press);
    void trackArrowBox(Point press);
    void trackPages(Point press);
    void trackThumb(Point press);

    Window window_;
    Dc dc_;
    Rect rect_;
    ScrollBarLook look_;
    Listener listener_;
    ScrollSteps steps_;
    int pixels_ = 0;
    int maxPixels_ = 0;
    bool showThumb_ = true;
    bool tracking_ = false;
    Direction pressed_ = Direction::None;
};

}  // namespace loom
