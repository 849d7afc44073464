/*
 * Holds the program's custom cursors in a table of handles, together with the one cursor now
 * shown, which all top-level windows share. A cursor built from two bit planes is first turned
 * into a bitmap and then stored like one made from artwork. Setting a cursor records it and then
 * hands it to each desktop widget as a Qt cursor, built afresh for that widget's pixel ratio. The
 * pointer's position is kept apart from this state, by the input queue.
 */
#include "platform/windows/cursor.h"

#include <QCursor>
#include <QPixmap>

#include "platform/qt/drawing_conversions.h"
#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"

namespace loom {
namespace {

struct CustomCursor {
    Bitmap image;
    Point hotSpot;
};

struct CursorState {
    /// Its handles hold a generation, so none is the small number of a standard cursor.
    HandleTable<Cursor, CustomCursor> custom;
    Cursor shown = standardCursor(StandardCursor::Arrow);
} state;

Qt::CursorShape shapeOf(StandardCursor cursor) {
    switch (cursor) {
    case StandardCursor::IBeam: return Qt::IBeamCursor;
    case StandardCursor::Wait: return Qt::WaitCursor;
    case StandardCursor::Cross: return Qt::CrossCursor;
    case StandardCursor::Hand: return Qt::PointingHandCursor;
    case StandardCursor::Help: return Qt::WhatsThisCursor;
    case StandardCursor::Forbidden: return Qt::ForbiddenCursor;
    case StandardCursor::Blank: return Qt::BlankCursor;
    case StandardCursor::SizeAll: return Qt::SizeAllCursor;
    case StandardCursor::SizeHorizontal: return Qt::SizeHorCursor;
    case StandardCursor::SizeVertical: return Qt::SizeVerCursor;
    case StandardCursor::SizeFalling: return Qt::SizeFDiagCursor;
    case StandardCursor::SizeRising: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

// A handle missing from the table is read as a StandardCursor number; one that matches no case,
// such as that of a destroyed cursor, becomes the arrow.
QCursor toQCursor(Cursor cursor, qreal scale) {
    if (!cursor) return Qt::BlankCursor;
    const CustomCursor* custom = state.custom.find(cursor);
    if (!custom) return shapeOf(StandardCursor(cursor.bits()));
    // The picture is enlarged and then marked with the same ratio, so its size on the desktop
    // stays the same: 32 pixels at scale 1.5 become 48, shown as 32 units. The hot spot is in
    // those units and needs no scaling.
    QPixmap pixmap =
        QPixmap::fromImage(toQImage(custom->image).scaled(toQSize(custom->image.size()) * scale));
    pixmap.setDevicePixelRatio(scale);
    return QCursor(pixmap, custom->hotSpot.x, custom->hotSpot.y);
}

}  // namespace

Cursor createCursor(Size size, Point hotSpot, ByteView andPlane, ByteView xorPlane) {
    if (size.empty()) return {};
    // Rounded up to whole bytes: a width of 9 gives (9 + 7) / 8 = 2.
    const size_t stride = (size_t(size.width) + 7) / 8;
    if (std::min(andPlane.size(), xorPlane.size()) < stride * size.height) return {};
    const Bitmap image(size, BitmapKind::Alpha);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto bitOf = [&](ByteView plane) {
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 of the row with the
                // mask 0x80 >> 2 = 0x20.
                return (plane[y * stride + x / 8] & 0x80 >> x % 8) != 0;
            };
            const bool keeps = bitOf(andPlane);
            const bool flips = bitOf(xorPlane);
            // AND 0 with XOR 1 is white, AND 0 with XOR 0 black, and both 1 also black; AND 1 with
            // XOR 0 leaves the pixel unwritten.
            if (!keeps || flips) image.row(y)[x] = !keeps && flips ? kWhitePixel : kBlackPixel;
        }
    }
    return createCursor(image, hotSpot);
}

Cursor createCursor(const Bitmap& image, Point hotSpot) {
    if (!image) return {};
    const Point inside{std::clamp(hotSpot.x, 0, image.width() - 1),
                       std::clamp(hotSpot.y, 0, image.height() - 1)};
    return state.custom.emplace(CustomCursor{image, inside});
}

void destroyCursor(Cursor cursor) {
    if (state.custom.erase(cursor) && state.shown == cursor)
        setMouseCursor(standardCursor(StandardCursor::Arrow));
}

Bitmap cursorImage(Cursor cursor) {
    const CustomCursor* custom = state.custom.find(cursor);
    return custom ? custom->image : Bitmap();
}

void applyCursor(QWidget& desktopWidget) {
    desktopWidget.setCursor(toQCursor(state.shown, desktopWidget.devicePixelRatio()));
}

Cursor setMouseCursor(Cursor cursor) {
    // Stored before the loop, because applyCursor reads the shown cursor from the state.
    const Cursor previous = std::exchange(state.shown, cursor);
    if (previous == cursor) return previous;
    for (Window window : topLevelWindows()) applyCursor(*findWindow(window)->desktopWidget);
    return previous;
}

Cursor mouseCursor() { return state.shown; }

Point cursorPosition() {
    pumpQt();
    return livePointer();
}

void setCursorPosition(Point onScreen) {
    if (qApp && !isOffscreen()) QCursor::setPos(toQPoint(onScreen));
    setLivePointer(onScreen);
    queueInput({.kind = RawInput::Kind::Move});
}

void endCursors() {
    state.custom.clear();
    state.shown = standardCursor(StandardCursor::Arrow);
}

}  // namespace loom
