/* Video drivers: shared objects that drive a video-disc player, and an overlay card that shows its picture
 * inside the presentation.
 *
 * A driver is a module named *.vdr in the program's module folder. It exports one function, vdo_entry, which
 * the host calls with an instance block, a message and a parameter: a pointer to the message's record or an
 * immediate value, as each message says. One driver file may offer several player and overlay models. The
 * instance block is null for VDO_DRIVER_INFO, VDO_MODEL_NAME and VDO_PLAYER_CAPS when the host lists the
 * models. A result of VDO_OK is success, anything else failure, unless the message says otherwise.
 *
 * Texts are NUL-terminated. Records belong to the caller. Everything is called on the program's one thread.
 */
#ifndef COURSELOOM_VIDEO_DRIVER_H
#define COURSELOOM_VIDEO_DRIVER_H

#include <stdint.h>

#ifdef __cplusplus
#define COURSELOOM_VIDEO_DRIVER_NOTHROW noexcept
extern "C" {
#else
#define COURSELOOM_VIDEO_DRIVER_NOTHROW
#endif

/* The interface version that VDO_DRIVER_INFO must answer; the host passes over the models of any other. */
#define VDO_INTERFACE_VERSION 2

#define VDO_NAME_SIZE 22
#define VDO_REPLY_SIZE 256
#define VDO_LOWEST_FRAME 1
#define VDO_HIGHEST_FRAME 0xFFFF

#define VDO_OK 0

enum VdoModelKind { VDO_KIND_PLAYER = 1, VDO_KIND_OVERLAY = 2 };

enum VdoSpeed { VDO_SPEED_SLOWEST = 1, VDO_SPEED_NORMAL = 3, VDO_SPEED_FASTEST = 5 };

enum VdoAudioChannel { VDO_AUDIO_CHANNEL_1 = 1, VDO_AUDIO_CHANNEL_2 = 2 };

enum VdoMessage {
    /* Either device. */
    VDO_MODEL_NAME = 0,   /* VdoModelName*, in: model and kind; out: name */
    VDO_DRIVER_INFO = 17, /* VdoDriverInfo*, out */

    /* The player. */
    VDO_OPEN = 1,           /* const char*: the port, "Com1" to "Com4" */
    VDO_CLOSE = 2,          /* 0 */
    VDO_PLAYER_CAPS = 3,    /* VdoPlayerCaps*, out */
    VDO_PLAY = 4,           /* const VdoPlay* */
    VDO_SEARCH = 5,         /* immediate: the frame, at least 1 */
    VDO_STEP_FORWARD = 6,   /* 0 */
    VDO_STEP_BACK = 7,      /* 0 */
    VDO_STILL = 8,          /* 0: pauses on the frame */
    VDO_SPEED = 9,          /* immediate: VDO_SPEED_SLOWEST to VDO_SPEED_FASTEST */
    VDO_VIDEO = 10,         /* immediate: 1 on, 0 off */
    VDO_FRAME_NUMBERS = 11, /* immediate: 1 shows the frame number on the picture, 0 hides it */
    VDO_AUDIO = 12,         /* immediate: the VdoAudioChannel bits that play */
    VDO_READY = 13,         /* int32_t*, may be null: VDO_OK when the player answers */
    VDO_CURRENT_FRAME = 14, /* int32_t*, out */
    VDO_IS_PLAYING = 15,    /* 0; result: non-zero while playing */
    VDO_MAX_FRAME = 16,     /* int32_t*, out: the highest frame of the disc */
    VDO_SHOW_TEXT = 18,     /* const VdoText* */
    VDO_CLEAR_TEXT = 19,    /* 0 */
    VDO_RAW_COMMAND = 20,   /* VdoRawCommand*: the reply is filled */

    /* The overlay. */
    VDO_OVERLAY_OPEN = 25,      /* 0 */
    VDO_OVERLAY_CLOSE = 26,     /* 0 */
    VDO_OVERLAY_KEY_CAPS = 27,  /* VdoKeyCaps*, in: model; out: the rest */
    VDO_OVERLAY_KEY_COLOR = 28, /* const VdoKeyColor* */
    VDO_OVERLAY_PLACE = 29,     /* const VdoPlace*: a rectangle all zero hides the picture */
};

/* One for the player and one for the overlay. The host sets `model`; the rest is the driver's. */
typedef struct VdoInstance {
    int32_t reserved;
    int16_t model; /* 1 the first model of the driver */
    void* driverData;
} VdoInstance;

typedef struct VdoModelName {
    int16_t model; /* 1 the first */
    int16_t kind;  /* VdoModelKind */
    char name[VDO_NAME_SIZE];
} VdoModelName;

typedef struct VdoDriverInfo {
    int16_t version; /* VDO_INTERFACE_VERSION */
    int16_t reserved;
    int16_t playerModels;
    int16_t overlayModels;
    int32_t driverOwn;
    char name[VDO_NAME_SIZE];
} VdoDriverInfo;

typedef struct VdoPlayerCaps {
    int32_t driverOwn[8];
    int32_t hidden; /* non-zero keeps the model out of the list of players */
} VdoPlayerCaps;

typedef struct VdoPlay {
    int32_t frame;  /* VDO_LOWEST_FRAME to VDO_HIGHEST_FRAME */
    int32_t normal; /* 1 at normal speed, 0 at the speed last set */
    int32_t reverse;
} VdoPlay;

typedef struct VdoText {
    const char* text;
    int16_t position;     /* as the script gave it */
    int32_t frameNumbers; /* whether the current video icon shows frame numbers */
} VdoText;

typedef struct VdoRawCommand {
    const char* command;
    int32_t wait; /* non-zero: the reply is awaited */
    char* reply;  /* VDO_REPLY_SIZE characters */
} VdoRawCommand;

typedef struct VdoKeyCaps {
    int16_t model;
    int32_t canSetKey; /* non-zero when a key colour can be set */
    int32_t driverOwn[3];
    int32_t hidden; /* in the setup dialog: non-zero keeps the model out of the list of overlays */
    int32_t driverOwn2[2];
} VdoKeyCaps;

typedef struct VdoKeyColor {
    int16_t paletteIndex; /* the nearest in the program's palette */
    int32_t color;        /* 0x00BBGGRR */
} VdoKeyColor;

typedef struct VdoPlace {
    int32_t left, top, right, bottom; /* in screen coordinates */
    intptr_t window;                  /* the presentation window */
    intptr_t host;                    /* the host program's module, as an address inside it */
} VdoPlace;

typedef int16_t (*VdoEntryFn)(VdoInstance* instance, int32_t message,
                              intptr_t parameter) COURSELOOM_VIDEO_DRIVER_NOTHROW;

#define VDO_ENTRY_NAME "vdo_entry"
#define VDO_FILE_EXTENSION ".vdr"

#ifdef __cplusplus
}
#endif

#endif
