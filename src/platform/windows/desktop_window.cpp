// Top-level windows as the desktop sees them. One with an ordinary caption gets the desktop's frame in
// place of its own, which is cut off; palettes and windows without a caption show their own.

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include "platform/drawing/art.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/system/paths.h"
#include "platform/windows/file_drops.h"
#include "platform/windows/focus.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

constexpr int kDesktopIconSize = 64;
/// How far rounding may take a position on a scaled screen.
constexpr int kScalingSlack = 2;

// Decides both the flags given to Qt and the margins cut off the window. The two must agree, or a
// window would show two frames or none.
bool isDecorated(const WindowState& window) {
    return window.has(WindowStyle::Caption) && !window.has(WindowStyle::ToolWindow);
}

bool isPalette(const WindowState& window) { return window.has(WindowStyle::ToolWindow) && window.owner; }

/// Each path whole, however long; what is not a local file is left out.
std::vector<std::string> droppedPaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

/// Every kind of data that came with the drop, except the list of files.
std::vector<DroppedData> droppedData(const QMimeData* data) {
    std::vector<DroppedData> kinds;
    if (!data) return kinds;
    for (const QString& type : data->formats()) {
        if (type == QLatin1String("text/uri-list")) continue;
        const QByteArray bytes = data->data(type);
        kinds.push_back({type.toStdString(), Bytes(bytes.begin(), bytes.end())});
    }
    return kinds;
}

// How much of the window's own frame the desktop's frame replaces. A border of 4 and a caption of
// 20 give 4 at the left, right and bottom and 24 at the top; an undecorated window loses nothing.
QMargins cutOffFrame(const WindowState& window) {
    if (!isDecorated(window)) return {};
    const int border = frameBorderWidth(window.style);
    return {border, border + frameCaptionHeight(window.style), border, border};
}

// The part of the window that its desktop widget covers. With the margins above, a window of 200
// by 100 at (50, 50) is shown as 192 by 72 at (54, 74). A window smaller than its frame still gets
// one pixel each way.
QRect shownRect(const WindowState& window) {
    const QRect rect = toQRect(window.rect).marginsRemoved(cutOffFrame(window));
    return {rect.topLeft(), rect.size().expandedTo({1, 1})};
}

