#pragma once

#include <span>

// What the property dialogs have around their own controls. The layouts are `shared/property_frame.dialog`
// and `shared/icon_header.dialog`.

#include "dialogs/properties/icon_dialog.h"

namespace loom {

/// The owner-drawn picture at the top left.
inline constexpr int kPictureItem = 5;

/// The title field, the picture and Help. The dialog comes back at the place and on the tab it had last.
class PropertyFrame : public IconDialog {
public:
    using IconDialog::IconDialog;

protected:
    bool onFill() override;
    void onClosing(int item) override;
    void onDrawItem(const DlgDrawing& drawing) override;

    /// `inside` is white, and lies within the picture's frame.
    virtual void drawPicture(Dc, const Rect& /*inside*/) {}
    void repaintPicture();
};

/// Also shows the icon's id, size, date and picture, and keeps the windows that show the icon current.
class IconPropertyDialog : public PropertyFrame {
public:
    using PropertyFrame::PropertyFrame;

protected:
    void repaintIcon();

    bool onFill() override;
    void onFilled() override;
    void onClosing(int item) override;
    void onDrawItem(const DlgDrawing& drawing) override;
};

/// What a dialog tells about any icon.
struct IconFacts {
    std::string id;
    std::string size;
    std::string modified;
    std::string namedInExpression;
};
IconFacts iconFacts(IconId icon);

/// Frames an owner-drawn control as a field, fills it and gives what is left inside.
Rect drawPictureWell(const DlgDrawing& drawing, Color fill = kWhite);

/// A colour swatch and the label that names it.
struct SwatchLabel {
    int swatch;
    int label;
};
/// For `onDrawItemFocus`: a swatch shows that it has the focus around its label. False for a control that is
/// none of the swatches.
bool drawSwatchFocus(Window dialog, const DlgDrawing& drawing, bool focused,
                     std::span<const SwatchLabel> swatches);
/// Draws the display of a Display or Interaction icon so that it fits. False for any other icon.
bool drawDisplayPreview(Dc dc, IconId icon, const Rect& rect);
/// An attached icon with its symbol and its piece of flowline.
void drawBranchPicture(Dc dc, IconId icon, const Rect& rect);
/// Has every window that shows the icon show its present title and settings.
void refreshIconWindows(IconId icon);

}  // namespace loom
