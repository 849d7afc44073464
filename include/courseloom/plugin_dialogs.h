/* Courseloom plug-ins: dialogs.
 *
 * A plug-in with a dialog of its own implements its dialog procedure and exports the dialog's layout as data;
 * it calls the dialog services (KovDialogs, or the same slots of KovUtilities) to show it, and the dialog host
 * it is given to read and set the dialog's items.
 */
#ifndef COURSELOOM_PLUGIN_DIALOGS_H
#define COURSELOOM_PLUGIN_DIALOGS_H

#include <courseloom/plugin_core.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_DIALOGS_VERSION 1

#ifdef __cplusplus
extern "C" {
#endif

/* Classes and interfaces. */
KOV_GUID(IID_KovDialogs, 0xD9088161, 0x32BF, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);

/* A plug-in's dialog is a layout in the program's own dialog layout format: UTF-8 text such as
 *
 *     dialog "Wipe Options"
 *       form
 *         "&Bands:" | edit 10 width=4
 *       buttons
 *         button 1 "OK" default
 *         button 2 "Cancel"
 *
 * which the module exports as data: a NUL-terminated text under the template name. The module is given as
 * any address inside it, such as that of one of its exports. The host runs the dialog modally over its main
 * window and calls the dialog procedure with the messages below; the procedure answers non-zero for one that
 * it handled. An OK or Cancel command that it does not handle ends the dialog with the item's id, and closing
 * the dialog is a Cancel command. Texts are in the program's code page (1252). */
typedef intptr_t (*KovDialogProc)(KovWindow dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

#define KOV_DLG_DESTROY 0x0002 /* the dialog goes */
#define KOV_DLG_CLOSE 0x0010
#define KOV_DLG_INIT 0x0110    /* wparam: the const KovDialogHost*, valid while the dialog is open; lparam: the
                                  parameter of DialogBoxParam, 0 for DialogBox */
#define KOV_DLG_COMMAND 0x0111 /* wparam: the item's id, and its notification (0 for a click) << 16 */
#define KOV_DLG_OK 1
#define KOV_DLG_CANCEL 2
#define KOV_DLG_FAILED (-1) /* what the dialog services answer when the dialog could not be shown */

/* What a dialog procedure may do with the items of its dialog. */
typedef struct KovDialogHost {
    /* Copies the item's text, cut to size - 1 bytes and a NUL, never splitting a double-byte character;
     * answers the bytes copied. */
    int32_t (*GetItemText)(KovWindow dialog, int32_t item, char* buffer, int32_t size);
    void (*SetItemText)(KovWindow dialog, int32_t item, const char* text);
    int32_t (*IsChecked)(KovWindow dialog, int32_t item);
    void (*SetChecked)(KovWindow dialog, int32_t item, int32_t checked);
    void (*EnableItem)(KovWindow dialog, int32_t item, int32_t enable);
    /* Ends the dialog once the procedure returns; the dialog services answer the result. */
    void (*EndDialog)(KovWindow dialog, intptr_t result);
} KovDialogHost;

KOV_INTERFACE(KovDialogs);
struct KovDialogsVtbl {
    KOV_UNKNOWN_SLOTS(KovDialogs);
    intptr_t (*DialogBox)(KovDialogs* self, void* module, const char* templateName, KovDialogProc proc);
    /* The program's module, as an address inside it, and its main window, which owns the dialogs. */
    KovResult (*GetDialogParent)(KovDialogs* self, void** instance, KovWindow* window);
    intptr_t (*DialogBoxParam)(KovDialogs* self, void* module, const char* templateName, KovDialogProc proc,
                               intptr_t parameter);
    KovResult (*Reserved6)(KovDialogs* self, intptr_t a);
    KovResult (*Reserved7)(KovDialogs* self, intptr_t a);
};

#ifdef __cplusplus
}
#endif

#endif
