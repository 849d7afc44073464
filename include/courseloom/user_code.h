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
    const char* result;      /* the result letter */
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
