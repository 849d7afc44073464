/*
 * Plays scripts against the running program to check how knowledge objects get from model files on
 * disk into a flowline, and how their wizards are found, started and waited for. A test usually
 * saves models into the folder first, then opens the window or calls koBankRefresh, and compares
 * the text that play and valueOf return. Wizards are either shell scripts that record their
 * arguments, or are stood in for by filling wizardLink() and calling wizWaitForTool, which reaches
 * the toolEnded hook. That hook and the menu and file-chooser responders outlive a call, so a test
 * that sets one puts it back before the locals it refers to are gone.
 */
#include <filesystem>
#include <fstream>

#include "core/settings/settings.h"
#include "dialogs/knowledge/ko_lists.h"
#include "dialogs/knowledge/new_project.h"
#include "drive/flowline_builder.h"
#include "graphics/glyphs/icon_glyphs.h"
#include "mapwin/palette/icon_drag.h"
#include "mapwin/palette/icon_templates.h"
#include "media/host.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/tool_wait.h"
#include "media/tools/wizard_run.h"
#include "platform/controls/file_chooser.h"
#include "platform/controls/menu.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "shell/knowledge_objects_fixture.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "toolkit/commands/commands.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"
#include "toolkit/windows/window_types.h"

namespace loom {
namespace {

TEST_F(KnowledgeObjects, TheWindowListsTheCategoriesAndPutsAnObjectIntoTheFlowline) {
    saveObject("Quiz", "Question");
    saveObject("Quiz", "Score");
    saveObject("Media", "Clip");
    // Deeper lies one level inside a category and is listed after the categories; Hidden lies two
    // levels inside and must not show up.
    std::filesystem::create_directories(pathToHost(koFolder()).value() + "Quiz/Deeper/Hidden");
    // saveObject leaves its calculation icons in the open file, so a new file is needed before the
    // flowline can tell what the window put in.
    play("new\nmenu Window/Knowledge Objects\nwindow Knowledge Objects");
    EXPECT_EQ(valueOf("choices #4"), "[All], Media, Quiz, Deeper");
    // With [All] chosen, the objects of both categories are merged by name, so Clip from Media
    // comes before Question from Quiz.
    EXPECT_EQ(valueOf("choices #6"), "Clip, Question, Score");
    // The choice of Quiz stays in force for the mouse steps below: the first row is now Question,
    // where under [All] it would be Clip.
    EXPECT_EQ(valueOf("set #4 = Quiz\nchoices #6"), "Question, Score");

    const Window list = childWindowById(wndFindByType(windowTypeOf(DialogId::KnowledgeObjects)), 6);
    const Rect place = windowRectInParent(list);
    // The script takes points relative to the Knowledge Objects window, so the list's place in its
    // parent is added. 8 down from the list's top falls in the first row, Question.
    play("window Knowledge Objects\ndoubleclick " + std::to_string(place.left + 12) + ' ' +
         std::to_string(place.top + 8) + "\nflow");
    EXPECT_NE(play("flow").find("Calc Question"), std::string::npos) << play("flow");

    // An object's picture dragged onto the map puts it in where it is let go.
    const Window window = wndFindByType(windowTypeOf(DialogId::KnowledgeObjects));
    // Both ends of a drag are given in the Knowledge Objects window's coordinates, so the point
    // 30, 40 on the map goes through screen coordinates to get there. The drag starts 40 below the
    // list's top, in the second row, Score.
    const Point onMap = screenToClient(window, clientToScreen(wndFindByType(WindowType::Map), {30, 40}));
    play("window Knowledge Objects\ndrag " + std::to_string(place.left + 18) + ' ' +
         std::to_string(place.top + 40) + ' ' + std::to_string(onMap.x) + ' ' + std::to_string(onMap.y));
    EXPECT_NE(play("flow").find("Calc Score"), std::string::npos) << play("flow");
}

TEST_F(KnowledgeObjects, AnObjectLetGoOverALibraryPutsNothingInAndLeavesTheLibraryWhereItWas) {
    saveObject("Quiz", "Question");
    play("new\nmenu File/New/Library\nmenu Window/Knowledge Objects");
    const Window map = wndFindByType(WindowType::Map);
    const Window library = wndFindByType(WindowType::Library);
    ASSERT_TRUE(map && library);
    // Beside the map, out from under the Knowledge Objects window.
    setWindowRect(library, Rect::at({windowRectInParent(map).right + 20, windowRectInParent(map).top},
                                    windowRect(library).size()));
    // The map has to be the top document before the drag; otherwise the last check could not tell
    // whether the drop brought the library forward.
    wndBringToFront(map);
    ASSERT_EQ(wndTopDocumentWindow(), map);
    const Window window = wndFindByType(windowTypeOf(DialogId::KnowledgeObjects));
    const Rect place = windowRectInParent(childWindowById(window, 6));
    const Point onLibrary = screenToClient(window, windowRect(library).center());
    // The whole flowline text is kept, so an icon put in at any place, under any title, would show
    // as a difference.
    const std::string before = play("flow");
    play("window Knowledge Objects\ndrag " + std::to_string(place.left + 18) + ' ' +
         std::to_string(place.top + 8) + ' ' + std::to_string(onLibrary.x) + ' ' +
         std::to_string(onLibrary.y));
    EXPECT_EQ(play("flow"), before);
    EXPECT_EQ(wndTopDocumentWindow(), map);
}

TEST_F(KnowledgeObjects, AScriptsRefreshListsWhatTheFolderHoldsNow) {
    // The fixture removed the folder itself, so it is made again, empty: the window then has [All]
    // and no categories to list.
    std::filesystem::create_directories(pathToHost(koFolder()).value());
    play("menu Window/Knowledge Objects\nwindow Knowledge Objects");
    EXPECT_EQ(valueOf("choices #4"), "[All]");
    // The folder is made behind the open window's back, so Fresh can get into the list only
    // through the refresh that follows.
    std::filesystem::create_directories(pathToHost(koFolder()).value() + "Fresh");
    EXPECT_EQ(valueOf("eval KORefresh()"), "0");
    EXPECT_EQ(valueOf("window Knowledge Objects\nchoices #4"), "[All], Fresh");
}

TEST_F(KnowledgeObjects, TheWindowsListGrowsByWholeLinesAndTheDescriptionMovesDownBelowIt) {
    play("new\nmenu Window/Knowledge Objects");
    const Window window = wndFindByType(windowTypeOf(DialogId::KnowledgeObjects));
    // Places are read anew on each call because the items move with the window; list and
    // description below keep the places from before the first resize.
    const auto place = [&](int item) { return windowRectInParent(childWindowById(window, item)); };
    const Rect list = place(6), description = place(8);
    const int line = koListEntryHeight();
    const Size size = windowRect(window).size();
    // The window grows by three and a half lines, of which the list may take three. With a line of
    // 20 that is 70 more for the window and 60 for the list.
    resizeWindow(window, {size.width + 40, size.height + 3 * line + line / 2});
    EXPECT_EQ(place(6).height(), list.height() + 3 * line);
    EXPECT_EQ(place(6).width(), list.width() + 40);
    EXPECT_EQ(place(8).top, description.top + 3 * line);
    EXPECT_EQ(place(8).height(), description.height());
    // The half line left over counts once the window grows again.
    resizeWindow(window, {size.width + 40, size.height + 4 * line + 1});
    // Against the size just before, the window grew by little more than half a line. With a line
    // of 20 it went from 70 to 81 extra, yet the list must go from 60 to 80, which works only if
    // the earlier 10 were not forgotten.
    EXPECT_EQ(place(6).height(), list.height() + 4 * line);
    EXPECT_EQ(place(8).top, description.top + 4 * line);
}

TEST_F(KnowledgeObjects, TheWindowComesBackWhereItWasLeftAndWhollyInASmallerWorkspace) {
    const WindowType type = windowTypeOf(DialogId::KnowledgeObjects);
    const auto placeInMain = [type] {
        return mapWindowRect({}, wndMainWindow(), windowRect(wndFindByType(type)));
    };
    // This place reaches to 700 both across and down, so it cannot be restored as it stands in the
    // main window of 640 by 480 used in the second round.
    const Rect left = Rect::at({300, 200}, {400, 500});
    play("menu Window/Knowledge Objects");
    setWindowRect(wndFindByType(type), left);
    play("save " + folder.hostPath("kept.c6p"));
    // The empty rectangle means the main window keeps its starting size, where the exact place is
    // expected back. In the second round it is enough that the window lies wholly in the
    // workspace.
    for (const Rect main : {Rect(), Rect{0, 0, 640, 480}}) {
        restartApplication();
        // The main window gets its size before the file is opened, because opening the file is
        // what brings the Knowledge Objects window back and fits it in.
        if (!main.empty()) {
            showWindow(wndMainWindow(), ShowCommand::Restore);
            setWindowRect(wndMainWindow(), main);
        }
        play("open " + folder.hostPath("kept.c6p"));
        ASSERT_TRUE(wndFindByType(type));
        if (main.empty()) {
            EXPECT_EQ(placeInMain(), left);
        }
        EXPECT_TRUE(wndWorkspaceRect().contains(placeInMain()));
    }
}

TEST_F(KnowledgeObjects, ACategoryThroughAShortcutIsListedByItsNameAndReadAtItsTarget) {
    saveObject("Quiz", "Question");
    saveObject("Apart", "Clip");
    const std::string root = pathToHost(koFolder()).value();
    std::filesystem::create_directories(root + "Apart/Inside");
    std::filesystem::create_directories(root + "Quiz/Deeper");
    // Moving Apart out of the knowledge-objects folder leaves the link as the one way to it. A
    // rename works only within one file system and throws otherwise, so both folders have to lie
    // on the same one.
    std::filesystem::rename(root + "Apart", folder.hostPath("Apart"));
    std::filesystem::create_directory_symlink(folder.hostPath("Apart"), root + "Linked.lnk");
    // The folders were moved and linked directly on disk, so the bank has to read them again
    // before it is asked.
    koBankRefresh();

    // A category's folders come after the categories beside it.
    std::vector<std::string> categories;
    for (const size_t category : koBankCategories()) categories.push_back(koBank()[category].name);
    // The link is listed without its .lnk ending. Inside belongs to Linked and Deeper to Quiz, and
    // both follow the two top categories in the order of their parents.
    EXPECT_EQ(categories, (std::vector<std::string>{"Linked", "Quiz", "Inside", "Deeper"}));
    // Categories and objects are handed out as indexes into koBank(), not as entries, so each has
    // to be looked up there.
    const size_t linked = koBankCategories().front();
    EXPECT_FALSE(koBank()[linked].shortcut.empty());
    EXPECT_TRUE(koBank()[koBankCategories()[1]].shortcut.empty());
    // A category's path ends in a backslash, here too, where it is the link's target;
    // koBankFindByPath is given the same form below.
    EXPECT_EQ(koBank()[linked].path, pathFromHost(folder.hostPath("Apart")) + '\\');
    ASSERT_EQ(koBankObjects(linked).size(), 1u);
    EXPECT_EQ(koBank()[koBankObjects(linked).front()].path, pathFromHost(folder.hostPath("Apart/Clip.c6d")));
    // A model saved there shows at once.
    play("insert calc Later\nselecticon Later\nchoose " + folder.hostPath("Apart/Later.c6d"));
    cmdExecute(Command::SaveInModel);
    // No refresh is called after the save. The category is found by its path again instead of
    // through the index kept in linked, which was taken before the bank changed.
    EXPECT_EQ(koBankObjects(*koBankFindByPath(pathFromHost(folder.hostPath("Apart")) + '\\')).size(), 2u);

    // A palette switched to it is titled by its name.
    cmdExecute(Command::ModelPalette);
    const Window palette = wndFindByType(WindowType::KnowledgeObjectPalette);
    // The popup menu is answered by this function, so it must be set before the right click. In
    // this menu the item for a category has its index in the bank plus 3.
    setPopupMenuResponder([&](Menu, Window) {
        return std::optional(int(*koBankFindByPath(pathFromHost(folder.hostPath("Apart")) + '\\')) + 3);
    });
    play("window Model Palette\nrightclick 10 10");
    // An empty responder takes the answer away again, so that later popup menus do not get it.
    setPopupMenuResponder({});
    EXPECT_EQ(windowText(palette), "Linked");
}

TEST_F(KnowledgeObjects, EachUnreadableModelIsReportedAndLeftOut) {
    saveObject("Quiz", "Question");
    const std::string folderPath = pathToHost(koFolder()).value() + "Quiz/";
    // One file has content that is no model and the other has no bytes at all; both must be
    // reported, and neither may keep Question from being listed.
    std::ofstream(folderPath + "Broken.c6d") << "not a model at all";
    std::ofstream(folderPath + "Empty.c6d");
    // The recorder has to be in place before the refresh, since that is when the alerts come up.
    AlertRecorder alerts;
    koBankRefresh();
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[0].alert, Alert::ModelNotice);
    EXPECT_NE(alerts.shown()[0].text.find(folderPath + "Broken.c6d\" is damaged"), std::string::npos)
        << alerts.shown()[0].text;
    EXPECT_NE(alerts.shown()[1].text.find(folderPath + "Empty.c6d"), std::string::npos)
        << alerts.shown()[1].text;
    play("new\nmenu Window/Knowledge Objects\nwindow Knowledge Objects");
    EXPECT_EQ(valueOf("choices #6"), "Question");
}

TEST_F(KnowledgeObjects, AnObjectShowsThePictureOfItsFirstIconsKind) {
    // The script answers an insert with the new icon's number as decimal text, which is turned
    // back into an IconId here.
    const IconId decision(uint32_t(std::stoul(valueOf("insert decision Choice"))));
    // Without this the decision would have the sequential picture, which is also what the type
    // falls back to, and the check could not tell a stored picture from the fallback.
    iconSetInfo(decision, sel::kDecisionBranching, DecisionBranching::RandomToAnyPath);
    const std::string folderPath = pathToHost(koFolder()).value() + "Quiz";
    std::filesystem::create_directories(folderPath);
    play("selecticon Choice\nchoose " + folderPath + "/Choice.c6d");
    cmdExecute(Command::SaveInModel);
    koBankRefresh();
    const std::vector<size_t> objects = koBankObjects(0);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(koEntryPicture(koBank()[objects.front()]), Glyph::DecisionRandom);

    // A number that icons of the type never show, as a damaged file may hold, gives the type's picture.
    const std::tuple<IconType, int32_t, Glyph> pictures[] = {
        {IconType::Calc, raw(Glyph::Script), Glyph::Script},
        {IconType::Navigate, raw(Glyph::NavigateCallSearch), Glyph::NavigateCallSearch},
        {IconType::Decision, raw(Glyph::Calc), Glyph::DecisionSequential},
        {IconType::Display, 9999, Glyph::Display},
        {IconType::KnowledgeObject, -1, Glyph::KnowledgeObject}};
    // The Calc glyph's number is a real glyph but not one a decision shows, so the decision falls
    // back to DecisionSequential; 9999 and -1 fall back in the same way.
    for (const auto& [type, number, shown] : pictures)
        EXPECT_EQ(mapModelPicture(type, number), shown) << number;

    // An object of several icons is dragged as a stack of its picture.
    play("new\ninsert calc First\ninsert calc Second\nmenu Edit/Select All\nchoose " + folderPath +
         "/Pair.c6d");
    cmdExecute(Command::SaveInModel);
    koBankRefresh();
    const std::vector<size_t> both = koBankObjects(0);
    ASSERT_EQ(both.size(), 2u);
    // The two objects are told apart by name, so the test does not depend on their order. Both
    // references point into the bank, so it must not be refreshed while they are in use.
    const KoEntry& pair = koBank()[both[koBank()[both[0]].name == "Pair" ? 0 : 1]];
    const KoEntry& single = koBank()[both[koBank()[both[0]].name == "Pair" ? 1 : 0]];
    ASSERT_TRUE(pair.summary.severalIcons);
    const Size one = glyphBitmap(koEntryPicture(pair), koEntryLook(pair)).size();
    EXPECT_GT(koEntryDragPicture(pair).width(), one.width);
    EXPECT_GT(koEntryDragPicture(pair).height(), one.height);
    // A single icon's drag picture has exactly the size of its glyph, while the stack above is
    // larger in both directions.
    EXPECT_EQ(koEntryDragPicture(single).size(), glyphBitmap(koEntryPicture(single)).size());
}

TEST_F(KnowledgeObjects, NewProjectOffersTheNewFileCategoryUnlessTheAuthorSwitchedItOff) {
    // Neither a missing nor an empty category is offered.
    EXPECT_FALSE(koNewProjectWanted(false));
    // The category exists now but holds no model, which counts the same as having no category.
    std::filesystem::create_directories(pathToHost(koFolder()).value() + "New File");
    koBankRefresh();
    EXPECT_FALSE(koNewProjectWanted(false));
    saveObject("New File", "Lesson");
    koBankRefresh();
    EXPECT_TRUE(koNewProjectWanted(true));
    // Switched off in any letter case, it is still offered by File > New > Project.
    ASSERT_TRUE(writeSetting("View", "NewFileDialog", "NO"));
    // With true, as for File > New > File, the setting is obeyed; with false, as for File > New >
    // Project, it is passed over. So NO gives false here and true on the next line.
    EXPECT_FALSE(koNewProjectWanted(true));
    EXPECT_TRUE(koNewProjectWanted(false));

    // The setting still says NO, so no dialog comes up and the new file stays without Lesson.
    play("new\nmenu File/New/File\nflow");
    EXPECT_EQ(play("flow").find("Lesson"), std::string::npos) << play("flow");
    play("menu File/New/Project\nwindow New Project\nset #10 = on\npress OK");
    EXPECT_NE(play("flow").find("Calc Lesson"), std::string::npos) << play("flow");
    // OK stores the state of item 10, the switch for the dialog, so the earlier NO is replaced by
    // yes. That is why plain File > New > File brings up the dialog in the next step.
    EXPECT_EQ(readSetting("View", "NewFileDialog"), "yes");
    // None leaves the file empty, and Cancel keeps the setting as it was.
    play("new\nmenu File/New/File\nwindow New Project\nset #10 = off\npress None");
    EXPECT_EQ(play("flow").find("Lesson"), std::string::npos) << play("flow");
    // None puts no object in but still stores the switch, unlike Cancel and the close box below.
    EXPECT_EQ(readSetting("View", "NewFileDialog"), "no");
    // The switch is set to on while the stored value is no, so a Cancel that stored it after all
    // would show up as yes.
    play("new\nmenu File/New/Project\nwindow New Project\nset #10 = on\npress Cancel");
    EXPECT_EQ(readSetting("View", "NewFileDialog"), "no");
    // So does the close box.
    play("new\nmenu File/New/Project\nwindow New Project\nset #10 = on\nclosebox");
    EXPECT_EQ(play("flow").find("Lesson"), std::string::npos) << play("flow");
    EXPECT_EQ(readSetting("View", "NewFileDialog"), "no");
}

TEST_F(KnowledgeObjects, TheWindowComesWithANewFileWhenTheSettingAsks) {
    const WindowType type = windowTypeOf(DialogId::KnowledgeObjects);
    // The open file is closed first, so the window is looked for after a file that was made on its
    // own, once without the setting and once with it.
    play("close\nmenu File/New/File");
    EXPECT_FALSE(wndFindByType(type));
    ASSERT_TRUE(writeSetting("View", "KOWindow", "1"));
    play("close\nmenu File/New/File");
    EXPECT_TRUE(wndFindByType(type));
    // The window that came along must not become the one the script works on; that remains the
    // new, untitled file.
    EXPECT_EQ(play("window"), "ok [Untitled]\n");
}

TEST_F(KnowledgeObjects, NewProjectComesUpWithTheToolbarOfTheNewFile) {
    saveObject("New File", "Lesson");
    koBankRefresh();
    // Down the middle of the Cut button, which shows enabled while an icon is selected.
    std::string column;
    // Walks along the toolbar at height 14 to the first x that belongs to Cut, its left edge. It
    // then asks for the 22 pixels from y 4 to 25, 13 to the right of that edge, and stops, as
    // column is no longer empty.
    for (int x = 0; x < clientRect(tbarWindow()).width() && column.empty(); ++x) {
        if (tbarCommandAt({x, 14}) != Command::Cut) continue;
        for (int y = 4; y < 26; ++y) {
            // The points are kept in screen coordinates, so the same script text can be played
            // again while the dialog is the current window.
            const Point at = clientToScreen(tbarWindow(), {x + 13, y});
            column += "screenpixel " + std::to_string(at.x) + ' ' + std::to_string(at.y) + '\n';
        }
    }
    ASSERT_FALSE(column.empty());
    // saveObject left the Lesson icon in the open file, so there is something to select and Cut is
    // drawn enabled.
    play("selecticon Lesson\nwait 10");
    const std::string selected = play(column);
    // The dialog comes up before the program was idle again, with the closed file's toolbar unless it sees to
    // it: in the new file nothing can be cut.
    const std::string inDialog = play("close\nmenu File/New/Project\nwindow New Project\nwait 10\n" + column);
    // The second script ends with the same pixel queries, so its last characters are compared with
    // the first answer. The size check keeps the subtraction below from wrapping round.
    ASSERT_GT(inDialog.size(), selected.size());
    EXPECT_NE(inDialog.substr(inDialog.size() - selected.size()), selected) << selected;
}

TEST_F(KnowledgeObjects, AnInsertedObjectStartsItsWizardForItsIcon) {
    play("eval InsertIcon(15)");
    // The new icon is the only one in the file, so it is the first child of the top icon; its type
    // is checked because the script gave just the number 15.
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    ASSERT_EQ(iconType(object), IconType::KnowledgeObject);
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, recordingWizard()), Error::None);
    // These marks are set before the model is saved so that they travel with it: one has the
    // wizard run on insertion, the other has the icon locked then.
    iconSetInfo(object, sel::kWizardRunInsert, true);
    iconSetInfo(object, sel::kWizardLockInsert, true);
    ASSERT_TRUE(iconSetTitle(object, "Wizard"));
    // The model holds more than the object.
    play("hand end\ninsert wait Pause\nselecticon Wizard, Pause");
    const std::string model = pathToHost(koFolder()).value() + "Quiz/Wizard.c6d";
    std::filesystem::create_directories(pathToHost(koFolder()).value() + "Quiz");
    play("choose " + model);
    cmdExecute(Command::SaveInModel);

    play("new\nmenu Window/Knowledge Objects\nwindow Knowledge Objects");
    const Window list = childWindowById(wndFindByType(windowTypeOf(DialogId::KnowledgeObjects)), 6);
    const Rect place = windowRectInParent(list);
    play("window Knowledge Objects\ndoubleclick " + std::to_string(place.left + 12) + ' ' +
         std::to_string(place.top + 8));
    // The new file has icons of its own, so the object is looked up again; the number of the icon
    // that was saved must not be what the wizard receives.
    const IconId inserted = iconFirstChild(topIcon(kCourseFile));
    ASSERT_EQ(iconType(inserted), IconType::KnowledgeObject);
    // The wizard runs beside the program, so recordedArguments waits for its file. Pause came in
    // from the same model, and the target must still be the object.
    EXPECT_EQ(recordedArguments(), argumentsFor(inserted));
    // The icon is locked as it asked.
    EXPECT_TRUE(iconGetInfo(inserted, sel::kWizardLocked));
}

