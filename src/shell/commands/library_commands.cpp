// The commands of libraries and models.
#include "mapwin/clipboard/icon_clipboard.h"
#include "mapwin/clipboard/models.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/selection.h"
#include "shell/commands/command_table.h"
#include "storage/document/course.h"
#include "storage/document/file_commands.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/open_files.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// The limit is tested before a command runs: with 19 libraries open another may still be added,
// with 20 both New Library and Open Library are disabled.
constexpr int kMostOpenLibraries = 20;

bool canAddLibrary(Now now) { return !now.modal && fileCountOpen(LibraryCount::Open) < kMostOpenLibraries; }
// Opening needs a course already there, while `newLibrary` can start one itself and so is enabled
// without it.
bool canOpenLibrary(Now now) { return now.course && canAddLibrary(now); }
bool canSaveModel(Now now) { return (now.inMap() || now.inLibrary()) && now.iconsSelected(); }

// The target is tested first because its file is read next. An icon inside a library qualifies
// even with no links; one elsewhere needs a link index other than 0.
bool targetHasLinks(Now now) {
    return now.target &&
           (iconIsWithin(now.target, libraryRoot(now.target.file())) || iconLinkIndex(now.target) != 0);
}

void showLinksOfTarget(const CommandCall& call) { mapOpenIcon(call.now.target, IconView::LibraryLink); }

// With a course open, `fileNewCommand` is not called at all. Without one, its false result ends
// the command before any library is made.
void newLibrary() {
    if (isCourseOpen() || fileNewCommand(false)) libNewCommand();
}

void showLibraryWindow(const CommandCall& call) {
    // Positions in the command range start at 0 and library indexes here at 1, so the first window
    // command asks for library 1.
    const FileIndex file = fileKey(LibraryIndex(kLibraryWindowCommands.indexOf(call.command) + 1));
    if (file != FileIndex::None) menuShowToolWindow(WindowType::Library, raw(file));
}

}  // namespace

LibraryState readLibraryState(Window active) {
    // The clipboard is read for every window, but pasting and the selection fields are set only
    // when a library is active.
    LibraryState library{.clipboardHasIcons = iconClipAvailable()};
    if (wndTypeOf(active) != WindowType::Library) return library;
    library.hasSelection = mapHasSelection(active);
    library.canPaste = library.clipboardHasIcons;
    library.singleSelection = mapSingleSelection(active);
    return library;
}

CommandTable libraryCommands() {
    using enum Command;
    // Each row holds a command or range, the test that enables it and the action. Being static,
    // the rows are built once and outlive the call.
    static const CommandDef table[] = {
        {NewLibrary, canAddLibrary, newLibrary},
        {OpenLibrary, canOpenLibrary, libOpenCommand},
        {kLibraryWindowCommands, noModal, showLibraryWindow},
        {IconLibraryLinks, targetHasLinks, showLinksOfTarget},
        {ShowLibraryLinks, targetHasLinks, showLinksOfTarget},

        {SaveInModel, canSaveModel, modelsFolderSetup},
        {SaveModel, canSaveModel, modelsSaveSelection},
        {ConvertModel, noModal, modelsLoadCommand},
        {LoadModel, noModal, modelsLoadDialog},
        {UnloadModel, noModal, modelsUnloadDialog},
    };
    return table;
}

}  // namespace loom
