// The layout page of "Properties: Image": position, size, scale, how the media fit and where they lie.
#include <charconv>
#include <cmath>
#include <utility>

#include "core/text/strings.h"
#include "dialogs/import/image_properties_dialog.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/window.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/frames_3d.h"

namespace loom::image_properties {
namespace {

constexpr int kPercent = 100;

std::string twoDecimals(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
    return std::string(text, end);
}

/// Only digits, the decimal point of a real and the minus of a field that takes negatives, read whole and
/// within the bounds.
std::optional<double> readNumber(std::string_view text, const Bounds& bounds) {
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || (bounds.real && c == '.') || (bounds.minimum < 0 && c == '-');
        if (!allowed) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!bounds.real && value != std::floor(value)) return std::nullopt;
    if (value < bounds.minimum || value > bounds.maximum) return std::nullopt;
    return value;
}

/// The cell of the 3 by 3 grid under a point; a point on a dividing line belongs to the cell above or left.
MediaAlign cellAt(const Rect& grid, Point point) {
    const auto step = [](int at, int low, int high) {
        const int first = low + (high - low) / 3;
        const int second = low + 2 * (high - low) / 3 - 1;
        return at <= first ? 0 : at <= second ? 1 : 2;
    };
    return MediaAlign(step(point.y, grid.top, grid.bottom) * 3 + step(point.x, grid.left, grid.right));
}

}  // namespace

void ImagePropertiesDialog::showItemsForFit() {
    const MediaFit fit = currentFit();
    dlgEnableItem(dialog(), kWidthItem, fit != MediaFit::AsIs);
    dlgEnableItem(dialog(), kHeightItem, fit != MediaFit::AsIs);
    dlgShowItemByPlace(dialog(), kUnscaledLabel, fit == MediaFit::Scaled);
    dlgShowItemByPlace(dialog(), kUncroppedLabel, fit == MediaFit::Cropped);
    for (const int item : {kNaturalWidthItem, kNaturalHeightItem}) {
        dlgShowItemByPlace(dialog(), item, fit != MediaFit::AsIs);
        dlgEnableItem(dialog(), item, false);
    }
    for (const int item : {kScaleLabel, kScaleXItem, kScaleYItem})
        dlgShowItemByPlace(dialog(), item, fit == MediaFit::Scaled);
    for (const int item : {kPlacementLabel, kPlacementItem})
        dlgShowItemByPlace(dialog(), item, fit != MediaFit::Scaled);
}

MediaFit ImagePropertiesDialog::currentFit() const {
    const std::optional<MediaElement> element = image_.element();
    return element ? element->fit : MediaFit::Scaled;
}

void ImagePropertiesDialog::fillLayout() {
    const Rect bounds = image_.bounds();
    const Size natural = image_.naturalSize();
    dlgSetItemInt(dialog(), kXItem, bounds.left);
    dlgSetItemInt(dialog(), kYItem, bounds.top);
    dlgSetItemInt(dialog(), kWidthItem, bounds.width());
    dlgSetItemInt(dialog(), kHeightItem, bounds.height());
    dlgSetItemInt(dialog(), kNaturalWidthItem, natural.width);
    dlgSetItemInt(dialog(), kNaturalHeightItem, natural.height);
    fillScale(kScaleXItem, bounds.width(), natural.width);
    fillScale(kScaleYItem, bounds.height(), natural.height);
}

void ImagePropertiesDialog::fillScale(int item, int size, int natural) {
    dlgSetItemText(dialog(), item, natural > 0 ? twoDecimals(double(size) * kPercent / natural) : "");
}

std::optional<double> ImagePropertiesDialog::field(int item, const Bounds& bounds) const {
    return readNumber(strTrim(dlgGetItemText(dialog(), item)), bounds);
}

void ImagePropertiesDialog::applyLayout() {
    const std::optional<double> x = field(kXItem, kPositionBounds), y = field(kYItem, kPositionBounds);
    const std::optional<double> width = field(kWidthItem, kSizeBounds);
    const std::optional<double> height = field(kHeightItem, kSizeBounds);
    if (!x || !y || !width || !height) return;
    // The display keeps its edges in 16 bits: a rectangle that would end beyond them is refused.
    if (*x + *width > kMaxCoordinate || *y + *height > kMaxCoordinate) return fillLayout();
    const Rect asked = Rect::at({int(*x), int(*y)}, {int(*width), int(*height)});
    image_.setBounds(asked);
    // An image given no width or height takes its media's own rectangle, which the fields then show.
    if (image_.bounds() != asked) fillLayout();
}

