/* A wipe from left to right in a number of bands that its Options dialog sets, saved with the icon. */
#include <stdio.h>
#include <stdlib.h>

#include "kit/plugin_kit.h"
#include "transition/transition_state.h"

/* Uncovers a new picture over an old one in vertical bands, as a transition that the host drives
   through Begin, repeated Steps and End. One Wipe holds the registration, the asset with its saved
   number of bands, and the actor that the asset hands out, so the actor reads the setting directly
   from the instance it shares. Begin has to come before the first Step because it sets the run
   back to its first band; each Step then copies only the bands that have become due. What happened
   is recorded in transitionState, which also holds switches that the test sets beforehand. */
KIT_EXPORT TransitionState transitionState;

/* The build makes further copies under other names. */
#ifndef WIPE_SYMBOL
#define WIPE_SYMBOL "ProbeWipe"
/* These defaults come as one group: a build that defines WIPE_SYMBOL has to define the name and
   the class byte as well. Only the display name has a fallback of its own. */
#define WIPE_NAME "Probe Wipe"
#define WIPE_CLASS 0x01
#endif
#ifndef WIPE_DISPLAY_NAME
#define WIPE_DISPLAY_NAME WIPE_NAME
#endif

/* WIPE_CLASS is the last byte of the id, so copies built with different values are different
   classes to the host. */
KOV_GUID(kWipeClass, 0x5C0DE003, 0x0001, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, WIPE_CLASS);

enum { DEFAULT_BANDS = 4, DEFAULT_DURATION_MS = 400 };

/* The header must stay first, since wipeInit and DllGetInterface cast the instance pointer to
   Wipe. The interface members are found again from their own addresses through KIT_INSTANCE. */
typedef struct Wipe {
    KovInstance header;
    KovRegister registrar;
    KovAsset asset;
    KovTransitionActor actor;
    int32_t bands;
    int32_t drawn; /* bands already copied in this run */
} Wipe;

KIT_FORWARDING_UNKNOWN(reg, Wipe, registrar, KovRegister)

static KovResult regRegister(KovRegister* self, KovRegistry* registry, KovDictionary* classDict) {
    KovDictionary* reg = 0;
    (void)self;
    registry->vtbl->AddRegistration(registry, classDict, &kWipeClass, &IID_KovAsset, &reg);
    kitSetInt(reg, "actorType", KOV_ACTOR_TYPE_TRANSITION);
    kitSetText(reg, "symbolString", WIPE_SYMBOL);
    kitSetText(reg, "displayNameString", WIPE_DISPLAY_NAME);
    kitSetText(reg, "displayCategoryString", "wipe"); /* listed under the standard "Wipe" */
    /* The flags have to agree with the method table: the editor is assetEditor and the About is
       assetAbout. */
    kitSetInt(reg, "assetCaps", KOV_ASSET_CAP_HAS_EDITOR | KOV_ASSET_CAP_HAS_ABOUT);
    kitSetInt(reg, "transitionCaps", KOV_TRANSITION_CAP_DURATION);
    kitSetInt(reg, "transitionDefaultDuration", DEFAULT_DURATION_MS);
    return KOV_OK;
}

static const KovRegisterVtbl registrarMethods = {regQuery, regAddRef, regRelease, regRegister};

/* The asset: its one property is the number of bands. */
KIT_FORWARDING_UNKNOWN(asset, Wipe, asset, KovAsset)

static KovResult assetUnused(KovAsset* self) {
    (void)self;
    return KOV_E_NOT_IN_AUTHORING;
}

/* No new object is made: the actor is another interface of the asset's own instance. Two actors
   taken from one asset would therefore share the position in `drawn`. */
static KovResult assetNewActor(KovAsset* self, KovUnknown** out) {
    /* Being static, it starts zeroed, so its table pointer is null, and it outlives the call that
       hands it out. */
    static KovUnknown damaged; /* its method table leads nowhere */
    if (transitionState.damagedActor) {
        *out = &damaged;
        return KOV_OK;
    }
    Wipe* wipe = KIT_INSTANCE(Wipe, asset, self);
    return kitGive(&wipe->header, &wipe->actor, (void**)out);
}

/* The Options dialog: a layout of the program's own format, exported as data, that sets the bands. */
KIT_EXPORT const char ProbeWipeOptions[] =
    "dialog \"Probe Wipe Options\"\n"
    "  form\n"
    "    \"&Bands:\" | edit 10 width=4 | \"from 1 to 64\"\n"
    "  buttons\n"
    "    button 1 \"OK\" default\n"
    "    button 2 \"Cancel\"\n";

