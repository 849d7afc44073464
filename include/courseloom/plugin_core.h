/* Courseloom plug-ins: the core.
 *
 * What every module implements and every other plug-in header builds on: class and interface identifiers,
 * results, the plain records that all interfaces share (handles, points, rectangles), the unknown that every
 * interface begins with, the allocator, class objects and the instance header, the plug-in registry with its
 * dictionaries and lists, what a class offers to describe itself and to hear the start and end of hosting,
 * and the five entry points that a module exports. A module may call the allocator, the registry, the
 * loaded-file objects that the registry keeps and the callback that every instance is given; the callback's
 * QueryInterface reaches the host's services. The QueryInterface of the instances the host builds, the
 * callback and the loaded-file objects refuse, with KOV_E_BAD_ARGUMENT, an identifier that cannot be read
 * and an out argument that cannot be written.
 *
 * Version 2 adds the loaded-file object (KovPluginFile), which each class dictionary of the registry holds
 * as its "_rt_ZorbRef", and AddClass of the registry takes one.
 */
#ifndef COURSELOOM_PLUGIN_CORE_H
#define COURSELOOM_PLUGIN_CORE_H

#include <stdint.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_CORE_VERSION 2

#ifdef __cplusplus
extern "C" {
#endif

/* A class or interface identifier. Two are equal when their four 32-bit words are equal. */
typedef struct KovGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
} KovGuid;

#define KOV_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    static const KovGuid name = {(l), (w1), (w2), {(b1), (b2), (b3), (b4), (b5), (b6), (b7), (b8)}}

typedef int32_t KovResult;

