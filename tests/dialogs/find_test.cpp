/*
 * Plays scripted visits to the Find/Change dialog on small maps and a library, then checks what
 * changed in outlines, keywords, titles, the selection or a pixel. The fixture's changeAll makes a
 * whole visit, from menu to Done. Tests that need to look or act between two steps write out their
 * own script, and the abort test calls findSession() directly.
 */
#include "dialogs/find/find_session.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/library/library_edits.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map_test.h"
#include "platform/controls/edit.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_aux.h"
#include "storage/libraries/open_files.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

class FindAndChange : public MapTest {
protected:
    /// `settings` are further commands for the dialog.
    void changeAll(const std::string& from, const std::string& to, const std::string& settings = "") {
        // The newline before the first press ends `settings`, so callers leave their last line
        // open.
        play("window\nmenu Edit/Find\nset #3 = " + from + "\nset Change To = " + to + '\n' + settings +
             "\npress Change All\npress Done");
    }
};

TEST_F(FindAndChange, EachScopeReachesOnlyItsOwnIcons) {
    play("insert wait a\ninsert map a\ninsert framework Book\ninsert wait a");
    // Kept as an id because the title "a" is shared by several icons and the map's own title
    // changes below.
    const IconId map = iconNthChild(2, kTop);
    mapOpenWindowChain(map);
    play("insert wait a");
    changeAll("a", "b", "set Search = Current Map Window");
    EXPECT_EQ(outline(), "a, a (b), Book, a");

    // Book is empty, so this scope holds no match and the outline must stay as it was.
    mapOpenWindowChain(icon("Book"));
    changeAll("a", "x", "set Search = Current Map Window");
    EXPECT_EQ(outline(), "a, a (b), Book, a");

    mapMarkSet(MapMark::StartFlag, mapPlaceOf(map));
    mapMarkSet(MapMark::StopFlag, mapPlaceOf(icon("Book")));
    changeAll("a", "c", "set Search = Between Flags");
    play("hand Book");
    changeAll("a", "d", "set Search = From Paste Hand");
    EXPECT_EQ(outline(), "a, c (b), Book, d");

    // "?" matches any one character, so c and b would change as well if the search left the
    // selection.
    play("selecticon a, d");
    changeAll("?", "e", "set Search = Selected Icons");
    EXPECT_EQ(outline(), "e, c (b), Book, e");
    EXPECT_EQ(valueOf("selection"), "e, e");
}

TEST_F(FindAndChange, ASettingChosenAgainAsItWasKeepsTheSearchWhereItIs) {
    play("insert wait cat\ninsert wait cat\nwindow\nmenu Edit/Find\nset #3 = cat\nset Change To = dog");
    // The second #5 must move on to the second cat. A search that started over would leave "dog,
    // cat".
    play("set Search = Current Map Window\npress #5\nset Search = Current Map Window\nset Icon Titles = off");
    play("press #5\npress Change\npress Done");
    EXPECT_EQ(outline(), "cat, dog");
}

TEST_F(FindAndChange, ARefusedTitleLosesNoLaterMatch) {
    // Changing the first a of "a a" would give "b a", the title the calculation refers to, and is
    // refused. The search goes on to the second a, giving "a b", and then turns "b a" into "b b".
    play("var id\ninsert wait a a\ninsert wait b a\nbuild\n  calc Uses: id := IconID@\"b a\"\n.");
    changeAll("a", "b");
    EXPECT_EQ(outline(), "a b, b b, Uses");

    const std::string filler(kMaxTitleLength - 3, '-');
    // This title is one short of the limit: the first y to zz fills it, and the second would
    // exceed it.
    play("hand end\ninsert wait y" + filler + 'y');
    changeAll("y", "zz");
    EXPECT_TRUE(icon("zz" + filler + 'y'));
}

