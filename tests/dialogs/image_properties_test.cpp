#include "core/files/file_ref_disk.h"
#include "displayedit/objects/edited_image.h"
#include "platform/controls/edit.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/property_tags.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/test_course.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kFileItem = 32;

class ImageProperties : public ApplicationTest {
protected:
    std::string picture(const std::string& name, const char* color) {
        return "picture " + folder.hostPath(name) + " 40 30 " + color + "\n";
    }

    std::string importing(const std::string& name) {
        return "choose " + folder.hostPath(name) + "\npress Import...\n";
    }

    static long mediaTags(IconId icon) {
        return std::ranges::count_if(iconPropTags(icon), [](PropertyTag tag) { return isMediaFileTag(tag); });
    }
};

TEST_F(ImageProperties, ThePieceKeepsOnlyTheMediaThatTheImageShowsWhenTheDialogCloses) {
    play(picture("a.png", "FF0000") + picture("b.png", "00FF00") + picture("c.png", "0000FF"));
    for (const auto& [closing, kept] : {std::pair{"OK", "c.png"}, {"Cancel", "a.png"}}) {
        const IconId scene(uint32_t(std::stoul(valueOf(std::string("insert display ") + closing))));
        play(std::string("edit ") + closing + "\nchoose " + folder.hostPath("a.png") +
             "\nmenu File/Import...\nmenu Modify/Image Properties...\n" + importing("b.png") +
             importing("c.png") + "press " + closing + "\nendedit");
        EXPECT_EQ(mediaTags(scene), 1) << closing;
        EXPECT_NE(valueOf(std::string("eval GetIconContents(IconID@\"") + closing + "\")")
                      .find(std::string("#filename:\"") + kept),
                  std::string::npos)
            << closing;
    }
}

// Only a display linked from a library keeps its pictures there; one that lies in a library keeps its own.
// Only a linked picture's file can be typed.
TEST_F(ImageProperties, TheStorageOfAnImageAndWhetherItsFileCanBeTyped) {
    const LibraryIndex library = TestCourse::addLibraryAt(fileRefFromHost(folder.hostPath("pictures.a6l")));
    const IconId scene = TestCourse::addTo(libraryRoot(fileKey(library)), IconType::Display, "Scene");
    play(picture("a.png", "FF0000"));
    const auto fileReadOnly = [] { return isEditReadOnly(dlgItem(dlgActiveDialog(), kFileItem)); };
    windOpen(WindowType::Toolbox, scene.bits());
    EXPECT_EQ(valueOf("choose " + folder.hostPath("a.png") +
                      "\nmenu File/Import...\nmenu Modify/Image Properties...\ntext #34"),
              "Internal");
    EXPECT_TRUE(fileReadOnly());
    play("press OK");

    play("menu Edit/Select All\nkey Delete\nchoosecheck 208\nchoose " + folder.hostPath("a.png") +
         "\nmenu File/Import...\nmenu Modify/Image Properties...");
    EXPECT_EQ(valueOf("text #34"), "External");
    EXPECT_FALSE(fileReadOnly());
    play("press Cancel\nendedit");
}

// A File expression that does not compile holds up OK each time it is pressed, explained, rather than closing
// without it the second time; Cancel, by the button or by Escape, drops it without a word.
TEST_F(ImageProperties, ATypedFileThatIsRefusedHoldsUpOkAndCancelDropsIt) {
    play(picture("a.png", "FF0000") + "insert display Scene\nedit Scene\nchoosecheck 208\nchoose " +
         folder.hostPath("a.png") + "\nmenu File/Import...");
    const std::string typing = "menu Modify/Image Properties...\npress #32\nkey Ctrl+A\ntype =(((\n";
    {
        AlertRecorder alerts;
        const std::string played = play(typing + "press OK\npress OK\nwindows");
        ASSERT_EQ(alerts.shown().size(), 2u) << alerts.lastText();
        EXPECT_EQ(alerts.shown().back().alert, Alert::BadExpression) << alerts.lastText();
        EXPECT_NE(played.find("Properties: Image"), std::string::npos) << played;
        play("press Cancel");
    }
    for (const char* cancel : {"press Cancel", "key Escape"}) {
        const std::string played = play(typing + cancel + "\nwindows");
        EXPECT_EQ(played.find("alert "), std::string::npos) << cancel << "\n" << played;
        EXPECT_EQ(played.find("Properties: Image"), std::string::npos) << cancel << "\n" << played;
    }
    EXPECT_EQ(valueOf("menu Modify/Image Properties...\ntext #32"), folder.hostPath("a.png"));
    play("press Cancel\nendedit");
}

// A file that is no picture is refused and told, and the image keeps its own.
TEST_F(ImageProperties, AFileThatIsNoPictureLeavesTheImageAsItWas) {
    folder.write("note.txt", "hello");
    play(picture("a.png", "FF0000") + "insert display Scene\nedit Scene\nchoose " + folder.hostPath("a.png") +
         "\nmenu File/Import...\nmenu Modify/Image Properties...\n" + importing("note.txt"));
    EXPECT_EQ(valueOf("lastalert"),
              "Unable to import because the following error has occurred: data format is not supported or is "
              "incorrect for this type of icon.");
    EXPECT_EQ(valueOf("text #32"), folder.hostPath("a.png"));
    play("press OK\nendedit");
    EXPECT_NE(valueOf("eval GetIconContents(IconID@\"Scene\")").find("#filename:\"a.png\""),
              std::string::npos);
}

