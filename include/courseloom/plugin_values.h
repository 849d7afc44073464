/* Courseloom plug-ins: values and lists.
 *
 * The value that crosses an interface, and the host's services that make, read, convert and release values,
 * symbols, lists and property lists. A plug-in implements nothing here; any plug-in that passes values, such as
 * a scripting Zorb or a sprite, calls these services (KovValues, KovListOps, KovLists, KovPropLists,
 * KovValueCoerce), which it reaches through its callback.
 */
#ifndef COURSELOOM_PLUGIN_VALUES_H
#define COURSELOOM_PLUGIN_VALUES_H

#include <courseloom/plugin_core.h>

/* Rises when this header gains declarations; those it has keep their form. */
#define COURSELOOM_PLUGIN_VALUES_VERSION 1

#ifdef __cplusplus
extern "C" {
#endif

/* Classes and interfaces. */
KOV_GUID(IID_KovListOps, 0xAC96CF98, 0x0045, 0x5C0B, 0x00, 0x00, 0x00, 0x40, 0x10, 0x50, 0x23, 0xFB);
KOV_GUID(IID_KovValues, 0x151A5780, 0x32BD, 0x11D0, 0x81, 0x51, 0x00, 0xAA, 0x00, 0x5F, 0x3C, 0x08);
KOV_GUID(IID_KovLists, 0x1399C84C, 0x43E6, 0x11D1, 0x95, 0x19, 0x00, 0x05, 0x9A, 0x20, 0x19, 0x5A);
KOV_GUID(IID_KovPropLists, 0xD9864BEE, 0x43E5, 0x11D1, 0x95, 0x19, 0x00, 0x05, 0x9A, 0x20, 0x19, 0x5A);
KOV_GUID(IID_KovValueCoerce, 0x638A3D90, 0xF6DF, 0x11D0, 0xB4, 0xFA, 0x00, 0x05, 0x9A, 0x20, 0x19, 0x5A);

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

KOV_INTERFACE(KovValues);
struct KovValuesVtbl {
    KOV_UNKNOWN_SLOTS(KovValues);
    KOV_VALUE_SLOTS(KovValues);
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

#ifdef __cplusplus
}
#endif

#endif
