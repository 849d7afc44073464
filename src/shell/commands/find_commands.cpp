// Searching and checking the whole of a file.
#include "shell/commands/command_table.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

bool canFind(Now now) {
    return now.inDialog() && !now.editing() ? now.inCalculation() : bool(wndTopDocumentWindow());
}
bool canCheckSpelling(Now now) { return (now.editing() || !now.inDialog()) && shownFileHasIcons(now); }
bool canReportSizes(Now now) { return !now.modal && shownFileHasIcons(now); }

}  // namespace

CommandTable findCommands() {
    using enum Command;
    static const CommandDef table[] = {
        {Find, canFind, notAvailable},
        {FindAgain, never, notAvailable},
        {Spelling, canCheckSpelling, notAvailable},
        {IconSizeReport, canReportSizes, notAvailable},
    };
    return table;
}

}  // namespace loom
