// The look of a window's frame. It is painted when presenting, so it is sharp at any scale factor.

#include <QApplication>
#include <QPainter>

#include "platform/drawing/art.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/window_state.h"
#include "platform/system/paths.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

constexpr int kTitlePixelSize = 12;
constexpr int kSmallTitlePixelSize = 11;
constexpr qreal kGlyphRadius = 3.5;
constexpr qreal kGlyphPenWidth = 1.3;
constexpr qreal kButtonCornerRadius = 3;
// How far, in percent, a colour is mixed toward another.
constexpr int kOutlineShade = 30;
constexpr int kHotButtonShade = 20;
constexpr int kPressedButtonShade = 40;
constexpr int kDisabledGlyphShade = 35;

// `fill` covers the border and the caption, `text` draws the title and the glyphs, and `outline`
// is the outermost pixel.
struct FrameColors {
    Color fill;
    Color text;
    Color outline;
};

// A window without a caption has no active look; its border takes the plain button colours.
FrameColors colorsOf(const WindowState& window) {
    if (!window.has(WindowStyle::Caption)) {
        return {systemColor(SystemColor::ButtonFace), kBlack, systemColor(SystemColor::ButtonShadow)};
    }
    // A palette works for the active window without being active itself, so it never looks dormant.
    const bool active = window.captionActive || window.has(WindowStyle::ToolWindow);
    const Color fill = systemColor(active ? SystemColor::ActiveCaption : SystemColor::InactiveCaption);
    const Color text =
        systemColor(active ? SystemColor::ActiveCaptionText : SystemColor::InactiveCaptionText);
    return {fill, text, mixColors(fill, kBlack, kOutlineShade)};
}

// The band is the ring of the border joined with the caption, built as a region so that nothing
// inside the frame is painted over. The outline is a ring one pixel wide within that band and
// therefore has to be painted after it. With a border of 1 the two rings coincide and only the
// outline shows.
void paintBorder(QPainter& painter, const FrameLayout& layout, const FrameColors& colors) {
    if (layout.border == 0) return;
    QRegion outline = toQRect(layout.whole);
    outline -= toQRect(layout.whole.inflated(-1));
    QRegion band = toQRect(layout.whole);
    band -= toQRect(layout.whole.inflated(-layout.border));
    band += toQRect(layout.caption);
    for (const QRect& part : band) painter.fillRect(part, toQColor(colors.fill));
    for (const QRect& part : outline) painter.fillRect(part, toQColor(colors.outline));
}

// `box` bounds the glyph. Any command but the three named gets the cross of the close button.
void paintGlyph(QPainter& painter, SystemCommand command, const QRectF& box) {
    switch (command) {
    case SystemCommand::Minimize: painter.drawLine(box.bottomLeft(), box.bottomRight()); break;
    case SystemCommand::Maximize: painter.drawRect(box); break;
    case SystemCommand::Restore: {
        // In a box of 7 by 7 the front square takes the 5 by 5 at the lower left. The line then
        // runs from (2, 0) over (7, 0) to (7, 5), the visible edges of a square behind it.
        painter.drawRect(box.adjusted(0, 2, -2, 0));
        const QPointF behind[] = {box.topLeft() + QPointF(2, 0), box.topRight(),
                                  box.bottomRight() - QPointF(0, 2)};
        painter.drawPolyline(behind, std::size(behind));
        break;
    }
    default:
        painter.drawLine(box.topLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomLeft());
    }
}

void paintButton(QPainter& painter, const WindowState& window, HitArea button, const Rect& rect,
                 const FrameColors& colors) {
    // A button the window lacks was never laid out, so its place is empty.
    if (rect.empty()) return;
    const SystemCommand command = commandOfButton(window, button);
    const bool enabled = isSystemCommandEnabled(window.handle, command);
    const QPointF center = toQPoint(rect.center());
    // A disabled button does not light up under the pointer.
    if (enabled && window.hotButton == button) {
        // The highlight is a square taken from the button's width: a button 20 wide gives a half
        // of 9, so a square of 18 with 1 free on either side.
        const qreal half = rect.width() / 2 - 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(mixColors(colors.fill, colors.text,
                                            window.buttonPressed ? kPressedButtonShade : kHotButtonShade)));
        painter.drawRoundedRect(QRectF(-half, -half, 2 * half, 2 * half).translated(center),
                                kButtonCornerRadius, kButtonCornerRadius);
    }
    painter.setPen(
        QPen(toQColor(enabled ? colors.text : mixColors(colors.fill, colors.text, kDisabledGlyphShade)),
             kGlyphPenWidth));
    painter.setBrush(Qt::NoBrush);
    // The radius reaches out from the centre both ways, so the glyph is 7 wide and 7 high.
    const QPointF reach(kGlyphRadius, kGlyphRadius);
    paintGlyph(painter, command, QRectF(center - reach, center + reach));
}

