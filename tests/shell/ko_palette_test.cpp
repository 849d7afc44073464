/*
 * Drives knowledge-object palettes through the running application, where a category is a folder
 * below koFolder() and an object is a .c6d file in it. Script text given to play and valueOf acts
 * as the user would, direct calls do the dragging and saving, and the checks then look at the
 * disk, the window sizes and the alerts. Paths exist in two forms, the application's own with
 * backslashes and the host's, so pathToHost and pathFromHost stand between koFolder() and
 * std::filesystem. Where files are moved behind the application's back, koBankRefresh has to run
 * before a palette can be expected to show the change.
 */
#include <filesystem>

#include "core/settings/settings.h"
#include "mapwin/library/library_files.h"
#include "mapwin/palette/icon_drag.h"
#include "mapwin/palette/ko_palette.h"
#include "platform/controls/menu.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "platform/windows/window.h"
#include "shell/knowledge_objects_fixture.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/open_files.h"
#include "support/alert_recorder.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_types.h"

namespace loom {
namespace {

// The two kinds of name are treated differently: a category name with a separator, colon or
// control character is refused, while an object's title is turned into a usable file name.
TEST_F(KnowledgeObjects, CategoriesAndFileNamesOfPalettesStayInTheirFolder) {
    for (const std::string_view plain : {"Quiz", "New File", "a.b"})
        EXPECT_TRUE(koCategoryNameIsPlain(plain)) << plain;
    for (const std::string_view outside : {"", ".", "..", "../up", "a\\b", "a/b", "C:x", "tab\there"})
        EXPECT_FALSE(koCategoryNameIsPlain(outside)) << outside;
    // In "..\..\x" the leading dots go, each backslash becomes an underscore and the inner dots
    // stay, which gives "_.._x". A title with nothing left, such as " ... ", becomes "Untitled".
    const std::pair<std::string_view, std::string_view> names[] = {{"Score", "Score"},
                                                                   {"a/b:c", "a_b_c"},
                                                                   {"..\\..\\x", "_.._x"},
                                                                   {"", "Untitled"},
                                                                   {" ... ", "Untitled"}};
    for (const auto& [title, name] : names) EXPECT_EQ(koSafeFileName(title), name) << title;
}

TEST_F(KnowledgeObjects, AnIconDroppedOnAPaletteBecomesAnObjectThatDragsIntoAMap) {
    cmdExecute(Command::ModelPalette);
    const Window palette = wndFindByType(WindowType::KnowledgeObjectPalette);
    ASSERT_TRUE(palette);
    const IconId icon(uint32_t(std::stoul(valueOf("insert calc a/b:c"))));
    play("selecticon a/b:c");
    const std::string folder = pathToHost(koFolder()).value() + "Model Palette/";
    // The same icon is dropped twice, so the second save meets a file named a_b_c.c6d and has to
    // take the next free name, a_b_c1.c6d, instead of replacing the first.
    for (int drop = 0; drop < 2; ++drop) {
        iconPaletteBeginDrag(icon);
        iconPaletteDrop(clientToScreen(palette, {10, 10}), false);
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "a_b_c.c6d"));
    EXPECT_TRUE(std::filesystem::exists(folder + "a_b_c1.c6d"));
    // Both stand in one row; the bottom edge keeps whole rows, a side whole columns.
    EXPECT_EQ(clientRect(palette).size(), (Size{56, 26}));
    Rect edge = windowRect(palette);
    // The Sizing message tells the palette which edge is being dragged before the size changes. A
    // cell is 28 wide and a further row adds 23, so 26 + 23 = 49 high holds two rows, and the two
    // objects then need one column.
    sendMessage(Message::withPayload(palette, Msg::Sizing, edge, raw(HitArea::Bottom)));
    resizeWindow(palette, {windowRect(palette).width(), windowRect(palette).height() + 23});
    EXPECT_EQ(clientRect(palette).size(), (Size{28, 49}));
    // Ends the drag of the bottom edge. The next resize comes without a Sizing message and goes by
    // width: 28 + 28 = 56 makes two columns, and the height falls back to one row.
    sendMessage(palette, Msg::ExitSizeMove);
    resizeWindow(palette, {windowRect(palette).width() + 28, windowRect(palette).height()});
    EXPECT_EQ(clientRect(palette).size(), (Size{56, 26}));

