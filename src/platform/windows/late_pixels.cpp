// Pixels that a window's image takes to write later. A movie's frame is written once, into what the screen
// shows, and reaches the image only when something reads or draws over it there. Where nothing lies over
// it, the frame is written into the window's backing store before Qt's next turn, with no paint of Qt's.

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWindow>

#include "platform/qt/drawing_conversions.h"
#include "platform/qt/window_state.h"

namespace loom {
namespace {

/// `first` is where the part's top-left pixel goes.
void writeLate(const LateWrite& late, const Rect& part, Pixel* first, int stride) {
    (*late.pixels)(part.moved(-late.corner), first, stride);
}

bool touches(const LateWrite& late, const Rect& area) {
    return std::ranges::any_of(late.parts, [&](const Rect& part) { return part.intersects(area); });
}

/// The image that the painter paints on, when its pixels can be written as the window's image holds them:
/// 32 bits, unscaled, moved by whole pixels.
QImage* straightTarget(QPainter& painter, QPoint& offset) {
    QPaintEngine* engine = painter.paintEngine();
    auto* image = engine ? dynamic_cast<QImage*>(engine->paintDevice()) : nullptr;
    const QTransform& toDevice = painter.deviceTransform();
    if (!image || image->depth() != 32 || image->devicePixelRatio() != 1 ||
        toDevice.type() > QTransform::TxTranslate)
        return nullptr;
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    offset = QPoint(int(toDevice.dx()), int(toDevice.dy()));
    return QPointF(offset) == toDevice.map(QPointF()) ? image : nullptr;
}

/// Windows whose pixels kept for later wait to be shown.
std::vector<Window> waitingWindows;

bool liesOver(const QObject* object, const QRect& area) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && !widget->isWindow() && widget->isVisible() && widget->geometry().intersects(area);
}

/// The image of the backing store that shows `widget`, when Qt would paint `area` of it (widget coordinates)
/// there with nothing else over it: no child, no widget stacked above it or above a parent, no mask, and
/// 32 bits, unscaled. `area` becomes the part that shows, in the image's coordinates; `corner` is where the
/// widget's own corner lies there.
QImage* storeImageFor(QWidget& widget, QRect& area, QPoint& corner) {
    QWidget* top = widget.window();
    QWindow* shown = top->windowHandle();
    QBackingStore* store = top->backingStore();
    if (!shown || !shown->isExposed() || shown->surfaceType() != QSurface::RasterSurface || !store)
        return nullptr;
    if (!widget.isVisible() || !widget.updatesEnabled()) return nullptr;
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (!image || image->depth() != 32 || image->devicePixelRatio() != 1 || image->size() != top->size() ||
        store->size() != top->size())
        return nullptr;
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    area &= widget.rect();
    if (std::ranges::any_of(widget.children(), [&](const QObject* child) { return liesOver(child, area); }))
        return nullptr;
    for (QWidget* part = &widget; part != top; part = part->parentWidget()) {
        QWidget* parent = part->parentWidget();
        if (!part->mask().isEmpty()) return nullptr;
        area.translate(part->pos());
        const QObjectList& stack = parent->children();
        // Later children lie over earlier ones.
        for (qsizetype above = stack.indexOf(part) + 1; above < stack.size(); ++above) {
            if (liesOver(stack[above], area)) return nullptr;
        }
        area &= parent->rect();
    }
    if (!top->mask().isEmpty()) return nullptr;
    corner = widget.mapTo(top, QPoint());
    return image;
}

/// Writes the waiting pixels straight where the screen shows them, and gives what is left for Qt to paint.
QRegion writeToStore(WindowState& window, const QRegion& area) {
    QRegion left;
    for (const QRect& rect : area) {
        QRect onStore = rect;
        QPoint corner;
        QImage* image = storeImageFor(*window.clientWidget, onStore, corner);
        if (!image || caretMayCover(window.handle, fromQRect(rect))) {
            left += rect;
            continue;
        }
        if (onStore.isEmpty()) continue;
        QBackingStore* store = window.clientWidget->window()->backingStore();
        store->beginPaint(onStore);
        const int stride = int(image->bytesPerLine() / sizeof(Pixel));
        for (const LateWrite& late : window.latePixels) {
            for (const Rect& part : late.parts) {
                const QRect written = onStore & toQRect(part).translated(corner);
                if (written.isEmpty()) continue;
                auto* first = reinterpret_cast<Pixel*>(image->scanLine(written.top())) + written.left();
                writeLate(late, fromQRect(written.translated(-corner)), first, stride);
            }
        }
        store->endPaint();
        store->flush(onStore, window.clientWidget->window()->windowHandle());
    }
    return left;
}

}  // namespace

