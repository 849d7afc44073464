#include "engine/transitions/transition_settings.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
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

// The dialog is not modal: an icon deleted meanwhile closes it, and what it showed is not stored in the new
// icon that is given the same number.
TEST_F(TransitionDialog, AnIconDeletedWhileItIsOpenClosesIt) {
    const std::string shown = play(
        "insert display A\ninsert display B\nselecticon A\nmenu Modify/Icon/Transition\n"
        "set Transitions = Mosaic\nwindow [Untitled]\nselecticon A\nmenu Edit/Clear\nwindow\nwindows\n"
        "insert display C\nwindow\nkey Enter");
    EXPECT_EQ(shown.find("dialog \"Transition\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("alert "), std::string::npos) << shown;
    const IconId c = iconNextSibling(iconFirstChild(topIcon(kCourseFile)));
    ASSERT_EQ(iconGetTitle(c), "C");
    EXPECT_EQ(transIconTransition(c), Transition::None);
}

}  // namespace
}  // namespace loom
