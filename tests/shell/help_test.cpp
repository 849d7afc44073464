#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "core/settings/settings.h"
#include "mapwin/library/library_files.h"
#include "mapwin/library/library_rows.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/layout.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/palette/icon_palette.h"
#include "platform/base/resources.h"
#include "platform/controls/file_chooser.h"
#include "platform/controls/menu.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/stand_in_browser.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/help/context_help.h"
#include "toolkit/help/help_map.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, because the iterator over its stream is at
// the end from the start. The page check below relies on this to notice a missing page.
std::string readHost(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The name is appended without a separator, so the data folder's host path has to end with one.
fs::path helpFolder() { return *pathToHost(programDataFolder()) + "help"; }

/// What the browser was asked to show: the frameset, and the page that its context setter sets.
class HelpPages : public ApplicationTest {
protected:
    // Checks that the browser got one argument, the frameset's URL, and then takes the page from
    // the address that contextID.html assigns to location.href. An address ending in
    // "/html/dialogs_tools.html#d154" gives "dialogs_tools.html#d154". The result is empty when
    // the browser got no argument or the file sets no address.
    std::string shownPage() {
        const std::vector<std::string> arguments = browser.arguments();
        EXPECT_EQ(arguments.size(), 1u);
        if (arguments.empty()) return {};
        EXPECT_TRUE(arguments.front().starts_with("file://") &&
                    arguments.front().ends_with("/contexthelp.htm"));
        // Kept in a named string because the match found below points into it.
        const std::string setter =
            readHost(*pathToHost(userFolder(UserFolder::Cache)) + "help/contextID.html");
        std::smatch found;
        if (!std::regex_search(setter, found, std::regex("location.href = \"([^\"]*)\""))) return {};
        const std::string url = found[1];
        // The last "/html/" is the one that counts, so a folder of that name higher up in the path
        // does no harm; 6 is its length.
        return url.substr(url.rfind("/html/") + 6);
    }

    // The messages are posted, so they pass through the queue as a user's click does, and the wait
    // lets the program handle them before the caller looks at the result. The point is in the
    // window's own coordinates.
    void click(Window window, Point point) {
        postMessage({.window = window, .id = Msg::LeftDown, .point = point});
        postMessage({.window = window, .id = Msg::LeftUp, .point = point});
        play("wait 10");
    }

    StandInBrowser browser;
};

/// Every question that the program can ask comes to a page of help.map whose file and place exist.
TEST_F(HelpPages, EveryIdentifierTheProgramRaisesHasAPage) {
    const HelpMap map = HelpMap::parse(readHost(helpFolder() / "help.map"));
    std::vector<std::pair<HelpId, std::string>> asked = {{HelpId::Contents, "contents"},
                                                         {HelpId::Nothing, "nothing"}};
    // The text beside each identifier serves only the failure messages, where it tells which
    // question had no page.
    const auto ask = [&asked](HelpId id, std::string what) { asked.emplace_back(id, std::move(what)); };

    // A std::function, since the lambda has to call itself for submenus. An entry with neither a
    // submenu nor a command number asks nothing.
    std::function<void(Menu, const std::string&)> walk = [&](Menu menu, const std::string& path) {
        for (const MenuEntry& entry : menuEntries(menu)) {
            if (entry.submenu)
                walk(entry.submenu, path + "/" + entry.text);
            else if (entry.id != 0)
                ask(helpIdForCommand(Command(entry.id)), path + "/" + entry.text);
        }
    };
    walk(windowMenu(wndMainWindow()), "");
    // The lists that menus grow while the program runs.
    for (const int listed : {127, 285, 504, 606, 656, 706, 6000})
        ask(helpIdForCommand(Command(listed)), "list");

    // An identifier is a base plus an index or type. The menus and dialog layouts are found by
    // walking them, but the ranges and lists written out here have to be extended by hand when a
    // button, tool or window type is added.
    for (int button = 0; button <= 14; ++button) ask(HelpId::PaletteButton + button, "palette button");
    ask(HelpId::PaletteColors, "colour chips");
    for (const int kind : {3, 4, 6, 7, 8, 9, 10}) ask(HelpId::MapHit + kind, "flowline hit");
    for (int type = int(IconType::Display); type <= int(IconType::KnowledgeObject); ++type) {
        ask(HelpId::IconPicture + type, "icon picture");
        ask(HelpId::IconTitle + type, "icon title");
    }
    for (int attach = 0; attach <= int(AttachKind::Event); ++attach)
        ask(HelpId::BranchArrow + attach, "branch arrow");
    for (int tool = 0; tool < 8; ++tool) ask(HelpId::Tool + tool, "tool");
    for (int item = 1; item <= 12; ++item) ask(HelpId::LibraryItem + item, "library item");
    for (const int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 16, 17, 222})
        ask(HelpId::Window + type, "window");
    for (const ResourceFile& layout : resourceFilesIn("dialogs/")) {
        // Skips the eight characters of "dialogs/" and reads the digits that follow. A name that
        // starts with 154 asks for Window + 154, one that starts with 1105 for FileDialog + 1105,
        // and one without a leading number gives 0 and is passed over.
        const int number = std::atoi(std::string(layout.path.substr(8)).c_str());
        if (number == 0) continue;
        ask(number >= 1000 && number < 1200 ? HelpId::FileDialog + number : HelpId::Window + number,
            std::string(layout.path));
    }
    for (const int title : {0, 1, 2, 5, 6, 8, 12, 14, 16, 17, 19, 21, 22, 23, 30, 33})
        ask(HelpId::FileDialog + title, "chooser");
    for (const int system : {0, 1, 2, 3, 6, 18}) ask(HelpId::SystemCommand + system, "system command");

    for (const auto& [id, what] : asked) {
        // The lookup has two steps: helpMapId turns the identifier into the number used in
        // help.map, and the map gives the file, with an anchor after '#' if the answer is a place
        // within a page.
        const std::optional<std::string> file = map.fileOf(helpMapId(id));
        ASSERT_TRUE(file) << what << ": " << int(id) << " has no page " << int(helpMapId(id));
        // Without a '#', find gives npos and substr keeps the whole name.
        const std::string name = file->substr(0, file->find('#'));
        const std::string page = readHost(helpFolder() / "html" / name);
        ASSERT_FALSE(page.empty()) << what << ": " << *file;
        if (file->find('#') != std::string::npos) {
            EXPECT_NE(page.find("id=\"" + file->substr(file->find('#') + 1) + "\""), std::string::npos)
                << what << ": " << *file;
        }
    }
}