/* Both numbers are repeated in the layout above: the edit field's id 10 and the text "from 1 to
   64". Change them together. */
enum { BANDS_ITEM = 10, MOST_BANDS = 64 };

/* The host's dialog functions and the edited Wipe arrive only with KOV_DLG_INIT and are kept in
   statics for the later messages, so just one of these dialogs can be open at a time. An answer of
   1 to OK holds the dialog open; Cancel falls through to 0 with the setting untouched. */
static intptr_t optionsProc(KovWindow dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    static const KovDialogHost* host;
    static Wipe* editing;
    char text[16];
    if (message == KOV_DLG_INIT) {
        host = (const KovDialogHost*)wparam;
        editing = (Wipe*)lparam;
        snprintf(text, sizeof text, "%d", (int)editing->bands);
        host->SetItemText(dialog, BANDS_ITEM, text);
        return 1;
    }
    /* The item's id is in the low 16 bits of wparam, so the rest is masked off before the
       comparison. */
    if (message == KOV_DLG_COMMAND && (wparam & 0xFFFF) == KOV_DLG_OK) {
        int bands = 0;
        /* A text that leads nowhere and a buffer that may only be read: the host refuses both. */
        host->SetItemText(dialog, BANDS_ITEM, (const char*)16);
        transitionState.dialogReadOnly =
            host->GetItemText(dialog, BANDS_ITEM, (char*)(uintptr_t)ProbeWipeOptions, sizeof text);
        /* This copy goes into 8 bytes on purpose, so that a longer text shows the test how the
           host cuts it and what length it reports. The value that counts is read separately below,
           into 16 bytes. */
        transitionState.dialogCopied = host->GetItemText(dialog, BANDS_ITEM, transitionState.dialogText,
                                                         sizeof transitionState.dialogText);
        host->GetItemText(dialog, BANDS_ITEM, text, sizeof text);
        /* atoi gives 0 for a text that does not begin with a number, and the range check then
           refuses it like any other wrong entry: "abc" and "65" keep the dialog open, "12" is
           taken. */
        bands = atoi(text);
        /* A number out of range keeps the dialog open. */
        if (bands < 1 || bands > MOST_BANDS) return 1;
        editing->bands = bands;
        transitionState.dialogBands = bands;
    }
    return 0;
}

static KovResult assetEditor(KovAsset* self, int32_t* changed) {
    Wipe* wipe = KIT_INSTANCE(Wipe, asset, self);
    KovCallback* callback = wipe->header.callback;
    void* object = 0;
    intptr_t ended = KOV_DLG_FAILED;
    /* Counted before the host is asked for anything, so a run that fails for want of the utilities
       shows as well. */
    transitionState.editorRuns++;
    *changed = 0;
    if (callback->vtbl->QueryInterface(callback, &IID_KovUtilities, &object) != KOV_OK) return KOV_E_NO_INTERFACE;
    {
        KovUtilities* utilities = (KovUtilities*)object;
        /* The Wipe passed last comes back to optionsProc as lparam of KOV_DLG_INIT. The call
           answers how the dialog ended, so the new setting is already in place when it returns. */
        ended = utilities->vtbl->DialogBoxParam(utilities, (void*)ProbeWipeOptions, "ProbeWipeOptions", optionsProc,
                                                (intptr_t)wipe);
        utilities->vtbl->Release(utilities);
    }
    transitionState.dialogResult = (int32_t)ended;
    *changed = ended == KOV_DLG_OK;
    /* OK gives success with a change, even when the number is the same as before; Cancel gives
       success without one; a dialog that could not be shown gives KOV_E_NOT_FOUND. */
    return ended == KOV_DLG_FAILED ? KOV_E_NOT_FOUND : KOV_OK;
}

/* Its About is a message of the host's, after it asked the player's window services, which the authoring
 * program does not offer. */
