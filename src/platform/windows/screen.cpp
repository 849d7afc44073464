/*
 * Answers questions about the monitors from Qt's list of screens. The other functions build on
 * `monitors`, so a size set for testing, or the fallback when there is no screen, reaches all of
 * them. The list is read afresh on each call, so nothing here goes stale when a screen comes or
 * goes.
 */
#include "platform/windows/screen.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>

#include "platform/qt/window_hosting.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

/// Stands in before the window system starts, and while the desktop has no screen.
constexpr Rect kFallbackScreen{0, 0, 1024, 768};

// Empty means that the real screens are used.
Size screenOverride;

/// The shared area, or else the negated distance: the larger, the nearer.
int64_t nearness(const Rect& monitor, const Rect& rect) {
    // An overlap of 100 by 50 scores 5000. A rectangle 30 to the right and 20 below scores -50,
    // and one that just touches scores 0, so an overlap beats any gap.
    const Rect shared = monitor.intersected(rect);
    if (!shared.empty()) return int64_t(shared.width()) * shared.height();
    const int64_t gapX = std::max({monitor.left - rect.right, rect.left - monitor.right, 0});
    const int64_t gapY = std::max({monitor.top - rect.bottom, rect.top - monitor.bottom, 0});
    return -(gapX + gapY);
}

}  // namespace

int doubleClickTimeMs() { return QApplication::doubleClickInterval(); }

std::vector<Monitor> monitors() {
    if (!screenOverride.empty()) return {{Rect::at({}, screenOverride), Rect::at({}, screenOverride)}};
    std::vector<Monitor> all;
    for (const QScreen* screen : QGuiApplication::screens()) {
        all.push_back({fromQRect(screen->geometry()), fromQRect(screen->availableGeometry())});
    }
    if (all.empty()) all.push_back({kFallbackScreen, kFallbackScreen});
    return all;
}

Monitor primaryMonitor() { return monitors().front(); }

Monitor nearestMonitor(const Rect& onScreen) {
    // Among equals the first one wins, and so the primary monitor before the others.
    return std::ranges::max(monitors(), {},
                            [&](const Monitor& monitor) { return nearness(monitor.bounds, onScreen); });
}

Monitor nearestMonitor(Window window) { return nearestMonitor(windowRect(window)); }

Size desktopSize() { return primaryMonitor().bounds.size(); }

Rect virtualDesktop() {
    Rect all;
    for (const Monitor& monitor : monitors()) all = all.united(monitor.bounds);
    return all;
}

void setScreenSizeForTesting(Size size) { screenOverride = size; }

void systemBeep() {
    // Without an application there is nothing to beep with, and the call does nothing.
    if (qApp) QApplication::beep();
}

}  // namespace loom
