// The bars and panels around the work.
#include "shell/commands/command_table.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/full_screen.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

// The menu bar can be switched only while an open presentation takes up the whole of a maximized
// main window.
bool fillsScreen(Now now) {
    return now.run.presentationOpen && wndMainIsMaximized() && wndptNeedsFullScreen();
}
bool toolbarIsShown(Now) { return tbarShownByUser(); }

void toggleMenuBar(const CommandCall& call) {
    // Passing true shows the bar, so the present mode is turned round: hidden becomes shown, and
    // any other mode becomes hidden. Without an open course nothing is switched.
    if (call.now.course && wndptNeedsFullScreen())
        wndptSetMenuBarShown(wndptCaptionMode() == CaptionMode::MenuHidden);
}

}  // namespace

CommandTable viewCommands() {
    using enum Command;
    // MenuBar has always as its check rule, so its mark stays on. FullScreenMenuBar runs the same
    // action and has no rule for a mark.
    static const CommandDef table[] = {
        {MenuBar, fillsScreen, toggleMenuBar, always},
        {FullScreenMenuBar, fillsScreen, toggleMenuBar},
        {Toolbar, always, [] { tbarShow(!tbarShownByUser()); }, toolbarIsShown},
        {FloatingPanels, courseIsFree, menuToggleFloatingPanels},
    };
    return table;
}

}  // namespace loom