#define KOV_RESULT(code) ((KovResult)(uint32_t)(code))
#define KOV_OK 0
#define KOV_E_BAD_ARGUMENT KOV_RESULT(0x80040001)  /* bad argument, missing output, wrong kind of object */
#define KOV_E_OUT_OF_MEMORY KOV_RESULT(0x80040002)
#define KOV_E_CANNOT_UNLOAD KOV_RESULT(0x80040003) /* a module cannot be unloaded now */
#define KOV_E_NO_INTERFACE KOV_RESULT(0x80040004)
#define KOV_E_UNKNOWN_CLASS KOV_RESULT(0x80040005)
#define KOV_E_NOT_FOUND KOV_RESULT(0x80040006)     /* no such folder or file */
#define KOV_E_NO_ENTRY_POINT KOV_RESULT(0x80040008)    /* a module lacks one of its five exports */
#define KOV_E_LOAD_FAILED KOV_RESULT(0x80040009)       /* a module did not load */
#define KOV_E_NOT_LOADED KOV_RESULT(0x8004000A)        /* a module is not loaded or not usable */
#define KOV_E_BAD_SELECTOR KOV_RESULT(0x80040013)
#define KOV_E_MISSING_INTERFACE KOV_RESULT(0x80040012) /* the host class or a client lacks an interface */
#define KOV_E_WRONG_STATE KOV_RESULT(0x80040014)   /* not started, not open, already open, nothing attached */
#define KOV_E_DUPLICATE_CLASS KOV_RESULT(0x80040016)
#define KOV_E_DEAD_OBJECT KOV_RESULT(0x80040017)   /* a call on an object that was already destroyed */
#define KOV_E_NO_SUCH_KEY KOV_RESULT(0x8004002A)   /* no such key or index */
#define KOV_E_WRONG_TYPE KOV_RESULT(0x8004002B)
#define KOV_E_WRONG_SIZE KOV_RESULT(0x8004002D)    /* wrong size, or a buffer too small */
#define KOV_E_STREAM_NOT_OPEN KOV_RESULT(0x80040050)
#define KOV_E_STREAM_OPEN KOV_RESULT(0x80040051)   /* already open, or already attached */
#define KOV_E_STREAM_BAD_MODE KOV_RESULT(0x80040052)
#define KOV_E_STREAM_IO KOV_RESULT(0x80040053)     /* read or write error; no source; a wrong signature */
#define KOV_E_STREAM_END KOV_RESULT(0x80040054)
#define KOV_E_STREAM_NOT_ALLOWED KOV_RESULT(0x80040055)
#define KOV_E_STREAM_SEEK KOV_RESULT(0x80040056)
#define KOV_E_STREAM_NO_ROOM KOV_RESULT(0x80040058)
#define KOV_E_NOT_IN_AUTHORING KOV_RESULT(0x800407D0) /* a service that the authoring program does not offer */
#define KOV_E_NOT_A_SPRITE KOV_RESULT(0x800407D2) /* the object is no live sprite of a Sprite icon */
#define KOV_E_TYPE_NOT_REGISTERED KOV_RESULT(0x800407D3)
#define KOV_E_BAD_DEPTH KOV_RESULT(0x800407D4)
#define KOV_E_NO_SUCH_PROPERTY KOV_RESULT(0x800407D5) /* an asset has no property of that name */
#define KOV_E_NOT_A_NUMBER KOV_RESULT(0x800407D9)
#define KOV_E_NOT_A_STRING KOV_RESULT(0x800407DC)
#define KOV_E_NOT_A_POINT KOV_RESULT(0x800407DD)
#define KOV_E_NOT_A_RECT KOV_RESULT(0x800407DE)
#define KOV_E_NO_PRESENTATION KOV_RESULT(0x800407EC)
#define KOV_E_CALC_FIRST KOV_RESULT(0x80041365)    /* calculation errors 1 to 46 follow from here */
#define KOV_E_CALC_LAST KOV_RESULT(0x80041391)
#define KOV_E_CALC_OTHER KOV_RESULT(0x80041375)
#define KOV_E_NO_VARIABLE KOV_RESULT(0x80041379)
#define KOV_E_NOT_ASSIGNABLE KOV_RESULT(0x8004136F)
#define KOV_E_NO_TEXT KOV_RESULT(0x80041369)
#define KOV_E_RECORD_NOT_LOADED KOV_RESULT(0x800413C8)
#define KOV_E_RECORD_FAILED KOV_RESULT(0x800413C9)
#define KOV_E_TEXT_CUT KOV_RESULT(0x800413CA)      /* text did not fit and was cut */
#define KOV_E_BLOCK_TOO_LARGE KOV_RESULT(0x800413CB) /* properties too large to keep with an icon */
#define KOV_E_UNSUPPORTED_FORMAT KOV_RESULT(0x800412C2)
#define KOV_E_TOO_MANY_RECORDS KOV_RESULT(0x800413CC)

/* One entry of a module's class information, 40 bytes. A block is a run of entries ended by one whose class
 * and interface identifiers are all zero. Each class lists one entry with IID_IClassFactory and one entry
 * for each interface it offers. Class and interface versions decide between two modules that offer the
 * same class: a higher class version wins; version 0 never replaces another class's entries. */
typedef struct KovClassInfo {
    KovGuid classId;
    int32_t classVersion;
    KovGuid interfaceId;
    int32_t interfaceVersion;
} KovClassInfo;

/* Core identifiers. */
KOV_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
KOV_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);

/* An interface registered under this pseudo class is offered for every class; it is never created. */
KOV_GUID(CLSID_KovGenericClass, 0xAF107CE0, 0x31EA, 0x101C, 0x9A, 0x9F, 0x00, 0x00, 0xC0, 0xDD, 0xAA, 0x4B);
KOV_GUID(IID_KovCallback, 0xC00BFC80, 0x3164, 0x101C, 0x9A, 0x9C, 0x00, 0x00, 0xC0, 0xDD, 0xAA, 0x4B);
KOV_GUID(IID_KovAllocator, 0x3A698C20, 0x39C3, 0x101C, 0x9A, 0x9F, 0x00, 0x00, 0xC0, 0xDD, 0xAA, 0x4B);
KOV_GUID(IID_KovClassFactory, 0x58003E80, 0x3164, 0x101C, 0x9A, 0x9C, 0x00, 0x00, 0xC0, 0xDD, 0xAA, 0x4B);
KOV_GUID(IID_KovRegister, 0xAC3E7803, 0x0002, 0x8FE5, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovRegistry, 0xAC3E7803, 0x0002, 0x8FE3, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovDictionary, 0xAC41A018, 0x0013, 0x4760, 0x00, 0x00, 0x08, 0x00, 0x07, 0x37, 0xAF, 0x92);

