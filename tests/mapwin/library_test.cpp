/*
 * Checks how icons of a course are linked to icons kept in library files, by driving the whole
 * program with scripted commands and direct edit operations. The fixture sets up a course with one
 * display icon, Page, and an empty library. A test links an icon, by an edit operation or with the
 * mouse, then changes, moves, locks, saves or reopens one end and looks at where the link leads,
 * what the calculation says or how the icon looks. The helpers work on the library whose index the
 * fixture holds, so a test that turns to another library assigns that index again.
 */
#include <filesystem>

#include "core/alerts/alert_presenter.h"
#include "core/time/wait_cursor.h"
#include "mapwin/clip_test.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/library/library_edits.h"
#include "mapwin/library/library_files.h"
#include "mapwin/library/library_window.h"
#include "mapwin/library/linked_updates.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/layout.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/selection.h"
#include "media/usercode/user_functions.h"
#include "platform/controls/file_chooser.h"
#include "platform/system/machine.h"
#include "storage/document/file_save.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/record_files.h"
#include "storage/slots/file_slot.h"
#include "support/test_course.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

class Libraries : public ClipTest {
protected:
    // The look is taken while Page still holds its own content, which makes it the yardstick for
    // what a linked Page has to show later. The calculation sets score to 1, so a test can write 2
    // into the library and tell the two ends apart.
    Libraries() {
        play("insert display Page\nvar score");
        fillDisplay(icon("Page"), namedStyle(kCourseFile, "Heading", 30));
        setCalculation(icon("Page"), "score := 1");
        look = lookOf(icon("Page"));
        library = libNewCommand();
    }

    Window libraryWindow() const { return fileRecord(library)->window; }
    // A null icon when the library is empty, which the tests use to see that nothing was added or
    // that an undo took the icon out.
    IconId firstInLibrary() const { return iconFirstChild(libraryRoot(fileKey(library))); }
    // After this Page has no content record of its own and draws what the library's icon holds.
    // Its calculation is a copy in the course: a later change in the library reaches it through an
    // update and not by itself.
    bool linkPage() {
        return editOpPerform(
            {.code = EditOpCode::AddToLibrary, .window = libraryWindow(), .icon = icon("Page")});
    }
    // Draws the icon anew and compares with the pixels kept by the constructor. For a linked icon,
    // equal pixels mean that the content was found in its library; after an undo they mean that
    // the content is back in the course.
    bool pageLooksTheSame() const { return std::ranges::equal(lookOf(icon("Page")).pixels(), look.pixels()); }

    /// With the mouse, from the client area of one window to that of another.
    void drag(Window from, Point start, Window to, Point end) {
        // The drag command takes both points in the client area of the window that the drag starts
        // from, so the end goes to screen coordinates and back. If the second client area begins
        // 300 pixels to the right of the first at the same height, its point 100, 150 becomes 400,
        // 150.
        wndBringToFront(from);
        play("window\ndrag " + at(start) + ' ' + at(screenToClient(from, clientToScreen(to, end))));
    }

    // The library is saved first, so that it has its path by the time the course is written. A
    // failed assertion leaves just this helper: the test that called it goes on, with the failure
    // recorded.
    void saveBoth() {
        ASSERT_EQ(fileSaveAs(fileKey(library), fileRefFromHost(libraryPath)), Error::None);
        play("save " + coursePath);
    }

    // Looked up again at each call of libraryWindow and firstInLibrary, so both follow as soon as
    // a test assigns another index here.
    LibraryIndex library;
    Bitmap look;
    const std::string libraryPath = folder.hostPath("parts.c6l");
    const std::string coursePath = folder.hostPath("course.c6p");
};

