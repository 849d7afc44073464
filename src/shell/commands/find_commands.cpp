// Searching and checking the whole of a file.
#include "dialogs/find/find_dialog.h"
#include "dialogs/reports/icon_size_report.h"
#include "dialogs/spelling/spelling_command.h"
#include "mapwin/map/map_windows.h"
#include "shell/commands/command_table.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// A dialog in front searches only when it is the calculation window, whose text is searched.
bool dialogSearches(Now now) { return now.inDialog() && !now.editing(); }
bool canFind(Now now) { return dialogSearches(now) ? now.inCalculation() : bool(wndTopDocumentWindow()); }
bool canFindAgain(Now now) {
    return (dialogSearches(now) ? now.inCalculation() : now.course) && !now.modal && findCanFindAgain();
}
/// The check starts where Find would, in the frontmost map or library window, also behind the presentation.
bool frontDocumentHasIcons() {
    const Window front = wndTopDocumentWindow();
    const IconId shown = mapIconOfWindow(front);
    if (!shown) return false;
    return bool(iconFirstChild(wndTypeOf(front) == WindowType::Library ? shown : topIcon(shown.file())));
}
/// A calculation window in front offers its selection to be checked.
bool canCheckSpelling(Now now) {
    return (now.editing() || now.inCalculation() || !now.inDialog()) && frontDocumentHasIcons();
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
        {FindAgain, canFindAgain, findAgain},
        {Spelling, canCheckSpelling, spellCheckCommand},
        {IconSizeReport, canReportSizes, reportSizes},
    };
    return table;
}

}  // namespace loom
