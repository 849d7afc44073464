#pragma once

#include "dialogs/positioning/layout_page.h"

namespace loom {

/// Where the Display page's items lie in a dialog: its items 1 to 6 after `fields`, its three erase and
/// drawing options 9 to 11 after `options`, and its two text options 7 and 8 only where it has them.
/// The print label of the title in the texts of the Interaction dialog.
inline constexpr uint16_t kTitleLabel = 1;

struct DisplayNumbering {
    int fields = 0;
    int options = 0;
    bool textOptions = true;
};

/// A property dialog with the Display page (`shared/display_page.dialog`), the Layout page and an Open
/// button.
class DisplayPageDialog : public LayoutPageDialog {
public:
    /// Each of these dialogs prints under a heading of its own in the texts of the Interaction dialog.
    int printTemplate(int) const override { return int(DialogId::InteractionProperties); }

    /// The offsets are those of the two `include` lines.
    DisplayPageDialog(DlgItems items, int displayOffset, int layoutOffset)
        : DisplayPageDialog(std::move(items), DisplayNumbering{displayOffset, displayOffset}, layoutOffset) {}
    DisplayPageDialog(DlgItems items, DisplayNumbering numbering, int layoutOffset);

protected:
    bool onFill() override;
    void onActivate(bool active) override;
    void onChanged(const DlgCommand& command) override;
    void drawPicture(Dc dc, const Rect& inside) override;

private:
    void showTransition();

    DisplayNumbering numbering_;
};

/// Registers "Properties: Display Icon", which has just those two pages.
void displayDialogRegister();

}  // namespace loom