TEST_F(Libraries, TheLinkDialogsUpdateIconsAndLeadFromOneEndToTheOther) {
    ASSERT_TRUE(linkPage());
    // The library's icon changes after the linking, which leaves Page behind with its old
    // calculation and gives Update something to do.
    setCalculation(firstInLibrary(), "score := 2");
    play(
        "selecticon Page\nmenu Zorbs/Library Links\nchoices #3\nexpect Page\npress Update\npress Broken "
        "Links");
    // Page's link is whole, so with the broken links shown there is nothing to update.
    EXPECT_EQ(valueOf("fieldstate Update"), "disabled");
    play("press Close");
    EXPECT_EQ(calculationOf(icon("Page")), "score := 2");
    // This takes back the update of Page and leaves the library's icon at 2, so the second half of
    // the test finds Page out of date once more.
    undoPerform();
    EXPECT_EQ(calculationOf(icon("Page")), "score := 1");

    EXPECT_EQ(valueOf("selecticon Page\nmenu Modify/Icon/Library Links\ntext #16"), "Page");
    // Find Original goes from the course's icon to the one in the library, so the same menu
    // command now opens the dialog for the other end of the link.
    play("press Find Original\nmenu Modify/Icon/Library Links");
    EXPECT_EQ(valueOf("text #12"), "1");
    play("press Select All\npress Update\npress Show Icon");
    EXPECT_EQ(calculationOf(icon("Page")), "score := 2");
}

TEST_F(Libraries, ALinkThatBreaksWhileTheWindowIsOpenIsToldOfUnderTheOrdinaryCursor) {
    ASSERT_TRUE(linkPage());
    play("selecticon Page\nmenu Zorbs/Library Links\npress Select All");
    // Links go by name, so a new link name breaks Page's link behind the back of the open dialog,
    // where it is already selected for the update.
    ASSERT_TRUE(editOpPerform({.code = EditOpCode::SetLinkName, .icon = firstInLibrary(), .text = "Other"}));
    std::vector<std::pair<Alert, int>> told;  // With the busy phases around each.
    const AlertPresenter previous = setAlertPresenter([&told](const AlertBox& box) {
        // Beginning a phase is the way to learn the depth: the count returned includes the new
        // phase, so one less is what was open before. With no phase open it returns 1, and 0 is
        // kept. The matching end leaves the depth as it was.
        told.emplace_back(box.alert, waitCursorBegin() - 1);
        waitCursorEnd();
        return box.defaultAnswer();
    });
    play("press Update");
    // The presenter writes to a local vector by reference, so the previous one has to be back
    // before the test returns.
    setAlertPresenter(previous);
    // First the question whether to update, then the report that a link was broken. A depth of 0
    // at both means that the wait cursor was not showing while the user had to read.
    const std::vector<std::pair<Alert, int>> expected{{Alert::UpdateLinkedIcons, 0},
                                                      {Alert::BrokenLinksNotUpdated, 0}};
    EXPECT_EQ(told, expected);
    play("press Close");
}

TEST_F(Libraries, ALinkedIconsWindowShowsThePathOfItsLibrary) {
    ASSERT_TRUE(linkPage());
    const std::string shownPath = "selecticon Page\nmenu Modify/Icon/Library Links\ntext #18";
    // Until the library is saved it has no path to show, and its display name stands in.
    EXPECT_EQ(valueOf(shownPath), fileDisplayName(library));
    play("press Close");
    saveBoth();
    const std::string shown = valueOf(shownPath);
    // The name of the file has to survive the shortening, whatever the length of the temporary
    // folder's path.
    EXPECT_TRUE(shown.size() <= 40 && shown.ends_with("/parts.c6l")) << shown;

    // Where the library was not found, the path from the course's folder is shown in full.
    std::filesystem::remove(libraryPath);
    // No path follows choose, so no library is picked when the course asks for the missing one,
    // and the link stays broken.
    play("press Close\nnew\nchoose\nopen " + coursePath);
    EXPECT_EQ(valueOf(shownPath), shown);
    EXPECT_EQ(valueOf("text #16"), "{Broken Link}");
}

