#include <filesystem>

#include <sys/stat.h>

#include <fstream>

#include "core/settings/settings.h"
#include "dialogs/knowledge/new_project.h"
#include "graphics/glyphs/icon_glyphs.h"
#include "mapwin/palette/icon_drag.h"
#include "mapwin/palette/ko_palette.h"
#include "media/host.h"
#include "media/knowledge/ko_bank.h"
#include "media/toolink/tool_link.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/tool_wait.h"
#include "media/tools/wizard_run.h"
#include "platform/controls/file_chooser.h"
#include "platform/controls/menu.h"
#include "platform/drawing/shapes.h"
#include "platform/system/paths.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/patience.h"
#include "toolkit/commands/commands.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_types.h"

namespace loom {
namespace {

class KnowledgeObjects : public ApplicationTest {
protected:
    // The folder outlives the program, and other tests may have put palettes into it.
    KnowledgeObjects() { std::filesystem::remove_all(pathToHost(koFolder()).value()); }
    ~KnowledgeObjects() override { std::filesystem::remove_all(pathToHost(koFolder()).value()); }

    /// A model of one Calculation icon, saved into a category of the knowledge-objects folder.
    void saveObject(const std::string& category, const std::string& name) {
        const std::string folderPath = pathToHost(koFolder()).value() + category;
        std::filesystem::create_directories(folderPath);
        play("insert calc " + name + "\nselecticon " + name + "\nchoose " + folderPath + '/' + name + ".c6d");
        cmdExecute(Command::SaveInModel);
    }

    /// A wizard that writes its arguments beside itself, and never registers; its path in the drive form.
    std::string recordingWizard() {
        const std::string wizard = folder.hostPath("wizard.exe");
        std::ofstream(wizard) << "#!/bin/sh\necho \"$@\" > " << wizard << ".txt\n";
        EXPECT_EQ(chmod(wizard.c_str(), 0755), 0);
        return pathFromHost(wizard);
    }

    /// What the wizard was started with, written while the program goes on.
    std::string recordedArguments() {
        std::string arguments;
        (void)test::waitUntil([&] {
            waitMessage(5);
            std::ifstream recorded(folder.hostPath("wizard.exe.txt"));
            arguments.assign(std::istreambuf_iterator<char>(recorded), {});
            return !arguments.empty();
        });
        return arguments;
    }

