// The custom cursors and buttons of a course know how many responses use them, whatever is done in the
// dialogs.

#include "buttons/button_links.h"
#include "buttons/button_store.h"
#include "drive/flowline_builder.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "support/cur_file.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

class ResponseUses : public ApplicationTest {
protected:
    ResponseUses() {
        folder.write("pen.cur", asText(CurFile().bytes()));
        play("build\ninteraction Ask\n  map A on=button\n  map B on=button\n.");
    }

    static std::string dialogOf(const std::string& response) {
        return "selecticon " + response + "\nmenu Modify/Icon/Response\n";
    }
    // Leaves two dialogs open, the cursors above the response. Scripts built on it therefore end
    // with two buttons: the first decides on the cursors, the second on the response.
    static std::string cursorsOf(const std::string& response) { return dialogOf(response) + "press #71\n"; }
    std::string addPen() { return "choose " + folder.hostPath("pen.cur") + "\npress Add\n"; }

    /// Of each custom cursor.
    static std::vector<int> users() {
        std::vector<int> counts;
        // The stored count is one higher than the number of responses: a cursor that A alone uses
        // has 2, which gives the 1 expected below.
        for (const StoredCursor& cursor : cursFileCursors(kCourseFile)) counts.push_back(cursor.useCount - 1);
        return counts;
    }
};

TEST_F(ResponseUses, ACursorIsAddedOnceAndDeletedOnlyByItsLastUser) {
    play(cursorsOf("A") + addPen() + "press Cancel\npress OK");
    EXPECT_TRUE(users().empty());
    play(cursorsOf("A") + addPen() + "closebox\npress OK");
    EXPECT_TRUE(users().empty());
    play(cursorsOf("A") + addPen() + "press OK\npress OK");
    // B offers the same file while A uses it. The alert about an identical cursor is answered with
    // Cancel, so the list gains no second entry, and Delete is disabled because the user is
    // another response.
    play(cursorsOf("B") + "answer Cancel\n" + addPen() + "lastalert\ncontains identical\n" +
         "fieldstate Delete\nexpect disabled\npress OK\npress Cancel");
    EXPECT_EQ(users(), std::vector{1});

    // A deletion dropped in the cursor dialog and a change of type dropped in the response dialog
    // must both leave A as the one user.
    play(cursorsOf("A") + "press Delete\npress Cancel\nset Type = Keypress\npress Cancel");
    EXPECT_EQ(users(), std::vector{1});
    EXPECT_TRUE(cursIconCursor(iconTitled("A")).custom);

    play(cursorsOf("A") + "press Delete\npress OK\npress Cancel");
    EXPECT_TRUE(users().empty());
    EXPECT_FALSE(cursIconCursor(iconTitled("A")).custom);
}

TEST_F(ResponseUses, CancellingAChangeOfTypeGivesTheButtonItsUserBack) {
    // A copy of A's present button is added as an entry of its own, so that A is its single user
    // and the count of 1 below can come from nothing else.
    const ButtonId button = *buttonAdd(*buttonGet(buttonIdOfIcon(iconTitled("A"))));
    buttonAssignToIcon(iconTitled("A"), button);
    play(dialogOf("A") + "set Type = Hot Spot\npress Cancel");
    EXPECT_EQ(buttonIdOfIcon(iconTitled("A")), button);
    EXPECT_EQ(buttonUseCountOf(button), 1);
}

}  // namespace
}  // namespace loom