TEST_F(KnowledgeObjects, AnObjectInAnIconTemplateStartsItsWizard) {
    play("eval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, recordingWizard()), Error::None);
    iconSetInfo(object, sel::kWizardRunInsert, true);
    ASSERT_TRUE(iconSetTitle(object, "Wizard"));
    play("selecticon Wizard");
    // The selected object becomes the template for display icons, so the display dropped next
    // turns out to be a knowledge object.
    iconPaletteSaveTemplate(IconType::Display);
    play("drop display end");
    // The drop went to the end of the flowline, which puts the new icon directly after the one the
    // template was made from.
    const IconId inserted = iconNextSibling(object);
    ASSERT_EQ(iconType(inserted), IconType::KnowledgeObject);
    EXPECT_EQ(recordedArguments(), argumentsFor(inserted));
}

TEST_F(KnowledgeObjects, AnInsertedObjectFindsItsWizardBesideItsModel) {
    play("eval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    // The stored name points into a folder Gone that does not exist, so the wizard can be found
    // only by its file name beside the model.
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, "Gone\\Quiz.exe"), Error::None);
    ASSERT_TRUE(iconSetTitle(object, "Wizard"));
    const std::string category = pathToHost(koFolder()).value() + "Quiz/";
    std::filesystem::create_directories(category);
    // The file merely has to exist, so it gets no execute permission: the test looks at the stored
    // name and not at a run.
    std::ofstream(category + "Quiz.exe") << "#!/bin/sh\n";
    play("selecticon Wizard\nchoose " + category + "Wizard.c6d");
    cmdExecute(Command::SaveInModel);

    play("new\nmenu Window/Knowledge Objects\nwindow Knowledge Objects");
    const Rect place =
        windowRectInParent(childWindowById(wndFindByType(windowTypeOf(DialogId::KnowledgeObjects)), 6));
    play("window Knowledge Objects\ndoubleclick " + std::to_string(place.left + 12) + ' ' +
         std::to_string(place.top + 8));
    const IconId inserted = iconFirstChild(topIcon(kCourseFile));
    ASSERT_EQ(iconType(inserted), IconType::KnowledgeObject);
    // The name is rewritten on insertion, relative to the knowledge-objects folder: Gone\Quiz.exe
    // becomes Quiz\Quiz.exe, after the category where the model lies.
    EXPECT_EQ(iconPropGetString(inserted, PropertyTag::WizardName), "Quiz\\Quiz.exe");
}

