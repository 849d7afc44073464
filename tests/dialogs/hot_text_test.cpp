// Hot text gets its destination from a Navigate icon of its own, which a full file has no room for.

#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {
namespace {

class HotText : public ApplicationTest {
protected:
    /// Takes every icon number that the course has left.
    static void fillCourse() {
        const IconId map = iconCreate(kCourseFile, IconType::Map, "Filler");
        iconLinkLast(map, topIcon(kCourseFile));
        // Each goes first, which needs no walk to the end of a list that grows to thousands.
        while (const IconId icon = iconCreate(kCourseFile, IconType::Wait, "")) iconLinkFirst(icon, map);
    }
};

TEST_F(HotText, AFullCourseSaysWhyADestinationCannotBeGiven) {
    const std::string kStyle =
        "menu Text/Define Styles\npress Add\nset Name = Loose\nset Single Click = on\n";
    const struct {
        std::string name, script;
    } kWays[] = {
        {"its destination in Define Styles", kStyle + "set Navigate To = on\npress #26"},
        {"a style that leads nowhere, applied",
         kStyle + "press Done\nedit Page\ntool Text\nclick 40 60\ntype Hello\nmenu Edit/Select All\n"
                  "menu Text/Apply Styles\nwindow Styles\nclick 40 8"},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.name);
        restartApplication();
        play("insert display Page");
        fillCourse();
        EXPECT_EQ(valueOf(way.script + "\nlastalert"),
                  "Unable to add a new icon.  Too many icons or insufficient memory.");
    }
}

}  // namespace
}  // namespace loom
