/* The dot's drop box: a dialog that takes drops through the media services. It names a format of its own,
 * registers its window with a drop target, and shows and logs the files and the label that come. */
#include <stdio.h>

#include "kit/plugin_kit.h"
#include "sprite/drop_box.h"
#include "sprite/sprite_state.h"

/* Opens a dialog whose window is a drop target for as long as it is open, and logs what the host
   tells that target. dotDropBox fills the one static box and runs the dialog; its procedure
   registers the window on the init message and revokes it on the destroy message. In between, the
   host calls the target's methods, which judge a drag by its formats and, on a drop, read the
   files and the label into spriteState and the dialog's labels. The media services are reached
   through the callback kept in the box, so that must be set before the dialog runs. */
extern SpriteState spriteState;

/* The numbers 10 and 11 must stay the same as FILES_ITEM and LABEL_ITEM, by which the target's
   methods change these texts. */
KIT_EXPORT const char ProbeDotDrops[] =
    "dialog \"Probe Dot Drops\"\n"
    "  label 10 \"Drop files here.\" width=48\n"
    "  label 11 \"\" width=48\n"
    "  buttons\n"
    "    button 1 \"OK\" default\n";

enum { FILES_ITEM = 10, LABEL_ITEM = 11 };

typedef struct DropBox {
    /* The host is handed this member, but the methods ignore their self and work on the static
       box, so only one drop box can be open at a time. */
    KovDropTarget target;
    /* Kept only so that the counts answered are plausible: the box is static, and reaching 0 frees
       nothing. */
    int32_t refs;
    KovCallback* callback;
    KovWindow dialog;
    const KovDialogHost* host;
    KovDropToken token;
    /* The number that the formats service gives for SPRITE_LABEL_FORMAT; registerWindow asks for
       it before any drop can come. */
    uint16_t labelFormat;
} DropBox;

static DropBox box;

/* Makes a new media services object, seen through the interface asked for, or answers null. The
   caller releases it. */
static void* media(const KovGuid* iid) {
    void* object = 0;
    if (box.callback->vtbl->CreateInstance(box.callback, &CLSID_KovMediaServices, iid, &object) != KOV_OK) return 0;
    return object;
}

static KovResult targetQuery(KovDropTarget* self, const KovGuid* iid, void** out) {
    if (!kitSame(iid, &IID_IUnknown) && !kitSame(iid, &IID_KovDropTarget)) return KOV_E_NO_INTERFACE;
    *out = self;
    box.refs++;
    return KOV_OK;
}
static int32_t targetAddRef(KovDropTarget* self) { (void)self; return ++box.refs; }
static int32_t targetRelease(KovDropTarget* self) { (void)self; return --box.refs; }

/* Files, or the dot's own label, are welcome. */
static uint32_t effectFor(KovDataObject* data, uint32_t keys) {
    int32_t n, count = data->vtbl->FormatCount(data);
    uint16_t files = 0;
    KovMediaFormats* formats = (KovMediaFormats*)media(&IID_KovMediaFormats);
    if (formats) {
        formats->vtbl->FormatId(formats, KOV_FORMAT_DRAGGED_FILES, &files);
        formats->vtbl->Release(formats);
    }
    /* The first format that is welcome decides; one that cannot be described is passed over and
       does not end the search. */
    for (n = 0; n < count; ++n) {
        KovFormatDesc format;
        if (data->vtbl->FormatAt(data, n, &format) != KOV_OK) continue;
        if (format.format == files || format.format == box.labelFormat)
            return (keys & KOV_DRAG_SHIFT) ? KOV_DROP_LINK : KOV_DROP_COPY;
    }
    return KOV_DROP_NONE;
}

static KovResult targetEnter(KovDropTarget* self, KovDataObject* data, uint32_t keys, KovPoint point,
                             uint32_t* effect) {
    (void)self;
    spriteState.dropEnters++;
    spriteState.dropPoint[0] = point.v;
    spriteState.dropPoint[1] = point.h;
    *effect = effectFor(data, keys);
    /* A drag that is refused leaves the prompt as it was. */
    if (*effect != KOV_DROP_NONE) box.host->SetItemText(box.dialog, FILES_ITEM, "Let go to drop them.");
    return KOV_OK;
}

static KovResult targetOver(KovDropTarget* self, uint32_t keys, KovPoint point, uint32_t* effect) {
    (void)self, (void)point;
    spriteState.dragOvers++;
    *effect = (keys & KOV_DRAG_SHIFT) ? KOV_DROP_LINK : KOV_DROP_COPY;
    return KOV_OK;
}

static KovResult targetLeave(KovDropTarget* self) {
    (void)self;
    spriteState.dropLeaves++;
    box.host->SetItemText(box.dialog, FILES_ITEM, "Drop files here.");
    return KOV_OK;
}

