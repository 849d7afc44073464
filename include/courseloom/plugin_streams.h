/* Courseloom plug-ins: streams.
 *
 * The stream through which media, properties and saved data are read and written. An asset or a scripting
 * object that keeps data reads and writes the streams the host hands it; a plug-in may make the host's memory
 * stream (CLSID_KovMemoryStream) and set it up over a block or a record. A chunk stream (CLSID_KovChunkStream)
 * reads data that the program keeps in several records, and only the host sets one up.
 */
#ifndef COURSELOOM_PLUGIN_STREAMS_H
#define COURSELOOM_PLUGIN_STREAMS_H

#include <courseloom/plugin_core.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_STREAMS_VERSION 2

#ifdef __cplusplus
extern "C" {
#endif

/* Classes and interfaces. */
KOV_GUID(CLSID_KovMemoryStream, 0xACAC0D42, 0x0000, 0x1122, 0x00, 0x00, 0x00, 0x00, 0x94, 0x07, 0xD0, 0x99);
KOV_GUID(CLSID_KovChunkStream, 0x73D6F5F6, 0xE562, 0x11CF, 0xA9, 0x59, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(IID_KovStream, 0xAC734D52, 0x005D, 0x042A, 0x00, 0x00, 0x08, 0x00, 0x07, 0x16, 0x0D, 0xC3);
KOV_GUID(IID_KovStream2, 0x6A9CE612, 0x78EC, 0x11D0, 0x90, 0x37, 0x00, 0x05, 0x9A, 0x20, 0x19, 0x5A);
KOV_GUID(IID_KovMemoryStreamSetup, 0xACAC0D60, 0x0000, 0x1832, 0x00, 0x00, 0x00, 0x00, 0x94, 0x07, 0xD0, 0x99);
KOV_GUID(IID_KovChunkStreamSetup, 0x25DED8A6, 0xE561, 0x11CF, 0x95, 0xE4, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(IID_KovStreamReadAhead, 0x787AFE90, 0x398A, 0x11D1, 0x87, 0xBB, 0x00, 0x05, 0x02, 0xD0, 0x96, 0x0E);

KOV_INTERFACE(KovStream);

/* The slots that every stream offers, after those of the unknown, in this order. The host's streams answer
 * KOV_E_BAD_ARGUMENT, and move on by nothing, when a read's or a peek's buffer cannot take the bytes that
 * are read into it, or a write's bytes cannot be read as far as its count. */
#define KOV_STREAM_SLOTS(Self) \
    KovResult (*Open)(Self* self, int32_t mode, int32_t seekMode); \
    KovResult (*Close)(Self* self); \
    KovResult (*Read)(Self* self, void* buffer, uint32_t count, uint32_t* done); \
    KovResult (*Peek)(Self* self, void* buffer, uint32_t count, uint32_t* done); \
    KovResult (*Write)(Self* self, const void* buffer, uint32_t count, uint32_t* done); \
    KovResult (*Tell)(Self* self, uint32_t* position); \
    KovResult (*Seek)(Self* self, uint32_t position); \
    KovResult (*Length)(Self* self, uint32_t* length); \
    KovResult (*Flush)(Self* self); \
    KovResult (*Mode)(Self* self, int32_t* mode, int32_t* seekMode)

/* Stream modes, which are also what a memory stream's block may be opened for (its access). */
enum KovStreamMode { KOV_STREAM_READ = 0, KOV_STREAM_READ_WRITE = 1, KOV_STREAM_WRITE = 2 };

/* Seek modes: a sequential stream does not seek; 1, and also 2, give random access. */
enum KovSeekMode { KOV_SEEK_SEQUENTIAL = 0, KOV_SEEK_RANDOM = 1 };

struct KovStreamVtbl {
    KOV_UNKNOWN_SLOTS(KovStream);
    KOV_STREAM_SLOTS(KovStream);
};

KOV_INTERFACE(KovStream2);
struct KovStream2Vtbl {
    KOV_UNKNOWN_SLOTS(KovStream2);
    KOV_STREAM_SLOTS(KovStream2);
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
 * number), its type, which must be the record's, and its state, which the host does not read. */
typedef struct KovRecordRef {
    int32_t record;
    int16_t type;
    int32_t state;
} KovRecordRef;

/* Access is a KovStreamMode: what the block may be opened for. A fixed capacity of 0 makes the block growable. */
KOV_INTERFACE(KovMemoryStreamSetup);
struct KovMemoryStreamSetupVtbl {
    KOV_UNKNOWN_SLOTS(KovMemoryStreamSetup);
    /* The block becomes the stream's, and is freed when the stream goes unless TakeBlock hands it back first;
     * a stream whose block was freed meanwhile reads and writes nothing. The text of a string value stays the
     * value's: it is refused with KOV_E_BAD_ARGUMENT. */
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
    KovResult (*SetChunks)(KovChunkStreamSetup* self, void* chunks); /* the program's own list of records */
    KovResult (*SetReadAheadSize)(KovChunkStreamSetup* self, int32_t bytes);
};

KOV_INTERFACE(KovStreamReadAhead);
struct KovStreamReadAheadVtbl {
    KOV_UNKNOWN_SLOTS(KovStreamReadAhead);
    int32_t (*Request)(KovStreamReadAhead* self, uint32_t count);
    int32_t (*ReadAheadSize)(KovStreamReadAhead* self);
    KovResult (*ReadAheadHere)(KovStreamReadAhead* self);
};

#ifdef __cplusplus
}
#endif

#endif
