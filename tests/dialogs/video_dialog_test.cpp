#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {
namespace {

// No video driver is installed: the dialog works the icon alone.
class VideoDialog : public ApplicationTest {
protected:
    VideoDialog() {
        play("var n\ninsert video V");
        icon_ = iconFirstChild(topIcon(kCourseFile));
    }

    static constexpr std::string_view kOpen = "selecticon V\nmenu Modify/Icon/Properties\npress Timing\n";
    IconId icon_;
};

TEST_F(VideoDialog, ConcurrentClearsAndDisablesKeyPressAndUserControl) {
    play(
        std::string(kOpen) +
        "set Key Press = on\npress Video\nset User Control = on\npress Timing\n"
        "set Concurrency = Concurrent\nget Key Press\nexpect off\nfieldstate Key Press\nexpect disabled\n"
        "press Video\nget User Control\nexpect off\nfieldstate User Control\nexpect disabled\npress Timing\n"
        "set Concurrency = Wait Until Done\nfieldstate Key Press\nexpect enabled\nget Key Press\nexpect off\n"
        "press OK");
    EXPECT_FALSE(iconGetInfo(icon_, sel::kVideoStopOnKeypress));
    EXPECT_FALSE(iconGetInfo(icon_, sel::kVideoUserControl));
}

TEST_F(VideoDialog, SetStartFrameStoresTheFieldsButTakesNoFrameWithoutAPlayer) {
    play(std::string(kOpen) +
         "set Start Frame = n + 1\nset End Frame = 90\npress #26\nget Start Frame\nexpect n + 1");
    EXPECT_TRUE(iconPropHas(icon_, PropertyTag::VideoStartFrame));
    EXPECT_TRUE(iconPropHas(icon_, PropertyTag::VideoEndFrame));
    play("press #2");
    EXPECT_FALSE(iconPropHas(icon_, PropertyTag::VideoStartFrame));
}

TEST_F(VideoDialog, ItNamesTheAssociatedDisplay) {
    play("insert display Backdrop");
    const IconId display = iconNextSibling(icon_);
    const uint8_t reference[] = {1, 0, uint8_t(display.number()), uint8_t(display.number() >> 8), 0, 0, 1, 0,
                                 0, 0};
    ASSERT_EQ(iconPropSet(icon_, PropertyTag::VideoDisplay, reference), Error::None);
    play(std::string(kOpen) + "get #36\nexpect  Associated display: Backdrop\npress #2");
}

}  // namespace
}  // namespace loom
