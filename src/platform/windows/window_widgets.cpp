// The Qt widgets that show windows, and keeping them in step with the window tree.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/drawing_conversions.h"
#include "platform/qt/window_state.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

// Qt may delete a widget together with its parent; the QPointer then turns null and deleting it
// does nothing.
std::vector<QPointer<QWidget>> retiredWidgets;

// The outer widget of a window, which holds the client widget and the menu bar. Its handle is
// public so that windowOfWidget can lead from a widget back to the window.
class FrameWidget : public QWidget {
public:
    FrameWidget(Window shown, QWidget* parent) : QWidget(parent), handle(shown) {}

    const Window handle;

protected:
    void paintEvent(QPaintEvent*) override {
        const WindowRef window = findWindow(handle);
        if (!window) return;
        QPainter painter(this);
        paintFrame(painter, *window);
    }
};

class ClientWidget : public QWidget {
public:
    ClientWidget(Window shown, QWidget* parent) : QWidget(parent), handle_(shown) {
        setAttribute(Qt::WA_InputMethodEnabled);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const WindowRef window = findWindow(handle_);
        if (!window) return;
        QPainter painter(this);
        if (window->drawn && window->image) {
            // What was written straight to the screen needs nothing of the image.
            const QRegion left = paintLatePixels(*window, painter, event->region());
            if (!left.isEmpty()) {
                const QImage image = toQImage(window->image);
                // Image and widget share one coordinate system, so the same rectangle serves as
                // target and source.
                for (const QRect& rect : left) painter.drawImage(rect, image, rect);
            }
        }
        // Painted after the image, which would otherwise cover the caret.
        paintCaret(painter, handle_);
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        // Tells the input method where the caret is, so that it can place its own window beside
        // it.
        return query == Qt::ImCursorRectangle ? toQRect(caretRect()) : QWidget::inputMethodQuery(query);
    }

    // Refusing the move keeps Qt from using Tab for its own focus chain; the key then reaches the
    // widget as an ordinary key press.
    bool focusNextPrevChild(bool) override { return false; }

private:
    Window handle_;
};

/// The bar keeps the height of its titles: in less it would hide them all, so it is cropped instead.
void placeMenuBar(QWidget& bar, const Rect& place) {
    const int height = bar.actions().empty() ? kMenuBarHeight : bar.sizeHint().height();
    // Half of the excess goes above the place and the mask cuts it off. A bar of 24 in a place of
    // 20 starts 2 higher and shows its rows 2 to 21.
    const int cropped = (height - place.height()) / 2;
    bar.setGeometry(place.left, place.top - cropped, place.width(), height);
    bar.setMask(QRect({0, cropped}, toQSize(place.size())));
}

void retireHosted(QWidget* widget) {
    if (!widget) return;
    // Silenced with everything below it before it is hidden, so that changes during the retirement
    // set off no slots.
    widget->blockSignals(true);
    for (QObject* part : widget->findChildren<QObject*>()) part->blockSignals(true);
    retireWidget(widget);
}

}  // namespace

// The parent of a child window must have its widgets already, since the new frame goes into the
// parent's client widget. A top-level window gets a desktop widget first, to hold its frame.
void createWidgets(WindowState& window) {
    if (!window.isChild()) window.desktopWidget = createDesktopWidget(window);
    QWidget* holder = window.isChild() ? findWindow(window.parent)->clientWidget : window.desktopWidget;
    window.frameWidget = new FrameWidget(window.handle, holder);
    window.clientWidget = new ClientWidget(window.handle, window.frameWidget);
    // A child is shown or hidden by its frame, which starts hidden. The frame of a top-level
    // window stays shown inside the desktop widget, whose visibility decides.
    window.frameWidget->setVisible(!window.isChild());
    syncGeometry(window);
    syncDesktopTitle(window);
}

void retireWidgets(WindowState& window) {
    retireHosted(window.hosted);
    // Retiring the outermost widget is enough, as Qt deletes the ones inside with it.
    retireWidget(window.isChild() ? window.frameWidget : window.desktopWidget);
}

// Hides the widget at once but leaves the deletion to deleteRetiredWidgets, so a widget can be
// retired while one of its own events is still being handled.
void retireWidget(QWidget* widget) {
    if (!widget) return;
    widget->hide();
    retiredWidgets.emplace_back(widget);
}

