/* Courseloom plug-in interface.
 *
 * A plug-in is a shared object named *.z32 in the program's plug-in folder. It exports the five entry points
 * declared at the end of this header. The host finds its classes through DllGetClassInfo, asks classes that
 * offer KovRegister to describe themselves in the plug-in registry, and creates instances by class and
 * interface identifier. Every interface is a pointer to a record whose first member is its table of
 * functions; every table begins with QueryInterface, AddRef and Release. Functions answer a KovResult: 0 for
 * success, a code of the 0x8004 family for a failure.
 *
 * Records that are stored (KovClassInfo) keep their exact bytes. Records that only cross between the host and
 * a plug-in keep the order of their fields, with members that hold addresses as wide as a pointer.
 * Everything here is plain C and calls back on the program's one thread.
 *
 * Paths. A path that the host gives for opening (KovAppInfo's KOV_APP_PROGRAM_PATH, KovPieceAccess's
 * LocateFile) is in this machine's own form, UTF-8, and opens with the C library. Paths that a piece keeps
 * (file specifications, dragged files) are in the program's drive form, "C:\" standing for the root folder;
 * LocateFile turns one into a path that opens. The host takes either form wherever it is given a path.
 */
#ifndef COURSELOOM_PLUGIN_H
#define COURSELOOM_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Identifiers, results, class information ---------------------------------------------------- */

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
/* A tool of the Zorbs menu. */
KOV_GUID(IID_KovTool, 0xACCFF6D4, 0x0018, 0x10D5, 0x00, 0x00, 0x08, 0x00, 0x07, 0xFC, 0x20, 0xC1);
/* Assets, and transitions, which are assets whose "actorType" is 2. A sprite type ("actorType" 1) whose media
 * can stand in a display's picture also registers "Format", the name its media are stored under, and
 * "FileExts", the extensions of the files it reads, each with its dot (".dot;.dots"). */