    // While the category's folder is gone, the author is told why the icon was not saved.
    const std::string away = folder.substr(0, folder.size() - 1) + " away";
    // The closing slash is cut off before " away" is added; with it, the new name would lie inside
    // the folder that is being renamed.
    std::filesystem::rename(folder, away);
    AlertRecorder alerts;
    iconPaletteBeginDrag(icon);
    iconPaletteDrop(clientToScreen(palette, {10, 10}), false);
    EXPECT_NE(alerts.lastText().find("Unable to save the file"), std::string::npos) << alerts.lastText();
    EXPECT_EQ(alerts.take(), std::vector{Alert::SaveFailed});
    // The failed save must not have created the folder again, which would also make the rename
    // back collide with it.
    EXPECT_FALSE(std::filesystem::exists(folder));
    std::filesystem::rename(away, folder);

    play("new");
    iconPaletteBeginModelDrag(pathFromHost(folder + "a_b_c.c6d"), {});
    const Window map = wndFindByType(WindowType::Map);
    iconPaletteDrop(clientToScreen(map, {30, 40}), false);
    // The icon in the map carries the title of the original, slash and colon included, and not the
    // a_b_c of the file name.
    EXPECT_NE(play("flow").find("Calc a/b:c"), std::string::npos) << play("flow");