static KovResult assetAbout(KovAsset* self) {
    Wipe* wipe = KIT_INSTANCE(Wipe, asset, self);
    KovCallback* callback = wipe->header.callback;
    void* object = 0;
    char text[96];
    transitionState.aboutShown++;
    /* Missing window services are no failure here: the two recorded answers just keep their
       earlier values and the message is still shown. */
    if (callback->vtbl->QueryInterface(callback, &IID_KovPlayerStubs, &object) == KOV_OK) {
        KovPlayerStubs* stubs = (KovPlayerStubs*)object;
        transitionState.playerWindow = stubs->vtbl->WindowService1(stubs, 0);
        transitionState.playerReport = stubs->vtbl->WindowService5(stubs, 0, 0);
        stubs->vtbl->Release(stubs);
    }
    if (callback->vtbl->QueryInterface(callback, &IID_KovMessageBox, &object) != KOV_OK)
        return KOV_E_NO_INTERFACE;
    {
        KovMessageBox* box = (KovMessageBox*)object;
        /* The host shows the text as it stands: its "%" is no format. */
        snprintf(text, sizeof text, "%s wipes 100%% of the window in %d bands.", WIPE_NAME, (int)wipe->bands);
        /* The message without text comes first and its answer is only recorded, so the real
           message follows whatever the host made of it. */
        transitionState.aboutEmpty = box->vtbl->ShowMessage(box, 0);
        transitionState.aboutResult = box->vtbl->ShowMessage(box, text);
        box->vtbl->Release(box);
    }
    return KOV_OK;
}

/* The size has to match what assetWrite puts in the stream, the four bytes of `bands`. */
static KovResult assetWriteSize(KovAsset* self, int32_t* size) {
    (void)self;
    *size = (int32_t)sizeof(int32_t);
#ifdef WIPE_STRAY
    /* Nor can it say how much its settings take. */
    return KOV_E_OUT_OF_MEMORY;
#endif
    return KOV_OK;
}

static KovResult assetWrite(KovAsset* self, KovStream* stream) {
    Wipe* wipe = KIT_INSTANCE(Wipe, asset, self);
    uint32_t done = 0;
    return stream->vtbl->Write(stream, &wipe->bands, sizeof wipe->bands, &done);
}

static KovResult assetRead(KovAsset* self, KovStream* stream) {
    Wipe* wipe = KIT_INSTANCE(Wipe, asset, self);
    /* Read into a local, so that a failed read or a number below 1 leaves the present setting
       alone. copyBands divides by `bands`, which therefore must not become zero. */
    int32_t bands = 0;
    uint32_t done = 0;
    KovResult result = stream->vtbl->Read(stream, &bands, sizeof bands, &done);
    if (result == KOV_OK && bands > 0) wipe->bands = bands;
    return result;
}

/* The routines named "unused" fill slots of the asset's table that a transition has no work for.
   There is one for each parameter list, because a slot must hold a function of its own type. */
static KovResult unusedProperty(KovAsset* self, KovSymbol name, KovValue* out) {
    (void)self, (void)name, (void)out;
    return KOV_E_NOT_IN_AUTHORING;
}
static KovResult unusedSet(KovAsset* self, KovSymbol name, const KovValue* value) {
    (void)self, (void)name, (void)value;
    return KOV_E_NOT_IN_AUTHORING;
}
static KovResult unusedCall(KovAsset* self, KovSymbol method, int32_t count, KovValue* args, KovValue* out) {
    (void)self, (void)method, (void)count, (void)args, (void)out;
    return KOV_E_NOT_IN_AUTHORING;
}
/* Answers success but keeps neither the pointer nor a reference to it; the editor and the About
   use the callback in the header instead. */
static KovResult unusedUnknown(KovAsset* self, KovUnknown* callback) {
    (void)self, (void)callback;
    return KOV_OK;
}
static KovResult unusedCode(KovAsset* self, int32_t code, void* data) {
    (void)self, (void)code, (void)data;
    return KOV_OK;
}
static KovResult unusedRect(KovAsset* self, KovRect* out) {
    (void)self, (void)out;
    return KOV_E_NOT_IN_AUTHORING;
}
static KovResult unusedInt(KovAsset* self, int32_t value) {
    (void)self, (void)value;
    return KOV_E_NOT_IN_AUTHORING;
}
static KovResult unusedStream(KovAsset* self, KovStream* stream) {
    (void)self, (void)stream;
    return KOV_E_NOT_IN_AUTHORING;
}
/* Unlike the refusing routines, this one succeeds with a size of 0, which tells the caller that
   there is nothing to store. */
static KovResult unusedSize(KovAsset* self, int32_t* size) {
    (void)self;
    *size = 0;
    return KOV_OK;
}
static KovResult unusedEnd(KovAsset* self, int32_t commit, int32_t* changed) {
    (void)self, (void)commit, (void)changed;
    return KOV_E_NOT_IN_AUTHORING;
}
static KovResult unusedThumbnail(KovAsset* self, KovGraphics* context, const KovRect* rect) {
    (void)self, (void)context, (void)rect;
    return KOV_E_NOT_IN_AUTHORING;
}