TEST_F(Libraries, AnIconsWindowStopsTheSoundThatItPreviewsAtTheNextCommand) {
    const std::string tone = folder.hostPath("tone.wav");
    // The captured audio is put on hold so that the tone does not run out by itself. A 0 from
    // SoundPlaying can then be put down to the command that came before it.
    play("sound " + tone +
         " 22050 1 44100\nhand end\ninsert sound Beep\neval ImportMedia(IconID@\"Beep\", \"" + tone +
         "\", 1)\ncapture on\ncapture hold");
    ASSERT_TRUE(
        editOpPerform({.code = EditOpCode::AddToLibrary, .window = libraryWindow(), .icon = icon("Beep")}));
    mapOpenIcon(firstInLibrary(), IconView::LibraryLink);
    EXPECT_EQ(valueOf("press Preview\neval SoundPlaying"), "1");
    EXPECT_EQ(valueOf("press Select All\neval SoundPlaying"), "0");
    // Text set in a field has to stop the preview too, not just the press of a button.
    EXPECT_EQ(valueOf("press Preview\nset #20 = Beep\neval SoundPlaying"), "0");
    play("press Close\ncapture release");
}

TEST_F(Libraries, AnIconIsLinkedByDraggingAndUndoGivesItsContentBack) {
    // An icon's point is at the top of its picture, in the middle, so 10 pixels further down the
    // press lands on the picture itself.
    drag(window(), *mapIconPoint(icon("Page")) + Point{0, 10}, libraryWindow(), {100, 150});
    ASSERT_TRUE(firstInLibrary());
    EXPECT_EQ(libLinkedIcon(icon("Page")), firstInLibrary());
    // The content has moved into the library and was not copied: the course's icon is left with
    // the link.
    EXPECT_FALSE(iconContentRecord(icon("Page")));
    EXPECT_TRUE(pageLooksTheSame());

    play("menu Edit/Undo");
    EXPECT_FALSE(firstInLibrary());
    EXPECT_EQ(iconLinkIndex(icon("Page")), 0);
    EXPECT_TRUE(pageLooksTheSame());
    expectSoundReferences();

    // A second Undo does the undone step again, so Page is linked and the library has its icon for
    // the drag in the other direction.
    play("menu Edit/Undo");
    drag(libraryWindow(), libWindowIconPoint(firstInLibrary()), window(), {60, 300});
    ASSERT_EQ(outline(), "Page, Page");
    // Both icons of the course now lead to the same one in the library. They share a title, so the
    // new one is found by its position.
    EXPECT_EQ(libLinkedIcon(iconLastChild(kTop)), firstInLibrary());
    EXPECT_EQ(calculationOf(iconLastChild(kTop)), "score := 1");
    play("menu Edit/Undo");
    EXPECT_EQ(outline(), "Page");
}

// A loaded function that a calculation calls goes with it into the library, and from there into another
// course under the number that course gives it.
TEST_F(Libraries, AUserFunctionGoesWithItsCalculationIntoTheLibraryAndOut) {
    const UserFunction add{.name = "AddL",
                           .entry = "add_l",
                           .result = "L",
                           .arguments = "LL",
                           .library = moduleFolder(ModuleFolder::Modules) + "every_letter.u32"};
    ASSERT_TRUE(ucdAddFunction(kCourseFile, add));
    play("hand end\ninsert calc Sum");
    setCalculation(icon("Sum"), "score := AddL(40, 2)");
    ASSERT_TRUE(
        editOpPerform({.code = EditOpCode::AddToLibrary, .window = libraryWindow(), .icon = icon("Sum")}));
    EXPECT_EQ(calculationOf(firstInLibrary()), "score := AddL(40, 2)");
    EXPECT_EQ(valueOf("restart\nwait 100\neval score"), "42");

    saveBoth();
    play("new\nvar score");
    ASSERT_TRUE(libOpenFile(fileRefFromHost(libraryPath)));
    // The reopened library is another entry than the one the fixture made, so the helpers need its
    // index.
    library = fileEntries().front();
    // The new course gets a function of its own first, so that AddL cannot have the same number
    // there as in the course it came from. HalfD calls the same entry, so a result of 42 alone
    // would not show a mix-up; the text of the calculation does.
    UserFunction half = add;
    half.name = "HalfD";
    ASSERT_TRUE(ucdAddFunction(kCourseFile, half));
    drag(libraryWindow(), libWindowIconPoint(firstInLibrary()), window(), {60, 100});
    ASSERT_EQ(outline(), "Sum");
    EXPECT_EQ(calculationOf(iconFirstChild(kTop)), "score := AddL(40, 2)");
    EXPECT_EQ(valueOf("restart\nwait 100\neval score"), "42");
}

