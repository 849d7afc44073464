#include "components/tools/command_bank.h"
#include "components/tools/plugin_menus.h"
#include "core/settings/settings.h"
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
    for (const char* file : {"Tools/Check.c6p", "Tools/Deeper/Two/Three/Listed.c6r",
                             "Tools/Deeper/Two/Three/Four/Gone.c6p", "Report.exe", "notes.txt"})
        folder.write(file);
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path()));
    // The fourth level below the Commands folder is listed, but not what lies in it.
    EXPECT_EQ(menuRebuildCommands(), 6);
    EXPECT_EQ(listing(menu), (std::vector<std::string>{"Tools", "  Deeper", "    Two", "      Three",
                                                       "  Check 6000", "Report 6001"}));
    EXPECT_EQ(cmdBankFindByMenuId(6000)->path, folder.path("Tools/Check.c6p"));
    folder.write("Tools/Also.c6p");
    EXPECT_EQ(menuRebuildCommands(), 7);
    EXPECT_EQ(listing(menu)[4], "  Also 6000");
    EXPECT_EQ(listing(menu)[6], "Report 6002");
}

}  // namespace
}  // namespace loom
