// File > Page Setup, Print and Print Screen.
#include "toolkit/printing/printing.h"
#include "core/alerts/alerts.h"
#include "dialogs/reference/variable_printing.h"
#include "mapwin/map/map_printing.h"
#include "mapwin/map/map_windows.h"
#include "platform/drawing/printer.h"
#include "shell/commands/file_commands.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/file_indexes.h"
#include "sysfuncs/environment/environment_functions.h"
#include "toolkit/printing/page_setup.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// That of the active map window, or else the course's own flowline.
IconId mapToPrint(Now now) { return now.inMap() ? mapIconOfWindow(now.active) : topIcon(kCourseFile); }

}  // namespace

void printSetupCommand() { printPageSetupCommand(wndMainWindow()); }

void printCommand(const CommandCall& call) {
    if (!printSetup()) return (void)alertShow(Alert::PrintFailed, PrintFailedMessage::NoDefaultPrinter);
    if (!printChoosePrinter(wndMainWindow())) return;

    const bool variables = call.now.activeType == windowTypeOf(DialogId::Variables);
    const IconId map = mapToPrint(call.now);
    PrintRun run(variables ? courseTitle() : titleGet(map), variables ? 0 : mapPrintWidth(map));
    if (!run) return (void)alertShow(Alert::PrintFailed, PrintFailedMessage::NoAnswer);
    variables ? printVariables() : (void)mapPrintContents(map);
    if (!run.finish()) alertShow(Alert::PrintFailed, PrintFailedMessage::NoAnswer);
}

void printScreenCommand() { sfPrintScreen(); }

}  // namespace loom