TEST_F(KnowledgeObjects, OpeningAPlacedIconRunsItsWizardOrOffersItsProperties) {
    AlertRecorder alerts;
    play("eval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    ASSERT_TRUE(iconSetTitle(object, "Wizard"));
    play("openicon Wizard");
    // Taking the alerts also empties the recorder. Without a wizard name the icon's properties
    // come up after the alert, and they are cancelled before the icon is opened again.
    EXPECT_EQ(alerts.take(), std::vector{Alert::WizardNotSpecified});
    EXPECT_TRUE(wndFindByType(windowTypeOf(DialogId::KnowledgeObjectProperties)));
    play("press Cancel");

    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, recordingWizard()), Error::None);
    play("openicon Wizard");
    EXPECT_EQ(recordedArguments(), argumentsFor(object));
}

TEST_F(KnowledgeObjects, AfterItsWizardThePieceGoesOnOnlyAtAnIconThatWasFilled) {
    play("eval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    const IconId calculation(uint32_t(std::stoul(valueOf("insert calc Sum"))));
    // Something has to be selected, or the check for an empty selection at the end would hold from
    // the start.
    play("selecticon Sum");
    std::optional<IconId> resumedAt;
    // The program's own hook is kept while this one records the icon it is given. An empty icon
    // means that the piece does not go on.
    const auto kept = std::exchange(toolLinkHooks().toolEnded, [&](IconId at) { resumedAt = at; });
    const auto wizardEnds = [&](IconId icon, LaunchFlag flag) {
        resumedAt.reset();
        wizardLink().launchIcon = icon;
        wizardLink().launchFlags = uint32_t(flag) | uint32_t(LaunchFlag::SecondInstance);
        wizWaitForTool(0);
        // IconId(1) stands for a hook that was not called, so that case differs from a call with
        // the empty IconId(), which several checks expect.
        return resumedAt.value_or(IconId(1));
    };
    // The piece goes on only when three things hold: the icon is a knowledge object, it is not
    // marked empty, and ResumeAtIcon is set. Each of the other calls breaks one of them and
    // expects IconId().
    iconSetInfo(object, sel::kWizardEmpty, true);
    EXPECT_EQ(wizardEnds(object, LaunchFlag::ResumeAtIcon), IconId());
    iconSetInfo(object, sel::kWizardEmpty, false);
    EXPECT_EQ(wizardEnds(object, LaunchFlag::ResumeAtIcon), object);
    EXPECT_EQ(wizardEnds(calculation, LaunchFlag::ResumeAtIcon), IconId());
    EXPECT_EQ(wizardEnds(object, LaunchFlag::SecondInstance), IconId());
    // Put back before the last call, so that this ending goes through the program's own hook, and
    // before resumedAt goes out of scope.
    toolLinkHooks().toolEnded = kept;

    // The wizard may have changed the flowline, whose selection is then gone.
    wizardEnds(object, LaunchFlag::ResumeAtIcon);
    EXPECT_EQ(valueOf("selection"), "");
}

TEST_F(KnowledgeObjects, ARunThatMetAnEmptyObjectPlaysWhatItsWizardPutIntoIt) {
    AlertRecorder alerts;
    // The second answer turns down the offer to open the properties, so no dialog is left standing
    // in the way of the run.
    alerts.answerNext(AlertAnswer::Second);
    play("build\nknowledge Quiz\nmark Inside\nmark After\n.");
    const IconId quiz = iconTitled("Quiz"), inside = iconTitled("Inside");
    // Taking Inside out and setting the mark makes Quiz an empty object, while inside stays valid
    // for linking it back later.
    iconUnlink(inside);
    iconSetInfo(quiz, sel::kWizardEmpty, true);
    play("restart\nwait 100");
    // The run stopped at the empty object and asked for its wizard.
    EXPECT_EQ(alerts.take(), std::vector{Alert::WizardNotSpecified});
    // An empty trace shows that After was not reached either: the run waits at Quiz and does not
    // skip it.
    EXPECT_EQ(valueOf("eval trace"), "");

    // The wizard fills the object, and ends.
    iconLinkFirst(inside, quiz);
    iconSetInfo(quiz, sel::kWizardEmpty, false);
    // This is the state that a wizard started for Quiz would have left, so wizWaitForTool can go
    // straight to the ending.
    wizardLink().launchIcon = quiz;
    wizardLink().launchFlags = uint32_t(LaunchFlag::ResumeAtIcon) | uint32_t(LaunchFlag::SecondInstance);
    wizWaitForTool(0);
    play("wait 100");
    // Inside comes before After, so the run went on at Quiz itself and entered its new content
    // instead of passing on to the next icon.
    EXPECT_EQ(valueOf("eval trace"), "Inside After ");
}

TEST_F(KnowledgeObjects, TheControlPanelGoesWhileAWizardRunsAndComesBackAfter) {
    play("insert calc Sum");
    cmdExecute(Command::ControlPanel);
    const WindowType panel = windowTypeOf(DialogId::ControlPanel);
    ASSERT_TRUE(wndFindByType(panel));
    // Starts as true so that the test also fails if the hook is never called.
    bool openMeanwhile = true;
    const auto kept =
        std::exchange(toolLinkHooks().toolEnded, [&](IconId) { openMeanwhile = bool(wndFindByType(panel)); });
    wizardLink().launchFlags = uint32_t(LaunchFlag::SecondInstance);
    wizWaitForTool(0);
    toolLinkHooks().toolEnded = kept;
    EXPECT_FALSE(openMeanwhile);
    EXPECT_TRUE(wndFindByType(panel));
}

TEST_F(KnowledgeObjects, AWizardIsFoundBesideThePieceOrInTheFolderAndAMissingOneIsAskedFor) {
    play("save " + folder.hostPath("piece.c6p"));
    const std::string beside = pathFromHost(folder.hostPath("wiz.exe"));
    // No wiz.exe exists anywhere here; for a saved piece a bare name that is not found still
    // becomes a path beside the piece.
    EXPECT_EQ(wizMakeWizardPathAbsolute("wiz.exe"), beside);
    EXPECT_EQ(wizMakeWizardPathAbsolute("/opt/wiz.exe"), "C:\\opt\\wiz.exe");
    // A name with a folder in it is taken from the knowledge-objects folder, not from the piece's.
    // The next line is the way back.
    EXPECT_EQ(wizMakeWizardPathAbsolute("Quiz\\wiz.exe"), koFolder() + "Quiz\\wiz.exe");
    EXPECT_EQ(wizMakeWizardPathRelative(koFolder() + "Quiz\\wiz.exe"), "Quiz\\wiz.exe");
    // A path outside the knowledge-objects folder is left whole, even when the wizard lies right
    // beside the piece.
    EXPECT_EQ(wizMakeWizardPathRelative(beside), beside);

    // Without a wizard the author may open the icon's properties; a missing one is asked for, and
    // the author's cancel starts nothing.
    AlertRecorder alerts;
    play("eval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    alerts.answerNext(AlertAnswer::Second);
    wizRunWizard(object, true);
    EXPECT_EQ(alerts.take(), std::vector{Alert::WizardNotSpecified});
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, "gone.exe"), Error::None);
    int asked = 0;
    // The responder counts the call and chooses nothing, which the chooser takes as a cancel. The
    // stored name must then still be gone.exe.
    setFileChooserResponder([&](FileChooser&, const FileChooserSpec&) { ++asked; });
    wizRunWizard(object, true);
    setFileChooserResponder({});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(iconPropGetString(object, PropertyTag::WizardName), "gone.exe");
}

