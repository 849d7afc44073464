/* User-code libraries: shared objects, named *.u32, whose functions calculations call.
 *
 * A library describes its functions by exporting COURSELOOM_USER_CODE_SYMBOL, a CourseloomUserCode. A
 * library without it can still be loaded, by giving each function's name, entry and letters by hand.
 *
 * Each function has a result letter and argument letters:
 *
 *   letter  argument                                   result
 *   B       int32_t, the low byte, zero-extended        the low byte, unsigned
 *   C       int32_t, the low byte, sign-extended        the low byte, signed
 *   D       double                                     double
 *   F       float                                      float
 *   I, W    int32_t                                    the low 16 bits, signed (I) or unsigned (W)
 *   L, U    int32_t                                    int32_t
 *   P       a text as for S, any other value int32_t   a pointer, which the script holds as a token
 *   S       const char*, the text's characters          a handle from courseloom_memory_new holding a text
 *   V       only as the whole argument list: none      nothing; the script gets 0
 *   A       only as the first argument letter: a CourseloomHostRecord*, which is no argument of the script
 *
 * Texts are in code page 1252. An S result of more than 30000 characters, or one without a terminating
 * zero within its block, is cut. Missing arguments are 0, 0.0 or the empty text.
 *
 * Nothing may throw out of a library. A function that lets an exception out gives the script nothing and is
 * told of as failed; an object's entry that does is not called again.
 */
#ifndef COURSELOOM_USER_CODE_H
#define COURSELOOM_USER_CODE_H

#include <stdint.h>