Rect takeLatePixels(WindowState& window, LateWrite late) {
    Region covered;
    for (const Rect& part : late.parts) covered.unite(Region(part));
    for (LateWrite& older : window.latePixels) {
        Region left;
        for (const Rect& part : older.parts) left.unite(Region(part));
        left.subtract(covered);
        older.parts.assign(left.rects().begin(), left.rects().end());
    }
    std::erase_if(window.latePixels, [](const LateWrite& older) { return older.parts.empty(); });
    window.latePixels.push_back(std::move(late));
    return covered.bounds();
}

void settleLatePixels(WindowState& window, const Rect& area) {
    if (window.latePixels.empty()) return;
    if (!window.image) return window.latePixels.clear();
    const int stride = window.image.width();
    std::vector<LateWrite> due;
    std::erase_if(window.latePixels, [&](LateWrite& late) {
        if (!touches(late, area)) return false;
        due.push_back(std::move(late));
        return true;
    });
    for (const LateWrite& late : due) {
        for (const Rect& part : late.parts)
            writeLate(late, part, window.image.row(part.top) + part.left, stride);
    }
}

QRegion paintLatePixels(WindowState& window, QPainter& painter, const QRegion& area) {
    if (window.latePixels.empty()) return area;
    QPoint offset;
    QImage* target = straightTarget(painter, offset);
    QRegion written;
    bool unwritten = !target;
    for (const LateWrite& late : window.latePixels) {
        for (const Rect& part : late.parts) {
            for (const QRect& shown : area& toQRect(part)) {
                const QRect onTarget = shown.translated(offset);
                if (unwritten || !target->rect().contains(onTarget)) {
                    unwritten = true;
                    continue;
                }
                const int stride = int(target->bytesPerLine() / sizeof(Pixel));
                auto* first = reinterpret_cast<Pixel*>(target->scanLine(onTarget.top())) + onTarget.left();
                writeLate(late, fromQRect(shown), first, stride);
                written += shown;
            }
        }
    }
    // What cannot be written there is painted from the image, all of it, so that it is up to date.
    if (unwritten) {
        settleLatePixels(window, window.image.bounds());
        return area;
    }
    return area - written;
}

void showLatePixelsSoon(WindowState& window, const Rect& area) {
    if (window.unshownLatePixels.empty()) waitingWindows.push_back(window.handle);
    window.unshownLatePixels.unite(Region(area));
}

void showWaitingLatePixels(bool now) {
    for (const Window handle : std::exchange(waitingWindows, {})) {
        const WindowRef window = findWindow(handle);
        if (!window || !window->clientWidget) continue;
        const Region unshown = std::exchange(window->unshownLatePixels, {});
        QRegion area;
        for (const Rect& rect : unshown.rects()) area += toQRect(rect);
        // Only what is still kept for later is written so; what was drawn over it since is Qt's to paint.
        QRegion kept;
        for (const LateWrite& late : window->latePixels) {
            for (const Rect& part : late.parts) kept += toQRect(part);
        }
        if (!now) {
            window->clientWidget->update(area);
        } else if (const QRegion left = writeToStore(*window, area & kept) + (area - kept); !left.isEmpty()) {
            window->clientWidget->repaint(left);
        }
    }
}

}  // namespace loom