Qt::WindowFlags flagsOf(const WindowState& window) {
    if (!isDecorated(window)) {
        return Qt::FramelessWindowHint |
               (isPalette(window) ? Qt::Tool | Qt::WindowDoesNotAcceptFocus : Qt::WindowFlags(Qt::Window));
    }
    // With the customize hint Qt shows just the title-bar parts named here, so the desktop's
    // buttons match the window's style. The close button goes with the system menu.
    return ((window.owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
        .setFlag(Qt::WindowSystemMenuHint, window.has(WindowStyle::SystemMenu))
        .setFlag(Qt::WindowCloseButtonHint, window.has(WindowStyle::SystemMenu))
        .setFlag(Qt::WindowMinimizeButtonHint, window.has(WindowStyle::MinimizeBox))
        .setFlag(Qt::WindowMaximizeButtonHint, window.has(WindowStyle::MaximizeBox));
}

Qt::WindowStates statesOf(const WindowState& window) {
    if (isOffscreen() || window.showState == ShowState::Normal) return Qt::WindowNoState;
    // The minimized flag is added to the states the widget has, so a maximized window is still
    // maximized when it comes back.
    if (window.showState == ShowState::Minimized)
        return window.desktopWidget->windowState() | Qt::WindowMinimized;
    // A maximized window goes full screen when its part inside the frame covers the monitor. On
    // one of 1920 by 1080 at (0, 0), with the margins above, a window of 1928 by 1108 at (-4, -24)
    // just does.
    const bool coversMonitor = fromQRect(shownRect(window)).contains(nearestMonitor(window.rect).bounds);
    return coversMonitor ? Qt::WindowFullScreen : Qt::WindowMaximized;
}

// Takes over a placement that the user or the desktop gave the widget. It reads the widget as it
// is now, not as an event described it, so when several events are waiting, the first call adopts
// the result and the others find nothing changed.
void adoptFromDesktop(Window handle) {
    const WindowRef window = findWindow(handle);
    const QWidget& widget = *window->desktopWidget;
    // While the layer drags a window, the desktop only reports where it was a moment ago.
    if (!widget.isVisible() || captureWindow() == handle) return;
    // A palette that is shown again is sometimes reported at the screen's corner: see `notePressedAt`.
    if (isPalette(*window)) return;
    // The reverse of shownRect: adds the cut-off frame again to get the window's full rectangle.
    const auto withFrame = [&](const QRect& rect) {
        return fromQRect(rect.marginsAdded(cutOffFrame(*window)));
    };
    const bool large = widget.isMaximized() || widget.isFullScreen();
    // Minimized is tested first, as a widget can be minimized and maximized at once.
    const ShowState state = widget.isMinimized() ? ShowState::Minimized
                            : large              ? ShowState::Maximized
                                                 : ShowState::Normal;
    // The rectangle to restore to is saved only on leaving the normal state; later on it would be
    // overwritten with that of a large or minimized window.
    if (state != ShowState::Normal && window->showState == ShowState::Normal) {
        window->normalRect =
            widget.normalGeometry().isValid() ? withFrame(widget.normalGeometry()) : window->rect;
    }
    const Rect rect = withFrame(widget.geometry());
    // On the full screen a window may reach beyond what the desktop shows of it.
    if (state == window->showState && (rect == window->rect || widget.isFullScreen())) return;
    // Noted before the placement is adopted, so that syncDesktopGeometry, on working out the same
    // states, doesn't set them on the widget again.
    window->desktopState = widget.windowState();
    adoptPlacement(window, state, rect);
}

// The Qt side of a top-level window. It keeps the window's handle, not its state, and turns what
// the desktop does into posted calls and messages, so that the program's handlers run outside Qt's
// events.
class DesktopWidget : public QWidget {
public:
    DesktopWidget(const WindowState& window, QWidget* owner)
        : QWidget(owner, flagsOf(window)), handle_(window.handle) {
        // Showing a widget must not move the desktop's focus by itself; showOnDesktop asks for
        // that when the window is the active one.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAcceptDrops(true);
    }

protected:
    // The desktop asks about each position of files or data before the program has answered it, so it is
    // told the answer to the one before. Data are read once as they come over the window, since another
    // program hands them over anew each time they are asked for.
    void dragEnterEvent(QDragEnterEvent* event) override {
        const QMimeData* data = event->mimeData();
        if (!acceptsFileDrops() || !data || (!data->hasUrls() && data->formats().isEmpty())) return;
        std::vector<std::string> paths = droppedPaths(data);
        // Files take precedence during a drag: when there are any, the other data isn't read.
        dragged_ = paths.empty() ? droppedData(data) : std::vector<DroppedData>();
        injectFileDragMove(globalPoint(*event), std::move(paths), isLink(*event), dragged_);
        event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override {
        if (!acceptsFileDrops()) return event->ignore();
        std::vector<std::string> paths = droppedPaths(event->mimeData());
        const bool link = isLink(*event);
        injectFileDragMove(globalPoint(*event), std::move(paths), link, dragged_);
        answer(*event, link, fileDragAccepted());
    }
    void dragLeaveEvent(QDragLeaveEvent*) override {
        dragged_.clear();
        injectFileDragLeave();
    }
    void dropEvent(QDropEvent* event) override {
        dragged_.clear();
        std::vector<std::string> paths = droppedPaths(event->mimeData());
        // Both are read here, so dropped files arrive with whatever other data came along, unlike
        // during the drag.
        std::vector<DroppedData> data = droppedData(event->mimeData());
        if (paths.empty() && data.empty()) return;
        const bool link = isLink(*event);
        injectFileDrop(globalPoint(*event), std::move(paths), link, std::move(data));
        // The source is told yes before the handler has run, since the drop was only posted.
        answer(*event, link, true);
    }

    bool event(QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool placed =
            type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange;
        // Spontaneous events come from the desktop. Those caused by the program's own calls are
        // left out, or each placement would be adopted back from the widget it was just given to.
        if (placed && event->spontaneous() && !isOffscreen()) {
            postCall(handle_, [handle = handle_] { adoptFromDesktop(handle); });
        }
        return QWidget::event(event);
    }

    void closeEvent(QCloseEvent* event) override {
        // Qt would hide the widget on an accepted close. It is refused, and the window gets a
        // Close command instead, which its procedure may decline.
        event->ignore();
        if (isWindowEnabled(handle_) && isSystemCommandEnabled(handle_, SystemCommand::Close)) {
            postMessage(Message::system(handle_, SystemCommand::Close));
        }
    }

    // Keeps Qt from moving the focus between widgets on Tab.
    bool focusNextPrevChild(bool) override { return false; }

private:
    Point globalPoint(const QDropEvent& event) const {
        const QPoint global = mapToGlobal(event.position().toPoint());
        return {global.x(), global.y()};
    }

    static bool isLink(const QDropEvent& event) { return event.modifiers().testFlag(Qt::ShiftModifier); }

    /// Copy, or link with Shift, where the source offers it; a refusal shows the desktop's refusal cursor.
    static void answer(QDropEvent& event, bool link, bool accepted) {
        const Qt::DropAction action = link ? Qt::LinkAction : Qt::CopyAction;
        if (accepted && event.possibleActions().testFlag(action)) {
            event.setDropAction(action);
            event.accept();
        } else if (accepted) {
            // The source doesn't offer the wanted action, for example a link asked for with Shift
            // where only copying is possible, so its own proposal is taken.
            event.acceptProposedAction();
        } else {
            event.ignore();
        }
    }

    Window handle_;
    std::vector<DroppedData> dragged_;  ///< Of a drag of data without files over the window.
};

// A normal window without a sizing frame is fixed at its size. Others get a minimum without the
// frame: 120 by 60 becomes 112 by 32 with the margins above. It is held to the present size,
// because Qt would enlarge a smaller widget to its minimum.
void limitSize(const WindowState& window, QSize size) {
    QWidget& widget = *window.desktopWidget;
    if (!window.has(WindowStyle::SizingFrame) && window.showState == ShowState::Normal)
        return widget.setFixedSize(size);
    widget.setMinimumSize(
        toQSize(window.minimumSize).shrunkBy(cutOffFrame(window)).boundedTo(size).expandedTo({1, 1}));
    // Lifts the maximum that an earlier fixed size left behind, which would keep the window from
    // being maximized.
    widget.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

}  // namespace

QWidget* createDesktopWidget(const WindowState& window) {
    const WindowRef owner = findWindow(window.owner);
    auto* widget = new DesktopWidget(window, owner ? owner->desktopWidget : nullptr);
    // setMouseCursor reaches the windows that exist when it is called, so a new one has to fetch
    // the current cursor.
    applyCursor(*widget);
    return widget;
}

// Brings the widget in line with the window's rectangle, style and show state. The order matters:
// flags first, since changing them hides the widget, then the size limits, since Qt holds a new
// geometry to them.
void syncDesktopGeometry(WindowState& window) {
    QWidget& widget = *window.desktopWidget;
    const Qt::WindowStates states = statesOf(window);
    const QRect rect =
        states == Qt::WindowFullScreen ? toQRect(nearestMonitor(window.rect).bounds) : shownRect(window);
    // The window's own frame is shifted out of the widget's area, to (-4, -24) with the margins
    // above, so that the widget's edges cut it off.
    window.frameWidget->setGeometry(toQRect(window.rect).translated(-rect.topLeft()));

    const bool wasShown = widget.isVisible();
    const Qt::WindowFlags flags = flagsOf(window);
    if (std::exchange(window.desktopFlags, flags) != flags) widget.setWindowFlags(flags);
    limitSize(window, rect.size());
    if (std::exchange(window.desktopState, states) != states) widget.setWindowState(states);
    // In the other states the desktop chooses the geometry.
    if (states == Qt::WindowNoState && widget.geometry() != rect) widget.setGeometry(rect);
    if (wasShown) widget.setVisible(true);
}

void syncDesktopTitle(const WindowState& window) {
    if (!window.desktopWidget) return;
    window.desktopWidget->setWindowTitle(QString::fromStdString(captionForDisplay(window.text)));
    if (window.icon.empty()) return;
    const Bitmap icon = artBitmap(window.icon, {.size = {kDesktopIconSize, kDesktopIconSize}});
    if (icon) window.desktopWidget->setWindowIcon(QPixmap::fromImage(toQImage(icon).copy()));
}

void showOnDesktop(const WindowRef& window) {
    if (window->has(WindowStyle::SizingFrame)) window->minimumSize = querySizeLimits(window).minimumSize;
    // Asking for the size limits can run the program's code, which may have destroyed the window.
    if (window->gone) return;
    syncDesktopGeometry(*window);
    window->desktopWidget->setVisible(true);
    // Comes after showing, because syncDesktopActivation does nothing for a hidden widget.
    if (activeWindow() == window->handle) syncDesktopActivation();
}

// Corrects a palette's stored position from where a press shows it to be, as adoptFromDesktop
// passes palettes over. For a palette stored at (300, 200), a corner at (301, 202) is within the
// slack and ignored, while (310, 200) moves it.
void notePressedAt(Window handle, Point corner) {
    const WindowRef window = findWindow(handle);
    if (!window || !isPalette(*window) || captureWindow() || isOffscreen()) return;
    const Point off = corner - window->rect.topLeft();
    if (std::max(std::abs(off.x), std::abs(off.y)) <= kScalingSlack) return;
    postCall(handle, [handle, corner] { setWindowRect(handle, windowRect(handle).movedTo(corner)); });
}

Window windowOnDesktop(const QWindow* shown) {
    for (Window handle : topLevelWindows()) {
        const QWidget* widget = findWindow(handle)->desktopWidget;
        if (shown && widget && widget->windowHandle() == shown) return handle;
    }
    return {};
}

bool isOffscreen() { return QGuiApplication::platformName() == "offscreen"; }

}  // namespace loom