#ifdef __cplusplus
#define COURSELOOM_NOTHROW noexcept
extern "C" {
#else
#define COURSELOOM_NOTHROW
#endif

#define COURSELOOM_USER_CODE_SYMBOL "courseloom_user_code"
#define COURSELOOM_USER_CODE_VERSION 1

/* One function. Texts end with a zero byte; a text that may be absent is NULL or "". */
typedef struct CourseloomUserFunction {
    const char* name;        /* as calculations call it, at most 40 characters */
    const char* entry;       /* the exported symbol; "@N" for entry N of the ordinals; absent: the name */
    const char* library;     /* another library that holds the entry; absent: this one */
    const char* result;      /* the result letter, alone */
    const char* arguments;   /* the argument letters, "V" for none */
    const char* description; /* shown to authors */
} CourseloomUserFunction;

typedef struct CourseloomUserCode {
    uint32_t version; /* COURSELOOM_USER_CODE_VERSION */
    uint32_t count;   /* of functions */
    const CourseloomUserFunction* functions;
    uint32_t ordinalCount;
    void* const* ordinals; /* entry "@N" is ordinals[N - 1] */
} CourseloomUserCode;

/* What an 'A' argument points to, made afresh for each call. */
typedef struct CourseloomHostRecord {
    int32_t size;         /* 20 */
    int32_t presentation; /* the window of the running piece, 0 when there is none */
    int32_t reserved1;    /* 1 */
    int32_t reserved2;    /* 0 */
    int32_t reserved3;    /* 0 */
} CourseloomHostRecord;

/* Requests that a library's code makes of the running piece while the program has it loaded, through
 * courseloom_request. Each answers as its comment says; a null request, or a null data pointer with a
 * non-zero size, answers 0 and does nothing, and so does a request whose record or data cannot be read, or
 * whose record cannot be written where the request writes its answers. Of a text that cannot be read, the
 * library path or object name answers 0, the entry -1, a variable's name 22 and an expression or a text to
 * set 20. */
enum {
    COURSELOOM_CREATE_OBJECT = 0x6000,  /* w layer, l CourseloomObjectRequest*: the new object's id (above 0);
                                           0 without a library or when it does not load, -1 without an entry,
                                           -2 out of memory or for a library path of more than 260
                                           characters, -3 for more than 1024 bytes of data */
    COURSELOOM_DELETE_OBJECT = 0x6001,  /* l the object's id: 0 */
    COURSELOOM_COMMAND_OBJECT = 0x6002, /* w the command, l CourseloomCommandRequest*: what the object's
                                           entry returns; the second value for an object that is not there;
                                           0 for command 0x7000, the program's own, which the entry never gets */
    COURSELOOM_REPAINT_OBJECT = 0x6003, /* l CourseloomRepaintRequest*: 0 */
    COURSELOOM_GET_PALETTE = 0x6004,    /* the palette in use, 0 for none */
    COURSELOOM_SET_PALETTE = 0x6005,    /* w palette, l flags */
    COURSELOOM_FILE_PALETTE = 0x6006,   /* the file's own palette again: 0 */
    COURSELOOM_COMPILE = 0x6007,        /* l CourseloomExpressionRequest*: the compiler's error, 0 for none */
    COURSELOOM_EVALUATE = 0x6008,       /* l CourseloomExpressionRequest*: the evaluation's error, 0 for none */
    COURSELOOM_COMPILE_EVALUATE = 0x6009,
    COURSELOOM_SET_ERASABLE = 0x600A,   /* w flag, l icon number: 0; -1 when the icon has drawn nothing */
    COURSELOOM_GET_VARIABLE = 0x600B,   /* l CourseloomVariableRequest*: 0 or an error code */
    COURSELOOM_SET_VARIABLE = 0x600C,   /* l CourseloomVariableRequest*: 0 or an error code */
    COURSELOOM_STOP_SOUND = 0x600D      /* 0 */
};

/* Types of the values in expression and variable requests. */
enum { COURSELOOM_TEXT = 0, COURSELOOM_INTEGER = 1, COURSELOOM_REAL = 2, COURSELOOM_OWN_TYPE = 3 };

/* Display modes of an object. */
enum { COURSELOOM_MIDDLE_LAYER = 1, COURSELOOM_FRONT_LAYER = 2 /* any other value: the background */ };

typedef struct CourseloomObjectRequest {
    uint32_t size;       /* sizeof(CourseloomObjectRequest); without the name, offsetof(..., name); any other
                            size reads no name */
    const char* library; /* the full path of the library whose entry draws the object */
    const char* entry;   /* its exported symbol, or "@N" for entry N of the ordinals */
    int32_t left, top, right, bottom;
    int32_t displayMode;
    const void* data; /* copied into the object, at most 1024 bytes; may be NULL with size 0 */
    uint32_t dataSize;
    const char* name; /* may be NULL */
} CourseloomObjectRequest;

typedef struct CourseloomCommandRequest {
    int32_t object;
    int32_t value; /* its low 16 bits are given */
    int32_t secondValue;
} CourseloomCommandRequest;

typedef struct CourseloomRepaintRequest {
    int32_t object;
    int32_t list; /* 2: the list that is drawn at the next update; anything else the other */
    int32_t left, top, right, bottom;
} CourseloomRepaintRequest;

typedef union CourseloomValue {
    uint32_t text; /* a result: a handle from courseloom_memory_new, which the library frees */
    const char* input;
    int32_t integer;
    double real;
} CourseloomValue;

typedef struct CourseloomExpressionRequest {
    const char* text;
    uint32_t code;       /* output of COMPILE, input of EVALUATE: a memory handle */
    uint32_t codeLength; /* output */
    int32_t errorPosition;
    int32_t errorLength;
    int32_t type; /* wanted; COURSELOOM_OWN_TYPE is changed to the value's */
    CourseloomValue result;
} CourseloomExpressionRequest;

typedef struct CourseloomVariableRequest {
    const char* name;
    int32_t iconNumber; /* 0 for none */
    int32_t iconId;     /* 0 for none */
    uint32_t flags;     /* bit 0: setting creates the variable when it does not exist */
    int32_t type;
    CourseloomValue value; /* setting a text takes value.input */
} CourseloomVariableRequest;

/* What an object draws on: 32-bit pixels 0x00RRGGBB, the top row first, showing the object's bounds. */
typedef struct CourseloomSurface {
    uint32_t* pixels;
    int32_t width, height;
    int32_t stride; /* pixels from one row to the next */
} CourseloomSurface;

/* What a script's SetProperty, GetProperty or CloseWindow asks of the object whose name it gives (the name is
 * compared without regard to case). */
typedef struct CourseloomPropertyRequest {
    const char* property; /* a symbol arrives as its "#" text; empty for CloseWindow */
    const char* value;    /* what SetProperty gives; empty otherwise */
} CourseloomPropertyRequest;

/* Commands that an object's entry is called with. */
enum {
    COURSELOOM_OBJECT_INIT = 0,
    COURSELOOM_OBJECT_FREE = 1,
    COURSELOOM_OBJECT_DRAW = 2,    /* value: a CourseloomSurface* */
    COURSELOOM_OBJECT_SAVE = 3,    /* answers a memory handle to keep with a saved run, or 0 */
    COURSELOOM_OBJECT_RESTORE = 4, /* value: the handle that SAVE gave */
    COURSELOOM_OBJECT_PRESS = 5,   /* secondValue: x in the low, y in the high 16 bits; non-zero keeps the mouse */
    COURSELOOM_OBJECT_DOUBLE_PRESS = 6,
    COURSELOOM_OBJECT_RELEASE = 7,
    COURSELOOM_OBJECT_WINDOW_SHOWN = 8, /* the window of the running piece was shown */
    COURSELOOM_OBJECT_WINDOW_GONE = 9,  /* that window was destroyed */
    COURSELOOM_OBJECT_SET_PROPERTY = 10, /* secondValue: a CourseloomPropertyRequest* */
    COURSELOOM_OBJECT_GET_PROPERTY = 11, /* the same; answers a memory handle of the text, or 0 */
    COURSELOOM_OBJECT_CLOSE = 12,        /* an answer of 0 deletes the object */
    COURSELOOM_OBJECT_MOVE = 13,         /* while pressed */
    COURSELOOM_OBJECT_HIT = 14   /* 0 means the point hits the object */
    /* any other: a command of COURSELOOM_COMMAND_OBJECT */
};

typedef struct CourseloomCallBlock {
    uint32_t size; /* sizeof(CourseloomCallBlock) */
    int32_t object;
    int32_t iconNumber;
    int32_t window;
    intptr_t value;
    intptr_t secondValue; /* COMMAND_OBJECT answers what the entry returns, not this */
    int32_t left, top, right, bottom;
    void* data;
    uint32_t dataSize;
    const char* name;
    uint32_t reserved; /* 1 */
} CourseloomCallBlock;

typedef int32_t (*CourseloomObjectEntry)(CourseloomCallBlock* block, int32_t command);

intptr_t courseloom_request(uint32_t message, intptr_t w, void* l) COURSELOOM_NOTHROW;

/* Memory of the program, for text results. A handle is 0 when there is none. */
uint32_t courseloom_memory_new(uint32_t size) COURSELOOM_NOTHROW;
void* courseloom_memory_lock(uint32_t handle) COURSELOOM_NOTHROW;
void courseloom_memory_unlock(uint32_t handle) COURSELOOM_NOTHROW;
uint32_t courseloom_memory_size(uint32_t handle) COURSELOOM_NOTHROW;
void courseloom_memory_free(uint32_t handle) COURSELOOM_NOTHROW;

#ifdef __cplusplus
}
#endif

#endif
