#include "platform/windows/focus.h"
#include "support/application_test.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

using SwatchFocus = ApplicationTest;

struct SwatchCase {
    std::string opening;  ///< Leaves the dialog in front, on the page of its swatches.
    std::string caption;
    int swatch;
    int label;
    int other;  ///< A control of the same page that takes the focus.
};

// A colour swatch shows that it has the focus by a rectangle around the label beside it, which the page of
// the tab control does not hide.
TEST_F(SwatchFocus, AColourSwatchShowsItsFocusAroundItsLabel) {
    const SwatchCase cases[] = {
        {"picture " + folder.hostPath("a.png") + " 40 30 FF0000\ninsert display Scene\nedit Scene\nchoose " +
             folder.hostPath("a.png") + "\nmenu File/Import...\nmenu Modify/Image Properties...",
         "Properties: Image", 40, 41, 32},
        {"menu Modify/File/Properties", "Properties: File", 37, 38, 28},
        {"insert interaction A\nmenu Modify/Icon/Properties\npress Text Field\npress Text",
         "Properties: Interaction Text Field", 20, 21, 9},
        {"menu Insert/Probes/Probe Dot\ntype \\r\nselecticon Probe Dot\nmenu Modify/Icon/Properties...",
         "Properties: Sprite Icon", 56, 57, 4},
    };
    for (const SwatchCase& swatch : cases) {
        play("new\n" + swatch.opening + "\nwindow " + swatch.caption);
        const Window dialog = dlgActiveDialog();
        ASSERT_TRUE(dialog) << swatch.caption;
        const Rect label = dlgGetItemRect(dialog, swatch.label);
        const auto corner = [&] {
            return valueOf("pixel " + std::to_string(label.left) + " " + std::to_string(label.top));
        };
        setFocusWindow(dlgItem(dialog, swatch.other));
        const std::string unfocused = corner();
        setFocusWindow(dlgItem(dialog, swatch.swatch));
        EXPECT_NE(corner(), unfocused) << swatch.caption;
        setFocusWindow(dlgItem(dialog, swatch.other));
        EXPECT_EQ(corner(), unfocused) << swatch.caption;
        play("press Cancel");
    }
}

}  // namespace
}  // namespace loom
