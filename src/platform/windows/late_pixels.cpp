// Pixels that a window's image takes to write later. A movie's frame is written once, into what the screen
// shows, and reaches the image only when something reads or draws over it there.

#include <QPaintEngine>
#include <QPainter>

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

}  // namespace loom