/* Offered by an instance that wants its registration handed to it when the registry creates it. */
KOV_GUID(IID_KovRegistrationAware, 0xAC416431, 0x000D, 0x7D16, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);

/* A registration of this interface carries "ZorbLoadControlOptions" for its class's module. */
KOV_GUID(IID_KovLoadControl, 0x70D7CCF4, 0x615F, 0x11CF, 0xB4, 0x8D, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);

/* Called once when hosting starts, and once when it stops. */
KOV_GUID(IID_KovInterrogate, 0xAA3E3B1E, 0x4773, 0x11CF, 0x82, 0x4E, 0x00, 0x00, 0x94, 0x03, 0xC7, 0x0F);
KOV_GUID(IID_KovTerminate, 0xD74E09F4, 0x4773, 0x11CF, 0x82, 0x4E, 0x00, 0x00, 0x94, 0x03, 0xC7, 0x0F);

/* ---- Plain records ------------------------------------------------------------------------------ */

/* The program's handles (windows, drawing contexts, memory, palettes, regions): 32-bit table tokens. */
typedef uint32_t KovHandle;
typedef KovHandle KovWindow;
typedef KovHandle KovDeviceContext;
typedef KovHandle KovMemHandle; /* a movable block of the program's memory */
/* A palette is a block of the program's memory in its stored form: u16 version 0x300, u16 count, then count
 * entries of red, green, blue and flags. 0 stands for the program's current palette where one is taken. A
 * block that the host hands out is the caller's: a memory stream given it reads it and frees it. */
typedef KovHandle KovPalette;

/* A region is a block of the program's memory holding KovRect records, whose union it is, in the device
 * coordinates of the surface it clips (the pixels of its window, bitmap or image). */
typedef KovHandle KovRegion;
typedef KovHandle KovGdiObject;
typedef int32_t KovSymbol; /* a name of the program's case-insensitive symbol dictionary */

/* Points and rectangles are vertical first and top first. */
typedef struct KovPoint {
    int32_t v;
    int32_t h;
} KovPoint;

typedef struct KovRect {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
} KovRect;

/* Types of the values of a registry dictionary. */
enum KovDictType {
    KOV_DICT_NONE = 0,
    KOV_DICT_DICTIONARY = 1, /* a nested KovDictionary of the registry's, never one that holds this one */
    KOV_DICT_OBJECT = 2,     /* an interface; lives for one run */
    KOV_DICT_INT32 = 3,
    KOV_DICT_WORD32 = 4,
    KOV_DICT_TIME = 5,       /* 8 bytes */
    KOV_DICT_FLAG = 6,       /* 1 byte */
    KOV_DICT_GUID = 7,
    KOV_DICT_BYTES = 8,      /* at least 1 byte */
    KOV_DICT_TEXT = 9,       /* NUL-terminated */
    KOV_DICT_WORD64 = 10,
    KOV_DICT_WORD64B = 11,
    KOV_DICT_WORD128 = 12
};

/* ---- Interfaces --------------------------------------------------------------------------------- */

