/* Courseloom plug-ins: drawing and sprites.
 *
 * Drawing contexts, bitmaps and metafile pictures, and the sprite instances that an asset of a sprite type
 * makes. A sprite implements KovSpriteInstance, which is told where and how to draw and sent the learner's
 * events; it may call its sprite host (KovSpriteHost, KovInvalidate) to be drawn again, and it draws through
 * drawing contexts (KovGraphics) that the host hands it or makes (CLSID_KovDrawContext), with the help of
 * the host's masks (KovBitmapConvert) and metafile playback (KovMetafiles).
 */
#ifndef COURSELOOM_PLUGIN_DRAWING_H
#define COURSELOOM_PLUGIN_DRAWING_H

#include <courseloom/plugin_core.h>
#include <courseloom/plugin_values.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_DRAWING_VERSION 3

#ifdef __cplusplus
extern "C" {
#endif

/* Classes and interfaces. */
KOV_GUID(CLSID_KovSpriteCallback, 0x84E8B62A, 0xD128, 0x11CF, 0x93, 0xB4, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(CLSID_KovDrawContext, 0xE812AC60, 0x50F4, 0x11CF, 0x96, 0xC6, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(CLSID_KovDisplayObject, 0xD581007A, 0x51B6, 0x11CF, 0x96, 0x34, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(IID_KovBitmapConvert, 0xAE5C6B3A, 0x00A8, 0xED2F, 0x00, 0x00, 0x08, 0x00, 0x07, 0xCC, 0x18, 0xDF);
KOV_GUID(IID_KovMetafiles, 0x5D2E7A31, 0x6C1B, 0x4F0E, 0x9A, 0x47, 0x2B, 0x81, 0x3C, 0xD6, 0x05, 0xE9);
KOV_GUID(IID_KovSpriteHost, 0x8F274464, 0xD126, 0x11CF, 0xB7, 0x0A, 0x08, 0x00, 0x07, 0x6F, 0x51, 0xA0);
KOV_GUID(IID_KovGraphics, 0xAC96CF3E, 0x0045, 0x4748, 0x00, 0x00, 0x00, 0x40, 0x10, 0x50, 0x23, 0xFB);
KOV_GUID(IID_KovGraphicsSetup, 0x77FEF70C, 0x50F5, 0x11CF, 0x96, 0xC6, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);
KOV_GUID(IID_KovInvalidate, 0xAC96CF79, 0x0045, 0x551B, 0x00, 0x00, 0x00, 0x40, 0x10, 0x50, 0x23, 0xFB);
KOV_GUID(IID_KovDisplayObjectSetup, 0x7B40B32E, 0x51CC, 0x11CF, 0x9D, 0x58, 0x08, 0x00, 0x07, 0xEF, 0x54, 0x49);

/* What a drawing context draws on. */
enum KovSurfaceKind {
    KOV_SURFACE_WINDOW = 1, /* context: the window's drawing context; object: the window */
    KOV_SURFACE_DIB = 2,    /* object: address of a KovBitmapInfo; bits: address of the pixel rows, of which
                             * run-length coded ones are read as far as the header's sizeImage says */
    KOV_SURFACE_DC = 3,     /* context: a drawing context; object: its bitmap, or 0 */
    KOV_SURFACE_IMAGE = 7   /* context: an image of the image library */
};

/* The image library's own description of what it copies from or onto, which a surface may bring ready made
 * in place of its kind and values. */
enum KovImageKind {
    KOV_IMAGE_DC = 1,        /* context: a drawing context; second: a second value */
    KOV_IMAGE_DIB = 2,       /* context: the drawing context it is drawn through; header, bits: the DIB */
    KOV_IMAGE_DC_BITMAP = 3, /* context: a drawing context; bitmap: the bitmap selected into it */
    KOV_IMAGE_GC = 4         /* gc: a graphics context of the image library */
};

typedef struct KovImageDescription {
    intptr_t kind;  /* a KovImageKind */
    intptr_t isDib; /* 1 for a DIB */
    intptr_t gc;
    intptr_t second;
    intptr_t context;
    intptr_t bitmap;
    intptr_t bits;
    intptr_t header; /* address of a KovBitmapInfo */
} KovImageDescription;

/* Flags of a surface. */
enum KovSurfaceFlags {
    KOV_SURFACE_DESCRIBED = 0x4 /* `described` is what the image library copies, whatever the kind says */
};

typedef struct KovGraphicsSurface {
    int32_t kind; /* a KovSurfaceKind */
    intptr_t context;
    intptr_t object;
    intptr_t bits;
    intptr_t reserved;
    uint32_t flags; /* KovSurfaceFlags */
    const KovImageDescription* described;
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
    KOV_INK_PICTURE_INVERSE = 1000, /* told to a sprite of a display's picture drawn in inverse mode */
    /* told to a sprite of a display's picture whose stored drawing mode is 100 or 101 */
    KOV_INK_PICTURE_MODE_100 = 1001,
    KOV_INK_PICTURE_MODE_101 = 1002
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

/* A drawing context; its functions follow the sprites. */
KOV_INTERFACE(KovGraphics);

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

/* Kinds of sprite event. */
enum {
    KOV_SPRITE_EVENT_DRAW = 0,
    KOV_SPRITE_EVENT_ASSET_CHANGED = 22
};

/* Modifier bits of a sprite event. */
#define KOV_SPRITE_MOD_SHIFT 0x01
#define KOV_SPRITE_MOD_ALT 0x04
#define KOV_SPRITE_MOD_CONTROL 0x0A

/* What a sprite instance is told of an event: 32-bit words, except the drawing context, which is as wide as a
 * pointer (so 48 bytes with the padding before it in a 64-bit program). Fields that an event does not set
 * are 0. */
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
    int32_t target; /* KOV_SPRITE_TARGET_SCREEN when it draws straight to the window, else 1; 0 inside a picture */
    int32_t flags;  /* KOV_SPRITE_DRAW_ flags; 0 inside a picture */
    int32_t ink;    /* a KovInk */
    uint32_t foreground; /* red, green, blue bytes, then 1 */
    uint32_t background;
    int32_t reserved2;
    uint8_t reserved3;
    const KovRect* source;
} KovSpriteDrawInfo;

#define KOV_SPRITE_TARGET_BUFFER 1
#define KOV_SPRITE_DRAW_MOVABLE 0x04 /* the learner may drag the sprite */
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
    KOV_SPRITE_ACTIVATED = 18,   /* the presentation window came, with the sprite in it */
    KOV_SPRITE_DEACTIVATED = 19, /* it goes */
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
    /* KOV_E_BAD_ARGUMENT for a missing rectangle or source, a colour flag above 1, a clip block that holds no
     * rectangle, or a rectangle whose width or height does not fit in 32 bits. */
    KovResult (*CopyPixels)(KovGraphics* self, const KovRect* destination, KovGraphics* source,
                            const KovRect* sourceRect, int32_t ink, const KovInkParams* params, KovRegion clip);
};

KOV_INTERFACE(KovGraphicsSetup);
struct KovGraphicsSetupVtbl {
    KOV_UNKNOWN_SLOTS(KovGraphicsSetup);
    KovResult (*SetSurface)(KovGraphicsSetup* self, const KovGraphicsSurface* surface, int32_t owned,
                            int32_t locked);
    /* Answers 0 and keeps the object, but the host's drawing contexts select no objects of a plug-in's: one that
     * owns its drawing context releases it with its bitmap, and one that does not leaves it as it was. */
    KovResult (*SetRestoreObject)(KovGraphicsSetup* self, KovGdiObject object);
};

#ifdef __cplusplus
}
#endif

#endif
