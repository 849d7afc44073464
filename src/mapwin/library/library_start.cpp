// What the rest of the program is given of the libraries.
#include "mapwin/library/library_editor.h"
#include "mapwin/library/library_edits.h"
#include "mapwin/library/library_files.h"
#include "mapwin/library/library_merge.h"
#include "mapwin/library/library_window.h"
#include "mapwin/library/linked_updates.h"
#include "mapwin/library/relinking.h"
#include "mapwin/map/map_windows.h"
#include "storage/document/host.h"
#include "storage/icons/host.h"
#include "storage/libraries/host.h"
#include "storage/records/file_indexes.h"
#include "toolkit/commands/host.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// One object stands in for three interfaces, so it has to be installed and withdrawn three times.
// It passes the calls on to the library windows and file functions and holds no data.
class LibraryWindows : public LibraryHost, public DocumentObserver, public IconObserver {
    Error openEntry(FileIndex linkingFile, LibraryIndex library) override {
        // A library without a known path fails here, before opening is tried.
        const std::optional<FileRef> file = filePath(library);
        return file ? libOpenEntry(linkingFile, *file, library, true) : Error::FileNotFound;
    }
    bool locate(FileIndex linkingFile, LibraryIndex library) override {
        return libLocateDialog(linkingFile, library);
    }

    // The windows of the course's libraries come back behind the child windows that are already
    // there.
    void courseOpened(const CourseOpening&) override { libWindowsReopen(wndBottomChild()); }
    void finishEditing(FileIndex) override { libWindowEndEdit(); }
    void fileRenamed(FileIndex file) override { libWindowSyncRows(file); }

    void libraryIconChanged(IconId icon) override { libWindowRedrawIcon(icon); }
    void linkedMarkChanged(IconId icon) override {
        libWindowRedrawIcon(icon);
        // The mark is also a sort column, so a change can put the rows out of order as well as
        // change the picture.
        libWindowColumnChanged(icon.file(), LibraryField::Link);
    }
} libraryWindows;

// The hook gets a file's slot, while libWindowOpen wants the library's index.
Window openWindowOfSlot(FileIndex file) { return libWindowOpen(fileFindIndex(file)); }

void installEditOps() {
    using enum EditOpCode;
    // Codes that differ only in a detail of the operation share one handler.
    for (const EditOpCode code : {AddToLibrary, AddCopyToLibrary})
        editOpSetHandler(code, libEditAddToLibrary);
    for (const EditOpCode code : {PlaceLinked, PlaceCopy}) editOpSetHandler(code, libEditPlaceOnMap);
    for (const EditOpCode code : {MoveBetweenLibraries, CopyBetweenLibraries})
        editOpSetHandler(code, libEditCopyBetweenLibraries);
    for (const EditOpCode code : {LibraryUpdates, UndoLibraryUpdates})
        editOpSetHandler(code, libEditForEachPending);
    // Nothing is left to do for this code here, so it just reports success.
    editOpSetHandler(LibraryInsert, [](EditOp&) { return true; });
    editOpSetHandler(UnlinkToCopy, libEditUnlinkToCopy);
    editOpSetHandler(Relink, libEditRelinkConfirm);
    editOpSetHandler(UndoRelink, libEditCleanup);
    editOpSetHandler(SetLinkName, libEditSetLinkName);
    editOpHooks().reopenLibraryWindow = openWindowOfSlot;
}

}  // namespace

// The window class comes first, since no library window can be created before it is registered.
void librariesInit() {
    libWindowRegisterClass();
    // The request's id is the slot under which createLibraryWindow registers its window, so it is
    // turned back into an index here.
    windSetOpener(WindowType::Library, [](const WindowRequest& request) {
        return libWindowOpen(fileFindIndex(FileIndex(request.id)), request.behind);
    });
    installEditOps();
    setLibraryHost(&libraryWindows);
    libMergeInit();
    addDocumentObserver(libraryWindows);
    addIconObserver(libraryWindows);
}

// Withdraws the observers, the merger and the host in the reverse order of librariesInit.
void librariesTerm() {
    removeIconObserver(libraryWindows);
    removeDocumentObserver(libraryWindows);
    libMergeTerm();
    setLibraryHost(nullptr);
}

}  // namespace loom