/// A width or height shows its scale; a value it cannot take shows the layout as it stands.
void ImagePropertiesDialog::sizeEdited(int item) {
    if (const std::optional<double> size = field(item, kSizeBounds)) {
        const Size natural = image_.naturalSize();
        fillScale(item == kWidthItem ? kScaleXItem : kScaleYItem, int(*size),
                  item == kWidthItem ? natural.width : natural.height);
    } else {
        fillLayout();
    }
    applyLayout();
}

/// A scale shows its width or height; a value it cannot take shows the layout as it stands.
void ImagePropertiesDialog::scaleEdited(int item) {
    const std::optional<double> scale = field(item, kScaleBounds);
    const bool across = item == kScaleXItem;
    const Size natural = image_.naturalSize();
    // A size beyond what the display holds is refused as a scale beyond its bounds is.
    const double size = scale ? std::trunc((across ? natural.width : natural.height) * *scale * 0.01) : 0;
    if (scale && size <= kSizeBounds.maximum) {
        dlgSetItemText(dialog(), item, twoDecimals(*scale));
        dlgSetItemInt(dialog(), across ? kWidthItem : kHeightItem, int(size));
    } else {
        fillLayout();
    }
    applyLayout();
}

void ImagePropertiesDialog::onLostFocus(int item) {
    const bool changed = std::exchange(pendingEdit_, false);
    switch (item) {
    case kXItem:
    case kYItem: field(item, kPositionBounds) ? applyLayout() : fillLayout(); return;
    case kWidthItem:
    case kHeightItem:
        if (changed) sizeEdited(item);
        return;
    case kScaleXItem:
    case kScaleYItem:
        if (changed) scaleEdited(item);
        return;
    default: return;
    }
}

void ImagePropertiesDialog::setFit() {
    std::optional<MediaElement> element = image_.element();
    if (!element) return;
    element->fit = MediaFit(dlgListSelectedData(dialog(), kDisplayItem));
    static_cast<void>(image_.setElement(*element));
    fillLayout();
    showItemsForFit();
}

void ImagePropertiesDialog::watchGridPresses() {
    subclassWindow(dlgItem(dialog(), kPlacementItem), [this](const Message& message, const WindowProc& next) {
        if (message.id == Msg::LeftDown) gridPress_ = message.point;
        return next(message);
    });
}

void ImagePropertiesDialog::setPlacement() {
    std::optional<MediaElement> element = image_.element();
    if (!element) return;
    if (pendingEdit_) applyLayout();
    element->align = cellAt(dlgItemClientRect(dialog(), kPlacementItem), gridPress_);
    static_cast<void>(image_.setElement(*element));
    dlgInvalidateItem(dialog(), kPlacementItem);
}

void ImagePropertiesDialog::drawGrid(const DlgDrawing& drawing) {
    draw3DRect(drawing.dc, drawing.rect, {}, kWhite);
    const Rect inside = drawing.rect.inflated(-1);
    const std::optional<MediaElement> element = image_.element();
    const int cell = element ? raw(element->align) : 0;
    const int columnWidth = inside.width() / 3, rowHeight = inside.height() / 3;
    fillRect(drawing.dc,
             Rect::at({inside.left + cell % 3 * columnWidth, inside.top + cell / 3 * rowHeight},
                      {columnWidth, rowHeight}),
             kBlack);
    for (int line = 1; line < 3; ++line) {
        fillRect(drawing.dc,
                 {inside.left + 1, inside.top + line * rowHeight, inside.right - 2,
                  inside.top + line * rowHeight + 1},
                 kBlack);
        fillRect(drawing.dc,
                 {inside.left + line * columnWidth, inside.top + 1, inside.left + line * columnWidth + 1,
                  inside.bottom - 2},
                 kBlack);
    }
}

}  // namespace loom::image_properties
