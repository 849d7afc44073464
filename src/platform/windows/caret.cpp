/*
 * Keeps the one caret as a single state that is replaced as a whole. Creating, destroying,
 * showing, hiding and moving all go through `changeCaret`, which repaints the old and new places
 * and restarts or stops the blink timer. The timer only flips `lit` and asks for a repaint;
 * `paintCaret` does the drawing.
 */
#include "platform/windows/caret.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QTimer>

#include "platform/qt/window_state.h"
#include "platform/windows/focus.h"

namespace loom {
namespace {

struct CaretState {
    Window window;
    Rect rect;
    // Shown at 0 only. A new caret starts at 1 and needs one `showCaret`; after two more hides it
    // needs two more.
    int hidden = 1;
    bool lit = true;
} caret;

void repaintCaret() {
    if (const WindowRef window = findWindow(caret.window)) window->clientWidget->update(toQRect(caret.rect));
}

QTimer& blinkTimer() {
    static QTimer* const timer = [] {
        auto* made = new QTimer(qApp);
        QObject::connect(made, &QTimer::timeout, [] {
            caret.lit = !caret.lit;
            repaintCaret();
        });
        return made;
    }();
    return *timer;
}

/// Makes a change and starts the blinking afresh, so that a caret that moves is always seen.
void changeCaret(const CaretState& changed) {
    // Repaints on both sides of the change, as the first call still knows the old rectangle;
    // without it the old caret would stay visible.
    repaintCaret();
    caret = changed;
    caret.lit = true;
    repaintCaret();
    if (isCaretShown() && !isOffscreen()) {
        blinkTimer().start(kCaretBlinkMs);
    } else {
        blinkTimer().stop();
    }
}

// An empty handle stands for whichever window has the caret. Without a caret the answer is false.
bool ownsCaret(Window window) { return caret.window && (!window || window == caret.window); }

}  // namespace

void createCaret(Window window, Size size) {
    if (isWindow(window))
        changeCaret({window, Rect::at({}, {std::max(size.width, 1), std::max(size.height, 1)})});
}

void destroyCaret() {
    if (caret.window) changeCaret({});
}

void showCaret(Window window) {
    if (ownsCaret(window) && caret.hidden > 0) changeCaret({caret.window, caret.rect, caret.hidden - 1});
}

void hideCaret(Window window) {
    if (ownsCaret(window)) changeCaret({caret.window, caret.rect, caret.hidden + 1});
}

void setCaretPosition(Point position) {
    // A move to the same place leaves the blinking undisturbed.
    if (!caret.window || position == caretPosition()) return;
    changeCaret({caret.window, caret.rect.movedTo(position), caret.hidden});
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

Point caretPosition() { return caret.rect.topLeft(); }
Rect caretRect() { return caret.rect; }
Window caretWindow() { return caret.window; }
bool isCaretShown() { return caret.window && caret.hidden == 0; }

void paintCaret(QPainter& painter, Window window) {
    if (window != caret.window || !isCaretShown() || !caret.lit) return;
    // The difference from white inverts each colour channel, so 200 becomes 55.
    painter.setCompositionMode(QPainter::CompositionMode_Difference);
    painter.fillRect(toQRect(caret.rect), Qt::white);
}

// Goes by place alone, so a hidden or unlit caret counts too.
bool caretMayCover(Window window, const Rect& area) {
    return window == caret.window && caret.rect.intersects(area);
}

void enableInputMethod(Window handle, bool enable) {
    if (const WindowRef window = findWindow(handle)) {
        window->clientWidget->setAttribute(Qt::WA_InputMethodEnabled, enable);
    }
}

void cancelInputComposition() {
    if (qApp) QGuiApplication::inputMethod()->reset();
}

}  // namespace loom