static void readFiles(KovDataObject* data, char* shown, size_t size) {
    KovDraggedFiles* files = (KovDraggedFiles*)media(&IID_KovDraggedFiles);
    int32_t count = 0;
    /* Stays -1 when the service or the count cannot be had, which a test can tell from a drop of 0
       files. */
    spriteState.droppedFiles = -1;
    if (!files) return;
    if (files->vtbl->FileCount(files, data, &count) == KOV_OK) {
        spriteState.droppedFiles = count;
        /* Only the last path is kept: of 3 files, the one at index 2. */
        if (count > 0) files->vtbl->FilePath(files, data, count - 1, spriteState.lastDropPath,
                                             (int32_t)sizeof spriteState.lastDropPath);
        snprintf(shown, size, "%d: %s", (int)count, spriteState.lastDropPath);
    }
    files->vtbl->Release(files);
}

static void readLabel(KovDataObject* data) {
    KovMediaData* reader = (KovMediaData*)media(&IID_KovMediaData);
    KovFormatDesc format = {box.labelFormat, 0, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL,
                            KOV_FORMAT_MEDIA_ANY};
    KovDataReader* open = 0;
    uint32_t size = 0, done = 0;
    /* Emptied first, so that a label that cannot be read shows as empty and not as the one of an
       earlier drop. */
    spriteState.lastDropLabel[0] = 0;
    if (!reader) return;
    if (reader->vtbl->Open(reader, data, &format, &open) == KOV_OK) {
        reader->vtbl->Size(reader, open, &size);
        /* Cut to one byte less than the buffer, which leaves room for the terminator written after
           the bytes that were read. */
        if (size >= sizeof spriteState.lastDropLabel) size = sizeof spriteState.lastDropLabel - 1;
        reader->vtbl->Read(reader, open, spriteState.lastDropLabel, size, &done);
        spriteState.lastDropLabel[done] = 0;
        reader->vtbl->Close(reader, open);
    }
    reader->vtbl->Release(reader);
}

static KovResult targetDrop(KovDropTarget* self, KovDataObject* data, uint32_t keys, KovPoint point,
                            uint32_t* effect) {
    char shown[300] = "";
    (void)self, (void)point;
    *effect = effectFor(data, keys);
    /* A refused drop is neither counted nor read, and the texts of the dialog stay. */
    if (*effect == KOV_DROP_NONE) return KOV_S_DROP_CANCELLED;
    spriteState.drops++;
    spriteState.lastDropEffect = (int32_t)*effect;
    readFiles(data, shown, sizeof shown);
    readLabel(data);
    if (shown[0]) box.host->SetItemText(box.dialog, FILES_ITEM, shown);
    box.host->SetItemText(box.dialog, LABEL_ITEM, spriteState.lastDropLabel);
    return KOV_OK;
}

static const KovDropTargetVtbl targetMethods = {targetQuery, targetAddRef, targetRelease, targetEnter,
                                                targetOver,  targetLeave,  targetDrop};

static void registerWindow(KovWindow dialog) {
    KovMediaDragDrop* drops = (KovMediaDragDrop*)media(&IID_KovMediaDragDrop);
    KovMediaFormats* formats = (KovMediaFormats*)media(&IID_KovMediaFormats);
    if (formats) {
        /* Must come before Register: effectFor compares against this number as soon as a drag
           enters the window. */
        formats->vtbl->FormatId(formats, SPRITE_LABEL_FORMAT, &box.labelFormat);
        formats->vtbl->Release(formats);
    }
    if (!drops) return;
    spriteState.dropRegistered = drops->vtbl->Register(drops, dialog, &box.target, &box.token);
    drops->vtbl->Release(drops);
}

static void revokeWindow(void) {
    KovMediaDragDrop* drops = (KovMediaDragDrop*)media(&IID_KovMediaDragDrop);
    if (!drops) return;
    spriteState.dropRevoked = drops->vtbl->Revoke(drops, box.token);
    box.token = 0;
    drops->vtbl->Release(drops);
}

static intptr_t dropBoxProc(KovWindow dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    if (message == KOV_DLG_INIT) {
        box.dialog = dialog;
        /* The init message brings the dialog's functions in wparam; the target's methods need them
           to set texts later. */
        box.host = (const KovDialogHost*)wparam;
        registerWindow(dialog);
        return 1;
    }
    if (message == KOV_DLG_DESTROY) revokeWindow();
    return 0;
}

KovResult dotDropBox(KovCallback* callback) {
    void* object = 0;
    intptr_t ended;
    KovUtilities* utilities;
    box.target.vtbl = &targetMethods;
    box.callback = callback;
    if (callback->vtbl->QueryInterface(callback, &IID_KovUtilities, &object) != KOV_OK) return KOV_E_NO_INTERFACE;
    utilities = (KovUtilities*)object;
    ended = utilities->vtbl->DialogBox(utilities, (void*)ProbeDotDrops, "ProbeDotDrops", dropBoxProc);
    utilities->vtbl->Release(utilities);
    /* However else the dialog ended counts as success; only a dialog that could not be shown is
       reported. */
    return ended == KOV_DLG_FAILED ? KOV_E_NOT_FOUND : KOV_OK;
}
