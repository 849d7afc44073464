/*
 * Checks that a piece can be left and taken up again, through its records file or through the
 * stack of jumps between files. The usual path is to build a piece with resume switched on, run it
 * to a wait, save it, restart the application and open the course again. What the piece then knows
 * must have come from disk. Other tests damage the records or the jump target and expect a fresh
 * run, or a piece that goes on where it was. The jump tests save the target course first, since
 * the calling piece names it.
 */
#include "engine/run/saved_run.h"

#include <filesystem>

#include "core/containers/tag_list.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/memory.h"
#include "engine/jumps/jump_stack.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_settings.h"
#include "engine/run/module_table.h"
#include "engine/run/session.h"
#include "engine/state/state_file.h"
#include "engine/state/state_slots.h"
#include "shell/app/course_host.h"
#include "storage/document/course.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"

namespace loom {
namespace {

class SavedRun : public ApplicationTest {
protected:
    // Tag in the descriptors that a newly created state does not contain, which the test of a new
    // state relies on.
    static constexpr uint16_t kIdentityTag = 10000;

    /// Records are found by the course's name, and the tests share their folder.
    std::string path(const std::string& name = "") {
        // The test's own name goes into the file name, and a suffix tells several courses of one
        // test apart.
        return folder.hostPath(testing::UnitTest::GetInstance()->current_test_info()->name() + name + ".c6p");
    }

    /// Leaves the piece in the exit pane of a framework, in the middle of a jump.
    void runAndSave() {
        // The first save gives the course its file, the second stores the run. Loop leaves n at 3,
        // then Page jumps to Target and the exit pane stops at Midway with the jump still pending.
        // Adding 10 afterwards makes n 13, a value the piece cannot reach by itself, so 13 means a
        // resumed run and 3 a fresh one.
        play(R"(var n items
build
  file resume
  calc Start: items := [1, #two, [3]]
  display Sky box=20,20,90,90 color=0000FF
  decision Loop repeat=times times=3
    calc Count: n := n + 1
  framework Book
    calc Page: GoTo($Target)
    exit wait Midway click
    exit mark Out
  mark Skipped
  mark Target
.
save )" + path() +
             "\nrestart\nposition\nexpect Midway\ncalc\nn := n + 10\n.\nsave " + path());
    }

    void reopen() {
        // Restarting first drops what the application holds in memory, so the opened piece has
        // only its files to go by.
        restartApplication();
        play("open " + path());
    }

