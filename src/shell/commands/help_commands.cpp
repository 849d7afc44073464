#include "shell/app/about_box.h"
#include "shell/commands/command_table.h"
#include "toolkit/help/context_help.h"
#include "toolkit/help/help_pages.h"

namespace loom {

CommandTable helpCommands() {
    using enum Command;
    static const CommandDef table[] = {
        {HelpPages, always, helpShowContents},
        {HelpPointer, always, helpToggleContextMode, [](Now) { return helpInContextMode(); }},
        {{HelpWelcome, HelpDevelopers},
         always,
         [](const CommandCall& call) { helpShowTopic(helpIdForCommand(call.command)); }},
        {About, always, [] { aboutShow(AboutMode::About); }},
        // Stands in the Commands menu while it has no programs; it is never enabled.
        {CommandsPlaceholder, never, [] {}},
    };
    return table;
}

}  // namespace loom
