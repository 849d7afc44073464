// The File menu, less what concerns libraries and models.
#include "shell/commands/file_commands.h"

#include "dialogs/calculation/enhanced_editor.h"
#include "dialogs/export/export_media.h"
#include "dialogs/knowledge/new_project.h"
#include "dialogs/packaging/package_dialogs.h"
#include "media/tools/tool_launch.h"
#include "media/video/video_drivers.h"
#include "platform/windows/message.h"
#include "shell/app/course_host.h"
#include "shell/commands/command_table.h"
#include "shell/commands/import_command.h"
#include "shell/commands/mail_command.h"
#include "shell/menus/recent_files.h"
#include "storage/document/course.h"
#include "storage/document/file_commands.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_types.h"
#include "storage/libraries/open_files.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// A file opened locked is refused here, but Save As stays open to it, since that row asks only
// courseIsFree().
bool canSave(Now now) { return courseIsFree(now) && !rmFileIsReadOnly(now.shownFile); }
bool canImport(Now now) { return importRouteOf(now).has_value(); }
bool canExport(Now now) { return (now.inMap() || now.inLibrary()) && shownFileHasIcons(now); }
// An open Find window keeps the publishing commands off.
bool canPublish(Now now) { return courseIsFree(now) && !isWindowOpen(windowTypeOf(DialogId::Find)); }

/// The course's links need the libraries' names, so these are saved first.
bool saveModifiedLibraries() {
    // Stops at the first library that is not saved, and the false answer then keeps the course
    // from being saved. The order of the tests matters: saveFile() is reached only for a modified
    // library that can be written, so a locked one does not bring up a request for a new name.
    return std::ranges::all_of(fileEntries(), [](LibraryIndex library) {
        const FileIndex file = fileKey(library);
        return file == kCourseFile || !fileIsModified(file) || rmFileIsReadOnly(file) || saveFile(file);
    });
}

// The calculation windows come first, so that what is typed in them is applied before the
// libraries are asked whether they are modified. With no file the answer is false, and nothing is
// saved.
bool prepareToSave(FileIndex file) {
    if (file == kCourseFile) return applyCalculationWindows() && saveModifiedLibraries();
    return file != FileIndex::None && applyCalculationWindows(file);
}

// Save All with a course open saves the course even when a library is shown, and preparing the
// course saves the modified libraries on the way. Without a course it does the same as Save.
void cmdSave(const CommandCall& call) {
    saveWithChanges(call.command == Command::SaveAll && call.now.course ? kCourseFile : call.now.shownFile);
}

// Both commands give no name, so that one is asked for; they differ only in the Compact option.
void cmdSaveAs(const CommandCall& call) {
    const Flags<SaveOption> options =
        call.command == Command::SaveAndCompact ? SaveOption::Compact : Flags<SaveOption>();
    if (prepareToSave(call.now.shownFile)) (void)fileSaveAs(call.now.shownFile, std::nullopt, options);
}

}  // namespace

// If the preparation fails, as when one library could not be saved, the file itself is not
// written.
bool saveWithChanges(FileIndex file) { return prepareToSave(file) && saveFile(file); }

// Does no preparation of its own, which lets saveModifiedLibraries() call it for each library
// without starting the whole round again.
bool saveFile(FileIndex file) {
    // A file that was opened locked can only be saved under another name.
    const bool needsName = fileIsUntitled(file) || rmFileIsReadOnly(file);
    return !failed(needsName ? fileSaveAs(file, std::nullopt) : fileSave(file));
}

// New Project makes the offer in any case, while plain New respects the author's choice to switch
// it off.
enum class ProjectOffer : bool { Always, UnlessSwitchedOff };

/// A new course, to start from one of the knowledge objects of New Project when the author likes.
void newCourseOffering(ProjectOffer offer) {
    // The two calls take the offer in opposite senses: Always passes true here and false to
    // koNewProjectOffer(). When no new course comes about, nothing is offered.
    if (fileNewCommand(offer == ProjectOffer::Always))
        koNewProjectOffer(offer == ProjectOffer::UnlessSwitchedOff);
}

CommandTable fileCommands() {
    using enum Command;
    // Exit only posts Close to the main window, so the command returns before the closing begins.
    // Print Screen has no condition, while most other rows ask for no modal dialog or for a
    // course.
    static const CommandDef table[] = {
        {NewFile, noModal, [] { newCourseOffering(ProjectOffer::UnlessSwitchedOff); }},
        {NewWithoutPalette, noModal, [] { fileNewCommand(false); }},
        {NewProject, noModal, [] { newCourseOffering(ProjectOffer::Always); }},
        {Open, noModal, fileOpenCommand},
        {kRecentFileCommands, noModal, [](const CommandCall& call) { menuOpenRecent(call.command); }},
        {Close, courseIsFree, closeCourseAsking},
        {Save, canSave, cmdSave},
        {SaveAll, canSave, cmdSave},
        {{SaveAs, SaveAndCompact}, courseIsFree, cmdSaveAs},
        {Import, canImport, importCommand},
        {ExportMedia, canExport,
         [](const CommandCall& call) {
             // In a library the export starts from the root of the shown file. In a map window the
             // id of the window is the id of its icon, so it can be turned straight into an
             // IconId.
             Now now = call.now;
             exportMediaDialog(now.inLibrary() ? libraryRoot(now.shownFile) : IconId(wndIdOf(now.active)));
         }},
        // The publishing tools are programs of their own beside this one; what is missing is told.
        {{PublishSettings, BatchPublish},
         canPublish,
         [](const CommandCall& call) { toolRunCommand(raw(call.command)); }},
        {Package, courseIsFree, [](const CommandCall& call) { (void)packageDialogOpen(call.now.shownFile); }},
        {WebPackager, courseIsFree, [] { toolStartWebPackager(); }},
        {VideoPreferences, noModal, [] { (void)vdoSetupDialog(); }},
        {CalculationPreferences, [](Now now) { return !now.modal && enhCalcActive(); },
         [] { (void)enhCalcShowPrefs(); }},
        {PageSetup, hasCourse, printSetupCommand},
        {Print, hasCourse, printCommand},
        {PrintScreen, always, printScreenCommand},
        {SendMail, courseNotHeld, sendShownFileByMail},
        {Exit, courseNotHeld, [] { postMessage(wndMainWindow(), Msg::Close); }},
    };
    return table;
}

}  // namespace loom