TEST_F(Libraries, ALinkSurvivesReopeningAndAMovedLibraryIsAskedFor) {
    ASSERT_TRUE(linkPage());
    saveBoth();
    play("new\nopen " + coursePath);
    EXPECT_TRUE(libLinkedIcon(icon("Page")));
    EXPECT_TRUE(pageLooksTheSame());

    const std::string moved = folder.hostPath("elsewhere.c6l");
    play("new");
    // The course was closed by the new one before this, and the link has to be resolved afresh
    // when it is opened again.
    std::filesystem::rename(libraryPath, moved);
    play("choose\nopen " + coursePath);
    EXPECT_FALSE(libLinkedIcon(icon("Page")));
    // The course is saved while its library cannot be found, so this also shows that an unresolved
    // link outlives a save. The chosen file then mends it.
    play("save " + coursePath + "\nchoose " + moved + "\nopen " + coursePath);
    EXPECT_TRUE(pageLooksTheSame());
    play("save " + coursePath + "\nopen " + coursePath);
    EXPECT_TRUE(libLinkedIcon(icon("Page")));
}

// What helps to find a library whose name was lost: the names of its first five links, within 255
// characters.
TEST_F(Libraries, ALostLibraryIsRemindedOfAtMostFiveLinkNamesWithin255Characters) {
    // The length of each title and how many of them are shown. Five names of 10 characters take 5
    // * 12 + 4 * 2 = 68 with quotes and separators. Of 50 characters, four take 4 * 52 + 3 * 2 =
    // 214, and a fifth would make it 268, past 255.
    for (const auto& [length, shown] : {std::pair{10, 5}, std::pair{50, 4}}) {
        // Six links, one more than are ever shown, so that the limit of five has something to cut
        // off.
        for (int n = 0; n < 6; ++n) {
            const std::string title = std::string(size_t(length - 1), char('a' + n)) + std::to_string(n);
            const IconId page = TestCourse::add(IconType::Display, title);
            ASSERT_TRUE(
                editOpPerform({.code = EditOpCode::AddToLibrary, .window = libraryWindow(), .icon = page}));
        }
        const std::string names = libLinkNamesToRemind(kCourseFile, library);
        EXPECT_LE(names.size(), 255u) << names;
        // The titles hold no apostrophes, so two are counted for each name shown.
        EXPECT_EQ(std::ranges::count(names, '\''), 2 * shown) << names;
        EXPECT_TRUE(names.starts_with("'" + std::string(size_t(length - 1), 'a') + "0', '")) << names;
        play("new");
        library = libNewCommand();
    }
}

TEST_F(Libraries, LinksFollowTheirIconThroughCutsMovesAndTheLock) {
    ASSERT_TRUE(linkPage());
    saveBoth();
    // On Windows the character code of a full stop and the key code of Delete are both 46. The
    // typed character must not delete the icon; the key does, after a warning about the links.
    play("type .\nkey Delete\nlastalert\ncontains break one or more links");
    EXPECT_FALSE(libLinkedIcon(icon("Page")));
    play("menu Edit/Undo");
    EXPECT_TRUE(pageLooksTheSame());

    const LibraryIndex other = libNewCommand();
    ASSERT_TRUE(editOpPerform({.code = EditOpCode::MoveBetweenLibraries, .icon = firstInLibrary()}));
    EXPECT_EQ(libLinkedIcon(icon("Page")).file(), fileKey(other));
    undoPerform();
    EXPECT_EQ(libLinkedIcon(icon("Page")), firstInLibrary());

    ASSERT_TRUE(editOpPerform({.code = EditOpCode::SetLinkName, .icon = firstInLibrary(), .text = "Other"}));
    EXPECT_FALSE(libLinkedIcon(icon("Page")));
    undoPerform();
    // Locking reopens the library's file, so the link has to be resolved again afterwards.
    libToggleReadOnly(library);
    EXPECT_TRUE(rmFileIsReadOnly(fileKey(library)));
    EXPECT_TRUE(libLinkedIcon(icon("Page")));
    EXPECT_TRUE(pageLooksTheSame());
}

