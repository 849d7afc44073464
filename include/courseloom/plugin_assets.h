/* Courseloom plug-ins: assets and media links.
 *
 * An asset is what a sprite type or a transition keeps of one icon: its properties and media, its editor and
 * its thumbnail. It implements KovAsset; through the callback object that the host hands it (SetCallback) it
 * may report its changes (KovAssetChanges2), reach its icon's expressions (KovAssetIcon) and the file or
 * address that its media are linked to (KovAssetMediaLink, KovFileSpec). What it keeps of its media with a saved
 * run it writes and reads through KovPersist (courseloom/plugin_scripting.h); an asset without it keeps nothing.
 */
#ifndef COURSELOOM_PLUGIN_ASSETS_H
#define COURSELOOM_PLUGIN_ASSETS_H

#include <courseloom/plugin_core.h>
#include <courseloom/plugin_values.h>
#include <courseloom/plugin_streams.h>
#include <courseloom/plugin_drawing.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_ASSETS_VERSION 2

#ifdef __cplusplus
extern "C" {
#endif

/* Assets, and transitions, which are assets whose "actorType" is 2. A sprite type ("actorType" 1) whose media
 * can stand in a display's picture also registers "Format", the name its media are stored under, and
 * "FileExts", the extensions of the files it reads, each with its dot (".dot;.dots"). */
KOV_GUID(IID_KovAsset, 0xAC401E5C, 0x0001, 0xA855, 0x00, 0x00, 0x08, 0x00, 0x07, 0x2C, 0x63, 0x26);
KOV_GUID(CLSID_KovAssetCallback, 0x7643527E, 0xD128, 0x11CF, 0x93, 0xB4, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(IID_KovAssetChanges, 0xACC33D03, 0x0136, 0x8B39, 0x00, 0x00, 0x08, 0x00, 0x07, 0xFC, 0x20, 0xC1);
KOV_GUID(IID_KovAssetChanges2, 0x5B0D82A6, 0x3257, 0x11D0, 0xA2, 0x22, 0x00, 0xA0, 0x24, 0x53, 0x44, 0x4C);
KOV_GUID(IID_KovAssetOwner, 0x0E1FF891, 0x5451, 0x11D0, 0x85, 0xEB, 0x00, 0xC0, 0x4F, 0xD4, 0x46, 0x77);
KOV_GUID(IID_KovAssetIcon, 0x91432B40, 0x3DCE, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovAssetMediaLink, 0x1C292400, 0x1A7C, 0x11D2, 0xA7, 0x18, 0x00, 0xA0, 0xC9, 0x8B, 0x9F, 0xF5);

/* An asset, as the host calls it. A transition is an asset that registers "actorType" 2, "symbolString",
 * "displayNameString", "transitionCaps", "assetCaps" and the defaults its caps announce. */
KOV_INTERFACE(KovAsset);
struct KovAssetVtbl {
    KOV_UNKNOWN_SLOTS(KovAsset);
    /* Both answer KOV_E_NO_SUCH_PROPERTY for a name the asset does not know. The host then takes "fileName"
     * as the file or address that a linked asset's media come from. */
    KovResult (*GetProperty)(KovAsset* self, KovSymbol name, KovValue* out);
    KovResult (*SetProperty)(KovAsset* self, KovSymbol name, const KovValue* value);
    KovResult (*CallMethod)(KovAsset* self, KovSymbol method, int32_t count, KovValue* args, KovValue* out);
    KovResult (*SetCallback)(KovAsset* self, KovUnknown* callback);
    /* A notice from the host: KOV_ASSET_EXPRESSION_CHANGED with a KovExpressionChange. */
    KovResult (*Reserved7)(KovAsset* self, int32_t code, void* data);
    KovResult (*DefaultRect)(KovAsset* self, KovRect* out);
    KovResult (*NewMedia)(KovAsset* self, int32_t argument);
    KovResult (*WriteMedia)(KovAsset* self, KovStream* stream);
    KovResult (*ReadMedia)(KovAsset* self, KovStream* stream);
    KovResult (*FreeMedia)(KovAsset* self);
    KovResult (*MediaSize)(KovAsset* self, int32_t* size);
    KovResult (*MediaWriteSize)(KovAsset* self, int32_t* size);
    KovResult (*WriteProperties)(KovAsset* self, KovStream* stream);
    KovResult (*ReadProperties)(KovAsset* self, KovStream* stream);
    KovResult (*FreeProperties)(KovAsset* self);
    KovResult (*Reserved18)(KovAsset* self);
    KovResult (*PropertiesWriteSize)(KovAsset* self, int32_t* size);
    /* For a transition, its actor (KovTransitionActor). */
    KovResult (*NewSpriteInstance)(KovAsset* self, KovUnknown** out);
    /* For a transition, its Options dialog; changed is non-zero when the author confirmed it. */
    KovResult (*RunEditor)(KovAsset* self, int32_t* changed);
    KovResult (*BeginPropertyEdit)(KovAsset* self);
    KovResult (*EndPropertyEdit)(KovAsset* self, int32_t commit, int32_t* changed);
    KovResult (*ShowAbout)(KovAsset* self);
    KovResult (*DrawThumbnail)(KovAsset* self, KovGraphics* context, const KovRect* rect);
};

/* A tracked expression of the asset's icon (KovAssetIcon's TrackExpression) has a new value. The record and
 * the value live only for the call: the host releases the value afterwards, so an asset that keeps it keeps
 * its own copy (KovValues). */
#define KOV_ASSET_EXPRESSION_CHANGED 0x10001
typedef struct KovExpressionChange {
    int32_t n; /* the expression's number, 1 to 100 */
    KovValue* value;
} KovExpressionChange;

/* Bits of "assetCaps". */
#define KOV_ASSET_CAP_HAS_EDITOR 0x02
#define KOV_ASSET_CAP_EDITS_PROPERTIES 0x04
#define KOV_ASSET_CAP_HAS_ABOUT 0x08

/* What an asset reports has changed (KovAssetChanges). */
#define KOV_ASSET_CHANGED_MEDIA 0x01
#define KOV_ASSET_CHANGED_PROPERTIES 0x02

/* The asset callback object, handed to an asset through SetCallback. */
#define KOV_ASSET_CHANGES_SLOTS(name) \
    KovResult (*GetChangeFlags)(name * self, int32_t* flags); \
    KovResult (*AddChangeFlags)(name * self, int32_t flags); \
    KovResult (*NotifyInstances)(name * self, int32_t a, int32_t b); \
    KovResult (*ForgetDefaultRect)(name * self)

KOV_INTERFACE(KovAssetChanges);
struct KovAssetChangesVtbl {
    KOV_UNKNOWN_SLOTS(KovAssetChanges);
    KOV_ASSET_CHANGES_SLOTS(KovAssetChanges);
};

KOV_INTERFACE(KovAssetChanges2);
struct KovAssetChanges2Vtbl {
    KOV_UNKNOWN_SLOTS(KovAssetChanges2);
    KOV_ASSET_CHANGES_SLOTS(KovAssetChanges2);
    /* Has the asset read its media again from where they are kept; KOV_E_NOT_FOUND when they are linked to a
     * file that, or whose folder, is not there. */
    KovResult (*ReloadMedia)(KovAssetChanges2* self);
    KovResult (*FlushMedia)(KovAssetChanges2* self);
};

KOV_INTERFACE(KovAssetOwner);
struct KovAssetOwnerVtbl {
    KOV_UNKNOWN_SLOTS(KovAssetOwner);
    KovResult (*SetOwner)(KovAssetOwner* self, void* owner);
};

/* Expressions 1 to 100 of the asset's icon. SetExpression's compileOption KOV_EXPRESSION_OF_CALCULATION lets
 * the text call the functions and read the variables that only calculations may; with interactive non-zero a
 * fault is shown to the author, who may create a variable that the text lacks. errorStart and errorEnd are
 * set around a fault. */
#define KOV_EXPRESSION_OF_CALCULATION 0x01
KOV_INTERFACE(KovAssetIcon);
struct KovAssetIconVtbl {
    KOV_UNKNOWN_SLOTS(KovAssetIcon);
    KovResult (*GetIconId)(KovAssetIcon* self, int32_t* icon);
    KovResult (*SetExpression)(KovAssetIcon* self, const char* text, int32_t n, int32_t compileOption,
                               int32_t interactive, int32_t* errorStart, int32_t* errorEnd);
    KovResult (*GetExpressionLength)(KovAssetIcon* self, int32_t n, int32_t* length);
    KovResult (*GetExpressionText)(KovAssetIcon* self, int32_t n, char* buffer, int32_t size);
    KovResult (*DeleteExpression)(KovAssetIcon* self, int32_t n);
    KovResult (*GetExpressionValue)(KovAssetIcon* self, int32_t n, KovValue* out);
    KovResult (*TrackExpression)(KovAssetIcon* self, int32_t n, const KovValue* value);
    KovResult (*UntrackExpression)(KovAssetIcon* self, int32_t n);
};

/* A file specification that the host and a plug-in pass each other: a path in the program's drive form
 * ("C:\Media\dot.txt", or relative to the course's folder) or a URL, read and set as text. The writer of
 * one fills only the slots named here; the host calls no other. */
#define KOV_FILE_SPEC_PATH (-1) /* kinds that SetText is given */
#define KOV_FILE_SPEC_URL 4
#define KOV_FILE_SPEC_MAX_TEXT 410 /* the longest text, its NUL included, that the host reads or sets */

KOV_INTERFACE(KovFileSpec);
struct KovFileSpecVtbl {
    KOV_UNKNOWN_SLOTS(KovFileSpec);
    KovResult (*SetText)(KovFileSpec* self, const char* text, int32_t kind, intptr_t unused1, intptr_t unused2);
    void (*Unused4[14])(void); /* slots 4 to 17 */
    int32_t (*TextLength)(KovFileSpec* self); /* without the NUL */
    KovResult (*GetText)(KovFileSpec* self, char* buffer, int32_t size); /* NUL-ended within size */
};

KOV_INTERFACE(KovAssetMediaLink);
struct KovAssetMediaLinkVtbl {
    KOV_UNKNOWN_SLOTS(KovAssetMediaLink);
    /* Sets the text of one file specification into another (as a path). A text of 260 bytes or more is
     * refused with KOV_E_BAD_ARGUMENT, the other left as it was, rather than cut into another path. */
    KovResult (*CopyFileSpec)(KovAssetMediaLink* self, KovFileSpec* from, intptr_t unused, KovFileSpec* to);
    /* Names the file of the icon's media; a path inside the course's folder is kept relative to it. The
     * icon's linked flag stays as it was: SetLinked sets it. */
    KovResult (*SetLinkedFile)(KovAssetMediaLink* self, KovFileSpec* fileSpec);
    /* Sets the full path or URL that the icon's media link names into the file specification. */
    KovResult (*GetLinkedFile)(KovAssetMediaLink* self, KovFileSpec* fileSpec);
    KovResult (*CallOperation5)(KovAssetMediaLink* self, KovUnknown* object, intptr_t value);
    KovResult (*SetLinked)(KovAssetMediaLink* self, int32_t flag);
    /* 1 when the icon's media are linked, 0 when they are kept in it; KOV_E_WRONG_STATE once the host has
     * let go of the asset, as every call of the callback object answers then. */
    KovResult (*IsLinked)(KovAssetMediaLink* self);
    KovResult (*OpenLinkedStream)(KovAssetMediaLink* self, KovStream** out);
    KovResult (*Reserved10)(KovAssetMediaLink* self, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    /* The run-time bit 14 of the asset's caps: set or cleared, and read as 1 or 0. Like every call of the
     * callback object, both answer KOV_E_WRONG_STATE once the host has let go of the asset. */
    KovResult (*SetFlag14)(KovAssetMediaLink* self, int32_t flag);
    KovResult (*GetFlag14)(KovAssetMediaLink* self);
};

#ifdef __cplusplus
}
#endif

#endif
