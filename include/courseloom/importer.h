/* Importer modules: shared objects that bring pictures, texts and frame movies into a piece.
 *
 * A module named *.imp imports still media (pictures and texts); one named *.imm imports movies frame by
 * frame. Both lie in the program's module folder. A module exports plain functions by the names below;
 * any of them may be missing, but one without GetInfo is never used, and only a module with all three of
 * OpenMovie, NextMovieFrame and CloseMovie imports movies.
 *
 * Paths are full, NUL-terminated and in the host's form (UTF-8). Records that the host hands over belong
 * to the host. Everything is called on the program's one thread.
 */
#ifndef COURSELOOM_IMPORTER_H
#define COURSELOOM_IMPORTER_H

#include <stdint.h>

#ifdef __cplusplus
#define COURSELOOM_IMPORTER_NOTHROW noexcept
extern "C" {
#else
#define COURSELOOM_IMPORTER_NOTHROW
#endif

/* ---- What a module tells about itself ------------------------------------------------------------ */

/* The interface version of this header, in bits 24 to 31 of GetInfo's word. */
#define IMPORTER_INTERFACE_VERSION 5

/* GetInfo's word: the version, a movie importer's movie kind and the number of types (at least 1). */
#define IMPORTER_INFO(version, movieKind, typeCount) \
    (((uint32_t)(version) << 24) | ((uint32_t)(movieKind) << 16) | (uint32_t)(typeCount))
#define IMPORTER_INFO_VERSION(info) (((uint32_t)(info) >> 24) & 0xFF)
#define IMPORTER_INFO_MOVIE_KIND(info) (((uint32_t)(info) >> 16) & 0xFF)
#define IMPORTER_INFO_TYPE_COUNT(info) ((uint32_t)(info) & 0xFF)

/* The slots that GetType fills: an extension of up to three characters and its description. */
#define IMPORTER_EXTENSION_SIZE 4
#define IMPORTER_DESCRIPTION_SIZE 30

/* ---- Results of ImportFile and errors of a movie record ----------------------------------------- */

#define IMPORTER_OK 0
#define IMPORTER_READ_FAILED 1        /* the file could not be read, or the import was cancelled */
#define IMPORTER_WRONG_CONTENTS 2     /* the contents do not match the type of the extension */
#define IMPORTER_OUT_OF_MEMORY 3
#define IMPORTER_NO_IMPORTER 4        /* no module takes the extension (the host's own answer) */
#define IMPORTER_DISK_FULL 12
#define IMPORTER_OPEN_FAILED 14
#define IMPORTER_BAD_ARGUMENT 15
#define IMPORTER_PICTURE_FAILED 16
#define IMPORTER_CANNOT_INTERPRET 17
#define IMPORTER_INTERNAL_FAILURE (-1)
#define IMPORTER_CANCELLED (-2)

/* ---- Still imports ------------------------------------------------------------------------------- */

/* The host's operations on the text being imported, called through ImportContext.callback. Unless said
 * otherwise an operation acts on the open text object and answers 1; while none is open every operation
 * but OPEN_TEXT and IMPORT_FILE answers 0. Unknown operations answer 1. */
enum ImporterTextOperation {
    IMPORTER_OPEN_TEXT = 1,       /* a new empty text that uses the target's text styles; 0 when none */
    IMPORTER_INSERT = 2,          /* a: count, b: const char* characters */
    IMPORTER_CLOSE_TEXT = 3,
    IMPORTER_FONT = 4,            /* b: const ImporterFont* */
    IMPORTER_STYLE_BITS = 5,      /* a: style bits under the mask 127 */
    IMPORTER_TEXT_COLOR = 6,      /* a: 0x00BBGGRR */
    IMPORTER_BACKGROUND = 7,      /* a: 0x00BBGGRR */
    IMPORTER_LINE_SPACING = 8,    /* a: the line-spacing word */
    IMPORTER_ALIGNMENT = 9,       /* a: 0 left, 1 centred, 2 right, 3 justified */
    IMPORTER_LEFT_MARGIN = 10,    /* a: pixels in from the left edge of the text rectangle */
    IMPORTER_RIGHT_MARGIN = 11,   /* a: pixels in from its right edge */
    IMPORTER_FIRST_INDENT = 12,   /* a: pixels */
    IMPORTER_TAB_STOPS = 13,      /* a: count, b: const int32_t* positions */
    IMPORTER_DRAW_MODE = 14,      /* a: drawing mode */
    IMPORTER_NUMBER_FORMAT = 15,  /* a: number format */
    IMPORTER_MEASURE = 16,        /* b: ImporterMeasure* */
    /* a: nonzero for the paragraph attributes at the insertion point, 0 for all the others; b: int16_t*
     * style out. Answers whether one was made. */
    IMPORTER_TEMPORARY_STYLE = 17,
    IMPORTER_APPLY_STYLE = 18,    /* a: style */
    IMPORTER_FREE_STYLE = 19,     /* a: style */
    IMPORTER_TEXT_RECT = 20,      /* b: const int32_t[4] top, left, bottom, right */
    IMPORTER_PACK = 21,           /* b: ImporterPack* */
    IMPORTER_PAGE_END = 22,       /* a: character position, b: int16_t* out */
    /* a: const char* path; the host reads the file as RTF or text itself and places it. Answers
     * IMPORTER_OK, IMPORTER_READ_FAILED when the file cannot be read, IMPORTER_WRONG_CONTENTS when it is
     * empty, IMPORTER_OUT_OF_MEMORY, IMPORTER_CANCELLED when the author cancels, or another result code. A
     * module hands the answer back as its own. While the host takes a picture from the module, for a type
     * other than "rtf" and "txt", it places nothing and answers IMPORTER_READ_FAILED. */
    IMPORTER_IMPORT_FILE = 24
};

typedef struct ImporterFont {
    const char* face;  /* or NULL */
    int16_t size;
    int16_t otherPlatform; /* nonzero: face and size are the other platform's and are mapped */
} ImporterFont;

typedef struct ImporterMeasure {
    const char* text;
    int16_t length;
    int32_t zero;
    int32_t negativeAscent;
    int32_t width;
    int32_t descent;
} ImporterMeasure;

typedef struct ImporterPack {
    int16_t first;
    int16_t last;
    void* block;     /* out: the packed text, owned by the host */
    int32_t size;    /* out */
} ImporterPack;

typedef struct ImportContext ImportContext;
typedef intptr_t (*ImporterCallback)(ImportContext* context, uint16_t operation, intptr_t a,
                                     intptr_t b) COURSELOOM_IMPORTER_NOTHROW;

/* Made by the host for one ImportFile call, inside a record of its own. A module may use the callback,
 * read the other fields and set bracesAreExpressions. */
struct ImportContext {
    ImporterCallback callback;
    int32_t target;   /* the display icon imported into */
    void* text;       /* the host's text being built: NULL until IMPORTER_OPEN_TEXT and after CLOSE_TEXT */
    int32_t reserved; /* 0 */
    int16_t step;     /* 2000; the host does not read it */
    /* 0, as the host made it: IMPORTER_PACK escapes the text's braces, so that they stay characters. A
     * module whose braces are meant as embedded expressions sets it to 1. */
    int32_t bracesAreExpressions;
};

/* Filled by ImportFile: a picture as the bytes of a file in a format the host reads (BMP, PNG, ...), in a
 * block from the host's allocator (see ImporterAllocate), or nothing when the content was placed through
 * IMPORTER_IMPORT_FILE. */
typedef struct ImportOutput {
    void* picture;
    int32_t pictureSize;
    int32_t companion;
} ImportOutput;

/* ---- Movie imports ------------------------------------------------------------------------------- */

#define IMPORTER_MOVIE_DELTAS 0x0001      /* flags: frames may be stored as differences */
#define IMPORTER_MOVIE_LOOP_FRAME 0x0004 /* flags: a frame that leads back to the first is wanted after the last;
                                          * the host reads it again once CloseMovie has returned */
#define IMPORTER_MOVIE_FULL_FRAMES 0x8000
#define IMPORTER_FRAME_NEW_PALETTE 0x0020 /* the frame just delivered changed the palette */
#define IMPORTER_FRAME_RLE8 0x0080        /* the bits are an RLE8 stream over the frame before */
#define IMPORTER_FRAME_OWN_BLOCK 0x0200   /* the frame's bits lie in a block that the host frees */

/* The bitmap information header of the frames. */
typedef struct ImporterBitmapInfo {
    uint32_t size; /* 40 */
    int32_t width;
    int32_t height;
    uint16_t planes; /* 1 */
    uint16_t bitsPerPixel;
    uint32_t compression; /* 0: uncompressed */
    uint32_t imageSize;   /* bytes of one frame */
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t colorsUsed;
    uint32_t colorsImportant;
} ImporterBitmapInfo;

/* Owned by the host, handed to OpenMovie, NextMovieFrame and CloseMovie. */
typedef struct ImportMovieRecord {
    uint16_t flags;
    int16_t error;        /* set by the importer: a result code, negative ones too; 0 when none */
    const char* path;
    uint16_t three;       /* 3 */
    uint16_t frameCount;  /* set by the importer */
    uint16_t lastFrame;   /* the frame delivered last, 0 before the first */
    ImporterBitmapInfo info;
    uint8_t palette[256][4]; /* blue, green, red, reserved */
    void* bits;           /* the frame delivered last */
    void* bitsBlock;      /* the block that holds them when IMPORTER_FRAME_OWN_BLOCK is set */
    uint32_t bitsSize;
    double framesPerSecond; /* the host presets 30.0 */
    void* importerData;   /* the importer's own, freed by it in CloseMovie, which the host also calls
                             after a failed OpenMovie */
    void* hostData;       /* the host's state of this import, set before OpenMovie; the importer leaves it */
} ImportMovieRecord;

/* ---- The exports --------------------------------------------------------------------------------- */

typedef uint32_t (*ImporterGetInfoFn)(void);
typedef void (*ImporterGetTypeFn)(int32_t type, char* extension, char* description, int32_t descriptionSize);
typedef int32_t (*ImporterGetErrorFn)(void);
typedef int32_t (*ImporterImportFileFn)(const char* path, ImportOutput* output, ImportContext* context);
typedef int32_t (*ImporterImportHandFn)(intptr_t a, intptr_t b, intptr_t c);
typedef int32_t (*ImporterOpenMovieFn)(ImportMovieRecord* movie);
typedef int32_t (*ImporterNextMovieFrameFn)(ImportMovieRecord* movie);
typedef int32_t (*ImporterCloseMovieFn)(ImportMovieRecord* movie);
typedef int32_t (*ImporterStreamFn)(intptr_t a, intptr_t b, intptr_t c);

/* The names the host binds, in the order it binds them. */
#define IMPORTER_EXPORT_NAMES                                                                        \
    "GetInfo", "GetType", "GetError", "ImportFile", "ImportHand", "OpenMovie", "NextMovieFrame",     \
        "CloseMovie", "StreamOpen", "StreamInfo", "StreamRead", "StreamClose"

/* Blocks that a module hands the host (a picture, a frame's bits) come from the host's allocator, which the
 * host exports under this name: void* courseloom_importer_allocate(uint32_t size). */
#define IMPORTER_ALLOCATE_SYMBOL "courseloom_importer_allocate"
typedef void* (*ImporterAllocateFn)(uint32_t size);

#ifdef __cplusplus
}
#endif

#endif
