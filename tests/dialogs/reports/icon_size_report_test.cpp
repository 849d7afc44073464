/*
 * Runs the icon size report on a small course and checks the text file it leaves, or that it
 * leaves none when cancelled. Both tests save the course first, because the report goes into the
 * course's folder under a name made from the course's: lesson.c6p gives "iconsize (lesson).txt".
 * The outcome is read from the alert in the played output and from the disk.
 */
#include "dialogs/reports/icon_size_report.h"
#include "core/files/fs_file.h"
#include "core/settings/settings.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"
#include "support/application_test.h"
#include "support/dialog_play.h"

namespace loom {
namespace {

class IconSizeReport : public ApplicationTest {
protected:
    // Links the new icon behind its parent's other children, so the order of the calls is the
    // order of siblings that the report is expected to follow.
    static IconId addIcon(IconId parent, IconType type, const std::string& title) {
        const IconId icon = iconCreate(kCourseFile, type, title);
        iconLinkLast(icon, parent);
        return icon;
    }
};

TEST_F(IconSizeReport, WritesALinePerIconWithTheDelimiterOfTheSettingsBesideTheCourse) {
    const IconId course = topIcon(kCourseFile);
    const IconId map = addIcon(course, IconType::Map, "Chapter");
    const IconId inside = addIcon(map, IconType::Calc, "Sum");
    const IconId pause = addIcon(course, IconType::Wait, "Pause");
    play("save " + folder.hostPath("lesson.c6p"));
    ASSERT_TRUE(writeSetting("Preferences", "IconSizeReportDelimiter", ";"));

    const std::string played = play("menu Zorbs/Icon Size Report...");
    EXPECT_NE(played.find("alert Icon size report complete"), std::string::npos) << played;
    const Result<Bytes> report = fsReadFile(folder.ref("iconsize (lesson).txt"));
    ASSERT_TRUE(report);
    // A map comes before what it holds, and that before the map's next sibling. The sizes come
    // from iconSizeEstimate itself, so this pins the layout of the lines and not the estimates.
    EXPECT_EQ(asText(*report), "Chapter;Map;" + std::to_string(iconSizeEstimate(map)) + "\r\nSum;Calc;" +
                                   std::to_string(iconSizeEstimate(inside)) + "\r\nPause;Wait;" +
                                   std::to_string(iconSizeEstimate(pause)) + "\r\n");
}

TEST_F(IconSizeReport, CancelEndsItWithItsMessageAndWritesNothing) {
    addIcon(topIcon(kCourseFile), IconType::Wait, "Pause");
    play("save " + folder.hostPath("lesson.c6p"));
    // Escape is waiting when the report starts, as if the author had pressed it at once.
    commands["report"] = {"", [](drive::Call&) {
                              injectKeys({"Esc"});
                              cmdExecute(Command::IconSizeReport);
                          }};
    const std::string played = play("report");
    EXPECT_NE(played.find("alert Icon size report cancelled"), std::string::npos) << played;
    EXPECT_FALSE(fsExists(folder.ref("iconsize (lesson).txt")));
}

}  // namespace
}  // namespace loom