TEST_F(Libraries, ALinkedIconStaysLinkedThroughUndoAndInAnotherCourse) {
    ASSERT_TRUE(linkPage());
    saveBoth();
    wndBringToFront(window());
    play("window\nselecticon Page\nmenu Edit/Cut");
    EXPECT_EQ(fileLinkCount(library), 0);
    play("menu Edit/Undo");
    EXPECT_TRUE(pageLooksTheSame());
    play("new\nmenu Edit/Paste");
    EXPECT_TRUE(libLinkedIcon(icon("Page")));
    EXPECT_TRUE(pageLooksTheSame());
}

TEST_F(Libraries, TheWindowEditsSortsLocksAndCloses) {
    libAddPaletteIcon(libraryWindow(), IconType::Calc);
    play("type Sum\\tAdds up\\t\npress Icon\npress #8");
    EXPECT_EQ(iconGetTitle(firstInLibrary()), "Sum");
    EXPECT_EQ(iconGetDescription(firstInLibrary()), "Adds up");
    saveBoth();
    play("press #10");
    EXPECT_TRUE(rmFileIsReadOnly(fileKey(library)));
    play("press #10");
    EXPECT_FALSE(rmFileIsReadOnly(fileKey(library)));
    sendMessage(libraryWindow(), Msg::Close);
    EXPECT_TRUE(fileEntries().empty());

    play("choose " + libraryPath + "\nmenu File/Open/Library");
    // The menu command has opened this library already; opening it a second time must not add
    // another entry.
    ASSERT_TRUE(libOpenFile(fileRefFromHost(libraryPath)));
    EXPECT_EQ(fileEntries().size(), 1u);
    EXPECT_TRUE(fileRecordHasFlag(library, LibraryFlag::CompactView));
}

TEST_F(Libraries, ChangesToALockedLibraryAreAskedAboutAndSavedUnderAnotherName) {
    libAddPaletteIcon(libraryWindow(), IconType::Calc);
    play("type Sum\n");
    saveBoth();
    play("press #10");
    ASSERT_TRUE(rmFileIsReadOnly(fileKey(library)));
    // A locked library still takes changes while it is open. What it cannot do is write them to
    // its own file.
    libAddPaletteIcon(libraryWindow(), IconType::Calc);
    play("type More\n");
    ASSERT_TRUE(fileIsModified(fileKey(library)));

    play("answer Cancel\nmenu File/Close\nlastalert\ncontains parts.c6l");
    EXPECT_EQ(iconCount(fileKey(library)), 2);
    const std::string kept = folder.hostPath("kept.c6l");
    play("choose " + kept + "\nanswer Yes\nanswer No\nmenu File/Close\nnew");
    ASSERT_TRUE(libOpenFile(fileRefFromHost(kept)));
    EXPECT_EQ(iconCount(fileKey(fileFindByPath(fileRefFromHost(kept)))), 2);
}

// The save question shows at most 40 characters of a library's name, the Window menu 60, the question where
// it is 160.
TEST_F(Libraries, ALongNameIsShortenedWhereALibraryIsNamed) {
    // Longer than each of the three limits, with the same letter throughout the part that can be
    // shown.
    const std::string name = std::string(160, 'n') + "-and-more.c6l";
    ASSERT_EQ(fileSaveAs(fileKey(library), fileRefFromHost(folder.hostPath(name))), Error::None);
    EXPECT_EQ(valueOf("menustate Window/Library/" + name.substr(0, 60)), "enabled");
    constexpr int kPromptItem = 200;
    std::string prompt;
    // The prompt is read while the chooser exists. The responder picks no file, so the dialog
    // reports that the library was not located.
    const auto previous = setFileChooserResponder(
        [&](FileChooser& chooser, const FileChooserSpec&) { prompt = chooser.text(kPromptItem); });
    EXPECT_FALSE(libLocateDialog(kCourseFile, library));
    setFileChooserResponder(previous);
    EXPECT_EQ(prompt, "Where is library " + name.substr(0, 160) + ":");
    libAddPaletteIcon(libraryWindow(), IconType::Calc);
    play("type Sum\n");
    play("answer Cancel\nmenu File/Close\nlastalert\nexpect Save changes to \"" + name.substr(0, 40) +
         "\" ?");
}

