// The commands of libraries and models.
#include "shell/commands/command_table.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/open_files.h"
#include "toolkit/menus/tool_windows.h"

namespace loom {
namespace {

constexpr int kMostOpenLibraries = 20;

bool canAddLibrary(Now now) { return !now.modal && fileCountOpen(LibraryCount::Open) < kMostOpenLibraries; }
bool canOpenLibrary(Now now) { return now.course && canAddLibrary(now); }
bool canSaveModel(Now now) { return (now.inMap() || now.inLibrary()) && now.iconsSelected(); }

bool targetHasLinks(Now now) {
    return now.target &&
           (iconIsWithin(now.target, libraryRoot(now.target.file())) || iconLinkIndex(now.target) != 0);
}

void showLibraryWindow(const CommandCall& call) {
    const FileIndex file = fileKey(LibraryIndex(kLibraryWindowCommands.indexOf(call.command) + 1));
    if (file != FileIndex::None) menuShowToolWindow(WindowType::Library, raw(file));
}

}  // namespace

LibraryState readLibraryState(Window) { return {}; }

CommandTable libraryCommands() {
    using enum Command;
    static const CommandDef table[] = {
        {NewLibrary, canAddLibrary, notAvailable},
        {OpenLibrary, canOpenLibrary, notAvailable},
        {kLibraryWindowCommands, noModal, showLibraryWindow},
        {IconLibraryLinks, targetHasLinks, notAvailable},
        {ShowLibraryLinks, targetHasLinks, notAvailable},

        {SaveInModel, canSaveModel, notAvailable},
        {SaveModel, canSaveModel, notAvailable},
        {ConvertModel, noModal, notAvailable},
        {{LoadModel, UnloadModel}, noModal, notAvailable},
    };
    return table;
}

}  // namespace loom