#define KOV_INTERFACE(name) \
    typedef struct name##Vtbl name##Vtbl; \
    typedef struct name { const name##Vtbl* vtbl; } name

#define KOV_UNKNOWN_SLOTS(name) \
    KovResult (*QueryInterface)(name * self, const KovGuid* iid, void** out); \
    int32_t (*AddRef)(name * self); \
    int32_t (*Release)(name * self)

KOV_INTERFACE(KovUnknown);
struct KovUnknownVtbl {
    KOV_UNKNOWN_SLOTS(KovUnknown);
};

KOV_INTERFACE(KovAllocator);
struct KovAllocatorVtbl {
    KOV_UNKNOWN_SLOTS(KovAllocator);
    void* (*Alloc)(KovAllocator* self, int32_t size); /* zero-filled; null when out of memory */
    void (*Free)(KovAllocator* self, void* block);
};

KOV_INTERFACE(KovDictionary);
KOV_INTERFACE(KovList);
KOV_INTERFACE(KovRegistry);

/* Given to every instance: it creates further instances and reaches the host's services (QueryInterface). */
KOV_INTERFACE(KovCallback);
struct KovCallbackVtbl {
    KOV_UNKNOWN_SLOTS(KovCallback);
    KovResult (*CreateInstance)(KovCallback* self, const KovGuid* classId, const KovGuid* iid, void** out);
    KovRegistry* (*GetRegistry)(KovCallback* self); /* with a reference added */
    KovResult (*CheckResult)(KovCallback* self, KovResult result, void** out); /* clears out on a failure */
    void (*Reserved)(KovCallback* self);
};

KOV_INTERFACE(KovClassObject);
struct KovClassObjectVtbl {
    KOV_UNKNOWN_SLOTS(KovClassObject);
    KovResult (*CreateInstance)(KovClassObject* self, KovUnknown* outer, const KovGuid* iid, void** out);
    KovResult (*LockServer)(KovClassObject* self, int32_t lock);
    /* Only when the object answers IID_KovClassFactory. */
    KovResult (*CreateWithCallback)(KovClassObject* self, KovUnknown* outer, const KovGuid* iid, void** out,
                                    KovCallback* callback);
};

/* The header of every instance that the host builds from a class form; the class's own data follows. */
typedef struct KovInstance {
    const void* vtbl;
    void* file; /* the class's loaded-file object, a KovPluginFile, with a reference held */
    KovCallback* callback;
    KovAllocator* allocator;
    const KovGuid* classId;
    int32_t refs;
} KovInstance;

typedef KovResult (*KovInstanceInit)(KovInstance* instance);
typedef void (*KovInstanceTerm)(KovInstance* instance);

/* A dictionary of the plug-in registry: named, typed values. Keys are interned; pass any text. */
struct KovDictionaryVtbl {
    KOV_UNKNOWN_SLOTS(KovDictionary);
    KovResult (*Reserve)(KovDictionary* self, int32_t capacity);
    KovResult (*AddDictionary)(KovDictionary* self, KovDictionary** out, const char* key);
    /* KOV_E_NO_SUCH_KEY, KOV_E_WRONG_TYPE, or KOV_E_WRONG_SIZE for a buffer smaller than the value. */
    KovResult (*Get)(KovDictionary* self, int32_t type, void* buffer, int32_t size, const char* key);
    /* Size 0 means the type's own size; text takes its length and terminator. KOV_E_WRONG_SIZE for a value
     * longer than 65535 bytes, terminator included, which the registry could not keep between runs. */
    KovResult (*Set)(KovDictionary* self, int32_t type, const void* data, int32_t size, const char* key);
    KovResult (*Remove)(KovDictionary* self, const char* key);
    KovResult (*Count)(KovDictionary* self, int32_t* count);
    KovResult (*GetAt)(KovDictionary* self, int32_t index, int32_t* type, int32_t* size, const char** key);
    KovResult (*GetValueInfo)(KovDictionary* self, int32_t* type, int32_t* size, const char* key);
    const char* (*InternKey)(KovDictionary* self, const char* name);
};

/* A list of dictionaries. Each dictionary of the registry's tree holds the list of those below it as an
 * object value: "_rt_FileDictList" of a folder, "_rt_ZorbDictList" of a file (its classes) and
 * "_rt_RegDictList" of a class (its registrations). A list shows the tree as it is at each call. A class's
 * registrations may be changed through it; the other lists answer KOV_E_WRONG_STATE to a change, as every
 * list does while a walk of the registry runs. A walk may remove the member it stands on. */
typedef struct KovListIterator {
    KovDictionary* current;
    KovDictionary* next;
} KovListIterator;

struct KovListVtbl {
    KOV_UNKNOWN_SLOTS(KovList);
    KovResult (*Clear)(KovList* self);
    /* At the front; KOV_E_BAD_ARGUMENT for anything but a dictionary of the registry's that no list holds. */
    KovResult (*Add)(KovList* self, KovDictionary* dict);
    KovResult (*Reverse)(KovList* self);
    KovResult (*Remove)(KovList* self, KovDictionary* dict);                   /* -1 when absent */
    KovResult (*IndexOf)(KovList* self, KovDictionary* dict, int32_t* index); /* -1 when absent */
    KovResult (*First)(KovList* self, KovListIterator* at);                   /* -1 at the end */
    KovResult (*Next)(KovList* self, KovListIterator* at);
};

typedef KovResult (*KovFileFn)(KovDictionary* fileDict, const char* path, uint32_t timeLow, uint32_t timeHigh,
                               int32_t osType, void* user);
typedef KovResult (*KovClassFn)(KovDictionary* classDict, void* user);
typedef KovResult (*KovRegistrationFn)(KovDictionary* regDict, const KovGuid* classId, const KovGuid* iid,
                                       void* user);
typedef KovResult (*KovScanFn)(KovDictionary* fileDict, const char* path, uint32_t timeLow, uint32_t timeHigh,
                               int32_t osType, KovDictionary* classDict, KovDictionary* regDict,
                               const KovGuid* classId, const KovGuid* iid, void* user);

struct KovKeyTable;
struct KovCoreContext;
struct KovClassTable;

/* The loaded-file object of one module, or of the host's own classes: it loads the module at its first use
 * and binds its five exports. Each class dictionary of the registry holds its module's object as the object
 * value "_rt_ZorbRef", without a reference added when read with Get. The object lives as long as hosting
 * runs; a release does not unload the module, and once hosting stops every call answers KOV_E_DEAD_OBJECT.
 * Calls that load answer KOV_E_NOT_LOADED when the module cannot be loaded and bound; the host's object has
 * no module and is always loaded. A class dictionary given to the object must be one of the registry's. */
KOV_INTERFACE(KovPluginFile);
struct KovPluginFileVtbl {
    KOV_UNKNOWN_SLOTS(KovPluginFile); /* QueryInterface always answers KOV_E_NO_INTERFACE */
    /* Loads the module and binds its exports: KOV_E_LOAD_FAILED, or KOV_E_NO_ENTRY_POINT for a missing
     * one. */
    KovResult (*Bind)(KovPluginFile* self);
    KovResult (*IsLoaded)(KovPluginFile* self); /* 0, or KOV_E_NOT_LOADED */
    /* Only clears the loaded mark: the module stays in memory, and the next Bind marks it loaded again. */
    KovResult (*MarkUnloaded)(KovPluginFile* self);
    /* KOV_E_CANNOT_UNLOAD while locked or kept loaded by its load options; else the module's answer. */
    KovResult (*CanUnloadNow)(KovPluginFile* self);
    /* Load the module and pass the request to its export. A failure gives nothing: the size is 0 and the
     * routines and the object null, whatever the module left in them. */
    KovResult (*GetClassForm)(KovPluginFile* self, const KovGuid* classId, int32_t* size,
                              KovInstanceInit* init, KovInstanceTerm* term);
    KovResult (*GetClassObject)(KovPluginFile* self, const KovGuid* classId, const KovGuid* iid, void** out);
    /* The object of the host's own classes answers KOV_E_BAD_ARGUMENT for an instance that the host did not
     * build, of that class, or that it has destroyed. */
    KovResult (*GetInterface)(KovPluginFile* self, KovInstance* instance, const KovGuid* classId,
                              const KovGuid* iid, void** out);
    KovResult (*Lock)(KovPluginFile* self);   /* counts a user, so that CanUnloadNow refuses */
    KovResult (*Unlock)(KovPluginFile* self); /* KOV_E_WRONG_STATE when not locked */
    /* The module's class information, ended by an all-zero entry; it stays the object's. From the object,
     * else from the class dictionary's "ZorbClassInfo" (then removed), else from the module. A null class
     * dictionary stands for the object's own. */
    KovResult (*GetClassInfo)(KovPluginFile* self, KovDictionary* classDict, const KovClassInfo** block);
    /* Stores the class information as "ZorbClassInfo"; KOV_E_OUT_OF_MEMORY when the object has none yet. */
    KovResult (*SaveClassInfo)(KovPluginFile* self, KovDictionary* classDict);
    struct KovClassTable* (*GetClassTable)(KovPluginFile* self); /* opaque; null before the class table */
    /* Loads the module and names it by an address inside it; first is 128 and second 0. KOV_E_NOT_FOUND for
     * the host's object. */
    KovResult (*GetModule)(KovPluginFile* self, void** module, int32_t* first, int32_t* second);
    KovResult (*Reserved)(KovPluginFile* self); /* 0, or KOV_E_NOT_FOUND for the host's object */
    KovDictionary* (*GetClassDict)(KovPluginFile* self);                   /* no reference added */
    KovResult (*SetClassDict)(KovPluginFile* self, KovDictionary* classDict); /* null for none */
    KovPluginFile* (*Next)(KovPluginFile* self); /* the core's next object, no reference added; null last */
    /* Bit 0 loads the module at once, and the result tells how that went; bit 1 keeps it loaded. */
    KovResult (*SetLoadOptions)(KovPluginFile* self, int32_t options);
};

/* The plug-in registry: folders hold files, files hold classes, classes hold registrations. A path given to it
 * may be a host path or use either separator; the paths it gives are in the program's own form. */
struct KovRegistryVtbl {
    KOV_UNKNOWN_SLOTS(KovRegistry);
    /* A file without a name, such as the host's own entry, is told with a null path and zero time and kind. */
    KovResult (*ForEachFile)(KovRegistry* self, KovFileFn fn, void* user);
    KovResult (*ForEachClass)(KovRegistry* self, KovClassFn fn, void* user);
    KovResult (*ForEachRegistration)(KovRegistry* self, KovRegistrationFn fn, void* user);
    KovResult (*SetAlwaysRegister)(KovRegistry* self, KovDictionary* classDict);
    KovResult (*AddRegistration)(KovRegistry* self, KovDictionary* classDict, const KovGuid* classId,
                                 const KovGuid* iid, KovDictionary** regDict);
    /* The registration's one shared instance; CreateInstance a new one. A null iid means the registered
     * interface ("InterfaceID"). KOV_E_BAD_ARGUMENT for a registration that is no dictionary of the
     * registry's. */
    KovResult (*GetInstance)(KovRegistry* self, KovDictionary* regDict, const KovGuid* iid, void** out);
    KovResult (*CreateInstance)(KovRegistry* self, KovDictionary* regDict, const KovGuid* iid, void** out);
    /* Rebuilds the file index and walks the folder; a walk that goes to its end frees the index again, so
     * that AddFile and RemoveFile answer KOV_E_WRONG_STATE until the next RebuildIndex. */
    KovResult (*ScanFolder)(KovRegistry* self, const char* path, int32_t depth, KovScanFn fn, void* user);
    KovResult (*EntryFileName)(KovRegistry* self, KovDictionary* fileDict, char* buffer, int32_t size);
    /* Replaces the tree with a cache file's, or leaves it empty and answers why: KOV_E_STREAM_END for a file
     * that ends early, KOV_E_WRONG_STATE for a key number that its key names do not define,
     * KOV_E_OUT_OF_MEMORY for a key name longer than 260 bytes, KOV_E_STREAM_NOT_ALLOWED for a file it may
     * not read, and KOV_E_STREAM_IO for another signature, any other damage or no file. */
    KovResult (*Read)(KovRegistry* self, const char* path, struct KovKeyTable* keys);
    KovResult (*Write)(KovRegistry* self, const char* path, struct KovKeyTable* keys);
    KovResult (*RebuildIndex)(KovRegistry* self);
    /* KOV_E_BAD_ARGUMENT for a path that ends in a separator, which names no file. */
    KovResult (*AddFile)(KovRegistry* self, const char* path, uint32_t timeLow, uint32_t timeHigh,
                         int32_t osType, KovDictionary** fileDict);
    KovResult (*RemoveFile)(KovRegistry* self, const char* path);
    /* A new class dictionary of the file; with a loaded-file object of the registry's, the object takes the
     * dictionary and the dictionary holds the object as "_rt_ZorbRef". */
    KovResult (*AddClass)(KovRegistry* self, KovDictionary* fileDict, KovPluginFile* file,
                          KovDictionary** classDict);
    KovResult (*RegisterFiles)(KovRegistry* self, struct KovCoreContext* core);
    KovResult (*CallRegister)(KovRegistry* self, KovDictionary* classDict, const KovGuid* classId);
    KovResult (*ApplyLoadOptions)(KovRegistry* self);
};

/* ---- What plug-in classes offer ----------------------------------------------------------------- */

/* Describes the class in the registry: AddRegistration, then the values its users read. */
KOV_INTERFACE(KovRegister);
struct KovRegisterVtbl {
    KOV_UNKNOWN_SLOTS(KovRegister);
    KovResult (*Register)(KovRegister* self, KovRegistry* registry, KovDictionary* classDict);
};

KOV_INTERFACE(KovRegistrationAware);
struct KovRegistrationAwareVtbl {
    KOV_UNKNOWN_SLOTS(KovRegistrationAware);
    KovResult (*SetRegistration)(KovRegistrationAware* self, KovDictionary* regDict);
};

/* KovInterrogate and KovTerminate share this table. */
KOV_INTERFACE(KovLifecycle);
struct KovLifecycleVtbl {
    KOV_UNKNOWN_SLOTS(KovLifecycle);
    KovResult (*Run)(KovLifecycle* self);
};

/* ---- What a module exports ---------------------------------------------------------------------- */

/* The host builds instances of a class itself from a size (KovInstance included) and two routines. Term is
 * called once for each instance: when it is released, and also when its init fails or the interface asked
 * for cannot be had, so that term undoes only what init did. */
KovResult DllGetClassForm(const KovGuid* classId, int32_t* size, KovInstanceInit* init, KovInstanceTerm* term);

/* A class object; the host asks for IID_IClassFactory. */
KovResult DllGetClassObject(const KovGuid* classId, const KovGuid* iid, void** out);

/* An interface of an instance built from a class form. classId is the instance's class, or CLSID_KovGenericClass
 * when the module offers the interface for every class; the instance may then be another module's. */
KovResult DllGetInterface(KovInstance* instance, const KovGuid* classId, const KovGuid* iid, void** out);

/* 0 when the module may be unloaded. */
KovResult DllCanUnloadNow(void);

/* The module's class information, in a block taken from the given allocator. */
KovResult DllGetClassInfo(KovAllocator* allocator, KovClassInfo** block);

typedef KovResult (*KovGetClassFormFn)(const KovGuid*, int32_t*, KovInstanceInit*, KovInstanceTerm*);
typedef KovResult (*KovGetClassObjectFn)(const KovGuid*, const KovGuid*, void**);
typedef KovResult (*KovGetInterfaceFn)(KovInstance*, const KovGuid*, const KovGuid*, void**);
typedef KovResult (*KovCanUnloadNowFn)(void);
typedef KovResult (*KovGetClassInfoFn)(KovAllocator*, KovClassInfo**);

#ifdef __cplusplus
}
#endif

#endif