/* The host calls by position, so the order here is the interface itself. The compiler notices a
   misplaced routine only when the types differ: assetWrite and assetRead have the same one and
   could be swapped without a warning. */
static const KovAssetVtbl assetMethods = {
    assetQuery,   assetAddRef,    assetRelease,   unusedProperty, unusedSet,     unusedCall,
    unusedUnknown, unusedCode,    unusedRect,     unusedInt,      unusedStream,  unusedStream,
    assetUnused,  unusedSize,     unusedSize,     assetWrite,     assetRead,     assetUnused,
    assetUnused,  assetWriteSize, assetNewActor,  assetEditor,    assetUnused,   unusedEnd,
    assetAbout,   unusedThumbnail,
};

/* The actor copies the bands that are due by the time that has passed. */
KIT_FORWARDING_UNKNOWN(actor, Wipe, actor, KovTransitionActor)

static KovResult actorNothing(KovTransitionActor* self) {
    (void)self;
    return KOV_OK;
}

/* Copies from the first band not yet drawn up to `upTo`, so a late step catches up on several
   bands at once and a step with nothing new due copies nothing. */
static void copyBands(Wipe* wipe, KovGraphics* destination, KovGraphics* source, const KovRect* rect, int32_t upTo) {
    int32_t width = rect->right - rect->left;
    while (wipe->drawn < upTo) {
        KovRect band = *rect;
        /* Both edges are worked out from the whole width, not by adding up a rounded band width.
           With a width of 10 and 4 bands the edges fall at 0, 2, 5, 7 and 10, so neighbours meet
           exactly and the last band reaches the right side. */
        band.left = rect->left + width * wipe->drawn / wipe->bands;
        band.right = rect->left + width * (wipe->drawn + 1) / wipe->bands;
        /* The same rectangle on both sides: the new picture is uncovered in place and does not
           slide in. */
        destination->vtbl->CopyPixels(destination, &band, source, &band, KOV_INK_COPY, 0, 0);
        wipe->drawn++;
    }
}

static KovResult actorBegin(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                            const KovRect* rect, const KovTransitionParams* params) {
    Wipe* wipe = KIT_INSTANCE(Wipe, actor, self);
    (void)rect;
    /* Without this, a second run with the same instance would find its bands already drawn, copy
       nothing and finish at its first step. */
    wipe->drawn = 0;
    /* Copied by value, so the record keeps what Begin was handed even if the host's own structure
       changes during the run. */
    transitionState.params = *params;
    destination->vtbl->ReadSurface(destination, &transitionState.destination);
    source->vtbl->ReadSurface(source, &transitionState.source);
    transitionState.began++;
    transitionState.steps = 0;
    transitionState.bands = wipe->bands;
    return KOV_OK;
}

#ifndef WIPE_STRAY
#define STRAY_FINISHES 0
#else
#define STRAY_FINISHES 1
/* The hostile copy draws into its source what the window showed before, draws far outside what it was
 * given, turned over, and from outside its source, and overwrites the values that it was handed; it then
 * says it has finished. */
static void strayCopies(KovGraphics* destination, KovGraphics* source, const KovRect* rect,
                        const KovTransitionParams* params) {
    const KovRect huge = {-1000000000, -1000000000, 1000000000, 1000000000};
    /* The members go top, left, bottom, right, so giving bottom and right first makes a rectangle
       of negative height and width. */
    const KovRect turned = {rect->bottom, rect->right, rect->top, rect->left};
    const KovRect beyond = {rect->top - 5000, rect->left - 5000, rect->bottom + 70000, rect->right + 90000};
    /* A sound 10 by 10 rectangle at the lowest corner of the 32-bit range, where subtracting even
       1 from its top or left would overflow. */
    const KovRect edge = {INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10};
    source->vtbl->CopyPixels(source, rect, destination, rect, KOV_INK_COPY, 0, 0);
    source->vtbl->CopyPixels(source, &huge, destination, &huge, KOV_INK_COPY, 0, 0);
    destination->vtbl->CopyPixels(destination, &huge, source, rect, KOV_INK_COPY, 0, 0);
    destination->vtbl->CopyPixels(destination, rect, source, &huge, KOV_INK_COPY, 0, 0);
    destination->vtbl->CopyPixels(destination, &turned, source, &turned, KOV_INK_COPY, 0, 0);
    destination->vtbl->CopyPixels(destination, rect, source, &beyond, KOV_INK_COPY, 0, 0);
    destination->vtbl->CopyPixels(destination, &edge, source, &edge, KOV_INK_COPY, 0, 0);
    destination->vtbl->CopyPixels(destination, &beyond, source, &edge, KOV_INK_COPY, 0, 0);
    ((KovTransitionParams*)params)->chunk = -7;
    ((KovTransitionParams*)params)->durationMs = INT32_MIN;
}
#endif

