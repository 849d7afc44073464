/*
 * Lays out the main window's toolbar as a constant table and hands it to the toolbar code. A
 * button's entry pairs a command with a picture name and a tool tip number, put together at
 * compile time by small helpers. `toolbarInit` creates the bar from the table and then shows it,
 * so the main window must exist before the call.
 */
#include "shell/menus/toolbar_contents.h"

#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using Kind = ToolbarItemDesc::Kind;

// The table gives tool tips as offsets from this number: Find has 12 and so gets 8064 + 12 = 8076.
// The offsets need not follow the order of the buttons.
constexpr int kFirstToolTip = 8064;

constexpr ToolbarFace face(Command command, std::string_view art, int toolTip) {
    return {command, art, kFirstToolTip + toolTip};
}
constexpr ToolbarItemDesc button(Command command, std::string_view art, int toolTip) {
    return {Kind::Button, face(command, art, toolTip)};
}
constexpr ToolbarItemDesc kSeparator{Kind::Separator};

constexpr ToolbarItemDesc kItems[] = {
    button(Command::NewFile, "new", 0),
    button(Command::Open, "open", 1),
    button(Command::SaveAll, "save", 2),
    button(Command::Import, "import", 3),
    kSeparator,
    button(Command::Undo, "undo", 7),
    button(Command::Cut, "cut", 4),
    button(Command::Copy, "copy", 5),
    button(Command::Paste, "paste", 6),
    kSeparator,
    button(Command::Find, "find", 12),
    kSeparator,
    // Its help is that of Text > Apply Styles.
    {Kind::StyleBox, face(Command::ApplyStyles, {}, 8)},
    kSeparator,
    button(Command::Bold, "bold", 9),
    button(Command::Italic, "italic", 10),
    button(Command::Underline, "underline", 11),
    kSeparator,
    {Kind::Button, face(Command::Restart, "restart", 15),
     face(Command::RestartFromFlag, "restart_from_flag", 16)},
    kSeparator,
    button(Command::ControlPanel, "control_panel", 17),
    button(Command::Functions, "functions", 13),
    button(Command::Variables, "variables", 14),
    kSeparator,
    button(Command::HelpPointer, "help", 18),
};

}  // namespace

bool toolbarInit() {
    if (!tbarCreate(wndMainWindow(), kItems)) return false;
    tbarShow(true);
    return true;
}

}  // namespace loom
