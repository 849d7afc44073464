/* Courseloom plug-ins: the host's services.
 *
 * What the program offers every plug-in under its host classes: numbered memory, progress, tracing, palettes,
 * notifications of time, idle and windows, the web browser, messages, the program's own information, and the
 * media services (format names, data objects, drops onto a plug-in's windows). A plug-in implements only a
 * notification client (KovNotifyClient), a drop target (KovDropTarget) and, when it offers the viewer
 * services class itself, a viewer (KovViewer) here; everything else it calls, reaching it through its
 * callback's QueryInterface or by creating the class.
 */
#ifndef COURSELOOM_PLUGIN_SERVICES_H
#define COURSELOOM_PLUGIN_SERVICES_H

#include <courseloom/plugin_core.h>
#include <courseloom/plugin_values.h>
#include <courseloom/plugin_streams.h>
#include <courseloom/plugin_dialogs.h>
#include <courseloom/plugin_drawing.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_SERVICES_VERSION 4

#ifdef __cplusplus
extern "C" {
#endif

/* Notification kinds, given to KovNotifier. */
KOV_GUID(KOV_NOTIFY_PALETTE_CHANGED, 0xAF37A967, 0x0021, 0x7E22, 0x00, 0x00, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(KOV_NOTIFY_TIMER, 0xAF37A967, 0x0021, 0x7E24, 0x00, 0x00, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(KOV_NOTIFY_IDLE, 0xAF37A967, 0x0021, 0x7E26, 0x00, 0x00, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(KOV_NOTIFY_WINDOW_SHOWN, 0xCB20C321, 0xFE26, 0x11D2, 0x8C, 0xF9, 0x00, 0xA0, 0xCC, 0x3A, 0xA9, 0x19);
KOV_GUID(KOV_NOTIFY_WINDOW_DESTROYED, 0x09766761, 0xFE27, 0x11D2, 0x8C, 0xF9, 0x00, 0xA0, 0xCC, 0x3A, 0xA9, 0x19);

/* The host's classes and services, built into the program. */
KOV_GUID(CLSID_KovHostServices, 0xAC5A4F4D, 0x000C, 0x9760, 0x00, 0x00, 0x08, 0x00, 0x14, 0x92, 0x16, 0x89);
/* The host's drop target: one instance is registered through the media services for each of the program's own
 * windows that take drops, and a drag from another program reaches the window through it. */
KOV_GUID(CLSID_KovDropTarget, 0xE338A214, 0x60A6, 0x11CF, 0xA7, 0x83, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(CLSID_KovViewerService, 0xE534E6DE, 0xD44D, 0x11CF, 0xA0, 0xED, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(CLSID_KovMediaServices, 0xF3C0E046, 0x33C0, 0x11CF, 0xB9, 0x6E, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
/* No class of the host, and none that it creates: the host reads the files that a Sprite icon's media link
 * names itself, and hands the asset a stream of them (KovAsset's ReadMedia). */
KOV_GUID(CLSID_KovFileAccess, 0xAC721BD9, 0x0015, 0x3F3E, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);

/* Interfaces of the host's classes. */
KOV_GUID(IID_KovHandleMemory, 0xAB9D9921, 0x7F02, 0x2F99, 0x48, 0x7F, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovHandleIndex, 0xDEB0F19E, 0x9ED8, 0x11D0, 0xA3, 0xC1, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(IID_KovProgress, 0xABB2E822, 0x0000, 0x74CD, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovUtilities, 0xAC96CF89, 0x0045, 0x5879, 0x00, 0x00, 0x00, 0x40, 0x10, 0x50, 0x23, 0xFB);
KOV_GUID(IID_KovAppInfo, 0xACC7E2B8, 0x000A, 0xB4D0, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovUtilitiesOld, 0x3F698780, 0x32BE, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovPlayerStubs, 0xD9088160, 0x32BF, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovNotifier, 0xCA015FDA, 0x3D86, 0x11D0, 0x81, 0x25, 0x00, 0x05, 0x9A, 0x80, 0xE8, 0x2F);
KOV_GUID(IID_KovBrowser, 0xF7A9F060, 0x6A86, 0x11D1, 0x81, 0xF7, 0x00, 0xAA, 0x00, 0xB9, 0x01, 0xD6);
KOV_GUID(IID_KovMessageBox, 0xF7A9F061, 0x6A86, 0x11D1, 0x81, 0xF7, 0x00, 0xAA, 0x00, 0xB9, 0x01, 0xD6);
KOV_GUID(IID_KovDropTarget, 0x00000122, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
KOV_GUID(IID_KovViewer, 0xBB5165EA, 0xD44D, 0x11CF, 0x81, 0x47, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);

/* Interfaces of the media services (CLSID_KovMediaServices), and the data objects that they make
 * and that drops bring. */
KOV_GUID(IID_KovMediaData, 0x2253DDA6, 0xCA88, 0x11CF, 0xAD, 0x29, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovMediaFormats, 0x0DC991D2, 0xCA88, 0x11CF, 0xAD, 0x29, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovMediaDragDrop, 0x20804544, 0x606D, 0x11CF, 0x99, 0x89, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovDraggedFiles, 0x6E3B0C41, 0x2F7A, 0x4D18, 0x9B, 0x55, 0x3C, 0x1E, 0x70, 0xA2, 0x4D, 0x93);
KOV_GUID(CLSID_KovDataObject, 0x6E3B0C42, 0x2F7A, 0x4D18, 0x9B, 0x55, 0x3C, 0x1E, 0x70, 0xA2, 0x4D, 0x93);
KOV_GUID(IID_KovDataObject, 0x6E3B0C43, 0x2F7A, 0x4D18, 0x9B, 0x55, 0x3C, 0x1E, 0x70, 0xA2, 0x4D, 0x93);

/* A notification client. For idle notifications data points to the 16 ms units since its last call. */
KOV_INTERFACE(KovNotifyClient);
struct KovNotifyClientVtbl {
    KOV_UNKNOWN_SLOTS(KovNotifyClient);
    KovResult (*Notify)(KovNotifyClient* self, const KovGuid* kind, void* data, int32_t value);
};

/* Numbered memory handles: 1 up to the table's capacity, 0 for none. */
KOV_INTERFACE(KovHandleMemory);
struct KovHandleMemoryVtbl {
    KOV_UNKNOWN_SLOTS(KovHandleMemory);
    int32_t (*New)(KovHandleMemory* self, int32_t size);
    int32_t (*NewZeroed)(KovHandleMemory* self, int32_t size);
    void (*Free)(KovHandleMemory* self, int32_t handle);
    int32_t (*Size)(KovHandleMemory* self, int32_t handle);
    int32_t (*Resize)(KovHandleMemory* self, int32_t handle, int32_t size); /* 1 when resized */
    void* (*Lock)(KovHandleMemory* self, int32_t handle);
    int32_t (*Unlock)(KovHandleMemory* self, int32_t handle);
    uint64_t (*FreeVirtualMemory)(KovHandleMemory* self);
};

KOV_INTERFACE(KovHandleIndex);
struct KovHandleIndexVtbl {
    KOV_UNKNOWN_SLOTS(KovHandleIndex);
    KovMemHandle (*TakeBlock)(KovHandleIndex* self, int32_t handle); /* the block is now the caller's */
};

/* The program's progress dialog, one at a time. Its caption and its second line take at most 63 bytes of a
 * text; the bar shows done of total. A text that cannot be read is refused with KOV_E_BAD_ARGUMENT, and the
 * dialog keeps what it showed. */
KOV_INTERFACE(KovProgress);
struct KovProgressVtbl {
    KOV_UNKNOWN_SLOTS(KovProgress);
    /* KOV_E_CANNOT_UNLOAD when the dialog cannot be opened, as while one is open already. */
    KovResult (*Open)(KovProgress* self, int32_t showStop);
    KovResult (*SetTitle)(KovProgress* self, const char* text);
    KovResult (*SetText)(KovProgress* self, const char* text);
    KovResult (*SetPosition)(KovProgress* self, uint32_t done, uint32_t total);
    int32_t (*Pump)(KovProgress* self); /* 1 when Stop was pressed since the last pump */
    /* The dialog stays at least 300 ms, so that it can be read. */
    KovResult (*Close)(KovProgress* self);
};

#define KOV_TRACE_SLOTS(name) \
    KovResult (*Trace)(name * self, const char* text); \
    KovResult (*Trace1)(name * self, const char* format, intptr_t a); \
    KovResult (*Trace2)(name * self, const char* format, intptr_t a, intptr_t b); \
    KovResult (*Trace3)(name * self, const char* format, intptr_t a, intptr_t b, intptr_t c); \
    KovResult (*Trace4)(name * self, const char* format, intptr_t a, intptr_t b, intptr_t c, intptr_t d)

/* Window services that the authoring program answers with fixed results. */
#define KOV_WINDOW_STUB_SLOTS(name) \
    KovResult (*WindowService1)(name * self, intptr_t a); \
    KovResult (*WindowService2)(name * self, intptr_t a); \
    KovResult (*WindowService3)(name * self, intptr_t a, intptr_t b, intptr_t c); \
    KovResult (*WindowService4)(name * self, intptr_t a); \
    KovResult (*WindowService5)(name * self, intptr_t a, intptr_t b); \
    KovResult (*WindowService6)(name * self, intptr_t a, intptr_t b, intptr_t c, intptr_t d); \
    KovResult (*WindowService7)(name * self, intptr_t a); \
    KovResult (*WindowService8)(name * self, intptr_t a, intptr_t b, intptr_t c); \
    KovResult (*WindowService9)(name * self, intptr_t a); \
    KovResult (*WindowService10)(name * self, intptr_t a); \
    KovResult (*WindowService11)(name * self, intptr_t a)

KOV_INTERFACE(KovUtilities);
struct KovUtilitiesVtbl {
    KOV_UNKNOWN_SLOTS(KovUtilities);
    KOV_TRACE_SLOTS(KovUtilities);
    KOV_VALUE_SLOTS(KovUtilities);
    KovResult (*NewDrawContext)(KovUtilities* self, const KovGraphicsSurface* surface, KovGraphics** out);
    KOV_WINDOW_STUB_SLOTS(KovUtilities);
    /* The dialog is a layout that the module exports as data under the template name (see KovDialogProc). */
    intptr_t (*DialogBox)(KovUtilities* self, void* module, const char* templateName, KovDialogProc proc);
    KovResult (*GetDialogParent)(KovUtilities* self, void** instance, KovWindow* window);
    KovResult (*PaletteIndex)(KovUtilities* self, const uint8_t rgb[3], uint8_t* index);
    KovResult (*PaletteColor)(KovUtilities* self, int32_t index, uint8_t rgb[3]);
    intptr_t (*DialogBoxParam)(KovUtilities* self, void* module, const char* templateName, KovDialogProc proc,
                               intptr_t parameter);
    KovResult (*Reserved46)(KovUtilities* self, intptr_t a);
    KovResult (*Reserved47)(KovUtilities* self, intptr_t a);
};

KOV_INTERFACE(KovUtilitiesOld);
struct KovUtilitiesOldVtbl {
    KOV_UNKNOWN_SLOTS(KovUtilitiesOld);
    KOV_TRACE_SLOTS(KovUtilitiesOld);
    KovResult (*NewDrawContext)(KovUtilitiesOld* self, const KovGraphicsSurface* surface, KovGraphics** out);
    KovResult (*PaletteIndex)(KovUtilitiesOld* self, const uint8_t rgb[3], uint8_t* index);
    KovResult (*PaletteColor)(KovUtilitiesOld* self, int32_t index, uint8_t rgb[3]);
};

KOV_INTERFACE(KovPlayerStubs);
struct KovPlayerStubsVtbl {
    KOV_UNKNOWN_SLOTS(KovPlayerStubs);
    KOV_WINDOW_STUB_SLOTS(KovPlayerStubs);
};

/* The interval is in units of 16 ms (12 when none is given); the host reads it through the pointer.
 * AddClient answers KOV_E_BAD_ARGUMENT for a kind, an interval or a client (with its method table) that
 * cannot be read. */
KOV_INTERFACE(KovNotifier);
struct KovNotifierVtbl {
    KOV_UNKNOWN_SLOTS(KovNotifier);
    KovResult (*AddClient)(KovNotifier* self, KovNotifyClient* client, const KovGuid* kind, const int32_t* interval,
                           int32_t value);
    KovResult (*RemoveClient)(KovNotifier* self, KovNotifyClient* client, const KovGuid* kind,
                              const int32_t* interval);
    /* Calls the clients added for the kind, one of the five above or one that plug-ins agree on;
     * KOV_E_WRONG_STATE while the clients of that kind are being called already. */
    KovResult (*Notify)(KovNotifier* self, const KovGuid* kind, void* data);
};

/* Opens an http, https or file URL in the user's web browser, the URL as the browser's one argument.
 * KOV_E_BAD_ARGUMENT for a null URL, another kind of URL or one that begins with "-"; KOV_E_WRONG_STATE
 * when there is no browser or it could not be started. */
KOV_INTERFACE(KovBrowser);
struct KovBrowserVtbl {
    KOV_UNKNOWN_SLOTS(KovBrowser);
    KovResult (*Open)(KovBrowser* self, const char* url);
};

KOV_INTERFACE(KovMessageBox);
struct KovMessageBoxVtbl {
    KOV_UNKNOWN_SLOTS(KovMessageBox);
    KovResult (*ShowMessage)(KovMessageBox* self, const char* text);
};

/* The category of the viewer's media readers, the one ForEachReader is asked for. */
KOV_GUID(KOV_CATEGORY_MEDIA_READER, 0x8C94EF06, 0xD047, 0x11CF, 0xA5, 0x67, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);

/* One media reader of the viewer: its registry texts "FormatCategory" ("Image", "Sound" or "Movie"), "Format"
 * (the name its data objects carry the media under) and "FileExts" (".png;.jpeg"), the name a file chooser
 * shows and its patterns ("*.png;*.jpeg"). The texts live only for the call. */
typedef struct KovMediaReader {
    const char* formatCategory;
    const char* format;
    const char* fileExts;
    const char* displayName;
    const char* patterns;
} KovMediaReader;

/* Any answer but KOV_OK ends the walk, and ForEachReader gives it back. */
typedef KovResult (*KovMediaReaderFn)(const KovMediaReader* reader, void* user);

struct KovAsset;
struct KovDataObject;

/* The viewer services (CLSID_KovViewerService) that run for as long as plug-in hosting does. A plug-in that
 * registers the class with this interface is the one the host uses: it takes the registration's shared
 * instance, starts it once every plug-in is registered and stops it before any other plug-in hears of the
 * end. Without one the program's own viewer services run. The host reads media of every reader's format
 * through it: it opens files as data objects, lists the readers, asks for the plug-in asset that shows a data
 * object and for the stream that plays a sound.
 * A viewer names KOV_VIEWER_VERSION as the interface version of IID_KovViewer in its class information. Of a
 * viewer that names an older one the host calls only Start and Stop, which were all the table held then, and
 * reads media as though no viewer ran. */
#define KOV_VIEWER_VERSION 3
KOV_INTERFACE(KovViewer);
struct KovViewerVtbl {
    KOV_UNKNOWN_SLOTS(KovViewer);
    KovResult (*Start)(KovViewer* self);
    KovResult (*Stop)(KovViewer* self);
    /* The file's media under its reader's format; KOV_E_NOT_FOUND when no reader takes the file. */
    KovResult (*OpenFile)(KovViewer* self, const char* path, struct KovDataObject** out);
    /* Each reader of the category in turn; KOV_E_NOT_FOUND for a category the viewer does not know. */
    KovResult (*ForEachReader)(KovViewer* self, const KovGuid* category, KovMediaReaderFn fn, void* user);
    /* The plug-in asset that shows the data, its media read, and the name of its type cut to the buffer;
     * KOV_E_NOT_FOUND when no plug-in's asset reads a format of the data. */
    KovResult (*AssetFor)(KovViewer* self, struct KovDataObject* data, struct KovAsset** out, char* typeName,
                          int32_t size);
    /* A stream, opened for reading, of the sound that the data carry in a sound reader's format, or of the
     * samples, without a header, of one that they carry in KOV_FORMAT_SOUND as a course keeps it (its
     * 48-byte header and the format bytes that it announces, then its data); KOV_E_NOT_FOUND when they
     * carry none. */
    KovResult (*SoundStream)(KovViewer* self, struct KovDataObject* data, KovStream** out);
};

enum KovAppInfoSelector {
    KOV_APP_KIND = 1,
    KOV_APP_PROGRAM_PATH = 4,
    KOV_APP_PRODUCT_NAME = 5,
    KOV_APP_VERSION = 6
};

KOV_INTERFACE(KovAppInfo);
struct KovAppInfoVtbl {
    KOV_UNKNOWN_SLOTS(KovAppInfo);
    KovResult (*GetInfo)(KovAppInfo* self, int32_t selector, char* buffer, int32_t size);
};

/* ---- Media services: data, formats, drops ------------------------------------------------------ */

/* The names of the media formats that the program itself speaks; a plug-in may name formats of its own. */
#define KOV_FORMAT_BITMAP "kKovCfFormat_BITMAP"
#define KOV_FORMAT_DIB "kKovCfFormat_DIB"
#define KOV_FORMAT_BMP "kKovCfFormat_BMP"
#define KOV_FORMAT_METAFILE_PICTURE "kKovCfFormat_MetafilePict"
#define KOV_FORMAT_DRAGGED_FILES "kKovCfFormat_DraggedFiles"
#define KOV_FORMAT_SOUND "kKovCfFormat_C3Snd"
#define KOV_FORMAT_RICH_TEXT "Rich Text Format"
#define KOV_FORMAT_MOST_NAME 256     /* bytes of a format's name, its NUL included */
#define KOV_FORMAT_MOST_EXTENSION 32 /* bytes of a format's file extension, its NUL included */

/* Names a format by a number for as long as the program runs; a name that is new is registered. Data that
 * another program drags onto a window carry each of its formats under its type name, such as "text/plain",
 * and the files it drags in KOV_FORMAT_DRAGGED_FILES. */
KOV_INTERFACE(KovMediaFormats);
struct KovMediaFormatsVtbl {
    KOV_UNKNOWN_SLOTS(KovMediaFormats);
    KovResult (*FormatId)(KovMediaFormats* self, const char* name, uint16_t* out);
    KovResult (*FormatName)(KovMediaFormats* self, uint16_t id, char* buffer, int32_t size);
    /* Without the dot, such as "WAV"; KOV_E_NOT_FOUND for a format without a known one. */
    KovResult (*FormatExtension)(KovMediaFormats* self, const char* name, char* buffer, int32_t size);
};

/* Which format of a data object is meant. */
#define KOV_FORMAT_ASPECT_CONTENT 1
#define KOV_FORMAT_INDEX_ALL (-1)
#define KOV_FORMAT_MEDIA_ANY 0x7FFFFFFF
typedef struct KovFormatDesc {
    uint16_t format;     /* from KovMediaFormats */
    void* targetDevice;  /* null */
    uint32_t aspect;     /* KOV_FORMAT_ASPECT_CONTENT */
    int32_t index;       /* KOV_FORMAT_INDEX_ALL */
    uint32_t media;      /* KOV_FORMAT_MEDIA_ANY */
} KovFormatDesc;

/* Data under one or more formats, each its bytes: what is dropped, or what a plug-in puts together. */
KOV_INTERFACE(KovDataObject);
struct KovDataObjectVtbl {
    KOV_UNKNOWN_SLOTS(KovDataObject);
    int32_t (*FormatCount)(KovDataObject* self);
    /* The n-th format from 0; KOV_E_NO_SUCH_KEY beyond the last. */
    KovResult (*FormatAt)(KovDataObject* self, int32_t n, KovFormatDesc* out);
};

/* A format of a data object being read, from the data interface's Open to its Close. */
typedef struct KovDataReader KovDataReader;

KOV_INTERFACE(KovMediaData);
struct KovMediaDataVtbl {
    KOV_UNKNOWN_SLOTS(KovMediaData);
    /* KOV_E_NOT_FOUND when the data lack the format. */
    KovResult (*Open)(KovMediaData* self, KovDataObject* data, const KovFormatDesc* format, KovDataReader** out);
    KovResult (*Size)(KovMediaData* self, KovDataReader* reader, uint32_t* size);
    /* Reads on from where the last read ended; KOV_E_STREAM_END when nothing is left. */
    KovResult (*Read)(KovMediaData* self, KovDataReader* reader, void* buffer, uint32_t count, uint32_t* done);
    KovResult (*Close)(KovMediaData* self, KovDataReader* reader);
    KovResult (*NewData)(KovMediaData* self, KovDataObject** out);
    /* The bytes become the format's, in place of any it had. */
    KovResult (*PutBlock)(KovMediaData* self, KovDataObject* data, const KovFormatDesc* format, const void* bytes,
                          uint32_t size);
    /* What is left of the stream, from where it stands. A stream whose method table cannot be read up to its
     * Read is refused with KOV_E_BAD_ARGUMENT. */
    KovResult (*PutStream)(KovMediaData* self, KovDataObject* data, const KovFormatDesc* format,
                           KovStream* stream);
};

/* What a drop does: nothing, copies the data, or links to them (Shift held). */
#define KOV_DROP_NONE 0
#define KOV_DROP_COPY 1
#define KOV_DROP_LINK 4
/* The keys and buttons held during a drag. */
#define KOV_DRAG_LEFT_BUTTON 0x01
#define KOV_DRAG_RIGHT_BUTTON 0x02
#define KOV_DRAG_SHIFT 0x04
#define KOV_DRAG_CONTROL 0x08
/* What Drop answers when it did not take the data. */
#define KOV_S_DROP_CANCELLED KOV_RESULT(0x00040101)

/* A plug-in's drop target. The host calls DragEnter, then DragOver, then Drop, or DragLeave when the target
 * answered KOV_DROP_NONE; points are on the screen. Each call sets *effect. */
KOV_INTERFACE(KovDropTarget);
struct KovDropTargetVtbl {
    KOV_UNKNOWN_SLOTS(KovDropTarget);
    KovResult (*DragEnter)(KovDropTarget* self, KovDataObject* data, uint32_t keys, KovPoint point,
                           uint32_t* effect);
    KovResult (*DragOver)(KovDropTarget* self, uint32_t keys, KovPoint point, uint32_t* effect);
    KovResult (*DragLeave)(KovDropTarget* self);
    KovResult (*Drop)(KovDropTarget* self, KovDataObject* data, uint32_t keys, KovPoint point, uint32_t* effect);
};

/* Drops onto a window of the plug-in, such as its dialog, go to its target while it is registered. A window
 * takes one target; the host's own windows take none of a plug-in's. Register refuses, with KOV_E_BAD_ARGUMENT,
 * a target whose method table cannot be read up to its Drop. */
typedef intptr_t KovDropToken;
KOV_INTERFACE(KovMediaDragDrop);
struct KovMediaDragDropVtbl {
    KOV_UNKNOWN_SLOTS(KovMediaDragDrop);
    KovResult (*Register)(KovMediaDragDrop* self, KovWindow window, KovDropTarget* target, KovDropToken* token);
    KovResult (*Revoke)(KovMediaDragDrop* self, KovDropToken token);
};

/* The files of data in KOV_FORMAT_DRAGGED_FILES: full paths in the program's drive form. */
#define KOV_DRAGGED_FILE_MOST_PATH 260
KOV_INTERFACE(KovDraggedFiles);
struct KovDraggedFilesVtbl {
    KOV_UNKNOWN_SLOTS(KovDraggedFiles);
    /* KOV_E_NOT_FOUND when the data hold no dragged files. */
    KovResult (*FileCount)(KovDraggedFiles* self, KovDataObject* data, int32_t* count);
    /* The n-th from 0 with its NUL; KOV_E_NO_SUCH_KEY beyond the last. A path that does not fit the buffer
     * and KOV_DRAGGED_FILE_MOST_PATH is not cut into another: KOV_E_WRONG_SIZE and an empty buffer. */
    KovResult (*FilePath)(KovDraggedFiles* self, KovDataObject* data, int32_t n, char* buffer, int32_t size);
};

#ifdef __cplusplus
}
#endif

#endif