    // Only a map takes a knowledge object: a library is left as it was, and nothing is said.
    const LibraryIndex library = libNewCommand();
    // Empties the recorder, so that the check after the drop sees only alerts that the drop itself
    // raised.
    alerts.take();
    iconPaletteBeginModelDrag(pathFromHost(folder + "a_b_c.c6d"), {});
    iconPaletteDrop(clientToScreen(fileRecord(library)->window, {60, 40}), false);
    EXPECT_FALSE(iconFirstChild(libraryRoot(fileKey(library))));
    EXPECT_EQ(alerts.take(), std::vector<Alert>()) << alerts.lastText();
}

TEST_F(KnowledgeObjects, ASecondPaletteOpensBesideTheFirst) {
    cmdExecute(Command::ModelPalette);
    cmdExecute(Command::ModelPalette);
    std::vector<Rect> places;
    wndForEach([&](const WindowEntry& entry) {
        if (entry.type == WindowType::KnowledgeObjectPalette)
            places.push_back(windowRectInParent(entry.window));
        // Returning true lets the walk go on to the second palette.
        return true;
    });
    ASSERT_EQ(places.size(), 2u);
    // The registry's order is left open: the larger left edge belongs to the palette on the right,
    // the smaller right edge to the other. With palettes from 100 to 160 and from 160 to 220 both
    // sides give 160, so they touch without a gap or an overlap.
    EXPECT_EQ(std::max(places[0].left, places[1].left), std::min(places[0].right, places[1].right));
    EXPECT_EQ(places[0].top, places[1].top);
}

TEST_F(KnowledgeObjects, AModelSavedIntoTheFolderShowsInItsPaletteAndWindowAtOnce) {
    cmdExecute(Command::ModelPalette);
    const Window palette = wndFindByType(WindowType::KnowledgeObjectPalette);
    ASSERT_TRUE(palette);
    // Both windows are open before anything is saved, and no refresh is asked for here, so each
    // has to take up the new objects by itself.
    play("menu Window/Knowledge Objects");
    saveObject("Model Palette", "One");
    saveObject("Model Palette", "Two");
    // The palette keeps its one column, and grows by a row.
    EXPECT_EQ(clientRect(palette).size(), (Size{28, 49}));
    EXPECT_EQ(valueOf("window Knowledge Objects\nchoices #6"), "One, Two");
}

TEST_F(KnowledgeObjects, TheObjectThatAPaletteMenuIsAboutStandsOutWhileItIsOpen) {
    cmdExecute(Command::ModelPalette);
    const Window palette = wndFindByType(WindowType::KnowledgeObjectPalette);
    saveObject("Model Palette", "Score");
    // Samples the palette's first cell, 28 pixels wide and 23 high from row 3 down, with a new
    // device context each time so that the current picture is read.
    const auto cellPixels = [&] {
        std::vector<uint32_t> pixels;
        const OwnedDc dc = windowDc(palette);
        for (int y = 3; y < 26; ++y) {
            for (int x = 0; x < 28; ++x) pixels.push_back(getPixel(dc, {x, y}).value_or(Color()).toHex());
        }
        return pixels;
    };
    play("wait 10");
    const std::vector<uint32_t> plain = cellPixels();
    std::vector<uint32_t> whileOpen;
    // The responder runs while the menu is open, the one moment at which the highlighted cell can
    // be sampled. Returning nullopt closes the menu without a choice.
    setPopupMenuResponder([&](Menu, Window) {
        whileOpen = cellPixels();
        return std::nullopt;
    });
    play("window Model Palette\nrightclick 10 10\nwait 10");
    // The responder holds references to locals of this test and must be gone before they are.
    setPopupMenuResponder({});
    EXPECT_NE(whileOpen, plain);
    EXPECT_EQ(cellPixels(), plain);
}

TEST_F(KnowledgeObjects, DeleteIconRemovesTheObjectAndOfAShortcutOnlyTheShortcut) {
    saveObject("Quiz", "Question");
    saveObject("Quiz", "Shared");
    const std::string quiz = pathToHost(koFolder()).value() + "Quiz/";
    // Shared becomes a shortcut: its file moves out of the category, and a .lnk symbolic link in
    // the category points to it. The bank is refreshed afterwards because these steps go past it.
    std::filesystem::rename(quiz + "Shared.c6d", folder.hostPath("Shared.c6d"));
    std::filesystem::create_symlink(folder.hostPath("Shared.c6d"), quiz + "Shared.c6d.lnk");
    koBankRefresh();
    const Window palette = koPaletteCreate(koFolder() + "Quiz\\");
    ASSERT_TRUE(palette);
    setPopupMenuResponder([](Menu, Window) { return std::optional(2); });
    // The second cell starts at 28, so x = 42 is its middle. The right-hand object goes first,
    // which leaves Question in the first cell for the click at 14.
    play("window Quiz\nrightclick 42 14");
    EXPECT_TRUE(std::filesystem::exists(folder.hostPath("Shared.c6d")));
    EXPECT_FALSE(std::filesystem::is_symlink(quiz + "Shared.c6d.lnk"));
    play("window Quiz\nrightclick 14 14");
    setPopupMenuResponder({});
    EXPECT_FALSE(std::filesystem::exists(quiz + "Question.c6d"));
    EXPECT_TRUE(koBankObjects(*koBankFindByPath(koFolder() + "Quiz\\")).empty());
}

TEST_F(KnowledgeObjects, ANewCategoryMustBeOnePlainFolderName) {
    cmdExecute(Command::ModelPalette);
    ASSERT_TRUE(wndFindByType(WindowType::KnowledgeObjectPalette));
    saveObject("Model Palette", "Score");
    koBankRefresh();
    // The first name would lead out of the folder and is refused with the window still open, so
    // the script can type Quiz into the same field and press OK again.
    const std::string printed = play(
        "window Model Palette\npopup New Category\nrightclick 10 10\nwindow New Category\nset #3 = "
        "../Outside\n"
        "press OK\nwindow New Category\nset #3 = Quiz\npress OK");
    EXPECT_FALSE(std::filesystem::exists(pathToHost(koFolder()).value() + "../Outside"));
    EXPECT_TRUE(std::filesystem::is_directory(pathToHost(koFolder()).value() + "Quiz")) << printed;
    // The palette follows the object into the new category, which is why the next script addresses
    // it by the title Quiz.
    EXPECT_EQ(windowText(wndFindByType(WindowType::KnowledgeObjectPalette)), "Quiz");

    // Back in its category, the object is deleted from its pop-up menu.
    play(
        "window Quiz\npopup Model Palette\nrightclick 10 10\nwindow Model Palette\npopup Delete Icon\n"
        "rightclick 10 10");
    EXPECT_FALSE(std::filesystem::exists(pathToHost(koFolder()).value() + "Model Palette/Score.c6d"));
}

TEST_F(KnowledgeObjects, OpenPalettesComeBackAtTheNextStart) {
    cmdExecute(Command::ModelPalette);
    koPalettesSave();
    const std::string kept = readSetting("Palettes", "palette1");
    // A kept palette is its folder as shown to people, a semicolon, and then the four edges of its
    // place.
    EXPECT_EQ(kept.substr(0, kept.find(';')), pathForPeople(koFolder() + "Model Palette\\"));
    // A key that does not parse is passed over. A place on a screen that is no longer there, or beyond this
    // one, comes back onto the screen.
    const std::string folder = kept.substr(0, kept.find(';') + 1);
    ASSERT_TRUE(writeSetting("Palettes", "palette2", folder + "2000,3000,2051,3036"));
    // The good entry now stands only under palette2, so a start that gave up at the unreadable
    // palette1 would open nothing.
    ASSERT_TRUE(writeSetting("Palettes", "palette1", "no path here"));
    restartApplication();
    const Window palette = wndFindByType(WindowType::KnowledgeObjectPalette);
    ASSERT_TRUE(palette);
    EXPECT_EQ(windowText(palette), "Model Palette");
    EXPECT_TRUE(Rect::at({}, desktopSize()).contains(windowRect(palette)));
}

}  // namespace
}  // namespace loom
