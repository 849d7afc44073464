/* A tracking provider: a scripting Zorb whose global methods record each call with its arguments in
 * "trackerState" and answer what the test put in its table for that method. */
#include <stdio.h>

#include "kit/plugin_kit.h"
#include "tracker/tracker_state.h"

/* Lets a test script a tracking provider: the test fills a table of answers, the host calls global
   methods by number, and each call is logged and then answered from that table. One instance
   carries the registration and scripting interfaces, and scriptCall borrows the host's value
   services for the length of a call to read arguments and build the result. The log and the table
   belong to the library, not to an instance, so Trackers share them, and nothing here empties them
   between tests. */
KIT_EXPORT TrackerState trackerState;

#ifdef TRACKER_OLDER_NAMES
#define PREFIX "RZ"
#define ZORB_NAME "TrackerOlder"
KOV_GUID(kTrackerClass, 0x5C0DE004, 0x0002, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02);
#else
#define PREFIX "CMI"
#define ZORB_NAME "Tracker"
KOV_GUID(kTrackerClass, 0x5C0DE004, 0x0001, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);
#endif

/* The include sits inside the initializer, so methods.inc may hold only string literals, which the
   compiler joins to these. "new" comes first and is method 0; the included methods count from 1 in
   their order. */
static const char kMsgTable[] = "zorb " ZORB_NAME " -- a tracking provider for the tests\n"
                                "new object me\n"
#include "tracker/methods.inc"
    ;

/* The header must stay first: trackerInit and DllGetInterface cast the KovInstance pointer
   straight to Tracker. */
typedef struct Tracker {
    KovInstance header;
    KovRegister registrar;
    KovScripting scripting;
} Tracker;

KIT_FORWARDING_UNKNOWN(reg, Tracker, registrar, KovRegister)

static KovResult regRegister(KovRegister* self, KovRegistry* registry, KovDictionary* classDict) {
    KovDictionary* reg = 0;
    (void)self;
    registry->vtbl->AddRegistration(registry, classDict, &kTrackerClass, &IID_KovScripting, &reg);
    return kitSetText(reg, "msgTable", kMsgTable);
}

static const KovRegisterVtbl registrarMethods = {regQuery, regAddRef, regRelease, regRegister};

KIT_FORWARDING_UNKNOWN(script, Tracker, scripting, KovScripting)

static void appendText(char* log, const char* text) {
    size_t used = strlen(log);
    /* A full log is left as it is, and a text that fits only in part is cut and still terminated.
       The separator goes in only once there is text: "5" and then "ab" give "5|ab". */
    if (used + 1 >= TRACKER_TEXT) return;
    snprintf(log + used, TRACKER_TEXT - used, "%s%s", used ? "|" : "", text);
}

static void record(KovValues* values, const KovZorbCallInfo* call) {
    TrackerCall* entry;
    int32_t i;
    /* Past TRACKER_LOG calls the count stands still, so it stays a valid number of entries; later
       calls are still answered. */
    if (trackerState.calls >= TRACKER_LOG) return;
    entry = &trackerState.log[trackerState.calls++];
    entry->method = call->method;
    entry->count = call->count;
    /* appendText finds its place with strlen, so the entry must begin as an empty string. */
    entry->arguments[0] = 0;
    for (i = 0; i < call->count; ++i) {
        char text[TRACKER_TEXT] = "";
        const KovValue* value = &call->args[i];
        int32_t number = 0;
        if (value->type == KOV_VALUE_STRING)
            values->vtbl->StringCopy(values, value, text, sizeof text);
        else if (values->vtbl->ValueToInt(values, value, &number) == KOV_OK)
            snprintf(text, sizeof text, "%d", number);
        appendText(entry->arguments, text);
    }
}

static void answer(KovValues* values, int32_t method, KovValue* out) {
    const TrackerAnswer* given;
    /* A number outside the table leaves the result as the host passed it, as does the kind
       TRACKER_NOTHING. */
    if (method < 0 || method >= TRACKER_METHODS) return;
    given = &trackerState.answers[method];
    switch (given->kind) {
    case TRACKER_INTEGER: values->vtbl->ValueFromInt(values, given->integer, out); break;
    case TRACKER_REAL: {
        uint32_t halves[2];
        /* ValueFromFloat takes the double as its two 32-bit halves in memory order; on a
           little-endian machine 1.0 gives 0 and 0x3FF00000. */
        memcpy(halves, &given->real, sizeof halves);
        values->vtbl->ValueFromFloat(values, halves[0], halves[1], out);
        break;
    }
    case TRACKER_STRING: values->vtbl->ValueFromString(values, given->text, out); break;
    default: break;
    }
}

static KovResult scriptCall(KovScripting* self, KovZorbCallInfo* call) {
    Tracker* tracker = KIT_INSTANCE(Tracker, scripting, self);
    KovCallback* callback = tracker->header.callback;
    void* object = 0;
    KovValues* values;
    if (callback->vtbl->QueryInterface(callback, &IID_KovValues, &object) != KOV_OK) return KOV_E_NO_INTERFACE;
    values = (KovValues*)object;
    record(values, call);
    answer(values, call->method, &call->result);
    /* Gives back the reference that QueryInterface handed out above. */
    values->vtbl->Release(values);
    return KOV_OK;
}

static const KovScriptingVtbl scriptingMethods = {scriptQuery, scriptAddRef, scriptRelease, scriptCall};

static KovResult trackerInit(KovInstance* instance) {
    Tracker* tracker = (Tracker*)instance;
    tracker->registrar.vtbl = &registrarMethods;
    tracker->scripting.vtbl = &scriptingMethods;
    return KOV_OK;
}

static void trackerTerm(KovInstance* instance) { (void)instance; }

KIT_EXPORT KovResult DllGetClassForm(const KovGuid* classId, int32_t* size, KovInstanceInit* init,
                                     KovInstanceTerm* term) {
    if (!kitSame(classId, &kTrackerClass)) return KOV_E_UNKNOWN_CLASS;
    *size = (int32_t)sizeof(Tracker);
    *init = trackerInit;
    *term = trackerTerm;
    return KOV_OK;
}

KIT_NO_CLASS_OBJECTS

KIT_EXPORT KovResult DllGetInterface(KovInstance* instance, const KovGuid* classId, const KovGuid* iid,
                                     void** out) {
    Tracker* tracker = (Tracker*)instance;
    (void)classId;
    if (kitSame(iid, &IID_KovRegister)) return kitGive(instance, &tracker->registrar, out);
    if (kitSame(iid, &IID_KovScripting)) return kitGive(instance, &tracker->scripting, out);
    *out = 0;
    return KOV_E_NO_INTERFACE;
}

KIT_EXPORT KovResult DllCanUnloadNow(void) { return KOV_OK; }

KIT_EXPORT KovResult DllGetClassInfo(KovAllocator* allocator, KovClassInfo** block) {
    const KovClassInfo entries[] = {
        {kTrackerClass, 1, IID_IClassFactory, 1},
        {kTrackerClass, 1, IID_KovRegister, 1},
        {kTrackerClass, 1, IID_KovScripting, 1},
    };
    return kitClassInfo(allocator, entries, sizeof entries / sizeof entries[0], block);
}
