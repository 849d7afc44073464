// What the desktop tells the program as a whole: activation, screens, fonts and the end of the session.

#include <QApplication>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QWindow>

#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/windows/focus.h"

namespace loom {
namespace {

/// Between two of our windows the desktop's focus is nowhere for a moment.
constexpr int kFocusGapMs = 150;

/// A palette never has the desktop's focus: its keys come through its owner.
WindowRef keyboardHolder(Window handle) {
    WindowRef window = findWindow(handle);
    while (window && window->desktopWidget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        window = findWindow(window->owner);
    }
    return window;
}

void followDesktopFocus() {
    const Window focused = windowOnDesktop(QGuiApplication::focusWindow());
    if (!focused) return;
    if (!isOffscreen() && keyboardHolder(activeWindow()) != findWindow(focused) && isWindowVisible(focused)) {
        if (isWindowEnabled(focused)) {
            setActiveWindow(focused);
        } else if (!activeWindow()) {
            setActiveWindow(lastActivePopup(focused));
        }
    }
    syncDesktopActivation();
}

void noteFocusChange(QWindow* focused) {
    if (focused) return postCall({}, followDesktopFocus);
    if (isOffscreen()) return postCall({}, syncDesktopActivation);
    QTimer::singleShot(kFocusGapMs, qApp, [] {
        postCall({}, [] {
            if (!QGuiApplication::focusWindow() && !QApplication::activePopupWidget())
                deactivateApplication();
        });
    });
}

void postToAll(Msg id) {
    for (Window window : topLevelWindows()) postMessage(window, id);
}

void watchScreen(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, [] { postToAll(Msg::DisplayChange); });
    QObject::connect(screen, &QScreen::availableGeometryChanged, [] { postToAll(Msg::SettingChange); });
}

/// The handlers may ask the user, so they run as any message does while the desktop waits.
void askToEndSession(QSessionManager& session) {
    if (!session.allowsInteraction()) return;
    callFromQt([&] {
        const std::vector<Window> windows = topLevelWindows();
        const bool agreed = std::ranges::all_of(windows, [](Window window) {
            return !isWindow(window) || sendMessage(window, Msg::QueryEndSession);
        });
        for (Window window : windows) sendMessage(Message::withFlag(window, Msg::EndSession, agreed));
        if (!agreed) session.cancel();
    });
}

}  // namespace

void syncDesktopActivation() {
    const WindowRef active = findWindow(activeWindow());
    if (!active || !active->desktopWidget->isVisible()) return;
    if (QApplication::activePopupWidget() || openQtChooser()) return;
    const WindowRef holder = keyboardHolder(active->handle);
    if (holder && holder->desktopWidget->windowHandle() != QGuiApplication::focusWindow()) {
        holder->desktopWidget->activateWindow();
    }
    // Qt's widgets are to show the focus at once, and also in a palette.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(active->desktopWidget);
    QT_WARNING_POP
    if (!qtKeyboardOwner()) syncFocus();
}

void watchDesktop() {
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, noteFocusChange);
    QObject::connect(qApp, &QGuiApplication::fontDatabaseChanged, [] { postToAll(Msg::FontChange); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, askToEndSession);
    QObject::connect(qApp, &QGuiApplication::screenRemoved, [] { postToAll(Msg::DisplayChange); });
    QObject::connect(qApp, &QGuiApplication::screenAdded, [](QScreen* screen) {
        watchScreen(screen);
        postToAll(Msg::DisplayChange);
    });
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
}

}  // namespace loom