// A picture file that cannot be read as one is refused and told, and the image keeps its own picture and
// size: one cut short, an empty one, and a sound named as a picture.
TEST_F(ImageProperties, ADamagedPictureFileLeavesTheImageAsItWas) {
    play(picture("a.png", "FF0000") + "sound " + folder.hostPath("tone.wav") + " 8000 1 400");
    const std::string whole = folder.read("a.png");
    const std::string tone = folder.read("tone.wav");
    const std::pair<std::string, std::string> damaged[] = {
        {"short.png", whole.substr(0, whole.size() / 2)}, {"empty.png", ""}, {"tone.png", tone}};
    play("insert display Scene\nedit Scene\nchoose " + folder.hostPath("a.png") + "\nmenu File/Import...");
    const std::string before = valueOf("objects");
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        folder.write(name, bytes);
        AlertRecorder alerts;
        play("menu Edit/Select All\nmenu Modify/Image Properties...\n" + importing(name));
        EXPECT_EQ(
            alerts.lastText(),
            "Unable to import because the following error has occurred: data incorrect for this format.");
        EXPECT_EQ(valueOf("text #32"), folder.hostPath("a.png"));
        play("press OK");
        EXPECT_EQ(valueOf("objects"), before);
    }
    play("endedit");
    EXPECT_NE(valueOf("eval GetIconContents(IconID@\"Scene\")").find("#filename:\"a.png\""),
              std::string::npos);
}

// A typed file of a linked picture is named as typed; one that is there and cannot be shown is told too, and
// one that is not there yet is not.
TEST_F(ImageProperties, ATypedFileThatIsThereButNoPictureIsToldAndNamed) {
    play(picture("a.png", "FF0000"));
    const std::string whole = folder.read("a.png");
    folder.write("short.png", whole.substr(0, whole.size() / 2));
    folder.write("note.txt", "hello");
    play("insert display Scene\nedit Scene\nchoosecheck 208\nchoose " + folder.hostPath("a.png") +
         "\nmenu File/Import...");
    const std::pair<std::string, std::string> typed[] = {
        {"short.png",
         "Unable to import because the following error has occurred: data incorrect for this format."},
        {"note.txt",
         "Unable to import because the following error has occurred: data format is not supported or is "
         "incorrect for this type of icon."},
        {"later.png", ""},
    };
    for (const auto& [name, told] : typed) {
        SCOPED_TRACE(name);
        AlertRecorder alerts;
        play("menu Edit/Select All\nmenu Modify/Image Properties...\nset #32 = " + folder.hostPath(name) +
             "\npress Layout");
        EXPECT_EQ(alerts.shown().empty() ? std::string() : alerts.lastText(), told);
        play("press Image");
        EXPECT_EQ(valueOf("text #32"), folder.hostPath(name));
        play("press Cancel");
    }
    // An expression is told of the file that it names.
    for (const auto& [name, told] : typed) {
        SCOPED_TRACE("=" + name);
        AlertRecorder alerts;
        const std::string expression = "=\"" + folder.hostPath("") + "\" ^ \"" + name + "\"";
        play("menu Edit/Select All\nmenu Modify/Image Properties...\nset #32 = " + expression +
             "\npress Layout");
        EXPECT_EQ(alerts.shown().empty() ? std::string() : alerts.lastText(), told);
        play("press Image");
        EXPECT_EQ(valueOf("text #32"), expression);
        play("press Cancel");
    }
    play("endedit");
}

TEST_F(ImageProperties, TheGridPlacesThePictureInTheCellOfItsLastPress) {
    play(picture("a.png", "FF0000") + "insert display Scene\nedit Scene\nchoose " + folder.hostPath("a.png") +
         "\nmenu File/Import...\nmenu Modify/Image Properties...\npress Layout\nset #12 = Cropped");
    const auto placement = [] { return raw(EditedImage::selected()->element()->align); };
    const Window dialog = dlgActiveDialog();
    const Rect grid = windowRectInParent(dlgItem(dialog, 29));
    play("window Properties: Image\nclick " + std::to_string(grid.right - 2) + " " +
         std::to_string(grid.bottom - 2));
    EXPECT_EQ(placement(), 8);
    // A dividing line belongs to the cell above and to the left of it.
    const Point firstLines{grid.width() / 3, grid.height() / 3};
    play("click " + std::to_string(grid.left + firstLines.x) + " " + std::to_string(grid.top + firstLines.y));
    EXPECT_EQ(placement(), 0);
    play("click " + std::to_string(grid.left + firstLines.x + 1) + " " + std::to_string(grid.bottom - 2));
    EXPECT_EQ(placement(), 7);
    // The keyboard clicks the grid where the pointer is not.
    setFocusWindow(dlgItem(dialog, 29));
    play("move 1 1\nkey Space");
    EXPECT_EQ(placement(), 7);
    play("press OK\nwindow");
}

// A scaled or cropped image given no width or height takes its picture's own size, and the fields show it.
TEST_F(ImageProperties, AnImageGivenNoWidthOrHeightTakesItsPicturesSize) {
    play(picture("a.png", "FF0000"));
    for (const auto& [fit, field] : {std::pair{"Scaled", "#19"}, {"Cropped", "#20"}}) {
        play(std::string("insert display ") + fit + "\nedit " + fit + "\nchoose " + folder.hostPath("a.png") +
             "\nmenu File/Import...\nmenu Modify/Image Properties...\npress Layout\nset #12 = " + fit +
             "\nkey Tab\nset #19 = 60\nset #20 = 50\nkey Tab\nset " + field + " = 0\nkey Tab");
        EXPECT_EQ(valueOf("get #19"), "40") << fit;
        EXPECT_EQ(valueOf("get #20"), "30") << fit;
        play("press OK");
        EXPECT_EQ(EditedImage::selected()->bounds().size(), (Size{40, 30})) << fit;
        play("endedit");
    }
}

}  // namespace
}  // namespace loom
