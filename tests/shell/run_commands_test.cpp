#include <filesystem>

#include "engine/kernel/kernel.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/run.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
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
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    cmdlineOpenFile(cmdlineParse(std::vector<std::string>{"-RUN", folder.hostPath("lesson.c6p")}));
    std::filesystem::current_path(workingFolder);
    play("wait 100");
    EXPECT_TRUE(simGetWindow() && exIsEnded());
}

}  // namespace
}  // namespace loom