// The art is asked for in device pixels but drawn into a place of `kSmallIconSize`. At a ratio of
// 1.5 the bitmap has one and a half times as many pixels a side, which keeps it sharp.
void paintIcon(QPainter& painter, const WindowState& window, const Rect& place) {
    if (place.empty()) return;
    const int side = qRound(kSmallIconSize * painter.device()->devicePixelRatio());
    const Bitmap icon = artBitmap(window.icon, {.size = {side, side}});
    const Point corner = place.center() - Point{kSmallIconSize / 2, kSmallIconSize / 2};
    if (icon) painter.drawImage(toQRect(Rect::at(corner, {kSmallIconSize, kSmallIconSize})), toQImage(icon));
}

// `lift` moves the contents up by half the border, leaving out its outline pixel: a border of 5
// gives 2, a border of 4 gives 1 since the division drops the fraction. Everything in the caption
// must be moved by it, or title and buttons would no longer line up.
void paintCaption(QPainter& painter, const WindowState& window, const FrameLayout& layout,
                  const FrameColors& colors) {
    // The border above has the caption's colour, so the contents are centred on the two together.
    const Point lift{0, -(layout.border - 1) / 2};
    QFont font = QApplication::font();
    font.setPixelSize(window.has(WindowStyle::ToolWindow) ? kSmallTitlePixelSize : kTitlePixelSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(toQColor(colors.text));
    // Measured with the very font that draws it, so a title too long for its place ends in an
    // ellipsis instead of running under the buttons.
    const QString title = QFontMetrics(font).elidedText(
        QString::fromStdString(captionForDisplay(window.text)), Qt::ElideRight, layout.title.width());
    painter.drawText(toQRect(layout.title.moved(lift)), Qt::AlignVCenter | Qt::TextSingleLine, title);
    paintIcon(painter, window, layout.icon.moved(lift));

    // Wanted for the rounded highlights and slanted lines only. It is switched off again below
    // because the same painter goes on to the scroll bars.
    painter.setRenderHint(QPainter::Antialiasing);
    paintButton(painter, window, HitArea::MinimizeButton, layout.minimizeButton.moved(lift), colors);
    paintButton(painter, window, HitArea::MaximizeButton, layout.maximizeButton.moved(lift), colors);
    paintButton(painter, window, HitArea::CloseButton, layout.closeButton.moved(lift), colors);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

// Paints from back to front: the ground, the border with the caption's fill, the caption's
// contents, then the scroll bars.
void paintFrame(QPainter& painter, const WindowState& window) {
    const FrameLayout layout = layOutFrame(window);
    const FrameColors colors = colorsOf(window);
    // A child whose client area fills it has no frame, so no ground is laid under it.
    if (!window.isChild() || layout.client != layout.whole) {
        painter.fillRect(toQRect(layout.whole), toQColor(systemColor(SystemColor::ButtonFace)));
    }
    paintBorder(painter, layout, colors);
    if (!layout.caption.empty()) paintCaption(painter, window, layout, colors);
    for (ScrollAxis axis : {ScrollAxis::Horizontal, ScrollAxis::Vertical}) {
        if (!layout.bar(axis).empty()) paintScrollBar(painter, window, axis);
    }
}

// The client area is left out of the update, so a button lighting up does not repaint the
// contents. A window without a widget of its own has nothing to update here.
void repaintFrame(const WindowState& window) {
    if (window.frameWidget)
        window.frameWidget->update(QRegion(window.frameWidget->rect()) - toQRect(window.client));
}

}  // namespace loom
