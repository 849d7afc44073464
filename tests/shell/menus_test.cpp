/*
 * Checks the menu bar, its generated submenus, the pop-up menus and the toolbar against the
 * command table and the state of the program. Entries are read back through menuEntries, often
 * after menuUpdateAll has brought them up to date, while scripts report the state of one item with
 * menustate. Toolbar tests work with pixel positions, so they depend on the exact layout of the
 * buttons. State carries over from one script to the next within a test, and the order of the
 * checks matters.
 */
#include "components/assets/asset_registry.h"
#include "components/tools/plugin_tools.h"
#include "media/tools/input_block.h"
#include "platform/controls/list.h"
#include "platform/controls/tool_tip.h"
#include "platform/windows/placement.h"
#include "shell/commands/command_table.h"
#include "shell/commands/text_commands.h"
#include "shell/menus/menu_bar.h"
#include "shell/menus/submenus.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "toolkit/menus/font_menu.h"
#include "toolkit/menus/map_popups.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using Menus = ApplicationTest;
using Texts = std::vector<std::string>;

// Walks the menu depth first in its visible order. Submenu titles and separators are not visited,
// only items that can be chosen.
void forEachItem(Menu list, const std::function<void(const MenuEntry&)>& visit) {
    for (const MenuEntry& entry : menuEntries(list)) {
        if (entry.submenu) forEachItem(entry.submenu, visit);
        if (!entry.submenu && !entry.isSeparator()) visit(entry);
    }
}

Texts textsOf(Menu list) {
    Texts texts;
    forEachItem(list, [&](const MenuEntry& item) { texts.push_back(item.text); });
    return texts;
}

TEST_F(Menus, EveryItemHasACommandAndItsShortcutWorks) {
    menuUpdateAll();
    forEachItem(menuBarObject(), [](const MenuEntry& item) {
        EXPECT_TRUE(findCommand(Command(item.id))) << item.text;
        // A tab in the text starts the shortcut shown to the user. The comparison works both ways:
        // a shown shortcut needs an accelerator, and an accelerator has to be shown.
        const bool hasKey = std::ranges::count(mainAccelerators(), item.id, &Accelerator::commandId) > 0;
        EXPECT_EQ(hasKey, item.text.find('\t') != std::string::npos) << item.text;
    });
}

// The publishing tools and the web packager are programs of their own, which do not come with this one.
TEST_F(Menus, WhatIsMissingSaysSo) {
    EXPECT_NE(valueOf("key F12\nlastalert").find("qroll.exe)"), std::string::npos);
    EXPECT_NE(valueOf("key Shift+F12\nlastalert").find("qstack.exe)"), std::string::npos);
    EXPECT_NE(valueOf("menu File/Publish/Web Packager...\nlastalert").find("webpackager.exe)"),
              std::string::npos);
    // With the course closed the command is disabled, so its key does not even lead to the alert
    // about the missing program.
    EXPECT_EQ(valueOf("close\nkey F12\nlastalert"), "");
    EXPECT_FALSE(cmdExecute(Command(1999)));
}

TEST_F(Menus, RecentFontsMoveToTheTopAndOutlastTheProgram) {
    const Texts installed = {"A", "B", "C", "D", "E", "F", "G", "H"};
    const Menu list = submenu(kFontMenu);
    // The last argument is a limit: eight fonts are below 20, so all of them are listed and there
    // is no Other item.
    menuFontsChanged(list, installed, 20);
    EXPECT_EQ(textsOf(list), installed);

    menuFontsChanged(list, installed, 7);
    // Lower-case "a" finds A and moves it up instead of adding a second entry. The order goes from
    // C, B, A to A, C, B and then D, A, C, B, of which the first three are shown.
    for (const char* name : {"A", "B", "C", "a", "D"}) menuFontToTop(name);
    EXPECT_EQ(textsOf(list), (Texts{"D", "A", "C", "&Other ..."}));
    EXPECT_EQ(menuFontName(Command(menuEntries(list)[2].id)), "C");

    menuFontsChanged(list, installed, 20);
    // A is no longer installed and drops out, while C and D have lasted through the full list in
    // between. Seven fonts at a limit of 7 already give the short list.
    menuFontsChanged(list, std::span(installed).subspan(1), 7);
    EXPECT_EQ(textsOf(list), (Texts{"C", "D", "&Other ..."}));

    menuFontsChanged(list, installed, 20);
    // Even 300 fonts under a generous limit must not be given ids beyond OtherFont, where they
    // would run into other commands.
    menuFontsChanged(list, Texts(300, "C"), 1000);
    forEachItem(list, [](const MenuEntry& item) { EXPECT_LE(item.id, raw(Command::OtherFont)); });
}

