// The submenus whose entries change, by their places in resources/menus/main.txt.
#pragma once

#include "toolkit/menus/menu_objects.h"

namespace loom {

struct SubmenuPlace {
    MainMenu menu;
    int number;
};

// Inserting or removing an entry above one of these in the menu resource shifts its place, so the
// number here has to change with it: `submenu` passes it on unchecked.
inline constexpr SubmenuPlace kOpenMenu{MainMenu::File, 2};
inline constexpr SubmenuPlace kFontMenu{MainMenu::Text, 1};
inline constexpr SubmenuPlace kSizeMenu{MainMenu::Text, 2};
inline constexpr SubmenuPlace kDesignMenu{MainMenu::Window, 13};
inline constexpr SubmenuPlace kLibraryMenu{MainMenu::Window, 14};
inline constexpr SubmenuPlace kCalculationMenu{MainMenu::Window, 15};

inline Menu submenu(SubmenuPlace place) { return menuSubPopup(place.menu, place.number); }

}  // namespace loom
