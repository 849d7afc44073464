/*
 * Puts an embedded object into a stored display and checks that commands needing the object's own
 * program only show an alert, leaving objects and pixels as they were. The fixture closes the
 * page, stores a picture written record by record and opens the page again, so the editor works
 * from the stored form. The last test uses the plain editor fixture to show that a linked display
 * accepts no insertions.
 */
#include "displayedit/editor_fixture.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/session/display_storing.h"
#include "graphics/picture/pig_writer.h"
#include "storage/icons/icon_types.h"
#include "storage/slots/file_slot.h"
#include "support/test_course.h"

namespace loom {
namespace {

// The clicks at 140 140 hit the middle of this square, well away from the rectangle.
constexpr Rect kOleBounds{130, 130, 150, 150};

/// A display that an older program wrote with an embedded object in it, beside a rectangle.
class OleObjects : public EditorTest {
protected:
    OleObjects() {
        play("endedit");
        PigWriter writer(kCourseFile);
        writer.write(RectShape{{10, 10, 50, 40}});
        writer.write(PigEmbedded{PigOpcode::Ole, kOleBounds, asBytes("ole")});
        EXPECT_TRUE(dispEditStore(page, writer.finish()));
        play("edit Page");
    }

    static std::string said(const std::string& output) {
        // Returns the rest of the line after the six characters of "alert ", or nothing if there
        // is no alert. Without a line break the length becomes very large and substr stops at the
        // end of the text.
        const size_t at = output.find("alert ");
        return at == output.npos ? std::string() : output.substr(at + 6, output.find('\n', at) - at - 6);
    }
};

TEST_F(OleObjects, WhatNeedsTheObjectsOwnProgramSaysItIsNotAvailableAndChangesNothing) {
    const size_t before = lookUnselected();
    EXPECT_EQ(valueOf("menustate Edit/OLE Object/Make Static..."), "disabled");
    // Inserting one needs OLE, which is never there.
    EXPECT_EQ(valueOf("menustate Insert/OLE Object..."), "disabled");

    // Make Static was disabled with nothing selected; selecting the object is what lets the
    // commands below run and answer.
    onPage("click 140 140");
    ASSERT_EQ(tbSelectedEdited().size(), 1u);
    EXPECT_EQ(valueOf("menustate Modify/Image Properties..."), "disabled");
    for (const std::string item : {"Attributes", "Convert", "Make Static"}) {
        EXPECT_EQ(said(play("menu Edit/OLE Object/" + item + "...")),
                  "\"Edit > OLE Object > " + item + "\" is not available in this version of Courseloom.");
    }
    EXPECT_NE(said(play("window Presentation Window\ndoubleclick 140 140")).find("is not available"),
              std::string::npos);
    EXPECT_EQ(play("windows").find("Properties: Image"), std::string::npos);
    EXPECT_EQ(objects(), "rect 10 10 50 40, *picture 130 130 150 150");
    EXPECT_EQ(lookUnselected(), before);
}

TEST_F(EditorTest, NothingIsInsertedIntoALinkedDisplay) {
    // The copied rectangle gives the Paste into the library's display something to insert, before
    // a display linked to it is opened.
    onPage("tool Rectangle\ndrag 20 20 100 80\nmenu Edit/Copy\nendedit");
    const IconId master = TestCourse::addTo(
        libraryRoot(fileKey(TestCourse::addLibraryAt(folder.ref("l.c6l")))), IconType::Display, "Master");
    ASSERT_TRUE(dispEditOpen(master));
    play("menu Edit/Paste\nendedit");
    ASSERT_TRUE(dispEditOpen(TestCourse::addLinked(master)));
    for (const std::string item : {"Insert/Image...", "Insert/OLE Object..."})
        EXPECT_EQ(valueOf("menustate " + item), "disabled") << item;
}

}  // namespace
}  // namespace loom