TEST_F(Menus, GeneratedSubmenusRunOutOfNumbersAndGetThemBack) {
    const Menu list = menuBarPopup(MainMenu::Commands);
    // The Zorbs menu has a submenu for each category of plug-in tools, and Insert one for each category
    // of sprite types.
    std::set<std::string> categories;
    for (const PluginTool& tool : zorbTools()) categories.insert(tool.category);
    std::set<std::string> spriteCategories;
    // An empty category is shown as "Other", so it falls together with a category that really has
    // that name and is counted once.
    for (const AssetType& type : zorbAssetTypes())
        spriteCategories.insert(type.category.empty() ? "Other" : type.category);
    int made = 0;
    while (menuAppendPopup(list, "Folder")) ++made;
    // The submenus made here share one supply of 235 numbers with those already made for tools and
    // sprite types, so the three counts have to add up to it.
    EXPECT_EQ(made + std::ssize(categories) + std::ssize(spriteCategories), 235);
    // Deleting the last entry gives its number back, and the supply that had just run out can
    // serve one more submenu.
    menuDeleteAll(list, int(menuEntries(list).size()) - 1);
    EXPECT_TRUE(menuAppendPopup(list, "Again"));
}

TEST_F(Menus, SpriteTypesAreOfferedAfterASeparatorWhereIconsCanBeInserted) {
    ASSERT_FALSE(zorbAssetTypes().empty());
    const Menu insert = menuBarPopup(MainMenu::Insert);
    // Entries are fetched anew at each use, since a list read before menuUpdateAll would still
    // hold the old enabled state.
    const auto entries = [&] { return menuEntries(insert); };
    const size_t afterOle = size_t(*menuFindItem(insert, Command::InsertOleObject)) + 1;
    // A separator and at least one item must follow the OLE item before the entries are indexed.
    ASSERT_LT(afterOle + 1, entries().size());
    EXPECT_TRUE(entries()[afterOle].isSeparator());
    // MainMenu counts from one and the entries from zero, hence the subtraction.
    const auto insertOffered = [] { return menuEntries(menuBarObject())[raw(MainMenu::Insert) - 1].enabled; };

    menuUpdateAll();
    EXPECT_TRUE(entries().back().enabled);
    EXPECT_TRUE(insertOffered());
    play("close");
    menuUpdateAll();
    EXPECT_FALSE(entries().back().enabled);
    EXPECT_FALSE(menuItemEnabled(Command(kPlugInAssetCommands.first)));
    EXPECT_FALSE(insertOffered());
}

TEST_F(Menus, WhileAnotherProgramHoldsTheInputNoMenuIsOffered) {
    // Updates the bar and counts its enabled menus, each true adding one. The counts before and
    // after the block show that zero is caused by the block and that it does not last.
    const auto offered = [] {
        menuUpdateAll();
        int count = 0;
        for (const MenuEntry& entry : menuEntries(menuBarObject())) count += entry.enabled;
        return count;
    };
    EXPECT_GT(offered(), 0);
    toolBlockInput();
    EXPECT_EQ(offered(), 0);
    toolUnblockInput();
    EXPECT_GT(offered(), 0);
}

TEST_F(Menus, TheIconMenuLeavesOutWhatDoesNotApply) {
    Texts offered;
    // Stands in for the open menu: it copies the texts and returns no choice, so no command runs.
    setPopupMenuResponder([&](Menu menu, Window) {
        offered = textsOf(menu);
        return std::optional<int>();
    });
    popmenuTrack({.window = wndMainWindow(), .icon = IconId(kCourseFile, 99)});
    setPopupMenuResponder({});
    EXPECT_EQ(offered, (Texts{"Preview", "Cut", "Copy", "Delete"}));
    // The pop-up has ids of its own that are translated into commands; the one for Preview stands
    // for no command.
    EXPECT_EQ(popmenuCommandId(5004), Command::Clear);
    EXPECT_EQ(popmenuCommandId(kPreviewShortcut), Command::None);
}

