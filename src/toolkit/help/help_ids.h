// The numbers by which the program asks for help, and the pages of help.map that they come to.
#pragma once

#include <cstdint>

#include "toolkit/commands/command_ids.h"

namespace loom {

/// What the author asked about: a window, a control, a command, an icon on the flowline.
enum class HelpId : int32_t {
    None = 0,
    Contents = 1,
    Nothing = 1000,          ///< A click on nothing that is registered.
    PaletteButton = 4000,    ///< + the button of the icon palette
    PaletteColors = 4015,    ///< the icon colour chips
    MapHit = 4100,           ///< + the kind of a flowline hit
    IconPicture = 4199,      ///< + the icon's type
    IconTitle = 4299,        ///< + the icon's type
    BranchArrow = 4399,      ///< + the icon's attach kind
    Tool = 4500,             ///< + the tool of the Toolbox
    LibraryItem = 4600,      ///< + the item of a library window
    Window = 5000,           ///< + the registered type; a dialog's is its layout
    SystemCommand = 6000,    ///< + the system command's number
    MenuCommand = 7000,      ///< + the command
    HighMenuCommand = 8000,  ///< + the command, for commands 5000 to 5999
    FileDialog = 9000,       ///< + the title of the file dialog, or the window type from 1000 to 1199
};

constexpr HelpId operator+(HelpId base, int offset) { return HelpId(int32_t(base) + offset); }

/// A page number of help.map. 0 is no help.
enum class HelpPage : int32_t { None = 0, Contents = 1 };

/// Many questions share an answer: these are turned into the page that answers them, the others keep their
/// number.
HelpPage helpMapId(HelpId id);

/// A menu command, after those of one list (fonts, sizes, recent files, the Commands menu) have been taken
/// together.
HelpId helpIdForCommand(Command command);

}  // namespace loom
