#pragma once

#include "dialogs/positioning/layout_page.h"

namespace loom {

/// A property dialog with the Display page (`shared/display_page.dialog`), the Layout page and an Open
/// button.
class DisplayPageDialog : public LayoutPageDialog {
public:
    /// The offsets are those of the two `include` lines.
    DisplayPageDialog(DlgItems items, int displayOffset, int layoutOffset);

protected:
    bool onFill() override;
    void onActivate(bool active) override;
    void onChanged(const DlgCommand& command) override;
    void drawPicture(Dc dc, const Rect& inside) override;

private:
    void showTransition();

    int offset_;
};

/// Registers "Properties: Display Icon", which has just those two pages.
void displayDialogRegister();

}  // namespace loom