// A new window steps down and left from where the first one goes only while another library window stands
// wholly inside its place.
TEST_F(Libraries, ANewWindowStepsAsideOnlyFromAWindowInItsPlace) {
    const Point first = windowRectInParent(libraryWindow()).topLeft();
    const Window second = fileRecord(libNewCommand())->window;
    EXPECT_EQ(windowRectInParent(second).topLeft(), (first + Point{-20, 24}));
    // The second window still covers most of the first place, but it stands 20 pixels to the left
    // and 24 lower. It is not wholly inside, so the third window may take the place.
    moveWindow(libraryWindow(), first + Point{-400, 300});
    EXPECT_EQ(windowRectInParent(fileRecord(libNewCommand())->window).topLeft(), first);
}

TEST_F(Libraries, OneThatCannotBeReopenedKeepsItsLinks) {
    ASSERT_TRUE(linkPage());
    saveBoth();
    const std::string moved = folder.hostPath("elsewhere.c6l");
    std::filesystem::rename(libraryPath, moved);
    // Locking has to reopen the file, which is no longer under its name, so the library is lost
    // while the course still links to it.
    libToggleReadOnly(library);
    EXPECT_FALSE(libLinkedIcon(icon("Page")));
    // The lost library keeps its index. Were it handed to a new library, the course's links would
    // lead there.
    EXPECT_NE(libNewCommand(), library);
    EXPECT_EQ(valueOf("menustate Window/Library/parts.c6l"), "disabled");

    wndBringToFront(window());
    play("save " + coursePath);
    std::filesystem::rename(moved, libraryPath);
    play("open " + coursePath);
    EXPECT_TRUE(pageLooksTheSame());
}

TEST_F(Libraries, AnUndoThatFailsLeavesTheIconLinked) {
    ASSERT_TRUE(linkPage());
    // A reference to another icon keeps the library's one from being copied.
    play("hand end\ninsert wait Other");
    const auto code = exprCompileCalculation(icon("Page"), "score := IconID@\"Other\"");
    // Written straight into the library's icon, since adding an icon with such a reference through
    // the edit operation is refused.
    ASSERT_EQ(iconPropSet(firstInLibrary(), PropertyTag::Calculation, code->bytes()), Error::None);
    EXPECT_FALSE(editOpPerform({.code = EditOpCode::UnlinkToCopy, .icon = icon("Page")}));
    EXPECT_TRUE(pageLooksTheSame());
    EXPECT_EQ(calculationOf(icon("Page")), "score := 1");
}

TEST_F(Libraries, OnlyTheDeleteKeyClearsItsIcons) {
    libAddPaletteIcon(libraryWindow(), IconType::Calc);
    // The new icon's title is still being edited, and the keys below are meant for the icon.
    ASSERT_TRUE(libWindowEndEdit());
    libWindowShowIcon(firstInLibrary());
    play("window\ntype .");
    EXPECT_TRUE(firstInLibrary());
    play("key Delete");
    EXPECT_FALSE(firstInLibrary());
}

