#include "engine/transitions/transition_settings.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {
namespace {

using TransitionDialog = ApplicationTest;

// A double click takes the chosen transition with its defaults: what it uses is emptied, what it does not
// use stays.
TEST_F(TransitionDialog, ADoubleClickEmptiesOnlyTheSettingsThatTheTransitionUses) {
    const std::string open = "selecticon A\nmenu Modify/Icon/Transition\n";
    play("insert display A\n" + open +
         "set Transitions = Mosaic\nset Duration: = 2\nset Smoothness: = 40\npress OK");
    const IconId icon = iconFirstChild(topIcon(kCourseFile));
    iconSetSetting(icon, transPlaceOf(icon)->id, raw(Transition::Pattern));
    play(open +
         "fieldstate Smoothness:\nexpect disabled\nget Smoothness:\nexpect 40\n"
         "doubleclickentry Transitions = Pattern");
    const TransitionPlace place = *transPlaceOf(icon);
    EXPECT_EQ(transIconTransition(icon), Transition::Pattern);
    EXPECT_FALSE(iconPropHas(icon, place.duration));
    EXPECT_EQ(transIconParams(icon).chunk, 40);
}

}  // namespace
}  // namespace loom
