#pragma once

#include "dialogs/navigation/page_finder.h"
#include "dialogs/properties/property_frame.h"

namespace loom {

/// The properties of a Navigate icon, also of those behind a text style or a hyperlink, which are on no
/// flowline.
class NavigateDialog : public IconPropertyDialog {
public:
    /// The groups of page kinds that the dialog offers.
    enum class Destination : uint8_t { Recent = 1, Nearby, Anywhere, Calculate, Search };

    NavigateDialog();

    /// The kind of page it goes to and, for a page that it names, the page and whether it calls it.
    void printOwnLines(IconId navigate) const override;
    /// The options of a search print only for a search.
    bool printsItem(IconId navigate, const DlgItemDesc& item) const override;

protected:
    bool onFill() override;
    void onLoad() override;
    void onChanged(const DlgCommand& command) override;
    void onClosing(int item) override;
    void onAdjustPresentation(PresentationWindowState& state) override;
    int onMeasureItem(int item) override;
    void onDrawItem(const DlgDrawing& drawing) override;
    void drawPicture(Dc dc, const Rect& inside) override;

private:
    bool isOnFlowline() const;
    Destination destination() const;
    NavKind chosenKind() const;

    void showFixedTitle();
    void showDestination();
    void storeChoices();

    PageFinder pages_;
};

void navigateDialogRegister();

}  // namespace loom