static KovResult actorStep(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                           const KovRect* rect, const KovTransitionParams* params, int32_t* finished) {
    Wipe* wipe = KIT_INSTANCE(Wipe, actor, self);
    /* Multiplying before dividing keeps the fraction: with 4 bands, 250 of 400 ms give 1000 / 400,
       so 2 bands are due. A duration of zero or less makes them all due at once. */
    int32_t due = params->durationMs > 0 ? wipe->bands * params->elapsedMs / params->durationMs : wipe->bands;
    /* A step may come after the end: at 500 of 400 ms, 5 of 4 bands would be due, and the fifth
       would lie outside the rectangle. */
    if (due > wipe->bands) due = wipe->bands;
    transitionState.steps++;
#ifdef WIPE_STRAY
    /* None of its own bands: what the window shows at the end is the host's doing. */
    strayCopies(destination, source, rect, params);
    /* With nothing due `drawn` stays at 0, so the run ends only because STRAY_FINISHES is 1 in
       this build. */
    due = 0;
#endif
    copyBands(wipe, destination, source, rect, due);
    *finished = wipe->drawn >= wipe->bands || STRAY_FINISHES;
    return KOV_OK;
}

static KovResult actorEnd(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                          const KovRect* rect, const KovTransitionParams* params) {
    (void)self, (void)destination, (void)source, (void)rect, (void)params;
    /* There is nothing to release, since Begin and Step keep neither the contexts nor the
       rectangle. */
    transitionState.ended++;
    return KOV_OK;
}

static const KovTransitionActorVtbl actorMethods = {actorQuery, actorAddRef, actorRelease, actorNothing,
                                                    actorBegin, actorStep,   actorEnd};

/* An asset's table that holds the routines of every interface and nothing more. */
static const KovAssetVtbl shortAssetMethods = {assetQuery, assetAddRef, assetRelease};

static KovResult wipeInit(KovInstance* instance) {
    Wipe* wipe = (Wipe*)instance;
    if (transitionState.refuseInstances) return KOV_E_OUT_OF_MEMORY;
    wipe->registrar.vtbl = &registrarMethods;
    /* The table is chosen once, when the instance is made; changing `shortAsset` later affects
       only new ones. */
    wipe->asset.vtbl = transitionState.shortAsset ? &shortAssetMethods : &assetMethods;
    wipe->actor.vtbl = &actorMethods;
    wipe->bands = DEFAULT_BANDS;
    return KOV_OK;
}

static void wipeTerm(KovInstance* instance) { (void)instance; }

KIT_EXPORT KovResult DllGetClassForm(const KovGuid* classId, int32_t* size, KovInstanceInit* init,
                                     KovInstanceTerm* term) {
    if (!kitSame(classId, &kWipeClass)) return KOV_E_UNKNOWN_CLASS;
    *size = (int32_t)sizeof(Wipe);
    *init = wipeInit;
    *term = wipeTerm;
    return KOV_OK;
}

KIT_NO_CLASS_OBJECTS

KIT_EXPORT KovResult DllGetInterface(KovInstance* instance, const KovGuid* classId, const KovGuid* iid,
                                     void** out) {
    Wipe* wipe = (Wipe*)instance;
    (void)classId;
    /* The actor is not offered here: a host reaches it only through assetNewActor. */
    if (kitSame(iid, &IID_KovRegister)) return kitGive(instance, &wipe->registrar, out);
    if (kitSame(iid, &IID_KovAsset)) return kitGive(instance, &wipe->asset, out);
    *out = 0;
    return KOV_E_NO_INTERFACE;
}

KIT_EXPORT KovResult DllCanUnloadNow(void) { return KOV_OK; }

KIT_EXPORT KovResult DllGetClassInfo(KovAllocator* allocator, KovClassInfo** block) {
    const KovClassInfo entries[] = {
        {kWipeClass, 1, IID_IClassFactory, 1},
        {kWipeClass, 1, IID_KovRegister, 1},
        {kWipeClass, 1, IID_KovAsset, 1},
    };
    return kitClassInfo(allocator, entries, sizeof entries / sizeof entries[0], block);
}
