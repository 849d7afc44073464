// The commands of the map windows.
#include "shell/commands/flowline_commands.h"

#include "shell/commands/command_table.h"

namespace loom {

FlowlineState readFlowlineState(Window) { return {}; }

bool endTitleEdits() { return true; }

RunStart startFlagPosition() { return {}; }

void closeMapWindows() {}

CommandTable flowlineCommands() {
    using enum Command;
    static const CommandDef table[] = {
        {{InsertDisplay, InsertKnowledgeObject}, hasCourse, notAvailable},
        {ResetIconPalette, noModal, notAvailable},
        {{SelectIcon, CurrentIcon}, hasCourse, notAvailable},
        {{IconProperties, IconCalculation}, hasTarget, notAvailable},
        {{OpenParentMaps, CloseAllMaps}, courseIsFree, notAvailable},
        {ClearMapSelection, hasCourse, notAvailable},
    };
    return table;
}

}  // namespace loom
