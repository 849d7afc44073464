#include "components/tools/command_bank.h"
#include "components/tools/plugin_tools.h"
#include "shell/commands/command_table.h"

namespace loom {

CommandTable pluginCommands() {
    static const CommandDef table[] = {
        // Each tool's own answer enables its item when the Zorbs menu opens.
        {kPlugInToolCommands, noModal, [](const CommandCall& call) { zorbToolInvoke(raw(call.command)); }},
        {kCommandsMenuCommands, noModal,
         [](const CommandCall& call) {
             if (cmdBankLaunch(raw(call.command)) == Error::NotSupported) notAvailable(call);
         }},
    };
    return table;
}

}  // namespace loom