TEST_F(HelpPages, NoLinkOfThePagesIsBroken) {
    // The first group is the file and the second the anchor. Neither '#' nor ':' may occur in the
    // file, so an address with a scheme such as "http:" does not match and is not checked.
    const std::regex link("(?:href|src)=\"([^\"#:]*)(?:#([^\"]*))?\"");
    int links = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(helpFolder())) {
        if (entry.path().extension() != ".html" && entry.path().extension() != ".htm") continue;
        const std::string text = readHost(entry.path());
        for (std::sregex_iterator at(text.begin(), text.end(), link), end; at != end; ++at) {
            const std::string target = (*at)[1];
            // A link such as "#d154" has an empty target and means the page it stands in; others
            // are relative to that page's folder.
            const fs::path file = target.empty() ? entry.path() : entry.path().parent_path() / target;
            ASSERT_TRUE(fs::exists(file)) << entry.path() << " links to " << target;
            if ((*at)[2].matched) {
                EXPECT_NE(readHost(file).find("id=\"" + std::string((*at)[2]) + "\""), std::string::npos)
                    << entry.path() << " links to " << (*at)[0];
            }
            ++links;
        }
    }
    // Keeps the test from passing without having checked anything, should the pattern stop
    // matching the pages.
    EXPECT_GT(links, 100);
}

TEST_F(HelpPages, TheHelpMenuAndF1OpenTheRightPage) {
    play("menu Help/Courseloom Help Pages...");
    EXPECT_EQ(shownPage(), "welcome.html");
    play("menu Help/Tutorial");
    EXPECT_EQ(shownPage(), "tutorial.html");

    play("menu Edit/Find...\nkey F1");
    EXPECT_EQ(shownPage(), "dialogs_tools.html#d154");
    play("key Shift+F1");
    EXPECT_EQ(shownPage(), "dialogs_tools.html#d154");
    play("press Done");

    // A dialog's Help button answers for it.
    play("insert wait Pause\nselecticon Pause\nmenu Modify/Icon/Properties...\npress Help\npress Cancel");
    // Cancel has already closed the dialog, but the setter file still names the page that Help
    // asked for.
    EXPECT_EQ(shownPage(), "dialogs_icons.html#d106");

    // A modal dialog runs its own loop.
    iconLinkLast(iconCreate(kCourseFile, IconType::Wait, "Helo"), topIcon(kCourseFile));
    play("menu Zorbs/Spelling...\nkey F1\npress Cancel");
    EXPECT_EQ(shownPage(), "dialogs_tools.html#d187");

    // The Response dialog's, for the response's type.
    play("build\n interaction Ask\n  map Press on=key\n.");
    play("selecticon Press\nmenu Modify/Icon/Response\npress Help\npress Cancel");
    EXPECT_EQ(shownPage(), "responses.html#keypress");

    // A file dialog answers by its title.
    const FileChooserResponder previous =
        setFileChooserResponder([](FileChooser& chooser, const FileChooserSpec& spec) {
            // Stands for the author pressing Help in the file dialog: the note goes through the
            // hook that the program supplied, and no file is named.
            spec.hook(chooser, {.note = FileChooserNote::Help});
        });
    play("menu File/Open/Library...");
    setFileChooserResponder(previous);
    EXPECT_EQ(shownPage(), "menu_file.html#c105");
}

