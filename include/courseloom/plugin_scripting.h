/* Courseloom plug-ins: scripting and events.
 *
 * A scripting Zorb implements KovScripting, whose methods scripts call by its message table, and may keep its
 * data with a saved run (KovPersist). A plug-in that sends events to the piece implements KovEventSender. Either
 * may call the open piece (KovPieceAccess, reached through KovPieceLink): evaluate, read and set variables,
 * find icons and files, and post events; a sprite posts its events through KovSpriteEvents.
 */
#ifndef COURSELOOM_PLUGIN_SCRIPTING_H
#define COURSELOOM_PLUGIN_SCRIPTING_H

#include <courseloom/plugin_core.h>
#include <courseloom/plugin_values.h>
#include <courseloom/plugin_streams.h>
#include <courseloom/plugin_drawing.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_SCRIPTING_VERSION 1

#ifdef __cplusplus
extern "C" {
#endif

/* Classes and interfaces. */
KOV_GUID(IID_KovScripting, 0xAC401FB6, 0x0001, 0xF9B0, 0x00, 0x00, 0x08, 0x00, 0x07, 0x2C, 0x63, 0x26);
KOV_GUID(IID_KovPersist, 0x18DBCCF2, 0x3671, 0x11D0, 0x82, 0xA3, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(IID_KovEventSender, 0x161D29AC, 0x438C, 0x11D0, 0x8A, 0x0E, 0x08, 0x00, 0x07, 0xF7, 0x8F, 0xBF);
KOV_GUID(CLSID_KovPieceAccess, 0x940878F0, 0x1B1A, 0x11D0, 0x85, 0xC2, 0x00, 0xC0, 0x4F, 0xD4, 0x46, 0x77);
KOV_GUID(IID_KovPieceLink, 0x73D73CFA, 0x54E9, 0x11CF, 0x96, 0x7F, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(IID_KovSpriteEvents, 0x50A45060, 0x473C, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovPieceAccess, 0xECFE0820, 0x1329, 0x11D0, 0x85, 0xBC, 0x00, 0xC0, 0x4F, 0xD4, 0x46, 0x77);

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
 * method lines of a message table without markers. An event posted from inside EventTable, SpriteEventTable
 * or Name, while the host reads them for another, is refused with KOV_E_WRONG_STATE. */
KOV_INTERFACE(KovEventSender);
struct KovEventSenderVtbl {
    KOV_UNKNOWN_SLOTS(KovEventSender);
    KovResult (*EventTable)(KovEventSender* self, char* buffer, int32_t size);
    KovResult (*SpriteEventTable)(KovEventSender* self, char* buffer, int32_t size);
    KovResult (*Name)(KovEventSender* self, char* buffer, int32_t size);
    KovResult (*Reply)(KovEventSender* self, KovSymbol event, const KovValue* reply, int32_t reference);
};

/* Offered by a scripting instance whose data is kept with a saved run, and by an asset that keeps some of
 * its media with one: a saved run holds what WriteData writes and gives it to ReadData when it resumes. A
 * DataSize of 0 keeps nothing, -1 says that the size is not known beforehand. */
KOV_INTERFACE(KovPersist);
struct KovPersistVtbl {
    KOV_UNKNOWN_SLOTS(KovPersist);
    KovResult (*DataSize)(KovPersist* self, int32_t* size);
    KovResult (*WriteData)(KovPersist* self, KovStream* stream);
    KovResult (*ReadData)(KovPersist* self, KovStream* stream);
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
    /* KOV_E_NO_VARIABLE for a name that the piece lacks, unless create is nonzero: the name then becomes a
     * variable of the run, which the piece does not keep. */
    KovResult (*SetVariable)(KovPieceAccess* self, const char* name, int32_t icon, int32_t create,
                             const KovValue* value);
    KovResult (*Palette)(KovPieceAccess* self, KovPalette* out);
    /* Flags 1 replace the system's colours, 4 keep them, 8 do as the piece says; a nonzero options byte takes
     * the palette as it is, so that it equals no other palette. */
    KovResult (*SetPalette)(KovPieceAccess* self, KovPalette palette, uint8_t options, int32_t flags);
    KovResult (*FilePalette)(KovPieceAccess* self);
    /* The full path of the file that the piece would find by that name, with its NUL; KOV_E_NOT_FOUND when it
     * finds none, KOV_E_WRONG_SIZE (and an empty buffer) when the path does not fit the buffer whole. */
    KovResult (*LocateFile)(KovPieceAccess* self, const char* name, char* buffer, int32_t size);
    KovResult (*PresentationContext)(KovPieceAccess* self, KovGraphics** out);
    /* KOV_E_BAD_ARGUMENT for arguments, or a sender (or its event interface), that cannot be read. */
    KovResult (*PostEvent)(KovPieceAccess* self, KovSymbol event, KovUnknown* sender, int32_t count,
                           const KovValue* args);
    KovResult (*PostEventWithReply)(KovPieceAccess* self, KovSymbol event, KovUnknown* sender, int32_t count,
                                    const KovValue* args, int32_t reply);
};

KOV_INTERFACE(KovSpriteEvents);
struct KovSpriteEventsVtbl {
    KOV_UNKNOWN_SLOTS(KovSpriteEvents);
    KovResult (*PieceAccess)(KovSpriteEvents* self, KovPieceAccess** out);
    KovResult (*PostEvent)(KovSpriteEvents* self, KovSymbol event, int32_t count, const KovValue* args);
    KovResult (*PostEventWithReply)(KovSpriteEvents* self, KovSymbol event, int32_t count, const KovValue* args,
                                    int32_t reply);
};

#ifdef __cplusplus
}
#endif

#endif
