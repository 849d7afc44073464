#include <filesystem>

#include "components/tools/command_bank.h"
#include "components/tools/plugin_menus.h"
#include "core/settings/settings.h"
#include "core/time/wait_cursor.h"
#include "platform/windows/cursor.h"
#include "support/application_test.h"
#include "support/temp_folder.h"
#include "toolkit/menus/menu_objects.h"

namespace loom {
namespace {

using CommandsMenu = ApplicationTest;

std::vector<std::string> listing(Menu menu, const std::string& indent = "") {
    std::vector<std::string> lines;
    for (const MenuEntry& entry : menuEntries(menu)) {
        lines.push_back(indent + entry.text + (entry.submenu ? "" : " " + std::to_string(entry.id)));
        if (entry.submenu)
            for (const std::string& line : listing(entry.submenu, indent + "  ")) lines.push_back(line);
    }
    return lines;
}

TEST_F(CommandsMenu, ListsItsFolderFourLevelsDeepFrom6000AndRefreshRebuildsIt) {
    const Menu menu = menuBarPopup(MainMenu::Commands);
    EXPECT_EQ(listing(menu), std::vector<std::string>{"&Placeholder 583"});
    TempFolder folder;
    for (const char* file :
         {"Tools/Check.c6p", "Tools/Deeper/Two/Three/Listed.c6r", "Tools/Deeper/Two/Three/Four/Gone.c6p",
          "Report.exe", "notes.txt", "deploy", "Tools/sync.sh", "readme"})
        folder.write(file);
    // Programs are files with an execute bit, whatever their names.
    for (const char* program : {"deploy", "Tools/sync.sh"})
        std::filesystem::permissions(folder.hostPath(program), std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::add);
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path()));
    // The fourth level below the Commands folder is listed, but not what lies in it.
    EXPECT_EQ(menuRebuildCommands(), 8);
    EXPECT_EQ(listing(menu),
              (std::vector<std::string>{"Tools", "  Deeper", "    Two", "      Three", "  Check 6000",
                                        "  sync 6001", "Report 6002", "deploy 6003"}));
    EXPECT_EQ(cmdBankFindByMenuId(6000)->path, folder.path("Tools/Check.c6p"));
    EXPECT_EQ(cmdBankFindByMenuId(6003)->path, folder.path("deploy"));
    folder.write("Tools/Also.c6p");
    EXPECT_EQ(menuRebuildCommands(), 9);
    EXPECT_EQ(listing(menu)[4], "  Also 6000");
    EXPECT_EQ(listing(menu)[8], "deploy 6004");
}

// A scan that lasts shows the busy cursor while it lists the folder's entries.
TEST_F(CommandsMenu, ALongScanShowsTheBusyCursor) {
    TempFolder folder;
    folder.write("Tools/Check.c6p");
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path()));
    const Cursor busy = standardCursor(StandardCursor::Wait);
    setMouseCursor(standardCursor(StandardCursor::Arrow));
    {
        // Begun long before, so that the scan is already past the cursor's delay.
        const WaitCursor before;
        clock.advance(2000);
        EXPECT_EQ(menuRebuildCommands(), 2);
        EXPECT_EQ(mouseCursor(), busy);
    }
    EXPECT_NE(mouseCursor(), busy);
}

TEST_F(CommandsMenu, AShortcutIsListedByItsOwnNameAndStandsForWhatItLeadsTo) {
    TempFolder folder;
    for (const char* file : {"elsewhere/Real.c6p", "elsewhere/Kit/Inner.c6p", "Commands/Plain.c6p"})
        folder.write(file);
    std::filesystem::create_symlink(folder.hostPath("elsewhere/Real.c6p"),
                                    folder.hostPath("Commands/Report.lnk"));
    std::filesystem::create_directory_symlink(folder.hostPath("elsewhere/Kit"),
                                              folder.hostPath("Commands/Tools.lnk"));
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path("Commands")));
    EXPECT_EQ(menuRebuildCommands(), 4);
    EXPECT_EQ(listing(menuBarPopup(MainMenu::Commands)),
              (std::vector<std::string>{"Tools", "  Inner 6000", "Plain 6001", "Report 6002"}));
    EXPECT_EQ(cmdBankFindByMenuId(6000)->path, folder.path("elsewhere/Kit/Inner.c6p"));
    EXPECT_EQ(cmdBankFindByMenuId(6002)->path, folder.path("elsewhere/Real.c6p"));
}

