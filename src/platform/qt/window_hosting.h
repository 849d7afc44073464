#pragma once

// How controls and menus put real Qt widgets behind windows.
//
// Input for the program's windows never goes from Qt to a widget: it is queued, reaches the window
// procedure, and the control's base procedure passes it to `hostedWidgetProc`. Only Qt's own top-level
// widgets (open menus, drop-down lists, choosers) and a menu bar that has Qt's focus get theirs directly.

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/windows/message.h"

class QWidget;

namespace loom {

/// Makes `widget` fill the window's client area, beneath the window's children; call it at
/// `Msg::NcCreate` or `Msg::Create`. The window owns the widget, and keeps its size, visibility, enabled
/// state and focus in step. When the window is destroyed, the widget is hidden, its signals are blocked,
/// and it is deleted once no Qt code can be running in it. Where the widget paints nothing, what lies
/// beneath the window shows.
void hostWidget(Window window, QWidget* widget);
QWidget* hostedWidget(Window window);

/// The end of a control's procedure. Hands mouse, wheel, key, character and input-method messages to the
/// hosted widget as Qt events, and everything else to `defaultWindowProc`.
/// - A button press takes the mouse capture until the release. It does not take the focus: a control that
///   wants it calls `setFocusWindow` first.
/// - `KeyDown` arrives as a key press without text and `Char` as one with text, so a `Char` that is sent
///   types, and one that is swallowed does not. Backspace, Tab and Enter act on their `Char`.
/// - Qt never moves the focus.
Answer hostedWidgetProc(const Message& message);

/// The widget that shows a window with its frame: the parent for menus, tooltips and choosers.
QWidget* windowWidget(Window window);
/// The window that a widget shows or lies in.
Window windowOfWidget(const QWidget* widget);

/// A menu bar in the frame of a window, `kMenuBarHeight` high. Mouse input over it comes as non-client
/// messages with `HitArea::Menu`, which `defaultWindowProc` hands to the widget.
class HostedMenuBar {
public:
    virtual ~HostedMenuBar() = default;

    /// The window takes the widget over, as with `hostWidget`.
    virtual QWidget* widget() = 0;
    /// For `SystemCommand::KeyMenu`: opens the menu with that mnemonic; for 0, selects the first title.
    virtual void openByKey(uint8_t character) = 0;
    /// Before an accelerator's command is sent: lets the window update the menu that holds the command.
    /// False when the item is greyed.
    virtual bool prepareCommand(int commandId) = 0;
};

/// Null removes the bar. The client area changes by its height.
void setHostedMenuBar(Window window, std::shared_ptr<HostedMenuBar> bar);
HostedMenuBar* hostedMenuBar(Window window);

/// Wrap every call from Qt (a signal, an overridden event) into the application in this. An exception is
/// kept, and thrown again when the layer has returned from Qt.
void callFromQt(const std::function<void()>& action) noexcept;
/// Throws the exception that `callFromQt` kept, if any: for after a direct call of a widget that may emit.
void rethrowFromQt();

/// Use this in place of Qt's `exec`: runs until `done` answers true, while a menu or a chooser is open.
/// Meanwhile `Paint`, `Timer` and `Call` messages are dispatched, and all others stay in the queue.
void runQtUntil(const std::function<bool()>& done);

/// Between the program's code page and Qt's text. Line ends are left as they are.
QString toQString(std::string_view text);
std::string fromQString(const QString& text);

inline QPoint toQPoint(Point point) { return {point.x, point.y}; }
inline Point fromQPoint(QPoint point) { return {point.x(), point.y()}; }
inline QSize toQSize(Size size) { return {size.width, size.height}; }
inline Size fromQSize(QSize size) { return {size.width(), size.height()}; }
inline QRect toQRect(const Rect& rect) { return {rect.left, rect.top, rect.width(), rect.height()}; }
inline Rect fromQRect(const QRect& rect) {
    return Rect::at(fromQPoint(rect.topLeft()), fromQSize(rect.size()));
}

}  // namespace loom
