/*
 * Connects the display editor to the rest of the program by filling the hook tables of other
 * modules with its functions, and takes part in loading, saving and releasing files as a document
 * observer. Control then comes in through those hooks, while what the editor itself asks of others
 * goes out through `editorHooks`. Start-up and shut-down are a pair: the observer and the object
 * factory set by the one are taken away by the other.
 */
#include "displayedit/editor_start.h"

#include "displayedit/commands/edit_commands.h"
#include "displayedit/commands/grid.h"
#include "displayedit/host.h"
#include "displayedit/objects/editable_objects.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/objects/stored_defaults.h"
#include "displayedit/palettes/palettes.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/tools.h"
#include "displayedit/typing/named_styles.h"
#include "displayedit/typing/text_in_edit.h"
#include "engine/presentation/host.h"
#include "engine/responses/host.h"
#include "graphics/screen/host.h"
#include "platform/windows/message_queue.h"
#include "storage/document/course.h"
#include "storage/document/host.h"
#include "text/object/host.h"
#include "text/styles/host.h"
#include "toolkit/commands/host.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

class EditorFiles : public DocumentObserver {
    void courseLoaded() override { tbLoadAttributes(); }
    void courseCreated() override { tbLoadAttributes(); }

    /// The display is stored for the save, and the author goes on with it afterwards.
    bool storeOpenEdits(FileIndex file) override {
        // Only the file that holds the edited icon has open edits to store; for another file there
        // is nothing to do, which counts as success.
        if (dispEditCurrentIcon().file() != file) return true;
        if (!dispEditSuspend()) return false;
        // Posted, not called, so that editing does not resume inside this call, before the file
        // has been saved.
        postCall(wndMainWindow(), dispEditResume);
        return true;
    }

    void fileSaving(FileIndex file) override {
        if (file == kCourseFile) tbSaveAttributes();
    }

    void fileReleased(FileIndex file) override {
        // Releasing the course file ends the editing whichever file the icon is in; another file
        // ends it only if the icon is its own.
        if (file == kCourseFile || dispEditCurrentIcon().file() == file) dispEditReset();
    }
} editorFiles;

void answerPresentation() {
    PresentationHooks& hooks = presentationHooks();
    hooks.pausedInput = tbEditInput;
    hooks.showEditCaret = tbShowEditCaret;
    hooks.endTextEditing = tbEndTextEditing;
    hooks.endDisplayEditing = dispEditEnd;
    // With no icon open this answers true at once, and `dispEditClose` is not called.
    hooks.closeEditedIcon = [] { return !dispEditCurrentIcon() || dispEditClose(); };
    hooks.editedIcon = dispEditCurrentIcon;
    hooks.openForEditing = [](IconId icon) { dispEditOpenIcon(icon); };
    hooks.closeToolbox = tbCloseWindow;
    hooks.deselectEditedObjects = [] {
        // The selection is left alone if the current tool does not end.
        if (tbEndTool()) tbDeselectAll();
    };
    hooks.discardEditorUndo = tbUndoForget;
}

void answerTexts() {
    textObjectHosts().editedIcon = dispEditCurrentIcon;
    textObjectHosts().reformatEditedTexts = tbReflowTexts;
    // The two flags have opposite senses: the hook says whether tools are suspended, `tbSuspend`
    // is given the reverse.
    textObjectHosts().suspendTools = [](bool suspended) { tbSuspend(!suspended); };
    textStyleHosts().discardEditorUndo = tbUndoForget;
}

}  // namespace

EditorHooks& editorHooks() {
    // Built on first use with the empty functions of `EditorHooks`, so a hook that nobody has
    // filled in can still be called.
    static EditorHooks hooks;
    return hooks;
}

void displayEditorStartUp() {
    tbRegisterToolbox();
    tbRegisterPalettes();
    windSetOpener(WindowType::Toolbox, [](const WindowRequest& request) {
        // The request's id is taken as an icon id. The display is opened by the session, and the
        // opener itself hands back an empty `Window`.
        dispEditOpen(IconId(request.id));
        return Window();
    });
    pigSetObjectFactory(&editableObjectFactory());
    screenHooks().isEditingLive = tbIsEditing;
    editOpHooks().forgetEditorUndo = tbUndoForget;
    responseHooks().refreshToolbox = tbRefreshIfIcon;
    windowHooks().savePalettes = [] {
        if (tbIsOpen()) tbSavePalettes();
    };
    answerPresentation();
    answerTexts();
    addDocumentObserver(editorFiles);
    tbResetAttributes();
}

void displayEditorShutDown() {
    // Editing ends first, while the observer and the object factory are still in place.
    dispEditReset();
    removeDocumentObserver(editorFiles);
    pigSetObjectFactory(nullptr);
    // A fresh `WindowHooks` supplies the default function, so the hook stays callable afterwards.
    windowHooks().savePalettes = WindowHooks{}.savePalettes;
    tbWatchStyles({});
    tbSetSnap(false);
    tbSetPastePoint({});
    // Assigns into the same object, so references from `editorHooks` stay valid and find the empty
    // functions again.
    editorHooks() = {};
}

}  // namespace loom
