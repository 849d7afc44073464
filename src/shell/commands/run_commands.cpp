// The Control menu, and the windows of a run.
#include "shell/commands/run_commands.h"

#include "platform/base/not_built.h"
#include "shell/commands/command_table.h"

namespace loom {
namespace {

bool canRunFromFlag(Now now) { return freeCourseHasIcons(now) && now.flowline.startFlagPlaced; }
bool canStop(Now now) { return freeCourseHasIcons(now) && now.run.presentationOpen; }

}  // namespace

RunState readRunState() { return {.presentationOpen = isWindowOpen(WindowType::Presentation)}; }

void undoPresentationMove() { notBuilt("undoing a move in the presentation window"); }

CommandTable runCommands() {
    using enum Command;
    static const CommandDef table[] = {
        {Restart, freeCourseHasIcons, notAvailable},
        {PanelRestart, freeCourseHasIcons, notAvailable},
        {RestartFromFlag, canRunFromFlag, notAvailable},
        {PlayPause, freeCourseHasIcons, notAvailable},
        {PanelPlayPause, freeCourseHasIcons, notAvailable},
        {Stop, canStop, notAvailable},
        {Presentation, courseIsFree, toggling(WindowType::Presentation), whileOpen<WindowType::Presentation>},

        {Reset, freeCourseHasIcons, notAvailable},
        {ResetToFlag, canRunFromFlag, notAvailable},
        {{StepInto, StepOver}, freeCourseHasIcons, notAvailable},
        {ControlPanel, freeCourseHasIcons, toggling(DialogId::ControlPanel),
         whileOpen<DialogId::ControlPanel>},
        {ShowControlPanel, freeCourseHasIcons, toggling(DialogId::ControlPanel)},
    };
    return table;
}

}  // namespace loom
