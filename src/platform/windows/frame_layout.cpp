// Where the parts of a window's frame lie.

#include "platform/qt/window_state.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

// Free space to the left of the title.
constexpr int kTitleMargin = 4;
/// How far along an edge the grip of a corner reaches.
constexpr int kCornerReach = 16;

// This and its three siblings take a strip off `rest` and return it. The strip is clamped to what
// is there: asking 30 of a rest 10 high gives a strip of 10 and leaves a height of 0, never a
// negative one.
Rect cutTop(Rect& rest, int height) {
    const Rect part{rest.left, rest.top, rest.right, std::min(rest.top + height, rest.bottom)};
    rest.top = part.bottom;
    return part;
}

Rect cutBottom(Rect& rest, int height) {
    const Rect part{rest.left, std::max(rest.bottom - height, rest.top), rest.right, rest.bottom};
    rest.bottom = part.top;
    return part;
}

Rect cutLeft(Rect& rest, int width) {
    const Rect part{rest.left, rest.top, std::min(rest.left + width, rest.right), rest.bottom};
    rest.left = part.right;
    return part;
}

Rect cutRight(Rect& rest, int width) {
    const Rect part{std::max(rest.right - width, rest.left), rest.top, rest.right, rest.bottom};
    rest.right = part.left;
    return part;
}

// Works from the right edge inward, so the order of the cuts is the order on screen: close
// outermost, then maximize, then minimize. A button that the style lacks takes no room, and the
// title gets what remains.
void layOutCaption(const WindowState& window, FrameLayout& layout) {
    Rect rest = layout.caption;
    if (window.has(WindowStyle::SystemMenu)) {
        const bool isPalette = window.has(WindowStyle::ToolWindow);
        const int width = isPalette ? kSmallCaptionHeight : kCaptionButtonWidth;
        layout.closeButton = cutRight(rest, width);
        if (window.has(WindowStyle::MaximizeBox)) layout.maximizeButton = cutRight(rest, width);
        if (window.has(WindowStyle::MinimizeBox)) layout.minimizeButton = cutRight(rest, width);
        if (!isPalette && !window.icon.empty()) layout.icon = cutLeft(rest, kCaptionButtonWidth);
    }
    // The strip itself is not needed; the call only moves the left edge of `rest`.
    cutLeft(rest, kTitleMargin);
    layout.title = rest;
}

// The vertical bar is cut first and so takes the full height, which keeps the horizontal bar out
// of its column. With both present, the corner where they meet is then cut from the foot of the
// vertical bar.
void layOutScrollBars(const WindowState& window, Rect& rest, FrameLayout& layout) {
    if (window.has(WindowStyle::VerticalScroll)) layout.verticalBar = cutRight(rest, kScrollBarThickness);
    if (!window.has(WindowStyle::HorizontalScroll)) return;
    layout.horizontalBar = cutBottom(rest, kScrollBarThickness);
    if (window.has(WindowStyle::VerticalScroll))
        layout.growBox = cutBottom(layout.verticalBar, kScrollBarThickness);
}

// In a window 200 wide, x from 0 to 15 is the left column, 16 to 183 the middle and 184 onward the
// right. If the window is too narrow for both grips, the left or top one wins.
HitArea sizingEdgeAt(const Rect& whole, Point point) {
    // By row and column of the window cut into nine.
    constexpr HitArea kEdges[3][3] = {{HitArea::TopLeft, HitArea::Top, HitArea::TopRight},
                                      {HitArea::Left, HitArea::Border, HitArea::Right},
                                      {HitArea::BottomLeft, HitArea::Bottom, HitArea::BottomRight}};
    const auto third = [](int at, int length) {
        return at < kCornerReach ? 0 : at < length - kCornerReach ? 1 : 2;
    };
    return kEdges[third(point.y, whole.height())][third(point.x, whole.width())];
}

}  // namespace