    /// The piece runs again from its start, and has forgotten what it was told from outside.
    void expectFreshRun() { play("position\nexpect Midway\neval n\nexpect 3"); }
};

TEST_F(SavedRun, ResumesWithPositionVariablesScreenAndTheRestOfAJump) {
    runAndSave();
    reopen();
    // The point 50, 70 lies inside the box of Sky, so its colour shows that the display was drawn
    // again and not merely listed as shown.
    play(R"(position
expect Midway
eval n
expect 13
eval items
expect [1, #two, [3]]
shown
expect Sky
window Presentation Window
pixel 50 70
expect 0000FF)");
    // The first run and the reopened one make two sessions.
    EXPECT_EQ(exSessionGet().sessions, 2);

    EXPECT_TRUE(exSendClick({}));
    // The rest of the exit pane runs and the jump then arrives at Target. Skipped would appear if
    // the destination had been lost and the flow had just gone on behind Book.
    EXPECT_EQ(valueOf("trace"), "Out Target");
}

TEST_F(SavedRun, ResumesWithWhatItsIconsCountedAndChose) {
    runAndSave();
    reopen();
    const std::string counted =
        "eval RepCount@\"Loop\" ^ \" \" ^ PathCount@\"Loop\" ^ \" \" ^ "
        "TimesSelected@\"Count\" ^ \" \" ^ SelectedEver@\"Count\"";
    // Loop went round three times over its one path, so Count was selected three times and counts
    // as selected.
    EXPECT_EQ(valueOf(counted), "3 1 3 1");
    EXPECT_EQ(valueOf("eval CurrentPageID@\"Book\" = IconID@\"Page\""), "1");
}

TEST_F(SavedRun, ResumesInsideACallAndReturnsFromIt) {
    // The perpetual response stays available after the flow has gone on to End, so Ctrl+A calls
    // the map from there. The save then happens inside the call, at Inside.
    play(R"(build
  file resume
  interaction Tools
    map Called on=menu perpetual flow=return keys=a
      wait Inside click
      mark Done
  wait End click
.
save )" + path() +
         "\nrestart\nwindow Presentation Window\nkey Ctrl+A\nposition\nexpect Inside\nsave " + path());
    reopen();
    EXPECT_EQ(valueOf("position"), "Inside");
    EXPECT_EQ(exCallStackText(), "Map \"Called\" called from Wait \"End\"\r");
    EXPECT_TRUE(exSendClick({}));
    // Gives the piece time to run Done and return to the caller.
    play("wait 50");
    EXPECT_EQ(valueOf("trace"), "Done");
    EXPECT_EQ(valueOf("position"), "End");
    EXPECT_EQ(exCallDepth(), 0);
}

TEST_F(SavedRun, APieceThatQuitGoesOnBehindItsQuit) {
    play("build\n file resume\n mark Before\n calc Leave: Quit(1)\n mark Behind\n.\nsave " + path() +
         "\nrestart");
    EXPECT_EQ(valueOf("eval ResumeFileName()"), fileRefGetName(currentCourse().ref));
    ASSERT_TRUE(closeCourseAsking());
    reopen();
    EXPECT_EQ(valueOf("trace"), "Before");
    // Behind comes without a second Before, so the piece goes on after Leave and does not start
    // over. It stands still after opening until it is told to play.
    EXPECT_EQ(valueOf("play\ntrace"), "Behind");
}

TEST_F(SavedRun, ResumeFileUsesUpTheLearnersPlaceOnlyWhenItGetsThere) {
    // Box draws with the fill colour set before Quit, so the colour of the box tells whether the
    // drawing settings were resumed too.
    play(
        "build\n file resume\n calc Leave: SetFill(1, 255)\r Quit(1)\n calc Behind: Box(0, 0, 0, 50, "
        "90)\n.\nsave " +
        path() + "\nrestart");
    const FileRef course = currentCourse().ref;
    const FileRef away = fileRefWithName(course, "away");
    ASSERT_TRUE(closeCourseAsking());
    play("new\nbuild\n calc Go: ResumeFile()\n wait Here click\n.\nsave " + path("Menu"));

    // With the course moved away, ResumeFile cannot reach it. The menu piece goes on to Here, and
    // the learner's place must still be on offer afterwards.
    ASSERT_EQ(fsMove(course, away), Error::None);
    play("choose\nrestart\nposition\nexpect Here");
    EXPECT_EQ(valueOf("eval ResumeFileName()"), fileRefGetName(course));

    ASSERT_EQ(fsMove(away, course), Error::None);
    // The point 20, 60 lies in the box from 0, 0 to 50, 90, and fill colour 255 is pure red.
    // Having arrived, the resume has used up the stored name.
    play("restart\nwindow Presentation Window\npixel 20 60\nexpect FF0000");
    EXPECT_EQ(valueOf("eval ResumeFileName()"), "");
}

TEST_F(SavedRun, AFileThatIsDamagedStartsAFreshRun) {
    runAndSave();
    // The reference must be fetched while the course is open, and the course closed before its
    // records are changed on disk.
    const FileRef records = *currentCourse().stateRef;
    play("close");
    Bytes bytes = *fsReadFile(records);
    bytes.resize(bytes.size() / 2);
    ASSERT_EQ(fsWriteFile(records, bytes), Error::None);
    reopen();
    expectFreshRun();
}

// A folder that takes the records' name is no saved run; one that holds files stays, and the alert names the
// records file that cannot be made in its place rather than the course.
TEST_F(SavedRun, AFolderInThePlaceOfTheRecordsIsNoSavedRun) {
    runAndSave();
    const std::string records = fileRefGetHostPath(*currentCourse().stateRef);
    play("close");
    std::filesystem::remove(records);
    // This folder is empty, while the one made further down holds an entry and so cannot simply be
    // removed to make room.
    std::filesystem::create_directory(records);
    reopen();
    expectFreshRun();

    play("close");
    std::filesystem::remove(records);
    std::filesystem::create_directories(records + "/kept");
    restartApplication();
    play("close");
    // Set up only after the course is closed, so that the last text belongs to the opening below.
    AlertRecorder alerts;
    EXPECT_EQ(fileOpenCourse(fileRefFromHost(path())), Error::AccessDenied);
    EXPECT_EQ(alerts.lastText(),
              "The records file cannot be created because the following error has occurred: permission to "
              "access this file is denied.");
    EXPECT_TRUE(std::filesystem::is_directory(records + "/kept"));
}

TEST_F(SavedRun, TheStateFileIsNamedForTheCourseCutToFitAPath) {
    // The folder takes 3 + 36 + 1 = 40 characters. With 215 characters of name and 4 for ".rec"
    // the path comes to 259, the longest that fits into the 260 of a Windows path with its
    // terminating null.
    const FileRef place = fileRefFromFolder("C:\\" + std::string(36, 'f') + "\\");
    ASSERT_EQ(fileRefGetFolder(place).size(), 40u);
    const Result<FileRef> cut = exStateFileName(place, std::string(300, 'n'));
    ASSERT_TRUE(cut);
    EXPECT_EQ(fileRefGetFolder(*cut), fileRefGetFolder(place));
    EXPECT_EQ(fileRefGetName(*cut), std::string(215, 'n') + ".rec");
    // The extension is replaced, not appended to.
    EXPECT_EQ(fileRefGetName(*exStateFileName(place, "Lesson.c6p")), "Lesson.rec");
    EXPECT_EQ(exStateFileName(place, "").error(), Error::BadFileName);
}

TEST_F(SavedRun, ARecordThatMakesNoSenseStartsAFreshRun) {
    runAndSave();
    // The descriptors, and then the call stack, which is the first record to be written.
    for (const StateSlot slot : {StateSlot::Descriptors, StateSlot(2)}) {
        // The second round begins with the fresh run of the first, where n is 3. Setting 13 again
        // keeps a wrongly resumed run recognisable.
        play("calc\nn := 13\n.");
        ASSERT_EQ(exStateSave(true), Error::None);
        // The slot is overwritten after the save, which would otherwise put good content back, and
        // before the commit, which brings the change into the file.
        ASSERT_EQ(exSlotPut(slot, Bytes(64, 0x7F)), Error::None);
        ASSERT_EQ(exStateFileCommit(), Error::None);
        reopen();
        expectFreshRun();
    }
}

TEST_F(SavedRun, ANewStateHoldsTheFirstDescriptorsOfEveryModuleButNothingToResume) {
    play("build\n file resume\n wait Here click\n.\nsave " + path());
    ASSERT_EQ(exStateCreate(currentCourse().stateRef), Error::None);
    const Result<TagList> descriptors = TagList::fromBytes(exSlotGet(StateSlot::Descriptors).valueOr({}));
    ASSERT_TRUE(descriptors);
    for (const ModuleEntry& entry : runtimeModules()) EXPECT_FALSE(descriptors->find(entry.id).empty());
    EXPECT_TRUE(descriptors->find(kIdentityTag).empty());
}

TEST_F(SavedRun, SwitchingResumeOffDoesNotDisplaceAJump) {
    play("build\n file resume\n wait Here click\n mark Skipped\n mark There\n.\nrestart");
    // The pending goto must still win: if switching resume off took its place, the trace would not
    // be There alone.
    exSetResume(false);
    EXPECT_EQ(valueOf("goto There\ntrace"), "There");
}

TEST_F(SavedRun, AJumpToAnotherFileReturnsWithItsVariables) {
    // Only score1 matches the list in the jump, by a pattern that ignores case; x names no
    // variable here. The quiz therefore sees other as 0 and makes 10 + 0 + 5 = 15, which comes
    // back, while other is still 100 in the caller. Joined they read 15100; passing other as well
    // would give 115 for the score.
    play("var score1 other\nbuild\n calc Add: score1 := score1 + other + 5\\r Quit(0)\n.\nsave " +
         path("Quiz"));
    const std::string quiz = fileRefGetBaseName(currentCourse().ref);
    play(
        "new\nvar score1 other\nbuild\n display Sky box=0,0,9,9\n"
        " calc Go: score1 := 10\\r other := 100\\r JumpFileReturn(\"" +
        quiz +
        "\", \"x, SCORE*\")\n"
        " mark Back\n wait Here click\n.\nsave " +
        path());
    play(
        "restart\nposition\nexpect Here\ntrace\nexpect Back\nshown\nexpect Sky\neval score1 ^ other\nexpect "
        "15100");
    // The return has taken its entry off the stack, so a later Quit finds nowhere to go back to.
    EXPECT_TRUE(jumpStackEmpty());
}

TEST_F(SavedRun, AJumpToAnotherFileFromACallReturnsIntoTheCall) {
    play("var score1\nbuild\n calc Away: score1 := score1 + 5\\r Quit(0)\n.\nsave " + path("Quiz"));
    const std::string quiz = fileRefGetBaseName(currentCourse().ref);
    // The jump leaves from inside a map called from End. Coming back, the flow must first finish
    // the map with Back and then return to End, so the call has to outlive the trip to the other
    // file.
    play(
        "new\nvar score1\nbuild\n interaction Tools\n  map Called on=menu perpetual flow=return keys=a\n"
        "   calc Go: score1 := 10\\r JumpFileReturn(\"" +
        quiz + "\", \"score1\")\n   mark Back\n wait End click\n.\nsave " + path() +
        "\nrestart\nwindow Presentation Window\nkey Ctrl+A\nwait 100");
    EXPECT_EQ(valueOf("trace"), "Back");
    EXPECT_EQ(valueOf("eval score1"), "15");
    EXPECT_EQ(valueOf("position"), "End");
    EXPECT_EQ(exCallDepth(), 0);
    EXPECT_TRUE(jumpStackEmpty());
}

TEST_F(SavedRun, AReturnToAWindowOfAnotherKindRunsTheResumeIconButNotTheExitIcon) {
    // Without a menu bar this course needs a window of another kind than the caller's.
    play("build\n file menubar=0\n calc Back: Quit(0)\n.\nsave " + path("Plain"));
    const std::string plain = fileRefGetBaseName(currentCourse().ref);
    play("new\nbuild\n calc Go: ExitIcon := $Bye\\r ResumeIcon := $Hello\\r JumpFileReturn(\"" + plain +
         "\")\n wait Here click\n mark Bye\n mark Hello\n.\nsave " + path());
    // Both marks stand behind the wait, so the flow does not reach them by itself. Hello alone
    // shows that the resume icon ran and the exit icon did not.
    play("restart\nposition\nexpect Here\ntrace\nexpect Hello");
}

TEST_F(SavedRun, AJumpToAFileThatIsNoCourseGoesOnWhereItWas) {
    const FileRef junk = fileRefFromHost(path("Junk"));
    ASSERT_EQ(fsWriteFile(junk, Bytes(3000, 'x')), Error::None);
    play("build\n calc Go: JumpFileReturn(\"" + fileRefGetName(junk) +
         "\")\n mark Behind\n wait Here click\n.\nsave " + path());
    // The reply to the question for a file is given before the restart, because the jump takes
    // place within it.
    play("choose\nrestart\nposition\nexpect Here\ntrace\nexpect Behind");
    // A jump that did not happen must leave no entry to return to.
    EXPECT_TRUE(jumpStackEmpty());
}

TEST_F(SavedRun, AJumpToAFileThatCannotBeOpenedLeavesTheCourseOpenAndGoesOnOnce) {
    const FileRef cut = fileRefFromHost(path("Cut"));
    ASSERT_EQ(fsWriteFile(cut, Bytes(300, 0)), Error::None);
    const std::string folderName = fileRefGetName(fileRefFromHost(path("Folder")));
    std::filesystem::create_directory(path("Folder"));
    // The file that is no course is reported and asked for again; a folder is no file, and is asked for.
    const struct {
        std::string target;
        size_t alerts;
    } cases[] = {{fileRefGetName(cut), 1}, {folderName, 0}};
    for (const auto& [target, expectedAlerts] : cases) {
        play("new\nvar n\nbuild\n calc Go: n := n + 1\\r JumpFile(\"" + target +
             "\")\n mark Behind\n wait Here click\n.\nsave " + path());
        // The wait leaves time for a second attempt to show up, which would raise n to 2 or add
        // another alert.
        const std::string played = play("choose\nrestart\nwait 200");
        size_t alerts = 0;
        for (size_t at = played.find("alert "); at != std::string::npos; at = played.find("alert ", at + 1))
            ++alerts;
        EXPECT_EQ(alerts, expectedAlerts) << target << "\n" << played;
        EXPECT_EQ(valueOf("position"), "Here") << target;
        EXPECT_EQ(valueOf("trace"), "Behind") << target;
        EXPECT_EQ(valueOf("eval n"), "1") << target;
        EXPECT_EQ(fileRefGetName(currentCourse().ref), fileRefGetName(fileRefFromHost(path())));
    }
}

TEST_F(SavedRun, AJumpToANameWithoutExtensionPassesOverAFolderOfThatName) {
    play("var arrived\nbuild\n calc Set: arrived := 1\n wait There click\n.\nsave " + path("Lesson"));
    const std::string lesson = fileRefGetBaseName(currentCourse().ref);
    // The folder bears exactly the name given to the jump, next to the course that has the same
    // name with its extension.
    std::filesystem::create_directory(folder.hostPath(lesson));
    play("new\nbuild\n calc Go: JumpFile(\"" + lesson + "\")\n wait Here click\n.\nsave " + path() +
         "\nrestart\nwait 200");
    EXPECT_EQ(valueOf("position"), "There");
    EXPECT_EQ(fileRefGetBaseName(currentCourse().ref), lesson);
}

TEST_F(SavedRun, TheQuestionBeforeAJumpNamesAtMost39CharactersOfTheTarget) {
    const std::string target = std::string(45, 'n') + ".c6p";
    const std::string played = play("new\nbuild\n calc Go: JumpFile(\"" + target +
                                    "\")\n wait Here click\n.\nanswer Cancel\nrestart");
    // The closing quote right behind the 39th character proves the cut, as the target has 45 + 4 =
    // 49 characters.
    EXPECT_NE(played.find("before running file \"" + target.substr(0, 39) + "\"?"), std::string::npos)
        << played;
}

TEST_F(SavedRun, TheResumeFileKeepsTheStackAndIsCheckedWhenRead) {
    const FileRef saved = jumpResumeFile(fileRefFromHost(folder.hostPath("records/")));
    const std::string names(1000, 'v');
    ASSERT_TRUE(jumpStackPush({fileRefFromPath("C:\\a\\one.c6p"), fileRefFromFolder("C:\\r"), names}));
    ASSERT_TRUE(jumpStackPush({fileRefFromPath("C:\\a\\two.c6p"), fileRefFromFolder("C:\\r")}));
    ASSERT_EQ(jumpStackSave(saved), Error::None);
    jumpStackClear();

    // The stack in memory is empty here, so the target is read from the file alone. The course
    // pushed last is the first to return to.
    EXPECT_EQ(fileRefGetName(*jumpReturnTarget(saved)), "two.c6p");
    ASSERT_TRUE(jumpStackLoad(saved));
    // Takes off two.c6p, which lies above the entry that carries the long list of variables.
    jumpStackPop();
    EXPECT_EQ(jumpStackPop()->variables, names);

    const Bytes whole = *fsReadFile(saved);
    // An empty file, a few bytes, half the file and one short by two bytes: none may load as a
    // shorter stack.
    for (const size_t length : {size_t(0), size_t(7), whole.size() / 2, whole.size() - 2}) {
        ASSERT_EQ(fsWriteFile(saved, ByteView(whole).first(length)), Error::None);
        EXPECT_FALSE(jumpStackLoad(saved)) << length;
    }

    // Well formed, but larger than any stack can be: not taken, nor read into memory.
    TagList oversized = *TagList::fromBytes(whole);
    // Adds items of 60000 bytes until the list has passed the limit, so the size is the reason for
    // the refusal and not a broken structure.
    for (uint16_t tag = 2; oversized.byteSize() <= kSmallBlockLimit; ++tag)
        ASSERT_TRUE(oversized.setItem(tag, Bytes(60000, 'p'), TagList::Limit::Large));
    ASSERT_EQ(fsWriteFile(saved, oversized.bytes()), Error::None);
    EXPECT_FALSE(jumpStackLoad(saved));
    EXPECT_FALSE(jumpReturnTarget(saved));
}

}  // namespace
}  // namespace loom
