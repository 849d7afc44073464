/*
 * Plays menu commands and keys against a course and checks the run that results: whether its
 * window is there, and whether it has ended or is paused. The fixture first links one map icon
 * into the course. Scripts act through play, or through valueOf where their output is wanted, and
 * each continues from the state the last one left.
 */
#include <filesystem>

#include "engine/kernel/kernel.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/run.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "support/application_test.h"

namespace loom {
namespace {

class RunCommands : public ApplicationTest {
protected:
    RunCommands() { iconLinkLast(iconCreate(kCourseFile, IconType::Map, "Only"), topIcon(kCourseFile)); }
};

TEST_F(RunCommands, RestartPauseAndStopFollowOneAnother) {
    EXPECT_EQ(valueOf("menustate Control/Stop"), "disabled");
    play("key Ctrl+R\nwait 100");
    // The map is empty, so the piece has ended within the wait though its window stays; Pause then
    // acts on an ended run.
    EXPECT_TRUE(simGetWindow() && exIsEnded() && !exIsPaused());
    play("menu Control/Pause");
    EXPECT_TRUE(exIsPaused());
    EXPECT_EQ(valueOf("menu Control/Play\nmenustate Window/Presentation"), "enabled checked");
    EXPECT_FALSE(exIsPaused());
    play("menu Control/Stop");
    EXPECT_FALSE(simGetWindow());

    play("key Ctrl+R\nanswer No\nmenu File/Close");
    EXPECT_FALSE(simGetWindow() || exRunIsActive());
}

TEST_F(RunCommands, TheRunOptionRunsTheNamedCourse) {
    play("save " + folder.hostPath("lesson.c6p") + "\nclose");
    // The working folder belongs to the whole process, so it is put back in case opening the
    // course changes it.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    cmdlineOpenFile(cmdlineParse(std::vector<std::string>{"-RUN", folder.hostPath("lesson.c6p")}));
    std::filesystem::current_path(workingFolder);
    play("wait 100");
    EXPECT_TRUE(simGetWindow() && exIsEnded());
}

TEST_F(RunCommands, OnlyAPausedRunLetsTheAuthorMoveAnObject) {
    const std::string path = folder.hostPath("moving.c6p");
    // The wait icon keeps the run going with the ball shown. Saving before the restart lets the
    // later modified checks tell a move from the build.
    play("build\n  display Ball box=80,80,120,120 color=FF0000\n  wait Hold\n.\nsave " + path +
         "\nrestart\nwait 300\nwindow Presentation Window");
    // The menu bar of the piece stands above its picture.
    EXPECT_EQ(valueOf("drag 100 125 300 325\npixel 100 125"), "FF0000");
    EXPECT_FALSE(fileIsModified(kCourseFile));
    EXPECT_EQ(valueOf("menu Control/Pause\nwindow Presentation Window\ndrag 100 125 300 325\npixel 300 325"),
              "FF0000");
    EXPECT_TRUE(fileIsModified(kCourseFile));
}

// A picture that came in through File > Import is picked and moved like a drawn one.
TEST_F(RunCommands, APausedRunLetsTheAuthorMoveAnImportedPictureByItsBodyOrItsHandles) {
    const std::string picture = folder.hostPath("red.png");
    play("picture " + picture + " 80 60 FF0000\nchoose " + picture +
         "\nmenu File/Import...\nbuild\n  wait Hold\n.\n" +
         "restart\nwait 300\nmenu Control/Pause\nwindow Presentation Window");
    ASSERT_EQ(valueOf("pixel 320 240"), "FF0000");
    ASSERT_EQ(valueOf("pixel 420 320"), "FFFFFF");
    EXPECT_EQ(valueOf("drag 320 240 420 320\nwait 50\npixel 420 320"), "FF0000");
    EXPECT_EQ(valueOf("pixel 290 220"), "FFFFFF");
    EXPECT_TRUE(fileIsModified(kCourseFile));
    // A press on its bottom-right handle takes the whole picture, which keeps its size.
    EXPECT_EQ(valueOf("drag 462 353 482 363\nwait 50\npixel 476 358"), "FF0000");
    // The handle moved by 20 and 10. A resize would have kept the top-left corner and left this
    // pixel red; white here and red at 405,303 mean the whole picture shifted.
    EXPECT_EQ(valueOf("pixel 385 296"), "FFFFFF");
    EXPECT_EQ(valueOf("pixel 405 303"), "FF0000");
}

}  // namespace
}  // namespace loom