KOV_GUID(IID_KovAsset, 0xAC401E5C, 0x0001, 0xA855, 0x00, 0x00, 0x08, 0x00, 0x07, 0x2C, 0x63, 0x26);
KOV_GUID(IID_KovScripting, 0xAC401FB6, 0x0001, 0xF9B0, 0x00, 0x00, 0x08, 0x00, 0x07, 0x2C, 0x63, 0x26);
KOV_GUID(IID_KovPersist, 0x18DBCCF2, 0x3671, 0x11D0, 0x82, 0xA3, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(IID_KovEventSender, 0x161D29AC, 0x438C, 0x11D0, 0x8A, 0x0E, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);

/* Notification kinds, given to KovNotifier. */
KOV_GUID(KOV_NOTIFY_PALETTE_CHANGED, 0xAF37A967, 0x0021, 0x7E22, 0x00, 0x00, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(KOV_NOTIFY_TIMER, 0xAF37A967, 0x0021, 0x7E24, 0x00, 0x00, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(KOV_NOTIFY_IDLE, 0xAF37A967, 0x0021, 0x7E26, 0x00, 0x00, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(KOV_NOTIFY_WINDOW_SHOWN, 0xCB20C321, 0xFE26, 0x11D2, 0x8C, 0xF9, 0x00, 0xA0, 0xCC, 0x3A, 0xA9, 0x19);
KOV_GUID(KOV_NOTIFY_WINDOW_DESTROYED, 0x09766761, 0xFE27, 0x11D2, 0x8C, 0xF9, 0x00, 0xA0, 0xCC, 0x3A, 0xA9, 0x19);

/* The host's classes. */
KOV_GUID(CLSID_KovHostServices, 0xAC5A4F4D, 0x000C, 0x9760, 0x00, 0x00, 0x08, 0x00, 0x14, 0x92, 0x16, 0x89);
KOV_GUID(CLSID_KovAssetCallback, 0x7643527E, 0xD128, 0x11CF, 0x93, 0xB4, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(CLSID_KovSpriteCallback, 0x84E8B62A, 0xD128, 0x11CF, 0x93, 0xB4, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(CLSID_KovPieceAccess, 0x940878F0, 0x1B1A, 0x11D0, 0x85, 0xC2, 0x00, 0xC0, 0x4F, 0xD4, 0x46, 0x77);
KOV_GUID(CLSID_KovDrawContext, 0xE812AC60, 0x50F4, 0x11CF, 0x96, 0xC6, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(CLSID_KovMemoryStream, 0xACAC0D42, 0x0000, 0x1122, 0x00, 0x00, 0x00, 0x00, 0x94, 0x07, 0xD0, 0x99);
KOV_GUID(CLSID_KovChunkStream, 0x73D6F5F6, 0xE562, 0x11CF, 0xA9, 0x59, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(CLSID_DownloadStream, 0xA0E2BEE6, 0x2B8D, 0x11D1, 0x98, 0x28, 0x00, 0x05, 0x02, 0xD0, 0x96, 0x0E);
KOV_GUID(CLSID_KovDisplayObject, 0xD581007A, 0x51B6, 0x11CF, 0x96, 0x34, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(CLSID_KovDropTarget, 0xE338A214, 0x60A6, 0x11CF, 0xA7, 0x83, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(CLSID_KovDownloadStatus, 0xFC1FFC21, 0x532E, 0x11D0, 0x84, 0x20, 0x00, 0xAA, 0x00, 0xB4, 0xDA, 0xA4);

/* The host's services, built into the program under these classes. */
KOV_GUID(CLSID_KovViewerService, 0xE534E6DE, 0xD44D, 0x11CF, 0xA0, 0xED, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(CLSID_KovMediaServices, 0xF3C0E046, 0x33C0, 0x11CF, 0xB9, 0x6E, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(CLSID_KovNetworking, 0xA7BC0117, 0x0B36, 0x11D0, 0xB8, 0xED, 0x00, 0x20, 0xAF, 0x23, 0x3A, 0x70);
KOV_GUID(CLSID_KovFileAccess, 0xAC721BD9, 0x0015, 0x3F3E, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);

/* Interfaces of the host's classes. */
KOV_GUID(IID_KovHandleMemory, 0xAB9D9921, 0x7F02, 0x2F99, 0x48, 0x7F, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovHandleIndex, 0xDEB0F19E, 0x9ED8, 0x11D0, 0xA3, 0xC1, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(IID_KovProgress, 0xABB2E822, 0x0000, 0x74CD, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovUtilities, 0xAC96CF89, 0x0045, 0x5879, 0x00, 0x00, 0x00, 0x40, 0x10, 0x50, 0x23, 0xFB);
KOV_GUID(IID_KovListOps, 0xAC96CF98, 0x0045, 0x5C0B, 0x00, 0x00, 0x00, 0x40, 0x10, 0x50, 0x23, 0xFB);
KOV_GUID(IID_KovPieceLink, 0x73D73CFA, 0x54E9, 0x11CF, 0x96, 0x7F, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(IID_KovBitmapConvert, 0xAE5C6B3A, 0x00A8, 0xED2F, 0x00, 0x00, 0x08, 0x00, 0x07, 0xCC, 0x18, 0xDF);
KOV_GUID(IID_KovMetafiles, 0x5D2E7A31, 0x6C1B, 0x4F0E, 0x9A, 0x47, 0x2B, 0x81, 0x3C, 0xD6, 0x05, 0xE9);
KOV_GUID(IID_KovAppInfo, 0xACC7E2B8, 0x000A, 0xB4D0, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovUtilitiesOld, 0x3F698780, 0x32BE, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovValues, 0x151A5780, 0x32BD, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovPlayerStubs, 0xD9088160, 0x32BF, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovDialogs, 0xD9088161, 0x32BF, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovNotifier, 0xCA015FDA, 0x3D86, 0x11D0, 0x81, 0x25, 0x00, 0x05, 0x9A, 0x80, 0xE8, 0x2F);
KOV_GUID(IID_KovLists, 0x1399C84C, 0x43E6, 0x11D1, 0x95, 0x19, 0x00, 0x05, 0x9A, 0x20, 0x19, 0x5A);
KOV_GUID(IID_KovPropLists, 0xD9864BEE, 0x43E5, 0x11D1, 0x95, 0x19, 0x00, 0x05, 0x9A, 0x20, 0x19, 0x5A);
KOV_GUID(IID_KovValueCoerce, 0x638A3D90, 0xF6DF, 0x11D0, 0xB4, 0xFA, 0x00, 0x05, 0x9A, 0x20, 0x19, 0x5A);
KOV_GUID(IID_KovBrowser, 0xF7A9F060, 0x6A86, 0x11D1, 0x81, 0xF7, 0x00, 0xAA, 0x00, 0xB9, 0x01, 0xD6);
KOV_GUID(IID_KovMessageBox, 0xF7A9F061, 0x6A86, 0x11D1, 0x81, 0xF7, 0x00, 0xAA, 0x00, 0xB9, 0x01, 0xD6);
KOV_GUID(IID_KovAssetChanges, 0xACC33D03, 0x0136, 0x8B39, 0x00, 0x00, 0x08, 0x00, 0x07, 0xFC, 0x20, 0xC1);
KOV_GUID(IID_KovAssetChanges2, 0x5B0D82A6, 0x3257, 0x11D0, 0xA2, 0x22, 0x00, 0xA0, 0x24, 0x53, 0x44, 0x4C);
KOV_GUID(IID_KovAssetOwner, 0x0E1FF891, 0x5451, 0x11D0, 0x85, 0xEB, 0x00, 0xC0, 0x4F, 0xD4, 0x46, 0x77);
KOV_GUID(IID_KovAssetIcon, 0x91432B40, 0x3DCE, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovAssetMediaLink, 0x1C292400, 0x1A7C, 0x11D2, 0xA7, 0x18, 0x00, 0xA0, 0xC9, 0x8B, 0x9F, 0xF5);
KOV_GUID(IID_KovSpriteHost, 0x8F274464, 0xD126, 0x11CF, 0xB7, 0x0A, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(IID_KovSpriteEvents, 0x50A45060, 0x473C, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovPieceAccess, 0xECFE0820, 0x1329, 0x11D0, 0x85, 0xBC, 0x00, 0xC0, 0x4F, 0xD4, 0x46, 0x77);
KOV_GUID(IID_KovGraphics, 0xAC96CF3E, 0x0045, 0x4748, 0x00, 0x00, 0x00, 0x40, 0x10, 0x50, 0x23, 0xFB);
KOV_GUID(IID_KovGraphicsSetup, 0x77FEF70C, 0x50F5, 0x11CF, 0x96, 0xC6, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(IID_KovStream, 0xAC734D52, 0x005D, 0x042A, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovStream2, 0x6A9CE612, 0x78EC, 0x11D0, 0x90, 0x37, 0x00, 0x05, 0x9A, 0x20, 0x19, 0x5A);
KOV_GUID(IID_KovMemoryStreamSetup, 0xACAC0D60, 0x0000, 0x1832, 0x00, 0x00, 0x00, 0x00, 0x94, 0x07, 0xD0, 0x99);
KOV_GUID(IID_KovChunkStreamSetup, 0x25DED8A6, 0xE561, 0x11CF, 0x95, 0xE4, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(IID_KovStreamReadAhead, 0x787AFE90, 0x398A, 0x11D1, 0x87, 0xBB, 0x00, 0x05, 0x02, 0xD0, 0x96, 0x0E);
KOV_GUID(IID_KovDownloadControl, 0x38D27576, 0x2DDB, 0x11D1, 0xAA, 0xE9, 0x00, 0x05, 0x02, 0xD0, 0x96, 0x0E);
KOV_GUID(IID_KovNetworking, 0xA7BC0105, 0x0B36, 0x11D0, 0xB8, 0xED, 0x00, 0x20, 0xAF, 0x23, 0x3A, 0x70);
KOV_GUID(IID_KovNetworkIdle, 0xB22D3324, 0xC88C, 0x11D0, 0xA3, 0xD0, 0x00, 0xA0, 0x24, 0x6E, 0x22, 0xB3);
KOV_GUID(IID_KovTransferStatus, 0xA7BC0111, 0x0B36, 0x11D0, 0xB8, 0xED, 0x00, 0x20, 0xAF, 0x23, 0x3A, 0x70);
KOV_GUID(IID_KovInvalidate, 0xAC96CF79, 0x0045, 0x551B, 0x00, 0x00, 0x00, 0x40, 0x10, 0x50, 0x23, 0xFB);
KOV_GUID(IID_KovDisplayObjectSetup, 0x7B40B32E, 0x51CC, 0x11CF, 0x9D, 0x58, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(IID_KovDropTarget, 0x00000122, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
/* Interfaces of the media services (CLSID_KovMediaServices). */
KOV_GUID(IID_KovMediaData, 0x2253DDA6, 0xCA88, 0x11CF, 0xAD, 0x29, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovMediaFormats, 0x0DC991D2, 0xCA88, 0x11CF, 0xAD, 0x29, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovMediaDragDrop, 0x20804544, 0x606D, 0x11CF, 0x99, 0x89, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovDraggedFiles, 0x6E3B0C41, 0x2F7A, 0x4D18, 0x9B, 0x55, 0x3C, 0x1E, 0x70, 0xA2, 0x4D, 0x93);
/* The data objects that the media services make and that drops bring. */
KOV_GUID(CLSID_KovDataObject, 0x6E3B0C42, 0x2F7A, 0x4D18, 0x9B, 0x55, 0x3C, 0x1E, 0x70, 0xA2, 0x4D, 0x93);
KOV_GUID(IID_KovDataObject, 0x6E3B0C43, 0x2F7A, 0x4D18, 0x9B, 0x55, 0x3C, 0x1E, 0x70, 0xA2, 0x4D, 0x93);
KOV_GUID(IID_KovDownloadStatusQuery, 0xFC1FFC23, 0x532E, 0x11D0, 0x84, 0x20, 0x00, 0xAA, 0x00, 0xB4, 0xDA, 0xA4);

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

/* A value that crosses an interface. It owns its payload: release it with the value services. */
enum KovValueKind {
    KOV_VALUE_VOID = 0,
    KOV_VALUE_INTEGER = 1,
    KOV_VALUE_FLOAT = 2,     /* payload: address of a separately allocated double */
    KOV_VALUE_STRING = 3,    /* payload: a KovMemHandle holding NUL-terminated text */
    KOV_VALUE_SYMBOL = 4,    /* payload: a KovSymbol */
    KOV_VALUE_POINT = 5,     /* payloads 5 to 8: a token of a reference-counted value of the program */
    KOV_VALUE_RECT = 6,
    KOV_VALUE_LIST = 7,
    KOV_VALUE_PROP_LIST = 8
};

typedef struct KovValue {
    int32_t type; /* a KovValueKind */
    intptr_t payload;
} KovValue;

/* The public classification of a value that the value services answer. */
enum KovValueTypeCode {
    KOV_TYPE_VOID = 0,
    KOV_TYPE_INTEGER = 1,
    KOV_TYPE_SYMBOL = 2,
    KOV_TYPE_STRING = 3,
    KOV_TYPE_FLOAT = 6,
    KOV_TYPE_LIST = 7,
    KOV_TYPE_POINT = 8,
    KOV_TYPE_RECT = 9,
    KOV_TYPE_PROP_LIST = 10
};

/* Types of the values of a registry dictionary. */
enum KovDictType {
    KOV_DICT_NONE = 0,
    KOV_DICT_DICTIONARY = 1, /* a nested KovDictionary */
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

/* What a drawing context draws on. */
enum KovSurfaceKind {
    KOV_SURFACE_WINDOW = 1, /* context: the window's drawing context; object: the window */
    KOV_SURFACE_DIB = 2,    /* object: address of a KovBitmapInfo; bits: address of the pixel rows */
    KOV_SURFACE_DC = 3,     /* context: a drawing context; object: its bitmap, or 0 */
    KOV_SURFACE_IMAGE = 7   /* context: an image of the image library */
};

typedef struct KovGraphicsSurface {
    int32_t kind; /* a KovSurfaceKind */
    intptr_t context;
    intptr_t object;
    intptr_t bits;
    intptr_t reserved;
} KovGraphicsSurface;

/* A device-independent bitmap's header, rows bottom-up unless height is negative, then its colours. */
typedef struct KovBitmapInfo {
    uint32_t size; /* 40 */
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t colorsUsed;
    uint32_t colorsImportant;
    uint8_t colors[1][4]; /* blue, green, red, 0 */
} KovBitmapInfo;

/* Inks of copy pixels. */
enum KovInk {
    KOV_INK_COPY = 0,
    KOV_INK_TRANSPARENT = 1,
    KOV_INK_ERASE = 2,
    KOV_INK_MERGE_PAINT = 3,
    KOV_INK_INVERSE = 4,
    KOV_INK_NOT_ERASE = 6,
    KOV_INK_MATTE = 8,
    KOV_INK_ALPHA = 9,
    KOV_INK_TRANSPARENT_ALT = 36,
    KOV_INK_PICTURE_INVERSE = 1000 /* told to a sprite of a display's picture drawn in inverse mode */
};

/* Foreground and background of copy pixels. A flag 1 means red, green, blue; 0 means red is a palette index.
 * A copy from an image of the image library also blends by the level when the switch is on: 0 copies, 255
 * leaves the destination as it was. */
typedef struct KovInkParams {
    uint8_t foreRed, foreGreen, foreBlue, foreFlag;
    uint8_t backRed, backGreen, backBlue, backFlag;
    int32_t blendLevel; /* 0 to 255 */
    uint8_t blend;      /* non-zero: on */
} KovInkParams;

/* The values of a transition run. */
typedef struct KovTransitionParams {
    int32_t chunk;      /* smoothness, 0 (finest) to 128 */
    int32_t durationMs; /* up to 30000 */
    int32_t area;       /* 1 the whole window, 0 the area that changed */
    int32_t elapsedMs;  /* since the transition began */
    int32_t reserved;
} KovTransitionParams;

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
    void* file;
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
    /* Size 0 means the type's own size; text takes its length and terminator. */
    KovResult (*Set)(KovDictionary* self, int32_t type, const void* data, int32_t size, const char* key);
    KovResult (*Remove)(KovDictionary* self, const char* key);
    KovResult (*Count)(KovDictionary* self, int32_t* count);
    KovResult (*GetAt)(KovDictionary* self, int32_t index, int32_t* type, int32_t* size, const char** key);
    KovResult (*GetValueInfo)(KovDictionary* self, int32_t* type, int32_t* size, const char* key);
    const char* (*InternKey)(KovDictionary* self, const char* name);
};

/* A walk may remove the member it stands on. */
typedef struct KovListIterator {
    KovDictionary* current;
    KovDictionary* next;
} KovListIterator;

struct KovListVtbl {
    KOV_UNKNOWN_SLOTS(KovList);
    KovResult (*Clear)(KovList* self);
    KovResult (*Add)(KovList* self, KovDictionary* dict); /* at the front */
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
struct KovPluginFile;

/* The plug-in registry: folders hold files, files hold classes, classes hold registrations. */
struct KovRegistryVtbl {
    KOV_UNKNOWN_SLOTS(KovRegistry);
    KovResult (*ForEachFile)(KovRegistry* self, KovFileFn fn, void* user);
    KovResult (*ForEachClass)(KovRegistry* self, KovClassFn fn, void* user);
    KovResult (*ForEachRegistration)(KovRegistry* self, KovRegistrationFn fn, void* user);
    KovResult (*SetAlwaysRegister)(KovRegistry* self, KovDictionary* classDict);
    KovResult (*AddRegistration)(KovRegistry* self, KovDictionary* classDict, const KovGuid* classId,
                                 const KovGuid* iid, KovDictionary** regDict);
    KovResult (*GetInstance)(KovRegistry* self, KovDictionary* regDict, const KovGuid* iid, void** out);
    KovResult (*CreateInstance)(KovRegistry* self, KovDictionary* regDict, const KovGuid* iid, void** out);
    KovResult (*ScanFolder)(KovRegistry* self, const char* path, int32_t depth, KovScanFn fn, void* user);
    KovResult (*EntryFileName)(KovRegistry* self, KovDictionary* fileDict, char* buffer, int32_t size);
    KovResult (*Read)(KovRegistry* self, const char* path, struct KovKeyTable* keys);
    KovResult (*Write)(KovRegistry* self, const char* path, struct KovKeyTable* keys);
    KovResult (*RebuildIndex)(KovRegistry* self);
    KovResult (*AddFile)(KovRegistry* self, const char* path, uint32_t timeLow, uint32_t timeHigh,
                         int32_t osType, KovDictionary** fileDict);
    KovResult (*RemoveFile)(KovRegistry* self, const char* path);
    KovResult (*AddClass)(KovRegistry* self, KovDictionary* fileDict, struct KovPluginFile* file,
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

/* A tool of the Zorbs menu: "displayNameString", "displayCategoryString", "alwaysEnabled". */
KOV_INTERFACE(KovTool);
struct KovToolVtbl {
    KOV_UNKNOWN_SLOTS(KovTool);
    KovResult (*Invoke)(KovTool* self);
    KovResult (*IsEnabled)(KovTool* self, int32_t* enabled);
};

/* A notification client. For idle notifications data points to the 16 ms units since its last call. */
KOV_INTERFACE(KovNotifyClient);
struct KovNotifyClientVtbl {
    KOV_UNKNOWN_SLOTS(KovNotifyClient);
    KovResult (*Notify)(KovNotifyClient* self, const KovGuid* kind, void* data, int32_t value);
};

KOV_INTERFACE(KovGraphics);
KOV_INTERFACE(KovStream);
KOV_INTERFACE(KovTransitionActor);

/* A scripting Zorb registers "msgTable": a header line "zorb NAME", then one method per line, the first
 * being "new" with an object argument. The host calls a method by its position in that table. */
typedef struct KovZorbCallInfo {
    void* instance; /* the KovScripting called */
    int32_t reserved;
    int32_t method; /* the method's line among the method lines, from 0 */
    KovValue result; /* integer 0 before the call; the host takes over what the method leaves */
    int32_t count;
    KovValue* args; /* for object and class-level methods the first is the instance, as an integer */
} KovZorbCallInfo;

KOV_INTERFACE(KovScripting);
struct KovScriptingVtbl {
    KOV_UNKNOWN_SLOTS(KovScripting);
    KovResult (*Call)(KovScripting* self, KovZorbCallInfo* call);
};

/* A plug-in that sends events to the piece. Its event table has one event a line, in the grammar of the
 * method lines of a message table without markers. */
KOV_INTERFACE(KovEventSender);
struct KovEventSenderVtbl {
    KOV_UNKNOWN_SLOTS(KovEventSender);
    KovResult (*EventTable)(KovEventSender* self, char* buffer, int32_t size);
    KovResult (*SpriteEventTable)(KovEventSender* self, char* buffer, int32_t size);
    KovResult (*Name)(KovEventSender* self, char* buffer, int32_t size);
    KovResult (*Reply)(KovEventSender* self, KovSymbol event, const KovValue* reply, int32_t reference);
};

/* Offered by a scripting instance whose data is kept with a saved run. */
KOV_INTERFACE(KovPersist);
struct KovPersistVtbl {
    KOV_UNKNOWN_SLOTS(KovPersist);
    KovResult (*DataSize)(KovPersist* self, int32_t* size);
    KovResult (*WriteData)(KovPersist* self, KovStream* stream);
    KovResult (*ReadData)(KovPersist* self, KovStream* stream);
};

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

/* Bits of "assetCaps" and "transitionCaps". */
#define KOV_ASSET_CAP_HAS_EDITOR 0x02
#define KOV_ASSET_CAP_EDITS_PROPERTIES 0x04
#define KOV_ASSET_CAP_HAS_ABOUT 0x08
#define KOV_TRANSITION_CAP_AREA 0x01
#define KOV_TRANSITION_CAP_CHUNK 0x02
#define KOV_TRANSITION_CAP_DURATION 0x04
#define KOV_ACTOR_TYPE_TRANSITION 2

/* Draws a transition from source to destination. The host calls Begin, Step until it reports finished or
 * the user presses Esc, then End. */
struct KovTransitionActorVtbl {
    KOV_UNKNOWN_SLOTS(KovTransitionActor);
    KovResult (*Reserved3)(KovTransitionActor* self);
    KovResult (*Begin)(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                       const KovRect* rect, const KovTransitionParams* params);
    KovResult (*Step)(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                      const KovRect* rect, const KovTransitionParams* params, int32_t* finished);
    KovResult (*End)(KovTransitionActor* self, KovGraphics* destination, KovGraphics* source,
                     const KovRect* rect, const KovTransitionParams* params);
};

/* ---- The host's interfaces ---------------------------------------------------------------------- */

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

KOV_INTERFACE(KovProgress);
struct KovProgressVtbl {
    KOV_UNKNOWN_SLOTS(KovProgress);
    KovResult (*Open)(KovProgress* self, int32_t showStop);
    KovResult (*SetTitle)(KovProgress* self, const char* text);
    KovResult (*SetText)(KovProgress* self, const char* text);
    KovResult (*SetPosition)(KovProgress* self, uint32_t done, uint32_t total);
    int32_t (*Pump)(KovProgress* self); /* 1 when Stop was pressed since the last pump */
    KovResult (*Close)(KovProgress* self);
};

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
    /* Copies the item's text, cut to size - 1 bytes and a NUL; answers the bytes copied. */
    int32_t (*GetItemText)(KovWindow dialog, int32_t item, char* buffer, int32_t size);
    void (*SetItemText)(KovWindow dialog, int32_t item, const char* text);
    int32_t (*IsChecked)(KovWindow dialog, int32_t item);
    void (*SetChecked)(KovWindow dialog, int32_t item, int32_t checked);
    void (*EnableItem)(KovWindow dialog, int32_t item, int32_t enable);
    /* Ends the dialog once the procedure returns; the dialog services answer the result. */
    void (*EndDialog)(KovWindow dialog, intptr_t result);
} KovDialogHost;

/* Value services, shared by KovUtilities (slots 8 to 28) and KovValues (slots 3 to 23). */
#define KOV_VALUE_SLOTS(name) \
    KovResult (*SymbolFromName)(name * self, const char* text, KovSymbol* out); \
    KovResult (*SymbolName)(name * self, KovSymbol symbol, char* buffer, int32_t size); \
    KovResult (*ValueType)(name * self, const KovValue* value, int32_t* code); \
    KovResult (*ValueDuplicate)(name * self, KovValue* value); \
    KovResult (*ValueRelease)(name * self, KovValue* value); \
    KovResult (*ValueToInt)(name * self, const KovValue* value, int32_t* out); \
    KovResult (*ValueToSymbol)(name * self, const KovValue* value, KovSymbol* out); \
    KovResult (*ValueToFloat)(name * self, const KovValue* value, double* out); \
    KovResult (*StringLength)(name * self, const KovValue* value, int32_t* length); \
    /* size is the whole buffer, terminator included */ \
    KovResult (*StringCopy)(name * self, const KovValue* value, char* buffer, int32_t size); \
    KovResult (*StringLock)(name * self, const KovValue* value, const char** text); \
    KovResult (*StringUnlock)(name * self, const KovValue* value); \
    KovResult (*ValueToPoint)(name * self, const KovValue* value, KovPoint* out); \
    KovResult (*ValueToRect)(name * self, const KovValue* value, KovRect* out); \
    KovResult (*ValueFromInt)(name * self, int32_t integer, KovValue* out); \
    KovResult (*ValueFromSymbol)(name * self, KovSymbol symbol, KovValue* out); \
    KovResult (*ValueFromFloat)(name * self, uint32_t low, uint32_t high, KovValue* out); \
    KovResult (*ValueFromString)(name * self, const char* text, KovValue* out); \
    KovResult (*ValueFromHandle)(name * self, int32_t handle, KovValue* out); \
    KovResult (*ValueFromPoint)(name * self, const KovPoint* point, KovValue* out); \
    KovResult (*ValueFromRect)(name * self, const KovRect* rect, KovValue* out)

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
    KovResult (*InstanceAndWindow)(KovUtilities* self, void** instance, KovWindow* window);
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

KOV_INTERFACE(KovValues);
struct KovValuesVtbl {
    KOV_UNKNOWN_SLOTS(KovValues);
    KOV_VALUE_SLOTS(KovValues);
};

KOV_INTERFACE(KovPlayerStubs);
struct KovPlayerStubsVtbl {
    KOV_UNKNOWN_SLOTS(KovPlayerStubs);
    KOV_WINDOW_STUB_SLOTS(KovPlayerStubs);
};

KOV_INTERFACE(KovDialogs);
struct KovDialogsVtbl {
    KOV_UNKNOWN_SLOTS(KovDialogs);
    intptr_t (*DialogBox)(KovDialogs* self, void* module, const char* templateName, KovDialogProc proc);
    KovResult (*InstanceAndWindow)(KovDialogs* self, void** instance, KovWindow* window);
    intptr_t (*DialogBoxParam)(KovDialogs* self, void* module, const char* templateName, KovDialogProc proc,
                               intptr_t parameter);
    KovResult (*Reserved6)(KovDialogs* self, intptr_t a);
    KovResult (*Reserved7)(KovDialogs* self, intptr_t a);
};

/* The interval is in units of 16 ms (12 when none is given); the host reads it through the pointer. */
KOV_INTERFACE(KovNotifier);
struct KovNotifierVtbl {
    KOV_UNKNOWN_SLOTS(KovNotifier);
    KovResult (*AddClient)(KovNotifier* self, KovNotifyClient* client, const KovGuid* kind, const int32_t* interval,
                           int32_t value);
    KovResult (*RemoveClient)(KovNotifier* self, KovNotifyClient* client, const KovGuid* kind,
                              const int32_t* interval);
    KovResult (*Notify)(KovNotifier* self, const KovGuid* kind, void* data);
};

/* Lists are KovValues of type 7 and property lists of type 8; positions start at 1. */
KOV_INTERFACE(KovListOps);
struct KovListOpsVtbl {
    KOV_UNKNOWN_SLOTS(KovListOps);
    KovResult (*NewList)(KovListOps* self, KovValue* out);
    KovResult (*Append)(KovListOps* self, KovValue* list, const KovValue* value);
    int32_t (*Count)(KovListOps* self, KovValue* list);
    KovResult (*Get)(KovListOps* self, KovValue* list, int32_t n, KovValue* out);
    KovResult (*Set)(KovListOps* self, KovValue* list, int32_t n, const KovValue* value);
    KovResult (*NewPropList)(KovListOps* self, KovValue* out);
    KovResult (*AddProp)(KovListOps* self, KovValue* list, const KovValue* name, const KovValue* value);
    KovResult (*GetProp)(KovListOps* self, KovValue* list, const KovValue* name, KovValue* out);
    KovResult (*SetProp)(KovListOps* self, KovValue* list, const KovValue* name, const KovValue* value);
    KovResult (*NameAt)(KovListOps* self, KovValue* list, int32_t n, KovValue* out);
};

KOV_INTERFACE(KovLists);
struct KovListsVtbl {
    KOV_UNKNOWN_SLOTS(KovLists);
    KovResult (*NewList)(KovLists* self, KovValue* out);
    int32_t (*Count)(KovLists* self, KovValue* list);
    KovResult (*Get)(KovLists* self, KovValue* list, int32_t n, KovValue* out);
    KovResult (*Set)(KovLists* self, KovValue* list, int32_t n, const KovValue* value);
    KovResult (*Append)(KovLists* self, KovValue* list, const KovValue* value);
    KovResult (*Find)(KovLists* self, KovValue* list, const KovValue* value, int32_t* position);
    KovResult (*Insert)(KovLists* self, KovValue* list, int32_t n, const KovValue* value);
    KovResult (*Delete)(KovLists* self, KovValue* list, int32_t n);
};

KOV_INTERFACE(KovPropLists);
struct KovPropListsVtbl {
    KOV_UNKNOWN_SLOTS(KovPropLists);
    KovResult (*NewPropList)(KovPropLists* self, KovValue* out);
    int32_t (*Count)(KovPropLists* self, KovValue* list);
    KovResult (*GetEntry)(KovPropLists* self, KovValue* list, int32_t n, KovValue* name, KovValue* value);
    KovResult (*SetEntry)(KovPropLists* self, KovValue* list, int32_t n, const KovValue* name,
                          const KovValue* value);
    KovResult (*Add)(KovPropLists* self, KovValue* list, const KovValue* name, const KovValue* value);
    KovResult (*GetProp)(KovPropLists* self, KovValue* list, const KovValue* name, KovValue* out);
    KovResult (*SetProp)(KovPropLists* self, KovValue* list, const KovValue* name, const KovValue* value);
    KovResult (*FindValue)(KovPropLists* self, KovValue* list, const KovValue* value, int32_t* position);
    KovResult (*Insert)(KovPropLists* self, KovValue* list, int32_t n, const KovValue* value,
                        const KovValue* name);
    KovResult (*Delete)(KovPropLists* self, KovValue* list, int32_t n);
    KovResult (*DeleteProp)(KovPropLists* self, KovValue* list, const KovValue* name);
};

KOV_INTERFACE(KovValueCoerce);
struct KovValueCoerceVtbl {
    KOV_UNKNOWN_SLOTS(KovValueCoerce);
    KovResult (*Coerce)(KovValueCoerce* self, const KovValue* value, int32_t typeCode, KovValue* out);
};

/* Opens an http, https or file URL in the user's web browser. */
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

KOV_INTERFACE(KovPieceAccess);
KOV_INTERFACE(KovPieceLink);
struct KovPieceLinkVtbl {
    KOV_UNKNOWN_SLOTS(KovPieceLink);
    KovResult (*PieceAccess)(KovPieceLink* self, KovPieceAccess** out);
    KovResult (*StopSound)(KovPieceLink* self);
};

/* Works on the piece that is open. A picture is a packed DIB (header, colours, rows) in a new block, of 8 bits
 * in the palette given or the current one, else of the screen's depth. PictureAsMetafile gives a new block
 * holding a KovMetafilePicture of the picture's bounds moved to (0, 0), without its texts; KovMetafiles plays
 * and frees it. */
struct KovPieceAccessVtbl {
    KOV_UNKNOWN_SLOTS(KovPieceAccess);
    KovResult (*PictureAsDib)(KovPieceAccess* self, KovMemHandle* out, KovPalette palette, int32_t icon);
    KovResult (*PictureAsMetafile)(KovPieceAccess* self, KovMemHandle* out, int32_t icon);
    KovResult (*Evaluate)(KovPieceAccess* self, const char* text, KovValue* out, int32_t options,
                          int32_t* errorStart, int32_t* errorEnd);
    KovResult (*IconByTitle)(KovPieceAccess* self, const char* title, int32_t* icon);
    KovResult (*GetVariable)(KovPieceAccess* self, const char* name, int32_t icon, KovValue* out);
    KovResult (*SetVariable)(KovPieceAccess* self, const char* name, int32_t icon, int32_t create,
                             const KovValue* value);
    KovResult (*Palette)(KovPieceAccess* self, KovPalette* out);
    KovResult (*SetPalette)(KovPieceAccess* self, KovPalette palette, uint8_t options, int32_t flags);
    KovResult (*FilePalette)(KovPieceAccess* self);
    KovResult (*LocateFile)(KovPieceAccess* self, const char* name, char* buffer, int32_t size);
    KovResult (*PresentationContext)(KovPieceAccess* self, KovGraphics** out);
    KovResult (*PostEvent)(KovPieceAccess* self, KovSymbol event, KovUnknown* sender, int32_t count,
                           const KovValue* args);
    KovResult (*PostEventWithReply)(KovPieceAccess* self, KovSymbol event, KovUnknown* sender, int32_t count,
                                    const KovValue* args, int32_t reply);
};

/* A metafile picture in a block of the program's memory: recorded drawing and the extent it fills. */
typedef KovHandle KovMetafile;
#define KOV_MAPPING_PIXELS 1 /* a logical unit is a pixel */
typedef struct KovMetafilePicture {
    int32_t mappingMode; /* KOV_MAPPING_PIXELS */
    int32_t width;
    int32_t height;
    KovMetafile metafile;
} KovMetafilePicture;

/* Plays metafile pictures into drawing contexts over a window or a drawing context, and frees them. */
KOV_INTERFACE(KovMetafiles);
struct KovMetafilesVtbl {
    KOV_UNKNOWN_SLOTS(KovMetafiles);
    /* The picture's extent fills the rectangle, in the context's coordinates. KOV_E_BAD_ARGUMENT when the block
     * holds no metafile picture; KOV_E_NOT_LOADED for a context over a DIB of the caller's. */
    KovResult (*Play)(KovMetafiles* self, KovGraphics* context, KovMemHandle picture, const KovRect* rect);
    /* Deletes the metafile and frees the block. A null block is no error. */
    KovResult (*Free)(KovMetafiles* self, KovMemHandle picture);
};

KOV_INTERFACE(KovBitmapConvert);
struct KovBitmapConvertVtbl {
    KOV_UNKNOWN_SLOTS(KovBitmapConvert);
    KovResult (*MatteMaskOfContext)(KovBitmapConvert* self, KovGraphics* source, KovGraphics** out,
                                    int32_t invert);
    KovResult (*MatteMaskOfDib)(KovBitmapConvert* self, const KovBitmapInfo* header, const void* bits,
                                KovGraphics** out, int32_t invert);
    KovResult (*PlainMaskOfContext)(KovBitmapConvert* self, KovGraphics* source, KovGraphics** out,
                                    int32_t invert);
    KovResult (*PlainMaskOfDib)(KovBitmapConvert* self, const KovBitmapInfo* header, const void* bits,
                                KovGraphics** out, int32_t invert);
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

KOV_INTERFACE(KovSpriteHost);
struct KovSpriteHostVtbl {
    KOV_UNKNOWN_SLOTS(KovSpriteHost);
    KovResult (*Redraw)(KovSpriteHost* self);
    KovResult (*Update)(KovSpriteHost* self);
    KovResult (*CallSprite)(KovSpriteHost* self, int32_t a, int32_t b);
    KovResult (*SetSprite)(KovSpriteHost* self, KovUnknown* sprite);
    KovResult (*SetObject)(KovSpriteHost* self, int32_t object);
};

/* Bits of a sprite type's "assetCaps". */
#define KOV_SPRITE_CAP_EDITOR 0x0001
#define KOV_SPRITE_CAP_MEDIA_FOR_PROPERTIES 0x0004
#define KOV_SPRITE_CAP_THUMBNAIL 0x0010 /* the asset draws a thumbnail */
#define KOV_SPRITE_CAP_MEDIA_FOR_THUMBNAIL 0x0020
#define KOV_SPRITE_CAP_RUNTIME_FLAG 0x4000
#define KOV_SPRITE_CAP_NO_LINKED_MEDIA 0x8000
#define KOV_ACTOR_TYPE_SPRITE 1

/* Asset change flags. */
#define KOV_ASSET_CHANGED_MEDIA 0x01
#define KOV_ASSET_CHANGED_PROPERTIES 0x02

/* Kinds of sprite event. */
enum {
    KOV_SPRITE_EVENT_DRAW = 0,
    KOV_SPRITE_EVENT_ASSET_CHANGED = 22
};

/* Modifier bits of a sprite event. */
#define KOV_SPRITE_MOD_SHIFT 0x01
#define KOV_SPRITE_MOD_ALT 0x04
#define KOV_SPRITE_MOD_CONTROL 0x0A

/* What a sprite instance is told of an event (36 bytes). */
typedef struct KovSpriteEventRecord {
    int32_t kind;
    int32_t reserved1;
    int32_t mouseV;
    int32_t mouseH;
    uint32_t ticks;
    intptr_t context; /* a KovGraphics for drawing events */
    int32_t modifiers;
    int32_t character; /* of a key event */
    int32_t keyCode;
} KovSpriteEventRecord;

typedef struct KovSpriteEventMode {
    int32_t running; /* 1 when the presentation runs outside authoring */
    int32_t one;
} KovSpriteEventMode;

/* Where and how a sprite draws. Rectangles are top, left, bottom, right. */
typedef struct KovSpriteDrawInfo {
    KovRect dest;
    int32_t target; /* KOV_SPRITE_TARGET_SCREEN when it draws straight to the window, else 1 */
    int32_t flags;  /* KOV_SPRITE_DRAW_ flags */
    int32_t ink;    /* a KovInk */
    uint32_t foreground; /* red, green, blue bytes, then 1 */
    uint32_t background;
    int32_t reserved2;
    uint8_t reserved3;
    const KovRect* source;
} KovSpriteDrawInfo;

#define KOV_SPRITE_TARGET_BUFFER 1
#define KOV_SPRITE_DRAW_ALWAYS 0x40

/* What a sprite instance wants of the host. */
#define KOV_SPRITE_WANTS_IDLE_DRAW 0x01
#define KOV_SPRITE_WANTS_MOUSE 0x02
#define KOV_SPRITE_WANTS_KEYS 0x04
#define KOV_SPRITE_WANTS_ACTIVATION 0x10
#define KOV_SPRITE_WANTS_PAUSE 0x20
#define KOV_SPRITE_WANTS_LIFE 0x40
#define KOV_SPRITE_WANTS_STEPS 0x80
#define KOV_SPRITE_TARGET_SCREEN 2

typedef struct KovSpriteCaps {
    uint32_t wants; /* KOV_SPRITE_WANTS_ bits */
    uint8_t noSteps; /* bit 0: no animation steps unless idle drawing or steps are wanted */
    uint8_t reserved[3];
    int32_t targets[2]; /* KOV_SPRITE_TARGET_SCREEN in either asks for drawing straight to the window */
} KovSpriteCaps;

/* Events a sprite instance is sent. */
enum {
    KOV_SPRITE_MOUSE_DOWN = 1,
    KOV_SPRITE_MOUSE_DOUBLE = 2,
    KOV_SPRITE_MOUSE_UP = 3,
    KOV_SPRITE_MOUSE_UP_OUTSIDE = 4,
    KOV_SPRITE_RIGHT_DOWN = 5,
    KOV_SPRITE_RIGHT_DOUBLE = 6,
    KOV_SPRITE_RIGHT_UP = 7,
    KOV_SPRITE_RIGHT_UP_OUTSIDE = 8,
    KOV_SPRITE_KEY_DOWN = 9,
    KOV_SPRITE_KEY_CHAR = 10,
    KOV_SPRITE_FOCUS_IN = 11,
    KOV_SPRITE_FOCUS_OUT = 12,
    KOV_SPRITE_STEP = 13,
    KOV_SPRITE_CREATED = 14,
    KOV_SPRITE_DELETED = 15,
    KOV_SPRITE_CONTINUED = 16,
    KOV_SPRITE_PAUSED = 17,
    KOV_SPRITE_MOUSE_ENTERED = 23,
    KOV_SPRITE_MOUSE_LEFT = 24,
    KOV_SPRITE_MOUSE_STILL = 25
};

/* A sprite instance, made by its asset. */
KOV_INTERFACE(KovSpriteInstance);
struct KovSpriteInstanceVtbl {
    KOV_UNKNOWN_SLOTS(KovSpriteInstance);
    KovResult (*GetProperty)(KovSpriteInstance* self, KovSymbol name, KovValue* out);
    KovResult (*SetProperty)(KovSpriteInstance* self, KovSymbol name, const KovValue* value);
    KovResult (*CallMethod)(KovSpriteInstance* self, KovSymbol method, int32_t count, KovValue* args,
                            KovValue* out);
    KovResult (*SetHost)(KovSpriteInstance* self, KovSpriteHost* host);
    KovResult (*Broadcast)(KovSpriteInstance* self, int32_t a, int32_t b);
    KovResult (*Capabilities)(KovSpriteInstance* self, KovSpriteCaps* out);
    KovResult (*DrawInto)(KovSpriteInstance* self, KovUnknown* image, const KovSpriteDrawInfo* info);
    KovResult (*HitTest)(KovSpriteInstance* self, const KovSpriteDrawInfo* info, int32_t v, int32_t h,
                         int32_t* hit);
    KovResult (*Draw)(KovSpriteInstance* self, const KovSpriteDrawInfo* info, const KovSpriteEventMode* mode,
                      KovGraphics* context);
    KovResult (*Event)(KovSpriteInstance* self, const KovSpriteEventRecord* event, const KovSpriteEventMode* mode,
                       int32_t* result);
};

KOV_INTERFACE(KovSpriteEvents);
struct KovSpriteEventsVtbl {
    KOV_UNKNOWN_SLOTS(KovSpriteEvents);
    KovResult (*PieceAccess)(KovSpriteEvents* self, KovPieceAccess** out);
    KovResult (*PostEvent)(KovSpriteEvents* self, KovSymbol event, int32_t count, const KovValue* args);
    KovResult (*PostEventWithReply)(KovSpriteEvents* self, KovSymbol event, int32_t count, const KovValue* args,
                                    int32_t reply);
};

KOV_INTERFACE(KovInvalidate);
struct KovInvalidateVtbl {
    KOV_UNKNOWN_SLOTS(KovInvalidate);
    KovResult (*Invalidate)(KovInvalidate* self, const KovRect* rect);
    KovResult (*InvalidateOnTop)(KovInvalidate* self, const KovRect* rect);
};

KOV_INTERFACE(KovDisplayObjectSetup);
struct KovDisplayObjectSetupVtbl {
    KOV_UNKNOWN_SLOTS(KovDisplayObjectSetup);
    KovResult (*SetObject)(KovDisplayObjectSetup* self, int32_t object);
};

/* A drawing context. Plug-ins draw into a surface of their own (a DIB) and copy its pixels here. */
struct KovGraphicsVtbl {
    KOV_UNKNOWN_SLOTS(KovGraphics);
    KovResult (*Bounds)(KovGraphics* self, KovRect* out);
    KovResult (*Depth)(KovGraphics* self, int32_t* bitsPerPixel);
    KovResult (*ReadSurface)(KovGraphics* self, KovGraphicsSurface* out);
    KovResult (*SetSurface)(KovGraphics* self, const KovGraphicsSurface* surface); /* -1 when locked */
    KovResult (*CopyPixels)(KovGraphics* self, const KovRect* destination, KovGraphics* source,
                            const KovRect* sourceRect, int32_t ink, const KovInkParams* params, KovRegion clip);
};

KOV_INTERFACE(KovGraphicsSetup);
struct KovGraphicsSetupVtbl {
    KOV_UNKNOWN_SLOTS(KovGraphicsSetup);
    KovResult (*SetSurface)(KovGraphicsSetup* self, const KovGraphicsSurface* surface, int32_t owned,
                            int32_t locked);
    KovResult (*SetRestoreObject)(KovGraphicsSetup* self, KovGdiObject object);
};

/* Stream modes: 0 read, 1 read and write, 2 write. Seek modes: 0 sequential, 1 or 2 random access. */
struct KovStreamVtbl {
    KOV_UNKNOWN_SLOTS(KovStream);
    KovResult (*Open)(KovStream* self, int32_t mode, int32_t seekMode);
    KovResult (*Close)(KovStream* self);
    KovResult (*Read)(KovStream* self, void* buffer, uint32_t count, uint32_t* done);
    KovResult (*Peek)(KovStream* self, void* buffer, uint32_t count, uint32_t* done);
    KovResult (*Write)(KovStream* self, const void* buffer, uint32_t count, uint32_t* done);
    KovResult (*Tell)(KovStream* self, uint32_t* position);
    KovResult (*Seek)(KovStream* self, uint32_t position);
    KovResult (*Length)(KovStream* self, uint32_t* length);
    KovResult (*Flush)(KovStream* self);
    KovResult (*Mode)(KovStream* self, int32_t* mode, int32_t* seekMode);
};

KOV_INTERFACE(KovStream2);
struct KovStream2Vtbl {
    KOV_UNKNOWN_SLOTS(KovStream2);
    KovResult (*Open)(KovStream2* self, int32_t mode, int32_t seekMode);
    KovResult (*Close)(KovStream2* self);
    KovResult (*Read)(KovStream2* self, void* buffer, uint32_t count, uint32_t* done);
    KovResult (*Peek)(KovStream2* self, void* buffer, uint32_t count, uint32_t* done);
    KovResult (*Write)(KovStream2* self, const void* buffer, uint32_t count, uint32_t* done);
    KovResult (*Tell)(KovStream2* self, uint32_t* position);
    KovResult (*Seek)(KovStream2* self, uint32_t position);
    KovResult (*Length)(KovStream2* self, uint32_t* length);
    KovResult (*Flush)(KovStream2* self);
    KovResult (*Mode)(KovStream2* self, int32_t* mode, int32_t* seekMode);
    KovResult (*Unsupported13)(KovStream2* self);
    KovResult (*Unsupported14)(KovStream2* self);
    KovResult (*Unsupported15)(KovStream2* self);
    KovResult (*CloseWith)(KovStream2* self, intptr_t unused);
    KovResult (*Unsupported17)(KovStream2* self);
    KovResult (*Unsupported18)(KovStream2* self);
    KovResult (*Unsupported19)(KovStream2* self);
    KovResult (*Unsupported20)(KovStream2* self);
};

/* A record of an open course file: its number as scripts see it (the file's slot << 16 | the record's
 * number), its type and its state, which the host does not read. */
typedef struct KovRecordRef {
    int32_t record;
    int16_t type;
    int32_t state;
} KovRecordRef;

/* Access: 0 read only, 1 read and write, 2 write only. A fixed capacity of 0 makes the block growable. */
KOV_INTERFACE(KovMemoryStreamSetup);
struct KovMemoryStreamSetupVtbl {
    KOV_UNKNOWN_SLOTS(KovMemoryStreamSetup);
    KovResult (*SetBlock)(KovMemoryStreamSetup* self, uint32_t fixedCapacity, int32_t access, KovMemHandle block,
                          uint32_t length, uint32_t growBy);
    KovResult (*TakeBlock)(KovMemoryStreamSetup* self, KovMemHandle* block, uint32_t* length);
    /* Reads a record's data, read only; the record is let go, or deleted, when the stream goes. */
    KovResult (*AttachRecord)(KovMemoryStreamSetup* self, const KovRecordRef* record);
    KovResult (*Lock)(KovMemoryStreamSetup* self, void** data);
    KovResult (*Unlock)(KovMemoryStreamSetup* self);
    KovResult (*DeleteRecordAtRelease)(KovMemoryStreamSetup* self);
};

KOV_INTERFACE(KovChunkStreamSetup);
struct KovChunkStreamSetupVtbl {
    KOV_UNKNOWN_SLOTS(KovChunkStreamSetup);
    KovResult (*SetChunks)(KovChunkStreamSetup* self, void* chunks);
    KovResult (*SetReadAheadSize)(KovChunkStreamSetup* self, int32_t bytes);
};

KOV_INTERFACE(KovStreamReadAhead);
struct KovStreamReadAheadVtbl {
    KOV_UNKNOWN_SLOTS(KovStreamReadAhead);
    int32_t (*Request)(KovStreamReadAhead* self, uint32_t count);
    int32_t (*ReadAheadSize)(KovStreamReadAhead* self);
    KovResult (*ReadAheadHere)(KovStreamReadAhead* self);
};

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
    KovResult (*ReloadMedia)(KovAssetChanges2* self);
    KovResult (*FlushMedia)(KovAssetChanges2* self);
};

KOV_INTERFACE(KovAssetOwner);
struct KovAssetOwnerVtbl {
    KOV_UNKNOWN_SLOTS(KovAssetOwner);
    KovResult (*SetOwner)(KovAssetOwner* self, void* owner);
};

/* Expressions 1 to 100 of the asset's icon. */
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
    /* Sets the text of one file specification into another (as a path), at most 259 bytes of it. */
    KovResult (*CopyFileSpec)(KovAssetMediaLink* self, KovFileSpec* from, intptr_t unused, KovFileSpec* to);
    /* Names the file of the icon's media; a path inside the course's folder is kept relative to it. The
     * icon's linked flag stays as it was: SetLinked sets it. */
    KovResult (*SetLinkedFile)(KovAssetMediaLink* self, KovFileSpec* fileSpec);
    /* Sets the full path or URL that the icon's media link names into the file specification. */
    KovResult (*GetLinkedFile)(KovAssetMediaLink* self, KovFileSpec* fileSpec);
    KovResult (*CallOperation5)(KovAssetMediaLink* self, KovUnknown* object, intptr_t value);
    KovResult (*SetLinked)(KovAssetMediaLink* self, int32_t flag);
    KovResult (*IsLinked)(KovAssetMediaLink* self);
    KovResult (*OpenLinkedStream)(KovAssetMediaLink* self, KovStream** out);
    KovResult (*Reserved10)(KovAssetMediaLink* self, intptr_t a, intptr_t b, intptr_t c, intptr_t d);
    KovResult (*SetFlag14)(KovAssetMediaLink* self, int32_t flag);
    KovResult (*GetFlag14)(KovAssetMediaLink* self);
};

/* The host's download stream (CLSID_DownloadStream): it fetches its URL when a reader opens it (through
 * KovStream) or when it is started, and holds what came. Every wait keeps the program's screen going, and
 * the user may cancel it with Esc. */
KOV_INTERFACE(KovDownloadControl);
struct KovDownloadControlVtbl {
    KOV_UNKNOWN_SLOTS(KovDownloadControl);
    KovResult (*GetUrl)(KovDownloadControl* self, KovMemHandle* out); /* a new block, 0 when unset */
    KovResult (*SetUrl)(KovDownloadControl* self, const char* url);
    KovResult (*SetOption)(KovDownloadControl* self, int32_t value);
    int32_t (*IsComplete)(KovDownloadControl* self);
    KovResult (*Start)(KovDownloadControl* self);
    KovResult (*Cancel)(KovDownloadControl* self);
    KovResult (*Status)(KovDownloadControl* self, int32_t* bytesReceived);
    KovResult (*WaitFor)(KovDownloadControl* self, int32_t bytes);
    KovResult (*LockData)(KovDownloadControl* self, void** address);
    KovResult (*UnlockData)(KovDownloadControl* self);
    KovResult (*TakeData)(KovDownloadControl* self, KovMemHandle* block, int32_t* size);
};

/* What a networking module reports while it transfers, to the host's download status. Each report sets
 * the status code, 0 while all is well; the words marked unused are not read. */
KOV_INTERFACE(KovTransferStatus);
struct KovTransferStatusVtbl {
    KOV_UNKNOWN_SLOTS(KovTransferStatus);
    KovResult (*Status)(KovTransferStatus* self, int32_t code, int32_t unused);
    KovResult (*Finished)(KovTransferStatus* self, int32_t code, int32_t unused);
    KovResult (*Progress)(KovTransferStatus* self, int32_t code, int32_t unused1, int32_t unused2, uint32_t total,
                          int32_t unused3, uint32_t bytes);
    KovResult (*SetCode)(KovTransferStatus* self, int32_t code, int32_t unused);
};

/* The waiter's side of the host's download status. Any out argument may be null; silent is written only
 * while there is an interval. */
KOV_INTERFACE(KovDownloadStatusQuery);
struct KovDownloadStatusQueryVtbl {
    KOV_UNKNOWN_SLOTS(KovDownloadStatusQuery);
    KovResult (*SetInterval)(KovDownloadStatusQuery* self, int32_t milliseconds);
    KovResult (*Read)(KovDownloadStatusQuery* self, int32_t* status, uint32_t* received, uint32_t* total,
                      int32_t* silent, int32_t* finished);
};

/* The networking service: fetches a URL (http, https or file) into a stream, reporting to a status object.
 * The transfer moves on while its idle interface is called. */
KOV_INTERFACE(KovNetworking);
struct KovNetworkingVtbl {
    KOV_UNKNOWN_SLOTS(KovNetworking);
    KovResult (*Fetch)(KovNetworking* self, const char* url, KovStream2* into, KovTransferStatus* status);
    KovResult (*Reserved4)(KovNetworking* self);
    KovResult (*Reserved5)(KovNetworking* self);
    KovResult (*Stop)(KovNetworking* self, void* unused);
};

KOV_INTERFACE(KovNetworkIdle);
struct KovNetworkIdleVtbl {
    KOV_UNKNOWN_SLOTS(KovNetworkIdle);
    KovResult (*Reserved3)(KovNetworkIdle* self);
    KovResult (*Idle)(KovNetworkIdle* self);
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
    /* What is left of the stream, from where it stands. */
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
 * takes one target; the host's own windows take none of a plug-in's. */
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
    /* The n-th from 0, cut to the buffer; KOV_E_NO_SUCH_KEY beyond the last. */
    KovResult (*FilePath)(KovDraggedFiles* self, KovDataObject* data, int32_t n, char* buffer, int32_t size);
};

/* ---- What a module exports ---------------------------------------------------------------------- */

/* The host builds instances of a class itself from a size (KovInstance included) and two routines. */
KovResult DllGetClassForm(const KovGuid* classId, int32_t* size, KovInstanceInit* init, KovInstanceTerm* term);
/* A class object; the host asks for IID_IClassFactory. */
KovResult DllGetClassObject(const KovGuid* classId, const KovGuid* iid, void** out);
/* An interface of an instance built from a class form. */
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
