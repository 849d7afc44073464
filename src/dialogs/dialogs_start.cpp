/*
 * Connects the dialogs of this folder with the framework at start, and undoes at the end what
 * needs undoing. Startup calls one registration after another and then begins to observe
 * documents, so that a closing library can be taken out of the Functions and Variables windows.
 * Shutdown ends the observing first, before it releases what the media packaging, the search and
 * the expression inspector hold.
 */
#include "dialogs/dialogs_start.h"

#include "dialogs/calculation/calc_properties.h"
#include "dialogs/calculation/calc_window.h"
#include "dialogs/calculation/expression_inspector.h"
#include "dialogs/control_panel/control_panel.h"
#include "dialogs/export/export_media.h"
#include "dialogs/export/media_packaging.h"
#include "dialogs/find/find_dialog.h"
#include "dialogs/icon_facts/icon_fact_dialogs.h"
#include "dialogs/icons/erase_dialog.h"
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/icons/sprite_dialog.h"
#include "dialogs/knowledge/knowledge_objects_window.h"
#include "dialogs/libraries/library_dialogs.h"
#include "dialogs/media/media_dialogs.h"
#include "dialogs/motion/motion_dialog.h"
#include "dialogs/navigation/navigate_dialog.h"
#include "dialogs/navigation/navigation_setup.h"
#include "dialogs/navigation/text_link_dialog.h"
#include "dialogs/pickers/transition_dialog.h"
#include "dialogs/positioning/display_page.h"
#include "dialogs/reference/functions_window.h"
#include "dialogs/reference/library_functions.h"
#include "dialogs/reference/undescribed_library.h"
#include "dialogs/reference/variable_dialogs.h"
#include "dialogs/reference/variables_window.h"
#include "dialogs/responses/response_dialogs.h"
#include "dialogs/responses/text_field_dialog.h"
#include "dialogs/spelling/spelling_command.h"
#include "dialogs/text/font_mapping.h"
#include "dialogs/text/style_dialogs.h"
#include "dialogs/text/styles_palette.h"
#include "storage/document/host.h"
#include "toolkit/dialog/host.h"

namespace loom {
namespace {

/// A library that closes takes its category from the Functions and Variables windows.
class ClosingLibraries : public DocumentObserver {
    void fileReleased(FileIndex file) override {
        // Both windows know a library by its index, so the file's index is translated once for the
        // two of them.
        const LibraryIndex library = fileFindIndex(file);
        functionsCategoryReset(library);
        varsWindowCategoryReset(library);
    }
} closingLibraries;

}  // namespace

void dialogsStartUp() {
    displayDialogRegister();
    spriteDialogRegister();
    knowledgeObjectDialogRegister();
    videoDialogRegister();
    spellingDialogsRegister();
    motionDialogRegister();
    eraseDialogRegister();
    waitDialogRegister();
    frameworkDialogRegister();
    decisionDialogRegister();
    branchDialogsRegister();
    fileDialogRegister();
    paletteDialogRegister();
    interactionDialogRegister();
    textFieldDialogRegister();
    responseDialogRegister();
    responseTypeDialogRegister();
    transitionDialogRegister();
    calcWindowRegister();
    calcPropertiesRegister();
    varsWindowRegister();
    functionsWindowRegister();
    // Also resets the panel's state and, through debugInit, installs the engine's trace and step
    // hooks and the body of the function Trace.
    controlPanelRegister();
    defineStylesRegister();
    stylesPaletteRegister();
    findDialogRegister();
    navigateDialogRegister();
    textLinkDialogRegister();
    navigationSetupRegister();
    descriptionDialogRegister();
    connectionsDialogRegister();
    keywordsDialogRegister();
    mapDialogRegister();
    libraryDialogsRegister();
    dialogHooks().varNewDialog = varNewDialog;
    undescribedLibraryRegister();
    libraryFunctionsRegister();
    knowledgeObjectsWindowRegister();
    fontMappingRegister();
    soundDialogRegister();
    mediaBrowserRegister();
    movieDialogRegister();
    // Forgets the export settings of an earlier start, so the folder is read again at first use.
    exportMediaRegister();
    mediaPackagingInit();
    // Sets the opener but not the window class, which is registered when the inspector is first
    // shown or toggled.
    exprinspRegister();
    // Comes last, when the two windows that the observer resets have been registered.
    addDocumentObserver(closingLibraries);
}

void dialogsShutDown() {
    removeDocumentObserver(closingLibraries);
    mediaPackagingTerm();
    findFreeAll();
    // Does nothing when no inspector is open.
    exprinspDestroy();
}

}  // namespace loom