void deleteRetiredWidgets() {
    // The list is emptied before the deletions, so a widget retired by a destructor joins the new
    // list and does not disturb this loop.
    for (const QPointer<QWidget>& widget : std::exchange(retiredWidgets, {})) delete widget.data();
}

void syncGeometry(WindowState& window) {
    if (window.gone) return;
    if (window.isChild()) {
        window.frameWidget->setGeometry(toQRect(window.rect));
    } else {
        syncDesktopGeometry(window);
    }
    window.clientWidget->setGeometry(toQRect(window.client));
    // Follows the client widget's own geometry, from which it takes its size.
    if (window.hosted) window.hosted->setGeometry(window.clientWidget->rect());
    if (window.menuBar) placeMenuBar(*window.menuBar->widget(), layOutFrame(window).menuBar);
}

void syncStacking(const WindowState& window) {
    if (window.gone) return;
    const WindowRef above = findWindow(siblingAbove(window.handle));
    if (window.isChild() && above) {
        // Going just under the next sibling above is enough to match the list; a child with none
        // above it is raised instead.
        window.frameWidget->stackUnder(above->frameWidget);
    } else if (window.isChild()) {
        window.frameWidget->raise();
    } else if (!isOffscreen() && window.desktopWidget->isVisible() &&
               (!above || above->owner == window.handle)) {
        // A desktop window is raised just when it tops the stack or has a window of its own
        // directly above it. Other places in the stack are not carried to the desktop.
        window.desktopWidget->raise();
    }
}

void syncVisibility(const WindowRef& window) {
    if (window->gone) return;
    const bool visible = window->has(WindowStyle::Visible);
    if (window->isChild()) {
        window->frameWidget->setVisible(visible);
    } else if (visible) {
        showOnDesktop(window);
    } else {
        window->desktopWidget->hide();
    }
    // Showing or hiding can move Qt's focus, so it is set again from the window state.
    syncFocus();
}

void syncFocus() {
    // While a popup is open the focus is left alone.
    if (QApplication::activePopupWidget()) return;
    if (const WindowRef window = findWindow(focusWindow())) {
        (window->hosted ? window->hosted : window->clientWidget)->setFocus(Qt::OtherFocusReason);
    } else if (const WindowRef active = findWindow(activeWindow())) {
        // With no focus window, the active window's client widget still receives the keys.
        active->clientWidget->setFocus(Qt::OtherFocusReason);
    }
}

// Takes over the widget: it is retired at once if the window does not exist, and otherwise when
// another replaces it or the window's widgets are retired.
void hostWidget(Window handle, QWidget* widget) {
    const WindowRef window = findWindow(handle);
    if (!window) return retireWidget(widget);
    retireHosted(std::exchange(window->hosted, widget));
    widget->setParent(window->clientWidget);
    widget->setGeometry(window->clientWidget->rect());
    widget->setEnabled(isWindowEnabled(handle));
    // Child windows have their frames in the same client widget and must stay above the hosted
    // one.
    widget->lower();
    // Needed because setParent hides a widget.
    widget->show();
}

QWidget* hostedWidget(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->hosted : nullptr;
}

QWidget* windowWidget(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->frameWidget : nullptr;
}

// Climbs from the widget itself to the nearest frame, so an inner part of a hosted widget gives
// the window that shows it.
Window windowOfWidget(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* frame = dynamic_cast<const FrameWidget*>(widget)) return frame->handle;
    }
    return {};
}

void setHostedMenuBar(Window handle, std::shared_ptr<HostedMenuBar> bar) {
    const WindowRef window = findWindow(handle);
    if (!window) return;
    // The old widget is retired while its bar still exists. A null bar just takes the old one
    // away.
    if (window->menuBar) retireWidget(window->menuBar->widget());
    window->menuBar = std::move(bar);
    if (window->menuBar) {
        window->menuBar->widget()->setParent(window->frameWidget);
        window->menuBar->widget()->show();
    }
    frameChanged(window);
}

HostedMenuBar* hostedMenuBar(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->menuBar.get() : nullptr;
}

QString toQString(std::string_view text) { return QString::fromStdU16String(toUtf16(text)); }
std::string fromQString(const QString& text) { return fromUtf16(text.toStdU16String()); }

}  // namespace loom