TEST_F(KnowledgeObjects, AWizardInTheFolderItselfIsFoundFromAnyPiece) {
    // An untitled piece has no folder of its own to look in.
    EXPECT_EQ(wizMakeWizardPathAbsolute("wiz.exe"), koFolder() + "wiz.exe");

    // A wizard that lies in the folder itself is stored by its bare name, and found there from a piece
    // saved elsewhere.
    std::filesystem::create_directories(pathToHost(koFolder()).value());
    // recordingWizard would put its script into the test's own folder, so this one is written by
    // hand. It still writes to the file there that recordedArguments reads.
    const std::string wizard = pathToHost(koFolder()).value() + "Root.exe";
    std::ofstream(wizard) << "#!/bin/sh\necho \"$@\" > " << folder.hostPath("wizard.exe.txt") << "\n";
    ASSERT_EQ(chmod(wizard.c_str(), 0755), 0);
    EXPECT_EQ(wizMakeWizardPathRelative(koFolder() + "Root.exe"), "Root.exe");
    play("save " + folder.hostPath("piece.c6p") + "\neval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, "Root.exe"), Error::None);
    int asked = 0;
    setFileChooserResponder([&](FileChooser&, const FileChooserSpec&) { ++asked; });
    AlertRecorder alerts;
    wizRunWizard(object, true);
    setFileChooserResponder({});
    // The piece is saved in another folder and the name is bare, so finding the wizard without
    // asking shows that the knowledge-objects folder was searched as well.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(recordedArguments(), argumentsFor(object));
    EXPECT_EQ(iconPropGetString(object, PropertyTag::WizardName), "Root.exe");
}

TEST_F(KnowledgeObjects, AMissingWizardGivesWayToItsPackagedPieceOrIsLocatedWithConsent) {
    play("save " + folder.hostPath("piece.c6p") + "\neval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    AlertRecorder alerts;
    // The packaged piece of the same name beside the piece plays in its player, which is not here.
    folder.write("Quiz.c6r");
    // Quiz.c6p does not exist but Quiz.c6r does, so a launch is tried and fails with its own
    // alert, and no chooser asks for the file.
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, "Quiz.c6p"), Error::None);
    wizRunWizard(object, true);
    EXPECT_EQ(alerts.take(), std::vector{Alert::WizardLaunchFailed});

    // A wizard of another name is taken only when the author says so; else the chooser asks again.
    const std::string chosen = recordingWizard();
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, "Old.exe"), Error::None);
    int asked = 0;
    setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec&) {
        // After two answers it returns without choosing, so a program that kept asking would get a
        // cancel and the test would end with a wrong count instead of looping.
        if (++asked > 2) return;
        chooser.setName(pathToHost(chosen).value());
        chooser.accept();
    });
    // The answers are used in order: the first change of name is refused, which brings the chooser
    // back, and the second is accepted.
    alerts.answerNext(AlertAnswer::Second);
    alerts.answerNext(AlertAnswer::First);
    wizRunWizard(object, true);
    setFileChooserResponder({});
    EXPECT_EQ(asked, 2);
    // The recording wizard never registers.
    EXPECT_EQ(alerts.take(),
              (std::vector{Alert::ChangeWizardFile, Alert::ChangeWizardFile, Alert::WizardSilent}));
    EXPECT_EQ(recordedArguments(), argumentsFor(object));
    // The chooser was given the host path, but the icon stores the drive form, and in full,
    // because the wizard lies outside the knowledge-objects folder.
    EXPECT_EQ(iconPropGetString(object, PropertyTag::WizardName), chosen);
}

}  // namespace
}  // namespace loom
