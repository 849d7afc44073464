/* Movie drivers: shared objects that play digital movies which the program does not import frame by frame.
 *
 * A driver is a module named *.xmo in the program's module folder. It exports one function, xmo_entry, which
 * the host calls with an instance block, a message and a parameter: a pointer to the message's record or an
 * immediate value, as each message says. The instance block is null for the messages that describe the
 * driver (XMO_DRIVER_INFO, XMO_KIND, XMO_KIND_FILTER). A result of XMO_OK is success, anything else failure,
 * unless the message says otherwise.
 *
 * Paths are full, NUL-terminated and in the host's form (UTF-8). Records belong to the caller. Everything is
 * called on the program's one thread; a driver that plays in the background does its work when it is asked.
 * The one exception is the open record's callback with XMO_EVENT_FRAME, which a driver may call from any
 * thread. */
#ifndef COURSELOOM_MOVIE_DRIVER_H
#define COURSELOOM_MOVIE_DRIVER_H

#include <stdint.h>

#ifdef __cplusplus
#define COURSELOOM_MOVIE_DRIVER_NOTHROW noexcept
extern "C" {
#else
#define COURSELOOM_MOVIE_DRIVER_NOTHROW
#endif

/* The interface version of this header. XMO_DRIVER_INFO answers the version a driver was written for; the
 * host passes over drivers older than XMO_OLDEST_VERSION or newer than its own. Later versions add fields
 * only at the ends of records, and the host hands them out as zero, so a driver that leaves them alone
 * plays on. */
#define XMO_INTERFACE_VERSION 8
#define XMO_OLDEST_VERSION 3

#define XMO_NAME_SIZE 22
#define XMO_EXTENSION_SIZE 4
#define XMO_FILTER_SIZE 80

#define XMO_OK 0
#define XMO_FAILED 1

enum XmoMessage {
    XMO_DRIVER_INFO = 1,      /* XmoDriverInfo*, out */
    XMO_KIND = 2,             /* XmoKindInfo*, in: number; out: name and flags */
    XMO_KIND_FILTER = 3,      /* XmoKindFilter*, out: of the kind named by the last XMO_KIND */
    XMO_OPEN = 4,             /* const XmoOpen*; the driver keeps its data in the instance block */
    XMO_CLOSE = 5,            /* closes the movie file */
    XMO_RELEASE = 6,          /* frees the driver's data and clears the instance block */
    XMO_MOVIE_INFO = 7,       /* XmoMovieInfo*, out */
    XMO_CONTROLLER_SIZE = 8,  /* XmoController*, in/out */
    XMO_INTERACTIVITY = 9,    /* immediate: the icon's interactivity setting */
    XMO_LOAD_FILE = 10,       /* const XmoFilePaths* */
    XMO_CAPABILITIES = 11,    /* XmoCaps*, out */
    XMO_ACTIVATE = 12,        /* immediate: 1 shown and active, 0 hidden */
    XMO_SOUND = 13,           /* immediate: XMO_SOUND_ON or 0; drivers test the two low bits */
    XMO_CURRENT_FRAME = 14,   /* int32_t*, out: the frame shown, 0 the first */
    XMO_RATE = 15,            /* const double*: frames per second */
    XMO_PLAY_TO = 16,         /* const XmoPlayTo* */
    XMO_GO_TO_FRAME = 17,     /* immediate: frame, 0 the first */
    XMO_STEP = 18,            /* immediate: 1, one frame forwards */
    XMO_STOP = 19,            /* immediate: 1 while the presentation is paused for editing */
    XMO_HAS_ENDED = 20,       /* result: non-zero when the movie is not playing */
    XMO_FRAME_COUNT = 21,     /* int32_t*, out */
    XMO_PLACE = 22,           /* const XmoPlace*: all zero detaches the movie */
    XMO_DRAW = 23,            /* XmoDraw*: the driver hands out the picture of the current frame */
    XMO_TRANSPARENT = 24,     /* const XmoTransparent* */
    XMO_REALIZE_PALETTE = 25, /* immediate: 1 foreground, 0 background */
    XMO_NATIVE_HANDLE = 26,   /* int32_t*, out */
    XMO_EVENT_FIRST = 27,     /* 27 to 40: mouse and key events of the movie on the screen, below */
    XMO_MOUSE_DOWN = 27,      /* const XmoPoint*; result: non-zero takes the press */
    XMO_MOUSE_UP = 28,        /* const XmoPoint* */
    XMO_RIGHT_DOWN = 29,      /* const XmoPoint*; result: non-zero takes the press */
    XMO_RIGHT_UP = 30,        /* const XmoPoint* */
    XMO_MIDDLE_DOWN = 31,     /* const XmoPoint*; result: non-zero takes the press */
    XMO_MIDDLE_UP = 32,       /* const XmoPoint* */
    XMO_DOUBLE_CLICK = 33,    /* const XmoPoint*, of the left button; result as XMO_MOUSE_DOWN */
    XMO_RIGHT_DOUBLE_CLICK = 34,
    XMO_MIDDLE_DOUBLE_CLICK = 35,
    XMO_MOUSE_MOVE = 36,      /* const XmoPoint*; result: non-zero keeps the pointer as the driver set it */
    XMO_KEY_DOWN = 37,        /* const int32_t*: the key; result: non-zero when the driver used it */
    XMO_FOCUS = 38,           /* const int32_t*: 1 the movie has the keyboard focus, 0 it lost it */
    XMO_KEY_UP = 39,          /* const int32_t*: the key */
    XMO_CHARACTER = 40,       /* const int32_t*: the character typed; result as XMO_KEY_DOWN */
    XMO_EVENT_LAST = 40,
    XMO_APPLY_OPTION = 41,    /* immediate 0 */
    XMO_EDIT_CONTROLLER = 42, /* immediate: 1 while the presentation is paused for editing, 0 after */
    XMO_WINDOW_MESSAGE = 43   /* const XmoWindowMessage*; result: the message's result */
};

/* Flags of a movie kind. */
#define XMO_KIND_PREVIEW 0x2    /* the kind can be previewed in the import dialog */
#define XMO_KIND_IMPORTABLE 0x4 /* a movie of this kind can be imported into a movie icon */

#define XMO_SOUND_ON 3

/* Flags of XmoMovieInfo. */
#define XMO_INFO_SOUND_ONLY 0x1

typedef struct XmoDriverInfo {
    int16_t version;
    int16_t reserved;
    int16_t kindCount;
    char name[XMO_NAME_SIZE];
} XmoDriverInfo;

/* XMO_KIND asks the kinds from kindCount down to 1. */
typedef struct XmoKindInfo {
    int16_t number;
    char name[XMO_NAME_SIZE];
    int32_t flags;
} XmoKindInfo;

/* The filter is "Name|*.ext;*.ext|"; only one ending in "|" is offered in open dialogs. */
typedef struct XmoKindFilter {
    char extension[XMO_EXTENSION_SIZE];
    char filter[XMO_FILTER_SIZE];
} XmoKindFilter;

/* The driver's own data, which the host keeps and never reads. */
typedef struct XmoInstance {
    int16_t reserved;
    void* driverData;
} XmoInstance;

/* Event 0 asks the host to give the keyboard focus to the icon's movie; the answer is 0. */
#define XMO_EVENT_FOCUS 0
/* Since version 5: the movie has something new for the host to ask for (a frame, its end, or a failure).
 * A driver may send it from any thread; the host only notes it and asks on its own thread. */
#define XMO_EVENT_FRAME 1
typedef int32_t (*XmoEventCallback)(int32_t event, int32_t icon) COURSELOOM_MOVIE_DRIVER_NOTHROW;

/* Probes and previews pass 0 for icon, callback, presenting and reserved. */
typedef struct XmoOpen {
    void* hostModule; /* the host program's module, as an address inside it */
    intptr_t window;  /* the window the movie belongs to, the program's main window */
    int32_t icon;
    XmoEventCallback callback;
    int32_t presenting;
    int32_t reserved;
} XmoOpen;

typedef struct XmoMovieInfo {
    int32_t left, top, right, bottom; /* the natural picture */
    int32_t frameCount;
    double framesPerSecond;
    int16_t flags;                    /* XMO_INFO_... */
} XmoMovieInfo;

#define XMO_CONTROLLER_PAUSE 1 /* the movie waits for the learner to play it */
#define XMO_CONTROLLER_PLAY 2  /* the movie plays at once */

/* Asked of a driver whose XmoCaps has `controller`, for an icon that plays under its controller. The movie's
 * place and the rectangle it is drawn in then take `height` more pixels, below the picture, where the driver
 * draws its controller in the picture it hands out; the learner plays the movie with it. */
typedef struct XmoController {
    int16_t mode; /* XMO_CONTROLLER_PAUSE, XMO_CONTROLLER_PLAY, else 0 */
    int16_t height;
} XmoController;

typedef struct XmoFilePaths {
    const char* located; /* the located file */
    const char* longPath; /* the reference's full path */
} XmoFilePaths;

typedef struct XmoCaps {
    int32_t reserved0;
    int16_t reserved1, reserved2;
    int32_t palette;       /* the host sends XMO_TRANSPARENT */
    int32_t reserved3;
    int32_t keep;          /* kept for the display element */
    int32_t controller;    /* the host asks XMO_CONTROLLER_SIZE */
    int32_t reserved4;
    int32_t interactivity; /* the host sends XMO_INTERACTIVITY */
    int32_t mouseEvents;   /* the element forwards mouse events */
    int32_t events;        /* the element forwards key events and window messages */
    int32_t ownPlacement;  /* the element leaves showing to the driver */
    /* Since version 5: while the movie plays forwards, the driver sends XMO_EVENT_FRAME whenever its frame
     * changes or it ends, so that the host need not ask in between. */
    int32_t tellsFrames;
} XmoCaps;

typedef struct XmoPlayTo {
    int32_t frame;
    int32_t forwards; /* 1 forwards, 0 backwards */
} XmoPlayTo;

typedef struct XmoPlace {
    int32_t left, top, right, bottom; /* in the window's client coordinates */
    intptr_t window;
} XmoPlace;

/* The picture of a frame: 32-bit pixels 0x00RRGGBB, rows top down. */
typedef struct XmoSurface {
    const uint32_t* pixels;
    int32_t width, height;
    int32_t stride; /* pixels from one row to the next */
} XmoSurface;

/* Gives back pixels that a driver lent the host. */
typedef void (*XmoReleaseFn)(void* keeper) COURSELOOM_MOVIE_DRIVER_NOTHROW;

/* Writes a part of a held frame (see XmoDraw) to `target`, the part's top-left pixel, with rows `stride`
 * pixels apart; non-zero when it did. */
typedef int32_t (*XmoWriteFn)(void* keeper, int32_t left, int32_t top, int32_t right, int32_t bottom,
                              uint32_t* target, int32_t stride) COURSELOOM_MOVIE_DRIVER_NOTHROW;

/* For a movie on the screen the host passes the drawing context that it draws the movie into, as a handle of
 * its own that a driver can only tell from another, and the movie's rectangle in that context, its
 * controller included; a preview passes neither. The driver sets `surface` to the current frame, valid until
 * the next message to the same instance, and the host draws it into the rectangle with its own modes. A
 * movie without a picture yet leaves the surface empty.
 *
 * Since version 4 a driver may lend the host the frame instead: it sets `keeper` and `release`, fills every
 * pixel's top byte with 0xFF and lays the rows `width` pixels apart. Such pixels stay as they are, whatever
 * the driver is sent, until the host calls `release(keeper)`, which it does once for each frame lent, from
 * the program's thread, before it sends XMO_RELEASE. The host asks for a frame once, when it changes, and
 * draws it as often as it needs. It names the part of the frame that it is going to draw, in the frame's
 * own pixels, or all zero for the whole; a lent frame may hold anything outside that part, and the host asks
 * again when it needs more of the same frame.
 *
 * Since version 6 the host may name, with the part, where the part's pixels are to go: `target` holds the
 * part's top-left pixel and its rows lie `targetStride` pixels apart. A driver that can writes every pixel
 * of the part there, with the top byte 0xFF, sets `written` to 1 and gives in `surface` only the frame's
 * width and height, with no pixels and nothing lent. Otherwise it answers as before, and the host draws the
 * surface itself.
 *
 * Since version 8 the host may ask, with `hold` set to 1 and no target, for the current frame to be held: a
 * driver that can sets `keeper`, `release` and `write`, and gives in `surface` only the frame's width and
 * height. `write(keeper, ...)` then writes any part of that frame, with every pixel's top byte 0xFF and the
 * same pixels each time, whatever the driver is sent meanwhile, until the host calls `release(keeper)`, once,
 * from the program's thread. Unlike a lent frame, a held one may be written and released after XMO_CLOSE and
 * XMO_RELEASE; the host keeps the module loaded until then. A driver that cannot answers as before. */
typedef struct XmoDraw {
    void* context;                    /* from the host: a handle of what the movie is drawn into */
    int32_t left, top, right, bottom; /* from the host: where the movie is drawn; all zero for a preview */
    XmoSurface surface;
    void* keeper;                                     /* since version 4 */
    XmoReleaseFn release;                             /* since version 4 */
    int32_t partLeft, partTop, partRight, partBottom; /* since version 4, from the host */
    uint32_t* target;                                 /* since version 6, from the host */
    int32_t targetStride;                             /* since version 6, from the host */
    int32_t written;                                  /* since version 6 */
    int32_t hold;                                     /* since version 8, from the host */
    XmoWriteFn write;                                 /* since version 8 */
} XmoDraw;

typedef struct XmoTransparent {
    int16_t marker; /* -1 */
    int32_t color;  /* 0x00BBGGRR */
} XmoTransparent;

/* Mouse events come only to a movie whose XmoCaps has `mouseEvents`, keys, the focus and window messages only
 * to one that has `events`. A point is in the client coordinates of the window that XMO_PLACE named, as the
 * place is. The moves and the release of a press that the driver took come to it wherever the mouse goes;
 * other moves come while the mouse is over the movie. A key holds a character, or a virtual key with
 * XMO_KEY_VIRTUAL, in its low 17 bits (XMO_KEY_MASK), and on a key down the modifiers held; a character is
 * one byte of the program's text. A movie gets keys while it has the focus, which it may ask for with
 * XMO_EVENT_FOCUS. */
#define XMO_KEY_VIRTUAL 0x10000
#define XMO_KEY_SHIFT 0x20000
#define XMO_KEY_CTRL 0x40000
#define XMO_KEY_ALT 0x80000
#define XMO_KEY_MASK 0x1FFFF
typedef struct XmoPoint {
    int32_t x, y;
} XmoPoint;

/* Window messages that reach a movie with the keyboard focus, as XMO_WINDOW_MESSAGE. */
#define XMO_WM_IME_COMPOSITION 0x010F /* an input method has committed `text` */

/* The result is the message's: for XMO_WM_IME_COMPOSITION non-zero when the driver took the text, which then
 * is not typed; otherwise its characters come one by one as XMO_CHARACTER. */
typedef struct XmoWindowMessage {
    int32_t message, wParam, lParam;
    const char* text; /* since version 7: NUL-terminated, in the bytes of XMO_CHARACTER; else null */
} XmoWindowMessage;

typedef int16_t (*XmoEntryFn)(XmoInstance* instance, int32_t message,
                              intptr_t parameter) COURSELOOM_MOVIE_DRIVER_NOTHROW;

#define XMO_ENTRY_NAME "xmo_entry"

#ifdef __cplusplus
}
#endif

#endif