TEST(TextSize, StepsByOneOrThroughTheUsualSizes) {
    // With the usual sizes, a value between two of them goes to the next in the direction of the
    // step, as 13 goes to 14. Above 72 they lie 12 apart: 72, 84, 96, 108, so 100 goes up to 108.
    const std::pair<int, int> up[] = {{5, 6}, {8, 9}, {13, 14}, {72, 84}, {100, 108}};
    for (const auto& [from, to] : up) EXPECT_EQ(steppedTextSize(from, SizeStep::Up, true), to);
    const std::pair<int, int> down[] = {{9, 8}, {10, 9}, {14, 12}, {84, 72}, {96, 84}};
    for (const auto& [from, to] : down) EXPECT_EQ(steppedTextSize(from, SizeStep::Down, true), to);
    EXPECT_EQ(steppedTextSize(14, SizeStep::Up, false), 15);
    // There is no size below 1 or above 32767, the largest signed 16-bit number, and a step past
    // either end gives no result instead of a clamped one.
    EXPECT_FALSE(steppedTextSize(1, SizeStep::Down, false));
    EXPECT_FALSE(steppedTextSize(32767, SizeStep::Up, false));
}

// A modal window holds back what acts on a course; with no course open, the way out and mail stay offered.
TEST(MenuRules, AModalWindowHoldsBackWhatActsOnACourse) {
    struct Case {
        Command command;
        bool course, modal, enabled;
    };
    // Exit and Send Mail stay enabled under a modal window only while no course is open. Print
    // needs a course but ignores the modal window, and New File is held back by it even without a
    // course.
    const Case cases[] = {
        {Command::Exit, false, true, true},     {Command::Exit, true, true, false},
        {Command::SendMail, false, true, true}, {Command::SendMail, true, true, false},
        {Command::Print, true, true, true},     {Command::Print, false, false, false},
        {Command::Close, true, true, false},    {Command::NewFile, false, true, false},
        {Command::PageSetup, true, true, true},
    };
    for (const Case& c : cases) {
        // The rule depends only on the state passed in, so no application has to run; fields not
        // named here keep their defaults.
        const AuthoringState now{.course = c.course, .modal = c.modal};
        EXPECT_EQ(findCommand(c.command)->enabled(now), c.enabled)
            << raw(c.command) << " course " << c.course << " modal " << c.modal;
    }
}

TEST_F(Menus, FindAgainGoesOnOnlyWhereFindWould) {
    EXPECT_EQ(valueOf("build\ndisplay cat\ndisplay cat2\n.\nmenu Edit/Find\nset #3 = cat\npress #5\n"
                      "press Done\nmenustate Edit/Find Again"),
              "enabled");
    // The Variables window comes to the front and there is nothing for Find to search; the same
    // menu command given again brings the earlier state back.
    EXPECT_EQ(valueOf("menu Window/Variables\nmenustate Edit/Find Again"), "disabled");
    EXPECT_EQ(valueOf("menu Window/Variables\nmenustate Edit/Find Again"), "enabled");
}

TEST_F(Menus, TheExternalMediaBrowserIsCheckedWhileItIsOpen) {
    EXPECT_EQ(valueOf("build\nsound Alpha file=\"C:\\\\media\\\\a.wav\"\n.\n"
                      "menustate Window/External Media Browser"),
              "enabled");
    // Once open, the browser's item is checked and also disabled, so it cannot be chosen a second
    // time.
    EXPECT_EQ(valueOf("menu Window/External Media Browser...\nmenustate Window/External Media Browser"),
              "disabled checked");
}

// The face and size that the Text menu chooses in a calculation window are those of the plain edit.
TEST_F(Menus, TheTextMenuSetsTheFaceOfCalculationWindowsOnlyWithoutTheEnhancedEditor) {
    play("build\ncalc Work\ncalc Other\n.\nopenicon Work");
    EXPECT_EQ(valueOf("menustate Text/Font"), "disabled");
    EXPECT_EQ(valueOf("menustate Text/Size/Size Up"), "disabled");
    // The choice of editor is made before Other is opened, so that its window gets the plain edit.
    EXPECT_EQ(valueOf("plaineditor\nopenicon Other\nmenustate Text/Size/Size Up"), "enabled");
}

