// File > Page Setup, Print and Print Screen.
#include "toolkit/printing/printing.h"
#include "core/alerts/alerts.h"
#include "dialogs/properties/property_printing.h"
#include "dialogs/reference/variable_printing.h"
#include "mapwin/map/map_printing.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/selection.h"
#include "platform/drawing/printer.h"
#include "shell/commands/file_commands.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/file_indexes.h"
#include "sysfuncs/environment/environment_functions.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/printing/page_setup.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// The values must stay consecutive, with flowline first and variables last, because `onFill`
// passes those two as the ends of the radio group.
enum PrintItem { kFlowlineItem = 3, kPropertiesItem = 4, kVariablesItem = 5 };

/// That of the active map window, or else the course's own flowline.
IconId mapToPrint(Now now) { return now.inMap() ? mapIconOfWindow(now.active) : topIcon(kCourseFile); }

/// What is to be printed; what is in front is chosen at first.
class PrintDialog : public DlgHandler {
public:
    // Properties is never the first choice, so the dialog cannot open with a disabled button
    // checked when no icons are selected.
    PrintDialog(bool variablesInFront, bool iconsSelected)
        : choice(variablesInFront ? kVariablesItem : kFlowlineItem), iconsSelected_(iconsSelected) {}

    // An item number from `PrintItem`, which `printCommand` reads after the dialog has ended.
    int choice;

private:
    bool onFill() override {
        dlgEnableItem(dialog(), kPropertiesItem, iconsSelected_);
        dlgCheckRadio(dialog(), kFlowlineItem, kVariablesItem, choice);
        return true;
    }

    // The buttons are read while the dialog still exists. Closing with any item but OK leaves
    // `choice` as it was.
    void onClosing(int item) override {
        if (item != kOkItem) return;
        for (const int option : {kFlowlineItem, kPropertiesItem, kVariablesItem}) {
            if (dlgIsButtonChecked(dialog(), option)) choice = option;
        }
    }

    bool iconsSelected_;
};

}  // namespace

void printSetupCommand() { printPageSetupCommand(wndMainWindow()); }

void printCommand(const CommandCall& call) {
    if (!printCanChoose()) return (void)alertShow(Alert::PrintFailed, PrintFailedMessage::NoDefaultPrinter);
    const IconId map = mapToPrint(call.now);
    // Taken before the dialog opens, since the selection decides whether Properties is enabled;
    // the same list is printed later.
    const std::vector<IconId> selected = mapSelectedIn(map);
    PrintDialog chooser(call.now.activeType == windowTypeOf(DialogId::Variables), !selected.empty());
    if (dlgRunModal(DialogId::Print, chooser) != kOkItem) return;
    // The printer is chosen only after OK, and declining here ends the command before a print run
    // is begun.
    if (!printChoosePrinter(wndMainWindow())) return;

    const bool flowline = chooser.choice == kFlowlineItem;
    // Variables belong to the whole course and print under its title; the other two use the title
    // of the map's icon. Only a flowline passes a width, the others 0.
    PrintRun run(chooser.choice == kVariablesItem ? courseTitle() : titleGet(map),
                 flowline ? mapPrintWidth(map) : 0);
    if (!run) return (void)alertShow(Alert::PrintFailed, PrintFailedMessage::NoAnswer);
    switch (chooser.choice) {
    case kFlowlineItem: (void)mapPrintContents(map); break;
    case kPropertiesItem: printIconProperties(selected); break;
    case kVariablesItem: printVariables(); break;
    }
    // Finishing comes after all content has been printed, and a run that began well can still fail
    // here and is then reported.
    if (!run.finish()) alertShow(Alert::PrintFailed, PrintFailedMessage::NoAnswer);
}

void printScreenCommand() { sfPrintScreen(); }

}  // namespace loom