// A shortcut back to a folder that holds it is left out, where each one listed that folder again, four levels
// deep, and a few of them made the scan go on for minutes.
TEST_F(CommandsMenu, AShortcutBackToAFolderThatHoldsItIsLeftOut) {
    TempFolder folder;
    folder.write("Commands/Kit/Inner.c6p");
    for (const char* shortcut : {"Commands/Again.lnk", "Commands/Twice.lnk", "Commands/Kit/Up.lnk"})
        std::filesystem::create_directory_symlink(folder.hostPath("Commands"), folder.hostPath(shortcut));
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path("Commands")));
    EXPECT_EQ(menuRebuildCommands(), 2);
    EXPECT_EQ(listing(menuBarPopup(MainMenu::Commands)), (std::vector<std::string>{"Kit", "  Inner 6000"}));
}

// A command is found by its name among those of its own folder before those of the folders inside it, though
// the menu lists those folders first and numbers their commands first.
TEST_F(CommandsMenu, ANameFindsTheCommandOfTheOuterFolderFirst) {
    TempFolder folder;
    for (const char* file :
         {"Aids/Deep/Tool.c6p", "Aids/Tool.c6p", "Deep/Tool.c6p", "Tool.c6p", "Zeta/Only.c6p"})
        folder.write(file);
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path()));
    ASSERT_EQ(menuRebuildCommands(), 9);
    const std::pair<std::string, std::string> cases[] = {
        {"Tool", "Tool.c6p"}, {"Only", "Zeta/Only.c6p"}, {"Gone", ""}};
    for (const auto& [name, path] : cases) {
        const int command = cmdBankFindByName(name);
        if (path.empty()) {
            EXPECT_EQ(command, 0) << name;
        } else {
            ASSERT_NE(cmdBankFindByMenuId(command), nullptr) << name;
            EXPECT_EQ(cmdBankFindByMenuId(command)->path, folder.path(path)) << name;
        }
    }
}

// A file's name is shown as it is, where an "&" in it marked the next letter as the item's key and was not
// shown, and a program named "-" became a line between the items.
TEST_F(CommandsMenu, ItsItemsShowTheNamesOfTheirFilesAsTheyAre) {
    TempFolder folder;
    for (const char* file : {"Q&A/Quiz && test.c6p", "-.c6p", "R&D.c6r"}) folder.write(file);
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path()));
    ASSERT_EQ(menuRebuildCommands(), 4);
    EXPECT_EQ(listing(menuBarPopup(MainMenu::Commands)),
              (std::vector<std::string>{"Q&&A", "  Quiz &&&& test 6000", "-  6001", "R&&D 6002"}));
    EXPECT_EQ(valueOf("menustate Commands/Q&&A/Quiz &&&& test"), "enabled");
}

TEST_F(CommandsMenu, AScanTellsAFolderThatIsNotThereFromAFileInItsPlace) {
    TempFolder folder;
    folder.write("Tools");
    const std::pair<std::string, Error> cases[] = {{folder.path("Gone"), Error::PathNotFound},
                                                   {folder.path("Tools"), Error::WrongFileType}};
    for (const auto& [named, expected] : cases) {
        ASSERT_TRUE(writeSetting("Commands", "Directory", named));
        EXPECT_EQ(cmdBankScan(), expected) << named;
        EXPECT_EQ(menuRebuildCommands(), 0) << named;
        EXPECT_EQ(listing(menuBarPopup(MainMenu::Commands)), std::vector<std::string>{"&Placeholder 583"});
    }
}

TEST_F(CommandsMenu, ItsProgramsWaitForACourseAndForTheFindDialogToClose) {
    TempFolder folder;
    folder.write("Report.exe");
    std::filesystem::permissions(folder.hostPath("Report.exe"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path()));
    ASSERT_EQ(menuRebuildCommands(), 1);
    EXPECT_EQ(valueOf("menustate Commands/Report"), "enabled");
    EXPECT_EQ(valueOf("menu Edit/Find...\nmenustate Commands/Report"), "disabled");
    EXPECT_EQ(valueOf("window Find\nkey Escape\nwindow\nmenustate Commands/Report"), "enabled");
    EXPECT_EQ(valueOf("close\nmenustate Commands/Report"), "disabled");
}

}  // namespace
}  // namespace loom