TEST_F(FindAndChange, CtrlBreakEndsASearchAndEscAChangeOfAll) {
    play("insert wait a\ninsert wait a\nmenu Edit/Find\nset #3 = a\nset Change To = b");
    // The key is queued before the search starts, so the search meets it while running.
    injectKeyStroke({VirtualKey::Cancel, KeyModifier::Control});
    findSession().showNextMatch();
    EXPECT_EQ(valueOf("lastalert"), "Find/Change complete: Aborted.");

    play("press #5");
    injectKeyStroke({VirtualKey::Escape});
    findSession().changeAll();
    EXPECT_EQ(valueOf("lastalert"), "Find/Change complete: Aborted.");
    // One title was changed before Escape took effect, and that change stays.
    EXPECT_EQ(outline(), "b, a");
}

TEST_F(FindAndChange, AKeywordThatBecomesAnotherIsKeptOnce) {
    play("insert wait Pause");
    ASSERT_EQ(iconSetKeywords(icon("Pause"), {"cat", "cats", "dog"}), Error::None);
    changeAll("cat", "dog", "set Keywords = on");
    // cats becomes dogs, while the changed cat is dropped in favour of the dog already there.
    EXPECT_EQ(iconGetKeywords(icon("Pause")), (std::vector<std::string>{"dogs", "dog"}));

    // Keywords are one word whatever its letter case: a keyword in other capitals is the same one.
    ASSERT_EQ(iconSetKeywords(icon("Pause"), {"cat", "Dog"}), Error::None);
    changeAll("cat", "dog", "set Keywords = on");
    EXPECT_EQ(iconGetKeywords(icon("Pause")), (std::vector<std::string>{"Dog"}));
    // The keyword matches itself in other capitals, which must not count as a duplicate.
    changeAll("dog", "DOG", "set Keywords = on");
    EXPECT_EQ(iconGetKeywords(icon("Pause")), (std::vector<std::string>{"DOG"}));
}

TEST_F(FindAndChange, ATitleInALibraryIsSelectedAndChanged) {
    const LibraryIndex library = libNewCommand();
    libAddPaletteIcon(fileRecord(library)->window, IconType::Calc);
    play("type a cat\nmenu Edit/Find\nset #3 = cat\nset Change To = dog\npress #5");
    // "cat" follows the two characters "a ", and the range's end is exclusive.
    EXPECT_EQ(editSelection(libWindowEditControl()), (EditRange{2, 5}));
    play("press Change\npress Done");
    EXPECT_EQ(titleGet(iconFirstChild(libraryRoot(fileKey(library)))), "a dog");
}

TEST_F(FindAndChange, TheSearchOutlivesItsDialogButNotItsCourse) {
    // The second cat leaves a match for Find Again.
    play("insert display Page\nedit Page\ntool Text\nclick 40 40\ntype cat cat\nendedit");
    sendMessage(wndFindByType(WindowType::Presentation), Msg::Close);
    play("window\nmenu Edit/Find\nset #3 = cat\nset Display Contents = on\npress #5");
    EXPECT_TRUE(wndFindByType(WindowType::Presentation));
    play("press Done");
    EXPECT_FALSE(wndFindByType(WindowType::Presentation));
    play("menu Edit/Find Again\nobjects");
    EXPECT_TRUE(wndFindByType(WindowType::Presentation));
    EXPECT_EQ(valueOf("new\ninsert display Page\nmenustate Edit/Find Again"), "disabled");
}

TEST_F(FindAndChange, TheExcerptIsFramedOnlyWhileItShowsAMatch) {
    play("insert wait Apple\nwindow\nmenu Edit/Find\nwindow Find\nset #3 = Apple");
    const Rect excerpt = windowRectInParent(childWindowById(wndFindByType(windowTypeOf(DialogId::Find)), 17));
    const std::string edge =
        "pixel " + std::to_string(excerpt.center().x) + ' ' + std::to_string(excerpt.top);
    // Comparing the same pixel before and after the match avoids fixing a colour.
    const std::string face = valueOf(edge);
    EXPECT_NE(valueOf("press #5\n" + edge), face);
}

}  // namespace
}  // namespace loom