// The styles can be combined, so the first match decides: a sizing frame with a caption gets the
// sizing width.
int frameBorderWidth(WindowStyles style) {
    if (style.has(WindowStyle::SizingFrame)) return kSizingFrameWidth;
    if (style.hasAny(WindowStyle::DialogFrame | WindowStyle::Caption)) return kDialogFrameWidth;
    return style.has(WindowStyle::Border) ? kWindowBorderWidth : 0;
}

int frameCaptionHeight(WindowStyles style) {
    if (!style.has(WindowStyle::Caption)) return 0;
    if (style.has(WindowStyle::ToolWindow)) return kSmallCaptionHeight;
    return style.has(WindowStyle::ClassicMetrics) ? kClassicCaptionHeight : kCaptionHeight;
}

int frameMenuBarHeight(WindowStyles style) {
    return style.has(WindowStyle::ClassicMetrics) ? kClassicMenuBarHeight : kMenuBarHeight;
}

// Cuts the window from the outside in, and the client area is what remains, so the order of the
// cuts is the layout. All parts are relative to the window's own top left corner. A window of 200
// by 100 with a border of 4, a caption of 20 and no bars has its client area from (4, 24) to (196,
// 96).
FrameLayout layOutFrame(const WindowState& window) {
    FrameLayout layout{.whole = window.rect.movedTo({}), .border = frameBorderWidth(window.style)};
    Rect rest = layout.whole;
    cutTop(rest, layout.border);
    cutLeft(rest, layout.border);
    cutBottom(rest, layout.border);
    cutRight(rest, layout.border);
    layout.caption = cutTop(rest, frameCaptionHeight(window.style));
    // Without a caption the strip has no height, and neither has anything cut from it.
    layOutCaption(window, layout);
    if (window.menuBar) layout.menuBar = cutTop(rest, frameMenuBarHeight(window.style));
    layOutScrollBars(window, rest, layout);
    // A minimized child keeps its frame parts, but its client area shrinks to a point.
    const bool collapsed = window.isChild() && window.showState == ShowState::Minimized;
    layout.client = collapsed ? Rect::at(rest.topLeft(), {}) : rest;
    return layout;
}

// `point` is relative to the window's top left corner, like the layout.
HitArea hitTestFrame(const WindowState& window, Point point) {
    const FrameLayout layout = layOutFrame(window);
    if (!layout.whole.contains(point)) return HitArea::Nowhere;
    const bool sizable = isSystemCommandEnabled(window.handle, SystemCommand::Size);
    // The first match wins, so the icon and the buttons must stand before the caption that
    // contains them.
    const std::pair<Rect, HitArea> parts[] = {
        {layout.client, HitArea::Client},
        {layout.icon, HitArea::SystemMenu},
        {layout.closeButton, HitArea::CloseButton},
        {layout.maximizeButton, HitArea::MaximizeButton},
        {layout.minimizeButton, HitArea::MinimizeButton},
        {layout.caption, HitArea::Caption},
        {layout.menuBar, HitArea::Menu},
        {layout.horizontalBar, HitArea::HorizontalScroll},
        {layout.verticalBar, HitArea::VerticalScroll},
        {layout.growBox, sizable ? HitArea::GrowBox : HitArea::Border},
    };
    for (const auto& [rect, area] : parts) {
        if (rect.contains(point)) return area;
    }
    // What is left is the border and, in a minimized child, the room its client area gave up.
    return sizable ? sizingEdgeAt(layout.whole, point) : HitArea::Border;
}

// Painting and tracking both ask here, so the glyph shown and the command sent agree. The button
// for the state the window is already in restores it.
SystemCommand commandOfButton(const WindowState& window, HitArea button) {
    if (button == HitArea::MinimizeButton) {
        return window.showState == ShowState::Minimized ? SystemCommand::Restore : SystemCommand::Minimize;
    }
    if (button == HitArea::MaximizeButton) {
        return window.showState == ShowState::Maximized ? SystemCommand::Restore : SystemCommand::Maximize;
    }
    return SystemCommand::Close;
}

}  // namespace loom