// Help leaves the value of a synchronisation point that is being typed unchecked, and in its field.
TEST_F(HelpPages, HelpInASynchronisationPointsDialogLeavesTheValueBeingTyped) {
    // "2 +" is an unfinished expression, so checking the field when Help is pressed would bring up
    // an alert.
    play("insert sound Tune\ndrop map beside Tune\ndoubleclick 55 42\nset #20 = 2 +");
    // Help and the reading of the field run in one script, so its output would hold an alert
    // raised between them as well as the text left in the field.
    const std::string helped = play("press Help\ntext #20");
    EXPECT_EQ(shownPage(), "dialogs_icons.html#d208");
    EXPECT_EQ(helped.find("alert"), std::string::npos) << helped;
    EXPECT_TRUE(helped.ends_with("ok 2 +\n")) << helped;
    play("press Cancel");
}

TEST_F(HelpPages, TheFirstNewCourseAfterInstallingComesWithTheWelcome) {
    // Puts the setting in the state in which the welcome is still due; the first new course shows
    // it and sets "no".
    ASSERT_TRUE(writeSetting("View", "Welcome", "yes"));
    play("answer No\nmenu File/New/File");
    EXPECT_EQ(shownPage(), "welcome.html");
    EXPECT_EQ(readSetting("View", "Welcome"), "no");
    play("answer No\nmenu File/New/File");
    // The setter file would name the welcome page either way, so only the number of starts shows
    // that the second course did not open it again.
    EXPECT_EQ(browser.starts(), 1);
}

TEST_F(HelpPages, AFramesetBesideTheCourseServesWhenTheProgramHasNone) {
    const fs::path workingFolder = fs::current_path();
    const TempFolder data;
    data.write("help/help.map", "1 start.html\n");
    data.write("help/html/start.html", "<html></html>");
    setProgramDataFolderForTesting(data.path());
    // Declared after the temporary folder and therefore run before that folder is deleted: the
    // program lets go of the test's data folder and help, and the working folder is put back,
    // while the files still exist.
    const ScopeExit restore([&] {
        setProgramDataFolderForTesting({});
        helpTerm();
        fs::current_path(workingFolder);
    });
    // The help is ended after each change of its files, so that the next command starts it afresh.
    helpTerm();
    AlertRecorder alerts;
    play("menu Help/Courseloom Help Pages...");
    // The data folder has a map and a page but no frameset, and the course has no folder yet where
    // one could lie.
    EXPECT_EQ(alerts.shown().size(), 1u);  // no help at all

    play("save " + folder.hostPath("a.c6p"));
    // Saving has given the course a folder, and the frameset is put beside it. The map and the
    // page still come from the data folder.
    folder.write("contexthelp.htm", "<frameset><frame name=\"right\"></frameset>");
    helpTerm();
    play("menu Help/Courseloom Help Pages...");
    EXPECT_EQ(shownPage(), "start.html");
    EXPECT_EQ(readHost(*pathToHost(userFolder(UserFolder::Cache)) + "help/contexthelp.htm"),
              "<frameset><frame name=\"right\"></frameset>");
}

TEST_F(HelpPages, AnOpenerThatFindsNoBrowserIsToldAsAMissingBrowser) {
    // The opener does start, and its failure shows only in its exit status, so the alert comes
    // later and has to be waited for.
    StandInBrowser noBrowser{/*exitStatus=*/3};
    AlertRecorder alerts;
    play("menu Help/Courseloom Help Pages...");
    (void)noBrowser.arguments();
    (void)runUntil([&] { return !alerts.shown().empty(); });
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_NE(alerts.lastText().find("Cannot find default browser."), std::string::npos) << alerts.lastText();
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::NoBrowser});
}

