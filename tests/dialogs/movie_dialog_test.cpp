/*
 * Drives the Movie icon's properties dialog with command scripts and checks what the dialog, the
 * icon and the course's records hold afterwards. A test writes a small movie into the temporary
 * folder, has a script import it or type it into File, and closes with OK or Cancel, which must
 * differ in what stays stored. Movies from flic() are kept as records of the course, so
 * rmRecordCount shows frames that were lost or left behind, while .webm and .cmv movies stay in
 * their files and are played by drivers. Scripts run in order on one application, so a dialog
 * opened by one call stays open for the next until a button closes it. Tests that write a .webm
 * movie end with xmoShutdown().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "core/files/file_ref_disk.h"
#include "core/memory.h"
#include "core/text/format.h"
#include "dialogs/import/movie_import.h"
#include "dialogs/media/movie_dialog.h"
#include "engine/kernel/icon_evaluation.h"
#include "graphics/movies/frame_playback.h"
#include "mapwin/map/open_icon.h"
#include "media/movies/movie_drivers.h"
#include "platform/controls/edit.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/file_icon.h"
#include "platform/drawing/shapes.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/selectors.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/capable_driver.h"
#include "support/frame_writers.h"
#include "support/movie_sound.h"
#include "support/movie_writer.h"
#include "support/temp_folder.h"
#include "support/test_course.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

class MovieDialog : public ApplicationTest {
protected:
    // Finds the open dialog by the start of its title and asks whether item 68, the File field, is
    // read-only. It must be called while a script has left the dialog open. Without one it returns
    // false but also records a failure, so a caller that expects false cannot pass by accident.
    static bool fileFieldReadOnly() {
        const std::vector<Window> dialogs = dlgOpenDialogs();
        const auto open = std::ranges::find_if(
            dialogs, [](Window dialog) { return windowText(dialog).starts_with("Properties: Movie Icon"); });
        EXPECT_NE(open, dialogs.end());
        // EXPECT_NE does not leave the function, so the iterator is tested again before it is
        // dereferenced.
        return open != dialogs.end() && isEditReadOnly(dlgItem(*open, 68));
    }

    // Writes a frames movie with the given number of frames into the test's folder and returns its
    // full path, ready to be put into a "choose" command. Tests give their movies different frame
    // counts so that the length alone tells which one an icon holds.
    std::string flic(const std::string& name, int frames) {
        const Bytes bytes = test::flicFile({.frames = frames});
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed to an import.
        std::ofstream(folder.hostPath(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return folder.hostPath(name);
    }

    // GoogleTest builds a new fixture for each test, so every test has a TempFolder object of its
    // own.
    TempFolder folder;
};

TEST_F(MovieDialog, OkKeepsOnlyTheLastImportAndCancelOnlyTheFirstMovie) {
    const std::string one = flic("one.flc", 6);
    const std::string two = flic("two.flc", 4);
    play("choose " + one + "\nmenu File/Import...");
    // The baseline for the whole test: the records of the course with the six-frame movie stored
    // once.
    const size_t withFirst = rmRecordCount(kCourseFile);
    // Leaves the dialog open after two imports, four frames and then six, so that each use below
    // can add its own closing button.
    const std::string imports = "clickicon one.flc\nmenu Modify/Icon/Properties\nchoose " + two +
                                "\npress Import...\nchoose " + one + "\npress Import...\n";

    // Cancel: the frames of both imports go, and those of the first movie stay.
    play(imports + "press Cancel\neval MediaLength@\"one.flc\"\nexpect 6");
    // The first movie and the last import both have six frames, so the length would be 6 even if
    // the wrong one had been kept along with the others. The record count is what shows that
    // nothing of the two imports remained.
    EXPECT_EQ(rmRecordCount(kCourseFile), withFirst);

    // OK: the frames that the icon had at opening go, and so do those of the import before the last.
    play("clickicon one.flc\nmenu Modify/Icon/Properties\nchoose " + two + "\npress Import...\npress OK");
    play("eval MediaLength@\"one.flc\"\nexpect 4");
    // Starts from the four frames stored just above, so a length of 6 can only come from the last
    // import. As the course then holds one six-frame movie again, the count must be back at the
    // baseline.
    play(imports + "press OK\neval MediaLength@\"one.flc\"\nexpect 6");
    EXPECT_EQ(rmRecordCount(kCourseFile), withFirst);
}

TEST(MovieEndFrame, APlainNumberIsComparedWithTheCountWhateverItsLength) {
    struct Case {
        std::string text;
        bool exceeds;
    };
    // The limit is 300 throughout. "0000000000301" exceeds it by value and not by its number of
    // digits, and "300.01" by its fraction alone. A one with 400 zeros is beyond the range of a
    // double, and 4294967296 is 2^32, which would wrap to 0 in 32 bits and seem small. 2147483647
    // is the largest 32-bit signed number, where adding one would overflow.
    const Case cases[] = {
        {"300", false},
        {"301", true},
        {"300.0", false},
        {"300.01", true},
        {"0000000000301", true},
        {"1" + std::string(400, '0'), true},
        {"0." + std::string(400, '0') + "1", false},
        {"4294967296", true},
        {"2147483647", true},
        {".5", false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(movie_dialog::plainNumberExceeds(test.text, 300), test.exceeds) << test.text;
}

TEST_F(MovieDialog, AnEndFrameBeyondTheMovieBecomesItsLastFrameOnOkAndAnExpressionStays) {
    const std::string movie = flic("m.flc", 5);
    play("insert movie M\nmenu Modify/Icon/Properties\nchoose " + movie + "\npress Import...\npress OK");
    // The second number has 401 digits, so the limit must hold for text that fits no built-in
    // number type. Both must come back as 5, the movie's last frame.
    for (const std::string& typed : {std::string("5000"), "1" + std::string(400, '0')}) {
        play("menu Modify/Icon/Properties\npress Timing\nset #65 = " + typed + "\npress OK");
        // play() answers with one line for each command, so the four commands give four lines, and
        // the third carries the text of the field.
        EXPECT_EQ(play("menu Modify/Icon/Properties\npress Timing\ntext #65\npress Cancel"),
                  "ok\nok\nok 5\nok\n")
            << typed.size();
    }
    // The text is no plain number, so it is not compared with the frame count and must come back
    // letter for letter, although it contains 5000.
    play("var Last\nmenu Modify/Icon/Properties\npress Timing\nset #65 = Last + 5000\npress OK");
    EXPECT_EQ(play("menu Modify/Icon/Properties\npress Timing\ntext #65\npress Cancel"),
              "ok\nok\nok Last + 5000\nok\n");
}

TEST_F(MovieDialog, ThePlayButtonsStandInTwoPairsCentredUnderThePicture) {
    const std::string shown = play("insert movie M\nmenu Modify/Icon/Properties\nwindows\npress Cancel");
    std::smatch well;
    // Captures only the left edge and the width of the picture's frame, which is all that
    // horizontal centring needs.
    ASSERT_TRUE(std::regex_search(shown, well, std::regex("static #5 \"\" (\\d+) \\d+ (\\d+) \\d+")));
    std::vector<int> lefts;
    for (const int item : {18, 19, 20, 21}) {
        std::smatch button;
        // The pattern also fixes each button's size at 20 by 19, so a button of another size fails
        // here. The distances below rely on that width: two left edges 20 apart mean buttons that
        // touch.
        const std::regex place("BmpButt #" + std::to_string(item) + " \"\" (\\d+) \\d+ 20 19");
        ASSERT_TRUE(std::regex_search(shown, button, place)) << shown;
        lefts.push_back(std::stoi(button[1]));
    }
    // Stop beside Play, Step Backward beside Step Forward, and room between the pairs.
    EXPECT_EQ(lefts[1] - lefts[0], 20);
    EXPECT_EQ(lefts[3] - lefts[2], 20);
    EXPECT_GT(lefts[2] - lefts[1], 20);
    // The row reaches from the first button's left edge to the last one's right edge. With lefts
    // 100, 120, 150 and 170 it spans 100 to 190 and its middle is 145; a picture at 96 that is 99
    // wide gives 96 + 49 = 145. Both halves are rounded down, so a difference of one pixel is
    // allowed.
    const int middle = std::stoi(well[1]) + std::stoi(well[2]) / 2;
    EXPECT_LE(std::abs(lefts[0] + (lefts[3] + 20 - lefts[0]) / 2 - middle), 1);
}

// The picture shows what the desktop shows for a file of the movie's kind.
TEST_F(MovieDialog, ALinkedIconShowsItsFramesAsTheLibrarysAndItsFileReadOnly) {
    const LibraryIndex library = TestCourse::addLibraryAt(fileRefFromHost(folder.hostPath("movies.a6l")));
    const IconId stored = TestCourse::addTo(libraryRoot(fileKey(library)), IconType::Movie, "Spin");
    // The movie is imported into the library's icon directly, without the dialog, and only then
    // linked into the course, so the dialog opened below has to reach the frames through the link.
    ASSERT_EQ(movImportIntoIcon(stored, {.file = fileRefFromHost(flic("spin.flc", 3))}).result,
              MovieImportResult::Done);
    TestCourse::addLinked(stored);

    // Reading the value leaves the dialog open, which fileFieldReadOnly() needs; it is closed only
    // by the Cancel afterwards.
    EXPECT_EQ(valueOf("selecticon Spin\nmenu Modify/Icon/Properties\ntext #70"), "Library");
    EXPECT_TRUE(fileFieldReadOnly());
    play("press Cancel");
}

// A linked driver movie is shown from its library icon, and the options that its driver decides are not
// the author's.
TEST_F(MovieDialog, ALinkedDriverMovieIsShownAndKeepsTheDriversOptions) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 8, .withSound = false}));
    const LibraryIndex library = TestCourse::addLibraryAt(fileRefFromHost(folder.hostPath("movies.a6l")));
    const IconId stored = TestCourse::addTo(libraryRoot(fileKey(library)), IconType::Movie, "Spin");
    ASSERT_EQ(movImportIntoIcon(stored, {.file = fileRefFromHost(folder.hostPath("m.webm"))}).result,
              MovieImportResult::Done);
    TestCourse::addLinked(stored);
    // Item 25 shows the number of frames, so 8 proves that the driver opened the movie through the
    // linked icon. Mode and Direct to Screen are disabled, while item 19, the Play button, stays
    // usable.
    play(
        "selecticon Spin\nmenu Modify/Icon/Properties\ntext #70\nexpect External\ntext #25\nexpect 8\n"
        "fieldstate Mode\nexpect disabled\nfieldstate Direct to Screen\nexpect disabled\n"
        "fieldstate #19\nexpect enabled\npress Cancel");
    xmoShutdown();
}

// A library icon's new movie, confirmed with OK, replaces the one that the paused run shows through an icon
// linked to it, whose frames are gone; Cancel leaves the one shown as it was.
TEST_F(MovieDialog, ALibraryIconsNewMovieIsWhatItsLinkedIconShowsInTheRun) {
    const LibraryIndex library = TestCourse::addLibraryAt(fileRefFromHost(folder.hostPath("movies.a6l")));
    const IconId stored = TestCourse::addTo(libraryRoot(fileKey(library)), IconType::Movie, "Spin");
    ASSERT_EQ(movImportIntoIcon(stored, {.file = fileRefFromHost(flic("spin.flc", 3))}).result,
              MovieImportResult::Done);
    const IconId linked = TestCourse::addLinked(stored);
    // Concurrent lets the flow go on past the movie to the wait icon, which keeps the run alive
    // while the library is edited.
    iconSetInfo(linked, sel::kMovieConcurrency, Concurrency::Concurrent);
    play(
        "build\n  wait Stay click\n.\nrestart\nwait 300\neval MediaLength@\"Spin\"\nexpect 3\n"
        "menu Control/Pause");
    const std::string other = flic("other.flc", 5);
    const std::string third = flic("third.flc", 4);
    // Opens the properties of the library's icon itself, not of the linked one. The "window"
    // command with a title directs the commands that follow at that dialog, and the bare one at
    // the end gives up that choice, so the later scripts are not aimed at a dialog that has
    // closed.
    const auto importInLibrary = [&](const std::string& file, const std::string& button) {
        mapOpenIcon(stored, IconView::Properties);
        play("window Properties: Movie Icon\nchoose " + file + "\npress Import...\npress " + button +
             "\nwindow");
    };
    // The three movies have 3, 4 and 5 frames, so each answer names one of them: still 3 after
    // cancelling the four-frame import, and 5 once the five-frame one is confirmed.
    importInLibrary(third, "Cancel");
    EXPECT_EQ(valueOf("eval MediaLength@\"Spin\""), "3");
    importInLibrary(other, "OK");
    EXPECT_EQ(valueOf("eval MediaLength@\"Spin\""), "5");
    // Held while the run is paused, it plays on with the run.
    const std::string held = valueOf("eval MediaPosition@\"Spin\"");
    play("wait 500");
    EXPECT_EQ(valueOf("eval MediaPosition@\"Spin\""), held);
    play("menu Control/Play\nwait 250");
    EXPECT_NE(valueOf("eval MediaPosition@\"Spin\""), held);
    EXPECT_TRUE(exFindObject(linked));
}

TEST_F(MovieDialog, StoredFramesShowWhereTheyCameFromAndTakeNoTypedFile) {
    const std::string path = flic("spin.flc", 3);
    play("choose " + path + "\nmenu File/Import...");
    EXPECT_EQ(valueOf("clickicon spin.flc\nmenu Modify/Icon/Properties\ntext #68"), path);
    EXPECT_TRUE(fileFieldReadOnly());
    play("press Cancel");
    // An icon without a movie is the opposite case: it has no stored frames whose origin File
    // would show, so the field accepts typing. Item 70 must still say something.
    EXPECT_FALSE(valueOf("insert movie Empty\nmenu Modify/Icon/Properties\ntext #70").empty());
    EXPECT_FALSE(fileFieldReadOnly());
    play("press Cancel");
}

TEST_F(MovieDialog, ThePictureIsTheDesktopsPictureOfTheMoviesFile) {
    const std::string one = flic("one.flc", 3);
    const Bitmap expected({kFileIconSide, kFileIconSide});
    const OwnedDc dc(expected);
    // The area is painted white before the icon is drawn, so that places the icon leaves clear
    // have a known colour to compare with the dialog's.
    fillRect(dc, expected.bounds(), kWhite);
    // Not every desktop has a picture for this kind of file. Without one there is nothing to
    // compare, so the test is skipped and does not fail.
    if (!drawFileTypeIcon(dc, one, expected.bounds())) GTEST_SKIP() << "the desktop has no picture for it";

    const std::string open = "choose " + one +
                             "\nmenu File/Import...\nclickicon one.flc\n"
                             "menu Modify/Icon/Properties\n";
    // The dialog is opened twice: here to learn where the picture's frame lies, and below to read
    // the pixels. The position found now is used for the second opening.
    const std::string shown = play(open + "windows\npress Cancel");
    std::smatch well;
    ASSERT_TRUE(std::regex_search(shown, well, std::regex("static #5 \"\" (\\d+) (\\d+) (\\d+) (\\d+)")));
    // The icon is expected centred in the frame, so its corner is the frame's middle less half the
    // icon's side. A frame at 10, 20 that measures 100 by 80 has its middle at 60, 60; an icon
    // with a side of 32 would then start at 44, 44.
    const Point corner =
        Point{std::stoi(well[1]) + std::stoi(well[3]) / 2, std::stoi(well[2]) + std::stoi(well[4]) / 2} -
        Point{kFileIconSide / 2, kFileIconSide / 2};
    std::string script = "clickicon one.flc\nmenu Modify/Icon/Properties\nwindow Properties: Movie Icon\n";
    std::string wanted;
    // Samples the diagonal at 2, 5, 8 and so on. Each step adds one command and one expected
    // answer, and the answers are searched for as one unbroken block, so a single differing pixel
    // fails the test.
    for (int at = 2; at < kFileIconSide; at += 3) {
        script += "pixel " + std::to_string(corner.x + at) + " " + std::to_string(corner.y + at) + "\n";
        wanted += fmtPrintf("ok %06X\n", colorOf(expected.pixels()[at * kFileIconSide + at]).toHex());
    }
    EXPECT_NE(play(script + "press Cancel").find(wanted), std::string::npos) << wanted;
}

TEST_F(MovieDialog, AnIconWithoutAMovieTakesTwoImportsAndHasNoneAgainAfterCancel) {
    const std::string one = flic("one.flc", 6);
    const std::string two = flic("two.flc", 4);
    // Counted before the icon is inserted and compared after Cancel, when the icon is still there,
    // so an icon without a movie must add no record.
    const size_t before = rmRecordCount(kCourseFile);
    AlertRecorder alerts;
    play("insert movie M\nmenu Modify/Icon/Properties\nchoose " + one + "\npress Import...\nchoose " + two +
         "\npress Import...\ntext #25\nexpect 4\npress Cancel\neval MediaLength@\"M\"\nexpect 0");
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(rmRecordCount(kCourseFile), before);
    EXPECT_FALSE(iconPropHas(iconFindByTitle(kCourseFile, "M"), PropertyTag::DataRecords));
}

TEST_F(MovieDialog, FramesThatTheIconCannotTakeAreToldAndLeaveItAsItWas) {
    const std::string one = flic("one.flc", 6);
    play("insert movie M");
    const IconId icon = iconFindByTitle(kCourseFile, "M");
    // Its properties leave no room for a movie's header.
    const size_t room = kSmallBlockLimit - iconPropList(icon).size() - 16;
    // The import below is meant to fail for lack of room in the icon's properties, so the filling
    // has to succeed first; otherwise the test would check an ordinary import.
    ASSERT_EQ(iconPropSet(icon, PropertyTag::Description, Bytes(room, uint8_t('x'))), Error::None);
    const size_t before = rmRecordCount(kCourseFile);
    AlertRecorder alerts;
    // After the refused import the dialog stays open with 0 frames and can still be closed with
    // OK. The recorder covers both steps, so the single alert also shows that OK does not repeat
    // the message.
    play("menu Modify/Icon/Properties\nchoose " + one + "\npress Import...\ntext #25\nexpect 0\npress OK");
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown().front().alert, Alert::ImportFailed);
    EXPECT_NE(alerts.lastText().find("one.flc"), std::string::npos) << alerts.lastText();
    EXPECT_EQ(rmRecordCount(kCourseFile), before);
    EXPECT_FALSE(iconPropHas(icon, PropertyTag::InternalMovie));
}

TEST_F(MovieDialog, ADriverMovieTypedIntoFileBecomesTheIconsMovieAndSteps) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 8, .withSound = false}));
    // Changing to the Timing page leaves the File field, and that is what applies the typed path:
    // the frame count is already 8 there, before OK.
    play("insert movie M\nmenu Modify/Icon/Properties\nset File = " + folder.hostPath("m.webm") +
         "\npress Timing\ntext #25\nexpect 8\nfieldstate Play Every Frame\nexpect disabled\nchoices Play\n"
         "expect Repeatedly, Fixed Number of Times, Until True\npress Movie\ntext #70\nexpect External");
    play("press #21\nwait 200\ntext #23\nexpect 2\npress OK\neval MediaLength@\"M\"\nexpect 8");
    xmoShutdown();
}

// Leaving the File field applies the file and shows every field afresh from the icon, with what was typed
// into them.
TEST_F(MovieDialog, WhatWasTypedIntoTheOtherFieldsStaysWhenATypedFileIsApplied) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 8, .withSound = false}));
    const std::string path = folder.hostPath("m.webm");
    // The same file is named once as a plain path and once as an expression after "=", since both
    // ways rebuild the dialog's fields.
    for (const auto& [title, file] : {std::pair{"Named", path}, std::pair{"Made", "=\"" + path + "\""}}) {
        // Layer is typed first, then the file, and pressing item 72 leaves the File field. The 7
        // must survive in the dialog, and after OK in the icon, where the fallback of 0 would
        // reveal a lost value.
        play(std::string("insert movie ") + title +
             "\nmenu Modify/Icon/Properties\nset Layer = 7\npress #68\n" + "type " + file +
             "\npress #72\nget Layer\nexpect 7\npress OK");
        EXPECT_EQ(exEvalIconInt(iconFindByTitle(kCourseFile, title), PropertyTag::Layer, 0), 7) << file;
    }
    xmoShutdown();
}

// A movie file that its driver cannot read, or that is not there yet, is told once and named all the same.
TEST_F(MovieDialog, ATypedMovieThatItsDriverCannotReadYetIsToldOnceAndKept) {
    folder.write("bad.webm", "no movie");
    // The first file exists but holds no movie, and the second is never written. The wait and the
    // OK after the file is applied give the message a chance to appear again, which the count of
    // one rules out.
    for (const std::string name : {"bad.webm", "later.webm"}) {
        AlertRecorder alerts;
        const std::string played =
            play("insert movie M\nmenu Modify/Icon/Properties\nset File = " + folder.hostPath(name) +
                 "\npress #72\nwait 600\npress OK");
        EXPECT_EQ(alerts.shown().size(), 1u) << name << "\n" << played;
        EXPECT_EQ(alerts.lastText(), "Unable to process external movie file: " + name);
        EXPECT_NE(valueOf("eval GetIconContents(IconID@\"M\")").find("#filename:\"" + name + "\""),
                  std::string::npos)
            << name;
        // The icon is removed so that in the next round the title "M" names only the new one.
        play("selecticon M\nmenu Edit/Clear");
    }
    xmoShutdown();
}

// A movie whose file has moved is asked for as the dialog shows it; the file that the author finds is the
// one that File shows.
TEST_F(MovieDialog, TheFileThatTheAuthorFindsForAMovedMovieIsTheOneShown) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 8, .withSound = false}));
    // The course is saved once before the import, so it already has a folder when the movie is
    // linked. The link checked at the end, ".\away\", is relative to that folder.
    play("save " + folder.hostPath("moved.c6p") + "\nchoose " + folder.hostPath("m.webm") +
         "\nmenu File/Import...\nsave " + folder.hostPath("moved.c6p"));
    std::filesystem::create_directories(folder.hostPath("away"));
    std::filesystem::rename(folder.hostPath("m.webm"), folder.hostPath("away/m.webm"));
    // The answer for the file chooser is given before the menu command, because the question comes
    // while the dialog is opening.
    play("clickicon m.webm\nchoose " + folder.hostPath("away/m.webm") +
         "\nmenu Modify/Icon/Properties\ntext #68\nexpect " + folder.hostPath("away/m.webm") +
         "\ntext #25\nexpect 8\npress OK");
    EXPECT_NE(valueOf("eval GetExternalMedia(IconID@\"m.webm\")").find("#MediaPath:\".\\away\\\""),
              std::string::npos);
    xmoShutdown();
}

TEST_F(MovieDialog, StepForwardIsADriversStepUntilTheLastFrameAndStepsGoRoundTheMovie) {
    const CapableDriver driver;
    static_cast<void>(folder.write("c.cmv"));
    play("insert movie C\nmenu Modify/Icon/Properties\nchoose " + folder.hostPath("c.cmv") +
         "\npress Import...\ntext #25\nexpect 6");
    // Clears what the import wrote to the driver's log, so that a "step" found below can only come
    // from the button.
    driver.reset();
    play("press #21\ntext #23\nexpect 2");
    EXPECT_NE(driver.log().find("step 1\n"), std::string::npos) << driver.log();
    // Back from the first frame to the last, and on from the last to the first without a step.
    play("press #20\npress #20\ntext #23\nexpect 6");
    driver.reset();
    play("press #21\ntext #23\nexpect 1\npress Cancel");
    EXPECT_EQ(driver.log().find("step"), std::string::npos) << driver.log();
    // The course is closed while the driver object still exists, since the driver is destroyed at
    // the end of this test.
    play("close\nnew");
}

TEST_F(MovieDialog, AMovieThatAnExpressionNamesLeavesEveryOptionToTheAuthor) {
    const std::string movie = folder.hostPath("m.webm");
    ASSERT_TRUE(test::writeMovie(movie, {.frames = 8, .withSound = false}));
    // The script ends on the Movie page, where File is, so that a further "set File" can follow it
    // directly.
    const std::string options =
        "\nfieldstate Direct to Screen\nexpect %s\nfieldstate Mode\nexpect %s\npress Timing\n"
        "fieldstate Play Every Frame\nexpect %s\npress Movie";
    // Going to Timing and back takes the focus out of File, which applies the text before the
    // options are read. The same path goes from disabled to enabled options once it is written as
    // an expression.
    play("insert movie M\nmenu Modify/Icon/Properties\nset File = " + movie + "\npress Timing\npress Movie" +
         fmtPrintf(options.c_str(), "disabled", "disabled", "disabled") + "\nset File = =\"" + movie +
         "\" ^ \"\"\npress Timing\npress Movie" +
         fmtPrintf(options.c_str(), "enabled", "enabled", "enabled") + "\npress Cancel");
    xmoShutdown();
}

TEST_F(MovieDialog, ATypedFileWaitsForWhatTheButtonDoesAndOneThatIsRefusedHoldsUpOk) {
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 4, .withSound = false}));
    const std::string movie = folder.hostPath("m.webm");
    play("insert movie M\nmenu Modify/Icon/Properties\nset File = " + movie + "\npress OK");
    // Replaces the whole field with an expression that cannot be parsed and leaves the focus in
    // File, so the text is still waiting when the next command presses a button.
    const std::string open = "clickicon M\nmenu Modify/Icon/Properties\npress #68\nkey Ctrl+A\ntype =(((\n";
    const auto isOpen = [](const std::string& played) {
        return played.find("Properties: Movie Icon") != played.npos;
    };

    // Cancel, by the button or by Escape, drops what was typed without a word.
    std::string played;
    for (const char* cancel : {"press Cancel", "key Escape"}) {
        played = play(open + cancel + "\nwindows");
        EXPECT_EQ(played.find("alert "), std::string::npos) << cancel << "\n" << played;
        EXPECT_FALSE(isOpen(played)) << played;
    }

    // OK refuses it each time it is pressed, explaining the fault, and the movie stays as it was.
    {
        AlertRecorder alerts;
        played = play(open + "press OK\npress OK\nwindows");
        // Two presses of OK give exactly two alerts: the refusal neither closes the dialog nor is
        // remembered as already told.
        ASSERT_EQ(alerts.shown().size(), 2u) << alerts.lastText();
        // The fault is explained as in any other expression field.
        EXPECT_EQ(alerts.shown().front().alert, Alert::BadExpression) << alerts.lastText();
        EXPECT_TRUE(isOpen(played)) << played;
        play("press Cancel");
    }
    EXPECT_NE(valueOf("eval GetIconContents(IconID@\"M\")").find("#filename:\"m.webm\""), std::string::npos);
    xmoShutdown();
}

TEST_F(MovieDialog, ATypedFileIsAPathAndAnExpressionFollowsTheMark) {
    // Typed and shown as this machine writes paths.
    folder.write("strange.xyz", "no movie");
    const std::string strange = folder.hostPath("strange.xyz");
    const std::string noDriver =
        "Unable to load external movie driver for: strange.xyz.  Possibly the driver is missing or there is "
        "not "
        "enough memory.";
    // The check for an empty list is needed because all_of is true for no alerts at all, which
    // would hide a missing message.
    const auto onlyNoDriver = [&](const AlertRecorder& alerts) {
        return !alerts.shown().empty() &&
               std::ranges::all_of(alerts.shown(), [&](const auto& alert) { return alert.text == noDriver; });
    };
    {
        // The dialog shows the movie at once, and the run tries again: no driver plays such a file.
        AlertRecorder alerts;
        play("insert movie M\nmenu Modify/Icon/Properties\nset File = " + strange +
             "\npress OK\nmenu Modify/Icon/Properties\nget File\nexpect " + strange + "\npress Cancel");
        EXPECT_TRUE(onlyNoDriver(alerts)) << alerts.lastText();
        // How often the dialog tells of the missing driver is left open, so the count is noted and
        // the run must add exactly one alert to it.
        const size_t inTheDialog = alerts.shown().size();
        play("restart\nwait 100\nmenu Control/Stop");
        EXPECT_EQ(alerts.shown().size(), inTheDialog + 1);
        EXPECT_TRUE(onlyNoDriver(alerts)) << alerts.lastText();
    }
    // A file that an expression names and that is not there yet is not asked for.
    AlertRecorder alerts;
    play(
        "insert movie N\nmenu Modify/Icon/Properties\nset File = =FileLocation ^ \"m.webm\"\npress OK\n"
        "menu Modify/Icon/Properties\nget File\nexpect =FileLocation ^ \"m.webm\"\npress Cancel");
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
    // Either movie is kept in a file of its own, as the media browser and the packaging see.
    for (const std::string_view title : {"M", "N"})
        EXPECT_TRUE(iconHasMediaLink(iconFindByTitle(kCourseFile, title))) << title;
    xmoShutdown();
}

TEST_F(MovieDialog, AudioOnTurnsTheSoundOfThePlayingPreviewOffAndOnWhereItIs) {
    test::MovieSoundCapture sound;
    ASSERT_TRUE(test::writeMovie(folder.hostPath("s.webm"), {.frames = 40}));
    // The preview plays in real time, and the dialog looks at it on the program's clock.
    const auto playFor = [&](int rounds) {
        for (int round = 0; round < rounds; ++round) {
            play("wait 20");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    play("choose " + folder.hostPath("s.webm") +
         "\nmenu File/Import...\nclickicon s.webm\nmenu Modify/Icon/Properties\npress #19");
    playFor(20);
    EXPECT_GT(sound.loudest(), 1000);

    const int reached = std::stoi(valueOf("text #23"));
    // The preview must have left the first frame, or the comparison after the sound is switched
    // off could not tell going on from starting over.
    ASSERT_GT(reached, 1);
    play("set Audio On = off");
    // Drops the sound captured while Audio On was still set; otherwise the earlier loud samples
    // would fail the check for silence.
    sound.reset();
    // It goes on from where it was.
    EXPECT_GE(std::stoi(valueOf("text #23")), reached);
    playFor(20);
    EXPECT_LT(sound.loudest(), 100);

    play("set Audio On = on");
    sound.reset();
    playFor(20);
    EXPECT_GT(sound.loudest(), 1000);
    play("press Cancel");
    xmoShutdown();
}

/// Each frame's rows and whether it has a matte, and what drawing in the icon's mode leaves of a backdrop at
/// the frame's white corner and middle.
struct StoredMovie {
    std::vector<Bytes> rows;
    bool mattes = false;
    Color corner, middle;
};

// Reads a movie back from the icon's records, without the dialog. A movie that cannot be opened or
// decoded gives no rows, so callers check the number of rows before they compare two results.
StoredMovie storedMovie(IconId icon) {
    StoredMovie movie;
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(icon);
    if (!player) return movie;
    movie.mattes = player->header().frames.front().matte.chunk != 0;
    for (int32_t i = 0; i < player->frameCount(); ++i) {
        if (!player->decode(i)) return {};
        // The rows are copied before the next decode, so that each entry keeps its own frame.
        movie.rows.push_back(copyOf(player->rows()));
    }
    const Bitmap canvas({60, 50});
    constexpr Color kBackdrop = Color::rgb(0x20, 0x40, 0x60);
    canvas.fill(kBackdrop);
    // Back to the first frame through the loop frame, whose matte is made too.
    if (!player->decode(0)) return {};
    const OwnedDc dc(canvas);
    player->draw(dc, Point{10, 10},
                 {.mode = iconGetInfo(icon, sel::kMovieMode),
                  .blackTransparent = iconGetInfo(icon, sel::kMovieBlackIsTransparent)});
    // The frame is drawn at 10, 10, so these points are its pixels 2, 2 and 20, 15: one in the
    // white border, one in the coloured middle. If the first shows the backdrop, the border was
    // transparent.
    movie.corner = canvas.colorAt({12, 12});
    movie.middle = canvas.colorAt({30, 25});
    return movie;
}

TEST_F(MovieDialog, AFramesMovieWithoutItsFileGoesMattedAndBackKeepingItsFrames) {
    const std::string path = flic("gone.flc", 5);
    play("choose " + path + "\nmenu File/Import...");
    // With the file gone, the mattes can only be made from the frames stored in the course.
    ASSERT_TRUE(std::filesystem::remove(path));
    const IconId icon = iconFindByTitle(kCourseFile, "gone.flc");
    const StoredMovie opaque = storedMovie(icon);
    ASSERT_EQ(opaque.rows.size(), 5u);
    ASSERT_FALSE(opaque.mattes);
    const size_t withoutMattes = rmRecordCount(kCourseFile);
    const std::string mode = "clickicon gone.flc\nmenu Modify/Icon/Properties\nset Mode = %s\npress %s";

    // Matted: the white border lets the backdrop through, the frames stay as they were. The progress names
    // the icon as lists do.
    constexpr int kFirstLineItem = 101;
    std::string progress;
    // The progress window is gone again by the time play() returns, so its text is taken by a
    // callback when it opens.
    thermWhenNextOpened([&](Window dialog) { progress = dlgGetItemText(dialog, kFirstLineItem); });
    play(fmtPrintf(mode.c_str(), "Matted", "OK"));
    EXPECT_EQ(progress, "Creating mattes for gone.flc");
    const StoredMovie matted = storedMovie(icon);
    EXPECT_TRUE(matted.mattes);
    EXPECT_EQ(matted.rows, opaque.rows);
    EXPECT_NE(matted.corner, kWhite);
    EXPECT_EQ(matted.middle.toHex(), test::movieFrameColor(0));
    EXPECT_GT(rmRecordCount(kCourseFile), withoutMattes);

    // Leaving Matted keeps the mattes for Cancel; after OK they go with their records.
    play(fmtPrintf(mode.c_str(), "Opaque", "Cancel"));
    EXPECT_TRUE(storedMovie(icon).mattes);
    play(fmtPrintf(mode.c_str(), "Opaque", "OK"));
    const StoredMovie back = storedMovie(icon);
    EXPECT_FALSE(back.mattes);
    EXPECT_EQ(back.rows, opaque.rows);
    EXPECT_EQ(back.corner, kWhite);
    EXPECT_EQ(iconGetInfo(icon, sel::kMovieMode), MovieMode::Opaque);
    // The mattes had added records, so equality with the count from before them shows that all
    // were removed and no frame was lost.
    EXPECT_EQ(rmRecordCount(kCourseFile), withoutMattes);
}

// A mode chosen with Shift held changes the colour that is transparent too, in whichever mode.
TEST_F(MovieDialog, AModeChosenWithShiftTurnsTheTransparentColour) {
    play("choose " + flic("keyed.flc", 3) + "\nmenu File/Import...");
    const IconId icon = iconFindByTitle(kCourseFile, "keyed.flc");
    ASSERT_FALSE(iconGetInfo(icon, sel::kMovieBlackIsTransparent));
    const std::string mode = "clickicon keyed.flc\nmenu Modify/Icon/Properties\n%sset Mode = %s\n%spress OK";
    // Shift is held only while the mode is set and released before OK, so the key can affect
    // nothing but the choice of mode.
    play(fmtPrintf(mode.c_str(), "keydown Shift\n", "Transparent", "keyup Shift\n"));
    EXPECT_EQ(iconGetInfo(icon, sel::kMovieMode), MovieMode::Transparent);
    EXPECT_TRUE(iconGetInfo(icon, sel::kMovieBlackIsTransparent));
    // Without Shift the mode changes but the transparent colour stays as the earlier choice left
    // it.
    play(fmtPrintf(mode.c_str(), "", "Inverse", ""));
    EXPECT_TRUE(iconGetInfo(icon, sel::kMovieBlackIsTransparent));
}

TEST_F(MovieDialog, AMovieNotYetShownOffersEveryWayOfPlayingThatItsConcurrencyAllows) {
    // No movie is loaded, so no driver narrows the list and Concurrency alone decides: seven ways
    // for Concurrent, two for Wait Until Done.
    play(
        "insert movie Clip\nmenu Modify/Icon/Properties\npress Timing\nset Concurrency = Concurrent\n"
        "choices Play\nexpect Repeatedly, Fixed Number of Times, Until True, Only While in Motion, "
        "Times/Cycle, "
        "Controller Pause, Controller Play\nset Concurrency = Wait Until Done\nchoices Play\n"
        "expect Fixed Number of Times, Until True\npress Cancel");
}

TEST_F(MovieDialog, UseMoviePaletteAndInteractivityAreOfferedWhereTheDriverSaysTheMovieHasThem) {
    const std::string options =
        "\nfieldstate Use Movie Palette\nexpect %s\nfieldstate Interactivity\nexpect %s";
    // Imports a file into a new icon, checks that both options are in the given state, and
    // confirms with OK so that the returned icon holds what the import set.
    const auto import = [&](const std::string& title, const std::string& file, const char* offered) {
        play("insert movie " + title + "\nmenu Modify/Icon/Properties\nchoose " + folder.hostPath(file) +
             "\npress Import..." + fmtPrintf(options.c_str(), offered, offered) + "\npress OK");
        return iconFindByTitle(kCourseFile, title);
    };
    {
        // The driver lives only in this block, so it is gone before the .webm movie is imported
        // further down.
        const CapableDriver driver;
        static_cast<void>(folder.write("c.cmv"));
        const IconId capable = import("C", "c.cmv", "enabled");
        // Its driver has a controller, so the movie may play under it.
        play(
            "menu Modify/Icon/Properties\npress Timing\nchoices Play\nexpect Repeatedly, Fixed Number of "
            "Times, "
            "Until True, Controller Pause, Controller Play\npress Movie\npress OK");
        // The scripts never set either option, so these values came with the import of a movie
        // whose driver offers them.
        EXPECT_TRUE(iconGetInfo(capable, sel::kMoviePalette));
        EXPECT_EQ(iconGetInfo(capable, sel::kMovieInteractivity), 1);

        // The presentation tells such a movie the icon's interactivity and the course's transparent colour.
        driver.reset();
        play("restart\nwait 100");
        EXPECT_NE(driver.log().find("interactivity 1\ntransparent "), std::string::npos) << driver.log();
        // Its movies go with the course, before their driver does.
        play("menu Control/Stop\nclose\nnew");
    }

    // Our own driver hands out 32-bit pictures, and none of the movies it plays has interactivity.
    ASSERT_TRUE(test::writeMovie(folder.hostPath("m.webm"), {.frames = 4, .withSound = false}));
    const IconId ours = import("M", "m.webm", "disabled");
    EXPECT_FALSE(iconGetInfo(ours, sel::kMoviePalette));
    EXPECT_EQ(iconGetInfo(ours, sel::kMovieInteractivity), 0);
    xmoShutdown();
}

}  // namespace
}  // namespace loom
