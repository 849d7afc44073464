/*
 * Plays scripts that build a display and a motion icon, open the icon's properties and change
 * fields, then checks the stored properties, the field values or where the Ball stands.
 */
#include "drive/flowline_builder.h"
#include "engine/motion/motion_icon.h"
#include "support/application_test.h"

namespace loom {
namespace {

using MotionDialog = ApplicationTest;

// Ends inside the motion's line, so a test adds its own attributes and then "\n." to finish the
// build.
const std::string kBall = "build\ndisplay Ball box=80,80,120,120\nmotion Go moves=Ball ";
const std::string kOpen = "\nselecticon Go\nmenu Modify/Icon/Properties\n";

TEST_F(MotionDialog, OkDeletesWhatTheTypeDoesNotUse) {
    using enum PropertyTag;
    play(kBall + "motion=grid ends=0,0,50,50 points=1,1,9,9 x=1 y=2 endx=4 endy=4\n." + kOpen +
         "set Type = Path to End\npress Motion\nset Move When = 1\npress OK");
    const IconId motion = iconTitled("Go");
    for (const PropertyTag tag : {MotionLine, InitialX, InitialY, BaseX, BaseY, EndX, EndY})
        EXPECT_FALSE(iconPropHas(motion, tag)) << raw(tag);
    EXPECT_TRUE(iconPropHas(motion, MotionPath));
    EXPECT_TRUE(iconPropHas(motion, MotionWhen));
}

TEST_F(MotionDialog, AStoredCornerBecomesTheDestination) {
    play(kBall + "motion=point\n.");
    // The corner 200,30 plus half of the Ball's 40 by 40 box gives the destination 220,50.
    ASSERT_FALSE(failed(exSetMovedObject(iconTitled("Go"), {{iconTitled("Ball"), 0}, {200, 30}})));
    EXPECT_EQ(valueOf(kOpen + "press Layout\nget Destination/1"), "220");
    EXPECT_EQ(valueOf("get Destination/2"), "50");
}

TEST_F(MotionDialog, APointCannotBePerpetual) {
    EXPECT_EQ(valueOf(kBall + "motion=line\n." + kOpen +
                      "set Concurrency = Perpetual\nset Type = Direct to Point\nget Concurrency"),
              "Wait Until Done");
}

TEST_F(MotionDialog, ClosingEndsThePreview) {
    play(kBall + "motion=point x=300 y=100 time=1\n.\nmenu Window/Presentation" + kOpen +
         "press Preview\nwait 504");
    // The Ball is back at the centre of its box 80,80,120,120; the wait gives a preview still
    // running time to move it.
    EXPECT_EQ(valueOf("press Cancel\nwait 600\ncenter Ball"), "100,100");
}

}  // namespace
}  // namespace loom
