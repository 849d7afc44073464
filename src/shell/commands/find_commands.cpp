// Searching and checking the whole of a file.
#include "dialogs/find/find_dialog.h"
#include "dialogs/reports/icon_size_report.h"
#include "dialogs/spelling/spelling_command.h"
#include "mapwin/map/map_windows.h"
#include "shell/commands/command_table.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

bool canFind(Now now) {
    return now.inDialog() && !now.editing() ? now.inCalculation() : bool(wndTopDocumentWindow());
}
/// A calculation window in front offers its selection to be checked.
bool canCheckSpelling(Now now) {
    return (now.editing() || now.inCalculation() || !now.inDialog()) && shownFileHasIcons(now);
}
bool canReportSizes(Now now) { return !now.modal && shownFileHasIcons(now); }

/// Of the active map window's map, or else of the whole file that is shown.
void reportSizes(const CommandCall& call) {
    (void)iconSizeReport(call.now.inMap() ? mapIconOfWindow(call.now.active) : call.now.shownRoot());
}

}  // namespace

CommandTable findCommands() {
    using enum Command;
    static const CommandDef table[] = {
        {Find, canFind, [] { windOpen(windowTypeOf(DialogId::Find)); }},
        {FindAgain, [](Now now) { return !now.modal && findCanFindAgain(); }, findAgain},
        {Spelling, canCheckSpelling, spellCheckCommand},
        {IconSizeReport, canReportSizes, reportSizes},
    };
    return table;
}

}  // namespace loom