TEST_F(Menus, TheListOfLibrariesIsHeldBackByAModalWindow) {
    play("build\nwait Pause key\n.\nmenu File/New/Library\nwindow [Untitled]\nselecticon Pause");
    EXPECT_EQ(valueOf("menustate Window/Library"), "enabled");
    // The properties window is modal, and the whole submenu is disabled while it is open.
    EXPECT_EQ(valueOf("menu Modify/Icon/Properties...\nmenustate Window/Library"), "disabled");
}

// Spelling starts in the frontmost map or library window, whatever stands in front of it.
TEST_F(Menus, SpellingIsOfferedForTheFileOfTheFrontmostMapOrLibrary) {
    // The running piece is in front in both checks. What differs is the window used last before
    // the restart: the new library here, the one clicked in the next script there.
    play("build\ninteraction Ask\n  mark Choice\n.\nmenu File/New/Library\nrestart\nwait 200");
    EXPECT_EQ(valueOf("menustate Zorbs/Spelling"), "disabled");
    EXPECT_EQ(valueOf("window [Untitled]\nclick 200 200\nrestart\nwait 200\nmenustate Zorbs/Spelling"),
              "enabled");
}

using Toolbar = ApplicationTest;

TEST_F(Toolbar, AButtonActsOnlyWhenItIsEnabledAndReleasedInside) {
    const std::string answer = "choose " + folder.hostPath("a.c6p") + "\nwindow Courseloom\n";
    // The name to save under is queued before the press, so a save started by mistake would show
    // in the title. The press at x = 75 is on Save All, but the release at y = 300 is outside, and
    // the course stays untitled and modified.
    EXPECT_EQ(valueOf(answer + "drag 75 15 75 300\ntitle"), "Courseloom: [Untitled] *");
    EXPECT_EQ(valueOf("click 75 15\ntitle"), "Courseloom: a.c6p");
    // Without a course this button is disabled, and the click leads to no alert.
    EXPECT_EQ(valueOf("close\nclick 102 15\nlastalert"), "");
}

TEST_F(Toolbar, ThePointerFramesTheButtonItRestsOnEnabledOrNot) {
    ASSERT_EQ(valueOf("menustate Edit/Undo"), "disabled");
    // The left edges of Open and of Undo.
    const std::string face = valueOf("window C3W16_TBAR_CLASS\npixel 35 15");
    EXPECT_EQ(valueOf("pixel 123 15"), face);
    EXPECT_NE(valueOf("move 40 15\npixel 35 15"), face);
    EXPECT_NE(valueOf("move 136 15\npixel 123 15"), face);
    // Undo is framed now, so Open has to have lost its frame again.
    EXPECT_EQ(valueOf("pixel 35 15"), face);
}

// A button takes the points strictly inside its rectangle; the column that it shares with the next one is
// its own.
TEST_F(Toolbar, AButtonOwnsTheColumnThatItSharesWithTheNext) {
    // The left edges are 27 apart, at 7, 34 and 61, where each is also the right edge of the
    // button before. Column 34 still belongs to New File and Open begins at 35; in height the rows
    // 3 to 27 count.
    const std::pair<Point, std::optional<Command>> cases[] = {
        {{7, 15}, std::nullopt},   {{8, 15}, Command::NewFile}, {{34, 15}, Command::NewFile},
        {{35, 15}, Command::Open}, {{61, 15}, Command::Open},   {{62, 15}, Command::SaveAll},
        {{20, 2}, std::nullopt},   {{20, 3}, Command::NewFile}, {{20, 27}, Command::NewFile},
        {{20, 28}, std::nullopt},
    };
    for (const auto& [point, command] : cases)
        EXPECT_EQ(tbarCommandAt(point), command) << point.x << "," << point.y;
}