    static std::string argumentsFor(IconId icon) {
        return "-Run -TargetWindow " + std::to_string(wizMainWindowNumber()) + " -TargetIcon " +
               std::to_string(icon.bits()) + "\n";
    }
};

TEST_F(KnowledgeObjects, TheWindowListsTheCategoriesAndPutsAnObjectIntoTheFlowline) {
    saveObject("Quiz", "Question");
    saveObject("Quiz", "Score");
    saveObject("Media", "Clip");
    std::filesystem::create_directories(pathToHost(koFolder()).value() + "Quiz/Deeper/Hidden");
    play("new\nmenu Window/Knowledge Objects\nwindow Knowledge Objects");
    EXPECT_EQ(valueOf("choices #4"), "[All], Media, Quiz, Deeper");
    EXPECT_EQ(valueOf("choices #6"), "Clip, Question, Score");
    EXPECT_EQ(valueOf("set #4 = Quiz\nchoices #6"), "Question, Score");

    const Window list = childWindowById(wndFindByType(windowTypeOf(DialogId::KnowledgeObjects)), 6);
    const Rect place = windowRectInParent(list);
    play("window Knowledge Objects\ndoubleclick " + std::to_string(place.left + 12) + ' ' +
         std::to_string(place.top + 8) + "\nflow");
    EXPECT_NE(play("flow").find("Calc Question"), std::string::npos) << play("flow");

    // An object's picture dragged onto the map puts it in where it is let go.
    const Window window = wndFindByType(windowTypeOf(DialogId::KnowledgeObjects));
    const Point onMap = screenToClient(window, clientToScreen(wndFindByType(WindowType::Map), {30, 40}));
    play("window Knowledge Objects\ndrag " + std::to_string(place.left + 18) + ' ' +
         std::to_string(place.top + 40) + ' ' + std::to_string(onMap.x) + ' ' + std::to_string(onMap.y));
    EXPECT_NE(play("flow").find("Calc Score"), std::string::npos) << play("flow");
}

TEST_F(KnowledgeObjects, EachUnreadableModelIsReportedAndLeftOut) {
    saveObject("Quiz", "Question");
    const std::string folderPath = pathToHost(koFolder()).value() + "Quiz/";
    std::ofstream(folderPath + "Broken.c6d") << "not a model at all";
    std::ofstream(folderPath + "Empty.c6d");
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
    const IconId decision(uint32_t(std::stoul(valueOf("insert decision Choice"))));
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
    for (const auto& [type, number, shown] : pictures)
        EXPECT_EQ(mapModelPicture(type, number), shown) << number;
}

TEST_F(KnowledgeObjects, NewProjectOffersTheNewFileCategoryUnlessTheAuthorSwitchedItOff) {
    // Neither a missing nor an empty category is offered.
    EXPECT_FALSE(koNewProjectWanted(false));
    std::filesystem::create_directories(pathToHost(koFolder()).value() + "New File");
    koBankRefresh();
    EXPECT_FALSE(koNewProjectWanted(false));
    saveObject("New File", "Lesson");
    koBankRefresh();
    EXPECT_TRUE(koNewProjectWanted(true));
    // Switched off in any letter case, it is still offered by File > New > Project.
    ASSERT_TRUE(writeSetting("View", "NewFileDialog", "NO"));
    EXPECT_FALSE(koNewProjectWanted(true));
    EXPECT_TRUE(koNewProjectWanted(false));

    play("new\nmenu File/New/File\nflow");
    EXPECT_EQ(play("flow").find("Lesson"), std::string::npos) << play("flow");
    play("menu File/New/Project\nwindow New Project\nset #10 = on\npress OK");
    EXPECT_NE(play("flow").find("Calc Lesson"), std::string::npos) << play("flow");
    EXPECT_EQ(readSetting("View", "NewFileDialog"), "yes");
    // None leaves the file empty, and Cancel keeps the setting as it was.
    play("new\nmenu File/New/File\nwindow New Project\nset #10 = off\npress None");
    EXPECT_EQ(play("flow").find("Lesson"), std::string::npos) << play("flow");
    EXPECT_EQ(readSetting("View", "NewFileDialog"), "no");
    play("new\nmenu File/New/Project\nwindow New Project\nset #10 = on\npress Cancel");
    EXPECT_EQ(readSetting("View", "NewFileDialog"), "no");
}

TEST_F(KnowledgeObjects, AnInsertedObjectStartsItsWizardForItsIcon) {
    play("eval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    ASSERT_EQ(iconType(object), IconType::KnowledgeObject);
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, recordingWizard()), Error::None);
    iconSetInfo(object, sel::kWizardRunInsert, true);
    iconSetInfo(object, sel::kWizardLockInsert, true);
    ASSERT_TRUE(iconSetTitle(object, "Wizard"));
    play("selecticon Wizard");
    const std::string model = pathToHost(koFolder()).value() + "Quiz/Wizard.c6d";
    std::filesystem::create_directories(pathToHost(koFolder()).value() + "Quiz");
    play("choose " + model);
    cmdExecute(Command::SaveInModel);

