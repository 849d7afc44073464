#include "shell/app/about_box.h"
#include "shell/commands/command_table.h"

namespace loom {

CommandTable helpCommands() {
    using enum Command;
    static const CommandDef table[] = {
        {{HelpPages, HelpPointer}, always, notAvailable},
        {{HelpWelcome, HelpDevelopers}, always, notAvailable},
        {About, always, [] { aboutShow(AboutMode::About); }},
        {CommandsPlaceholder, never, notAvailable},
    };
    return table;
}

}  // namespace loom
