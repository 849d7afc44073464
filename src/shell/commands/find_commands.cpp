// Searching and checking the whole of a file.
#include "dialogs/find/find_dialog.h"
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
        {Find, canFind, [] { windOpen(windowTypeOf(DialogId::Find)); }},
        {FindAgain, [](Now now) { return !now.modal && findCanFindAgain(); }, findAgain},
        {Spelling, canCheckSpelling, notAvailable},
        {IconSizeReport, canReportSizes, notAvailable},
    };
    return table;
}

}  // namespace loom