// A press beside the buttons captures nothing, and the pointer dragged on from there lights no button up.
TEST_F(Toolbar, APressBesideTheButtonsDraggedOverThemFramesNone) {
    const std::string face = valueOf("window C3W16_TBAR_CLASS\npixel 35 15");
    EXPECT_EQ(valueOf("move 3 15\nmousedown\nmove 40 15\npixel 35 15"), face);
    EXPECT_EQ(shownToolTipText(), "");
    // Once the button is released, the pointer frames what it rests on again, so the press has
    // left nothing held.
    EXPECT_NE(valueOf("mouseup\nmove 41 15\npixel 35 15"), face);
}

TEST_F(Toolbar, HidingItMovesTheWindowsUpAndBack) {
    registerWindowClass({.name = "child"});
    const Window child =
        createWindow({"child", "", WindowStyle::Child, {100, 100, 200, 200}, wndMainWindow()});
    // Only registered windows are moved along with the toolbar, so the plain child has to be given
    // a type first.
    wndRegister(child, WindowType::VideoController);
    EXPECT_EQ(valueOf("key Ctrl+Shift+T\nmenustate View/Toolbar"), "enabled");
    EXPECT_EQ(windowRectInParent(child).top, 100 - tbarHeight());
    // Asking for the toolbar while it is not allowed moves nothing, but the wish is kept: as soon
    // as it is allowed again, the toolbar appears and the child goes back to 100.
    tbarSetAllowed(false);
    tbarShow(true);
    EXPECT_EQ(windowRectInParent(child).top, 100 - tbarHeight());
    tbarSetAllowed(true);
    EXPECT_EQ(windowRectInParent(child).top, 100);
}

TEST_F(Menus, FloatingPanelsBringBackOnlyPanelsThatCanBeUsedNow) {
    const auto lines = [] { return menuToolWindowOpen(WindowType::LinesPalette); };
    // The Lines palette needs something to edit, so a rectangle is drawn first. The last command
    // switches the floating panels off with the palette open.
    play(
        "insert display Pic\nedit Pic\ntool Rectangle\nwindow Presentation\ndrag 50 50 100 100\n"
        "menu Window/Inspectors/Lines\nmenu View/Floating Panels");
    EXPECT_FALSE(lines());
    play("menu View/Floating Panels");
    EXPECT_TRUE(lines());
    // While the piece runs nothing is edited, so the palette would stand alone.
    play("menu View/Floating Panels\nendedit\nrestart\nwait 300\nmenu View/Floating Panels");
    EXPECT_FALSE(lines());
    // The switch itself is on although the palette stays away, so an absent panel does not mean
    // that the panels are switched off.
    EXPECT_EQ(valueOf("menustate View/Floating Panels"), "enabled checked");
    // The course remembers what was open when the switch went off, for the next editing.
    play("edit Pic");
    EXPECT_TRUE(lines());
}

TEST_F(Toolbar, TheStyleBoxShowsTheOneStyleOfTheSelection) {
    using enum ToolbarStyle::Use;
    const Window box = childWindows(tbarWindow()).front();
    // After eight buttons and three separators, each sharing a column with the one before.
    const Rect place = windowRectInParent(box);
    EXPECT_EQ((std::array{place.left, place.top, place.width()}), (std::array{271, 3, 128}));
    std::string applied;
    // Fills the box afresh with the given use of each style and returns the entry it then selects.
    const auto shownFor = [&](ToolbarStyle::Use title, ToolbarStyle::Use note) {
        const ToolbarStyle styles[] = {{"Default", true}, {"Title", false, title}, {"Note", false, note}};
        tbarShowStyles(styles, [&](const std::string& name) { applied = name; });
        return listEntryText(box, selectedListEntry(box).value());
    };
    // With no style in use the box shows Default, and one style on the whole selection shows by
    // name. Two styles, or one on a part of the selection, have no single answer and give the
    // blank entry.
    EXPECT_EQ(
        (Texts{shownFor(None, None), shownFor(None, Whole), shownFor(Whole, Whole), shownFor(Part, None)}),
        (Texts{"Default", "Note", " ", " "}));
    // Entries stand in the order passed in, so index 1 is Title, and choosing it calls back with
    // that name.
    chooseListEntry(box, 1);
    EXPECT_EQ(applied, "Title");
}

}  // namespace
}  // namespace loom