TEST_F(HelpPages, TheHelpPointerAnswersForWhatItClicksAndRunsNothing) {
    play("menu Help/Help Pointer\nmenu File/Send Mail...");
    EXPECT_EQ(shownPage(), "menu_file.html#c125");
    EXPECT_EQ(valueOf("lastalert"), "");
    // Once a page has been shown, moving the mouse ends the mode.
    ASSERT_TRUE(helpInContextMode());
    // After a menu command the mode outlasts the answer until the mouse moves or another window is
    // activated; a click on a window, as below, ends it at once.
    postMessage({.window = wndMainWindow(), .id = Msg::MouseMove});
    play("wait 10");
    EXPECT_FALSE(helpInContextMode());
    // So does another window's activation, which comes as a notification and not through the queue.
    play("menu Help/Help Pointer\nmenu File/Send Mail...");
    EXPECT_EQ(shownPage(), "menu_file.html#c125");
    ASSERT_TRUE(helpInContextMode());
    sendMessage(Message::withFlag(wndMainWindow(), Msg::Activate, false, Window()));
    EXPECT_FALSE(helpInContextMode());

    play("key Shift+F1");
    ASSERT_TRUE(helpInContextMode());
    click(wndToolbar(), {20, 14});
    EXPECT_EQ(shownPage(), "menu_file.html#c791");
    EXPECT_FALSE(helpInContextMode());
    // Beside the buttons, the toolbar answers as View > Toolbar.
    play("key Shift+F1");
    click(wndToolbar(), {900, 14});
    EXPECT_EQ(shownPage(), "menu_view.html#c157");
    // The style box answers as Text > Apply Styles.
    play("key Shift+F1");
    click(childWindows(wndToolbar()).front(), {10, 10});
    EXPECT_EQ(shownPage(), "menu_text.html#c502");

    const IconId icon(std::stoul(valueOf("insert wait Pause")));
    play("key Shift+F1");
    // The icon was just inserted into the open map, so it has a point there.
    const Point at = *mapIconPoint(icon);
    click(mapWindowOfIcon(icon), mapPictureRect(icon, at).center());
    EXPECT_EQ(shownPage(), "icons.html#wait");

    play("key Shift+F1");
    click(iconPaletteWindow(), iconPaletteButtonRect(IconType::Interaction).center());
    EXPECT_EQ(shownPage(), "icons.html#interaction");

    // Where nothing of the map is, its window answers; that of a map is the contents.
    play("key Shift+F1");
    click(mapWindowOfIcon(icon), {300, 200});
    EXPECT_EQ(shownPage(), "welcome.html");

    // An item of a library window, which its list shows, answers with the library window's page.
    const IconId calculation(std::stoul(valueOf("insert calc Shared")));
    const LibraryIndex library = libNewCommand();
    const Window libraryWindow = fileRecord(library)->window;
    ASSERT_TRUE(
        editOpPerform({.code = EditOpCode::AddToLibrary, .window = libraryWindow, .icon = calculation}));
    const Point item = libWindowIconPoint(libLinkedIcon(calculation));
    // Makes sure that the point lies on the item, and then that a child window covers it, since
    // the click has to go to that list and not to the library window.
    ASSERT_EQ(libWindowHitIcon(libraryWindow, item), libLinkedIcon(calculation));
    const Window list = childWindowFromPoint(libraryWindow, item);
    ASSERT_NE(list, libraryWindow);
    play("key Shift+F1");
    // The point is in the library window's coordinates and goes through screen coordinates to
    // become one of the list's.
    const Point inList = screenToClient(list, clientToScreen(libraryWindow, item));
    click(list, inList);
    EXPECT_EQ(shownPage(), "libraries.html#window");
    // Its column of links answers with the page of links.
    play("key Shift+F1");
    // The same row, two pixels inside the left edge of the link column.
    click(list, {LibWindowLayout::columnLeft(LibraryField::Link) + 2, inList.y});
    EXPECT_EQ(shownPage(), "libraries.html#links");

    // A command of a window's system menu answers with its page and is not carried out.
    play("key Shift+F1");
    const Window map = mapWindowOfIcon(icon);
    sendMessage(Message::system(map, SystemCommand::Close));
    EXPECT_EQ(shownPage(), "welcome.html");
    // Had the command been carried out, the map's window would be closed.
    EXPECT_TRUE(isWindowVisible(map));
    EXPECT_FALSE(helpInContextMode());

    play("key Shift+F1\nkey Escape");
    EXPECT_FALSE(helpInContextMode());
    // One start for each question answered: two for Send Mail, three on the toolbar, one each for
    // the icon, the palette and the empty map, two in the library list and one for Close. Escape
    // adds none. Several of these pages repeat, so the count proves what the page names alone
    // cannot.
    EXPECT_EQ(browser.starts(), 11);
}

TEST_F(HelpPages, TheHelpPointerOnAPaletteCloseAnswersAndLeavesItOpen) {
    play("insert display Screen\nedit Screen\nmenu Window/Inspectors/Lines");
    const Window lines = wndFindByType(WindowType::LinesPalette);
    ASSERT_TRUE(isWindowVisible(lines));
    play("key Shift+F1");
    // Sent as the system command that the palette's close box gives; it has to be answered with a
    // page before the palette acts on it.
    sendMessage(Message::system(lines, SystemCommand::Close));
    EXPECT_EQ(shownPage(), "welcome.html");
    EXPECT_TRUE(isWindowVisible(lines));
    EXPECT_FALSE(helpInContextMode());
}

}  // namespace
}  // namespace loom