    play("new\nmenu Window/Knowledge Objects\nwindow Knowledge Objects");
    const Window list = childWindowById(wndFindByType(windowTypeOf(DialogId::KnowledgeObjects)), 6);
    const Rect place = windowRectInParent(list);
    play("window Knowledge Objects\ndoubleclick " + std::to_string(place.left + 12) + ' ' +
         std::to_string(place.top + 8));
    const IconId inserted = iconFirstChild(topIcon(kCourseFile));
    ASSERT_EQ(iconType(inserted), IconType::KnowledgeObject);
    EXPECT_EQ(recordedArguments(), argumentsFor(inserted));
    // The icon is locked as it asked.
    EXPECT_TRUE(iconGetInfo(inserted, sel::kWizardLocked));
}

TEST_F(KnowledgeObjects, AnInsertedObjectFindsItsWizardBesideItsModel) {
    play("eval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    ASSERT_EQ(iconPropSetString(object, PropertyTag::WizardName, "Gone\\Quiz.exe"), Error::None);
    ASSERT_TRUE(iconSetTitle(object, "Wizard"));
    const std::string category = pathToHost(koFolder()).value() + "Quiz/";
    std::filesystem::create_directories(category);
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
    EXPECT_EQ(iconPropGetString(inserted, PropertyTag::WizardName), "Quiz\\Quiz.exe");
}

TEST_F(KnowledgeObjects, OpeningAPlacedIconRunsItsWizardOrOffersItsProperties) {
    AlertRecorder alerts;
    play("eval InsertIcon(15)");
    const IconId object = iconFirstChild(topIcon(kCourseFile));
    ASSERT_TRUE(iconSetTitle(object, "Wizard"));
    play("openicon Wizard");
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
    play("selecticon Sum");
    std::optional<IconId> resumedAt;
    const auto kept = std::exchange(toolLinkHooks().toolEnded, [&](IconId at) { resumedAt = at; });
    const auto wizardEnds = [&](IconId icon, LaunchFlag flag) {
        resumedAt.reset();
        wizardLink().launchIcon = icon;
        wizardLink().launchFlags = uint32_t(flag) | uint32_t(LaunchFlag::SecondInstance);
        wizWaitForTool(0);
        return resumedAt.value_or(IconId(1));
    };
    iconSetInfo(object, sel::kWizardEmpty, true);
    EXPECT_EQ(wizardEnds(object, LaunchFlag::ResumeAtIcon), IconId());
    iconSetInfo(object, sel::kWizardEmpty, false);
    EXPECT_EQ(wizardEnds(object, LaunchFlag::ResumeAtIcon), object);
    EXPECT_EQ(wizardEnds(calculation, LaunchFlag::ResumeAtIcon), IconId());
    EXPECT_EQ(wizardEnds(object, LaunchFlag::SecondInstance), IconId());
    toolLinkHooks().toolEnded = kept;

    // The wizard may have changed the flowline, whose selection is then gone.
    wizardEnds(object, LaunchFlag::ResumeAtIcon);
    EXPECT_EQ(valueOf("selection"), "");
}

TEST_F(KnowledgeObjects, TheControlPanelGoesWhileAWizardRunsAndComesBackAfter) {
    play("insert calc Sum");
    cmdExecute(Command::ControlPanel);
    const WindowType panel = windowTypeOf(DialogId::ControlPanel);
    ASSERT_TRUE(wndFindByType(panel));
    bool openMeanwhile = true;
    const auto kept =
        std::exchange(toolLinkHooks().toolEnded, [&](IconId) { openMeanwhile = bool(wndFindByType(panel)); });
    wizardLink().launchFlags = uint32_t(LaunchFlag::SecondInstance);
    wizWaitForTool(0);
    toolLinkHooks().toolEnded = kept;
    EXPECT_FALSE(openMeanwhile);
    EXPECT_TRUE(wndFindByType(panel));
}

TEST_F(KnowledgeObjects, CategoriesAndFileNamesOfPalettesStayInTheirFolder) {
    for (const std::string_view plain : {"Quiz", "New File", "a.b"})
        EXPECT_TRUE(koCategoryNameIsPlain(plain)) << plain;
    for (const std::string_view outside : {"", ".", "..", "../up", "a\\b", "a/b", "C:x", "tab\there"})
        EXPECT_FALSE(koCategoryNameIsPlain(outside)) << outside;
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
    for (int drop = 0; drop < 2; ++drop) {
        iconPaletteBeginDrag(icon);
        iconPaletteDrop(clientToScreen(palette, {10, 10}), false);
    }
    EXPECT_TRUE(std::filesystem::exists(folder + "a_b_c.c6d"));
    EXPECT_TRUE(std::filesystem::exists(folder + "a_b_c1.c6d"));
    // Both stand in one row; the bottom edge keeps whole rows, a side whole columns.
    EXPECT_EQ(clientRect(palette).size(), (Size{56, 26}));
    Rect edge = windowRect(palette);
    sendMessage(Message::withPayload(palette, Msg::Sizing, edge, raw(HitArea::Bottom)));
    resizeWindow(palette, {windowRect(palette).width(), windowRect(palette).height() + 23});
    EXPECT_EQ(clientRect(palette).size(), (Size{28, 49}));
    sendMessage(palette, Msg::ExitSizeMove);
    resizeWindow(palette, {windowRect(palette).width() + 28, windowRect(palette).height()});
    EXPECT_EQ(clientRect(palette).size(), (Size{56, 26}));

    play("new");
    iconPaletteBeginModelDrag(pathFromHost(folder + "a_b_c.c6d"), {});
    const Window map = wndFindByType(WindowType::Map);
    iconPaletteDrop(clientToScreen(map, {30, 40}), false);
    EXPECT_NE(play("flow").find("Calc a/b:c"), std::string::npos) << play("flow");
}

TEST_F(KnowledgeObjects, ASecondPaletteOpensBesideTheFirst) {
    cmdExecute(Command::ModelPalette);
    cmdExecute(Command::ModelPalette);
    std::vector<Rect> places;
    wndForEach([&](const WindowEntry& entry) {
        if (entry.type == WindowType::KnowledgeObjectPalette)
            places.push_back(windowRectInParent(entry.window));
        return true;
    });
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(std::max(places[0].left, places[1].left), std::min(places[0].right, places[1].right));
    EXPECT_EQ(places[0].top, places[1].top);
}

TEST_F(KnowledgeObjects, AModelSavedIntoTheFolderShowsInItsPaletteAndWindowAtOnce) {
    cmdExecute(Command::ModelPalette);
    const Window palette = wndFindByType(WindowType::KnowledgeObjectPalette);
    ASSERT_TRUE(palette);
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
    setPopupMenuResponder([&](Menu, Window) {
        whileOpen = cellPixels();
        return std::nullopt;
    });
    play("window Model Palette\nrightclick 10 10\nwait 10");
    setPopupMenuResponder({});
    EXPECT_NE(whileOpen, plain);
    EXPECT_EQ(cellPixels(), plain);
}

TEST_F(KnowledgeObjects, ANewCategoryMustBeOnePlainFolderName) {
    cmdExecute(Command::ModelPalette);
    ASSERT_TRUE(wndFindByType(WindowType::KnowledgeObjectPalette));
    saveObject("Model Palette", "Score");
    koBankRefresh();
    const std::string printed = play(
        "window Model Palette\npopup New Category\nrightclick 10 10\nwindow New Category\nset #3 = "
        "../Outside\n"
        "press OK\nwindow New Category\nset #3 = Quiz\npress OK");
    EXPECT_FALSE(std::filesystem::exists(pathToHost(koFolder()).value() + "../Outside"));
    EXPECT_TRUE(std::filesystem::is_directory(pathToHost(koFolder()).value() + "Quiz")) << printed;
    EXPECT_EQ(windowText(wndFindByType(WindowType::KnowledgeObjectPalette)), "Quiz");

    // Back in its category, the object is deleted from its pop-up menu.
    play(
        "window Quiz\npopup Model Palette\nrightclick 10 10\nwindow Model Palette\npopup Delete Icon\n"
        "rightclick 10 10");
    EXPECT_FALSE(std::filesystem::exists(pathToHost(koFolder()).value() + "Model Palette/Score.c6d"));
}

TEST_F(KnowledgeObjects, AWizardIsFoundBesideThePieceOrInTheFolderAndAMissingOneIsAskedFor) {
    play("save " + folder.hostPath("piece.c6p"));
    const std::string beside = pathFromHost(folder.hostPath("wiz.exe"));
    EXPECT_EQ(wizMakeWizardPathAbsolute("wiz.exe"), beside);
    EXPECT_EQ(wizMakeWizardPathAbsolute("/opt/wiz.exe"), "C:\\opt\\wiz.exe");
    EXPECT_EQ(wizMakeWizardPathAbsolute("Quiz\\wiz.exe"), koFolder() + "Quiz\\wiz.exe");
    EXPECT_EQ(wizMakeWizardPathRelative(koFolder() + "Quiz\\wiz.exe"), "Quiz\\wiz.exe");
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
    setFileChooserResponder([&](FileChooser&, const FileChooserSpec&) { ++asked; });
    wizRunWizard(object, true);
    setFileChooserResponder({});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(iconPropGetString(object, PropertyTag::WizardName), "gone.exe");
}

TEST_F(KnowledgeObjects, OpenPalettesComeBackAtTheNextStart) {
    cmdExecute(Command::ModelPalette);
    koPalettesSave();
    const std::string kept = readSetting("Palettes", "palette1");
    EXPECT_EQ(kept.substr(0, kept.find(';')), pathForPeople(koFolder() + "Model Palette\\"));
    // A key that does not parse is passed over.
    ASSERT_TRUE(writeSetting("Palettes", "palette2", kept));
    ASSERT_TRUE(writeSetting("Palettes", "palette1", "no path here"));
    restartApplication();
    const Window palette = wndFindByType(WindowType::KnowledgeObjectPalette);
    ASSERT_TRUE(palette);
    EXPECT_EQ(windowText(palette), "Model Palette");
}

}  // namespace
}  // namespace loom