TEST_F(Libraries, WhatIsTypedInACalculationIsSavedWithItsLibrary) {
    libAddPaletteIcon(libraryWindow(), IconType::Calc);
    saveBoth();
    const auto typeAndReturn = [&](const std::string& text) {
        mapOpenIcon(firstInLibrary(), IconView::Content);
        play("window\nkey Ctrl+A\ntype " + text);
        // The calculation window is left open with its text not yet stored, so saving or closing
        // the library has to collect it first.
        wndBringToFront(libraryWindow());
    };
    typeAndReturn("Beep()");
    play("menu File/Save");
    EXPECT_EQ(calculationOf(firstInLibrary()), "Beep()");

    typeAndReturn("Quit()");
    sendMessage(libraryWindow(), Msg::Close);
    ASSERT_TRUE(libOpenFile(fileRefFromHost(libraryPath)));
    EXPECT_EQ(calculationOf(firstInLibrary()), "Quit()");
}

TEST_F(Libraries, CompactingOneKeepsItsLinks) {
    ASSERT_TRUE(linkPage());
    saveBoth();
    play("choose " + folder.hostPath("small.c6l") + "\nmenu File/Save And Compact");
    EXPECT_TRUE(pageLooksTheSame());
    wndBringToFront(window());
    // With the old file gone, the link can be resolved only through the compacted one.
    std::filesystem::remove(libraryPath);
    play("save " + coursePath + "\nopen " + coursePath);
    EXPECT_TRUE(pageLooksTheSame());
}

TEST_F(Libraries, AnEighteenthCannotBeLinked) {
    int linked = 0;
    for (; linked < 18; ++linked) {
        const IconId calc = mapCreateIconInList(mapPlaceAtEnd(kTop), IconType::Calc);
        if (!editOpPerform({.code = EditOpCode::AddToLibrary, .window = libraryWindow(), .icon = calc}))
            break;
        // Each icon goes into a library of its own, since the limit is on the libraries that a
        // course links to. The one made after the seventeenth success is still empty when the
        // eighteenth link is refused.
        library = libNewCommand();
    }
    EXPECT_EQ(linked, 17);
    EXPECT_FALSE(firstInLibrary());
    play("lastalert\ncontains limit of 17");
}

TEST_F(Libraries, RelinkingAndUpdatingCanBeUndone) {
    ASSERT_TRUE(linkPage());
    const IconId first = firstInLibrary();
    ASSERT_TRUE(editOpPerform({.code = EditOpCode::CopyBetweenLibraries, .icon = first}));
    const IconId second = firstInLibrary();
    setCalculation(second, "score := 2");
    ASSERT_TRUE(editOpPerform({.code = EditOpCode::Relink, .icon = second, .secondIcon = icon("Page")}));
    undoPerform();
    EXPECT_EQ(libLinkedIcon(icon("Page")), first);
    // Does the relinking again, so Page now leads to the second icon, whose calculation it does
    // not have yet.
    undoPerform();
    LinkedIconUpdates updates;
    // The same icon is updated twice. The undo has to keep what it held before the first update:
    // kept from the second, it would give back 2 instead of 1.
    ASSERT_TRUE(updates.update(icon("Page")) && updates.update(icon("Page")));
    updates.makeUndoable();
    EXPECT_EQ(calculationOf(icon("Page")), "score := 2");
    undoPerform();
    EXPECT_EQ(calculationOf(icon("Page")), "score := 1");
    expectSoundReferences();
}

TEST_F(Libraries, WhatALibraryCannotHoldIsLeftOutAndClosingAsksAboutIt) {
    wndBringToFront(window());
    play("hand end\ninsert wait Pause\ninsert calc Uses");
    // A reference to another icon of the course has no meaning in a library, so this icon is
    // refused both alone and within a paste.
    setCalculation(icon("Uses"), "score := IconID@\"Page\"");
    EXPECT_FALSE(
        editOpPerform({.code = EditOpCode::AddToLibrary, .window = libraryWindow(), .icon = icon("Uses")}));
    play("menu Edit/Select All\nmenu Edit/Copy");
    wndBringToFront(libraryWindow());
    play("window\nmenu Edit/Paste");
    EXPECT_EQ(iconCount(fileKey(library)), 1);

    play("answer Cancel\nmenu File/Close\nlastalert\ncontains Untitled-1");
    EXPECT_TRUE(firstInLibrary());
}

}  // namespace
}  // namespace loom
