/* "Counter", a scripting Zorb whose objects keep a number, kept with a saved run; and "Unmade", whose
 * instances cannot be created. */
#include <stdio.h>
#include <string.h>

#include "kit/plugin_kit.h"
#include "zorb/counter_state.h"

/* Gives scripts objects that hold a number, and lets a test watch the host's scripting, saving and
   event services at work. Calls arrive by method number in scriptCall, which borrows the value
   services and works on the instance's count; the persist interface saves and restores that same
   count. Signal posts an event with the instance's sender interface attached, and the reply comes
   back through senderReply, to be read by a later lastReply. The counts of made, forgotten and
   live objects, the last reply and the test's switches are in counterState, which the instances
   share. */
KIT_EXPORT CounterState counterState;

/* The block of the real that Forged answers, which the host never made. */
static double forgedReal = 4.5;

KOV_GUID(kCounterClass, 0x5C0DE005, 0x0001, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);
KOV_GUID(kUnmadeClass, 0x5C0DE005, 0x0002, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02);

/* The methods by their line in the table. */
enum { NEW, FORGET, BUMP, COUNT, MADE, HELLO, SECRET, TOTAL, SIGNAL, LAST_REPLY, ECHO, FORGED, ITSELF };

/* Only the order of the lines ties this table to the enum above: the line after the "zorb" line is
   method 0, so "bump" is 2. A method added in one place must be added at the same position in the
   other. */
static const char kCounterTable[] = "zorb Counter -- counts\n"
                                    "new object me, integer start\n"
                                    "forget object me\n"
                                    "bump object me, integer by -- adds to the count\n"
                                    "count me\n"
                                    "+ made object me -- how many were made\n"
                                    "* Hello string who -- greets\n"
                                    "/secret me\n"
                                    "* Total integer first, * -- adds them all\n"
                                    "* Signal integer code -- sends done with the code and 8, and a reply\n"
                                    "+ lastReply me -- the value of the last reply, 0 before one\n"
                                    "* Echo any value -- answers its argument itself\n"
                                    "* Forged -- answers a real whose block is its own\n"
                                    "itself object me -- answers the instance it was given\n";

static const char kUnmadeTable[] = "zorb Unmade\nnew object me\n";

/* The header must stay first for the casts in counterInit and DllGetInterface. `count` is the part
   that goes into a saved run. */
typedef struct Counter {
    KovInstance header;
    KovRegister registrar;
    KovScripting scripting;
    KovPersist persist;
    KovEventSender sender;
    int32_t count;
} Counter;

KIT_FORWARDING_UNKNOWN(reg, Counter, registrar, KovRegister)

static KovResult regRegister(KovRegister* self, KovRegistry* registry, KovDictionary* classDict) {
    KovDictionary* reg = 0;
    (void)self;
    registry->vtbl->AddRegistration(registry, classDict, &kCounterClass, &IID_KovScripting, &reg);
    kitSetText(reg, "msgTable", kCounterTable);
    /* Cleared before each registration, so that a dictionary left from the one before cannot be
       taken for the new one. */
    reg = 0;
    registry->vtbl->AddRegistration(registry, classDict, &kCounterClass, &IID_KovEventSender, &reg);
    reg = 0;
    registry->vtbl->AddRegistration(registry, classDict, &kUnmadeClass, &IID_KovScripting, &reg);
    return kitSetText(reg, "msgTable", kUnmadeTable);
}

static const KovRegisterVtbl registrarMethods = {regQuery, regAddRef, regRelease, regRegister};

KIT_FORWARDING_UNKNOWN(script, Counter, scripting, KovScripting)

/* Has the open piece evaluate the script, as a Zorb does that makes or frees objects of its own. */
static void evaluate(KovCallback* callback, KovValues* values, const char* script) {
    /* When no piece access can be had, the script is skipped silently. `values` remains the
       caller's reference and is not released here. */
    void* object = 0;
    if (callback->vtbl->CreateInstance(callback, &CLSID_KovPieceAccess, &IID_KovPieceAccess, &object) != KOV_OK)
        return;
    KovPieceAccess* piece = (KovPieceAccess*)object;
    KovValue ignored;
    /* Only a successful evaluation leaves a result to release; `ignored` has no defined content
       otherwise. */
    if (piece->vtbl->Evaluate(piece, script, &ignored, 0, 0, 0) == KOV_OK)
        values->vtbl->ValueRelease(values, &ignored);
    piece->vtbl->Release(piece);
}

/* Sends "done" through the piece with the code and 8, asking for a reply with the reference 99. */
static KovResult signal(Counter* counter, KovValues* values, const KovValue* code) {
    KovCallback* callback = counter->header.callback;
    void* object = 0;
    KovSymbol done = 0;
    KovValue arguments[2];
    KovResult result;
    if (callback->vtbl->CreateInstance(callback, &CLSID_KovPieceAccess, &IID_KovPieceAccess, &object) != KOV_OK)
        return KOV_E_NO_INTERFACE;
    KovPieceAccess* piece = (KovPieceAccess*)object;
    /* The caller's value is copied as a structure, not duplicated, so it still belongs to the
       caller. */
    arguments[0] = *code;
    values->vtbl->ValueFromInt(values, 8, &arguments[1]);
    values->vtbl->SymbolFromName(values, "done", &done);
    /* Passing the sender interface is what leads the reply to senderReply, which records the
       reference it is given. Signal with 5 posts "done" with the arguments 5 and 8. */
    result = piece->vtbl->PostEventWithReply(piece, done, (KovUnknown*)&counter->sender, 2, arguments, 99);
    piece->vtbl->Release(piece);
    return result;
}

/* For methods on an object, args[0] is the object and the first real argument is args[1], as in
   NEW and BUMP; for global ones such as TOTAL and HELLO the arguments start at args[0]. The value
   services are held during the whole switch, so a case must leave with break, not return, to reach
   their release. */
static KovResult scriptCall(KovScripting* self, KovZorbCallInfo* call) {
    Counter* counter = KIT_INSTANCE(Counter, scripting, self);
    KovCallback* callback = counter->header.callback;
    void* object = 0;
    KovValues* values;
    int32_t number = 0;
    int32_t i;
    if (callback->vtbl->QueryInterface(callback, &IID_KovValues, &object) != KOV_OK) return KOV_E_NO_INTERFACE;
    values = (KovValues*)object;
    counterState.lastCount = call->count;
    switch (call->method) {
    case NEW:
        counterState.made++;
        /* Without a start the count stays at the 0 that counterInit gave it. */
        if (call->count > 1) values->vtbl->ValueToInt(values, &call->args[1], &counter->count);
        break;
    case FORGET:
        counterState.forgotten++;
        if (counterState.forgetScript[0]) {
            char script[sizeof counterState.forgetScript];
            /* The script is copied and the state updated before it runs, because it may free
               another Counter and so come back to this very case. With forgetRepeats at 2 the
               script runs for three objects: the first two lower the number to 0, and the third
               empties the script. */
            memcpy(script, counterState.forgetScript, sizeof script);
            if (counterState.forgetRepeats > 0)
                counterState.forgetRepeats--;
            else
                counterState.forgetScript[0] = 0;
            evaluate(callback, values, script);
        }
        break;
    case BUMP:
        /* An argument that is missing or does not convert adds nothing, but the present count is
           still answered. */
        if (call->count > 1 && values->vtbl->ValueToInt(values, &call->args[1], &number) == KOV_OK)
            counter->count += number;
        values->vtbl->ValueFromInt(values, counter->count, &call->result);
        break;
    case COUNT: values->vtbl->ValueFromInt(values, counter->count, &call->result); break;
    case MADE: values->vtbl->ValueFromInt(values, counterState.made, &call->result); break;
    case HELLO: {
        char who[64] = "";
        char text[96];
        if (call->count > 0) values->vtbl->StringCopy(values, &call->args[0], who, sizeof who);
        /* The longest name that `who` can hold, 63 characters, makes 70 with the greeting and fits
           `text` uncut. */
        snprintf(text, sizeof text, "Hello, %s", who);
        values->vtbl->ValueFromString(values, text, &call->result);
        break;
    }
    case TOTAL:
        /* The sum goes into the instance's count, not into a local, so it carries on between
           calls: 1, 2 and 3 on a fresh instance answer 6, and 4 after that answers 10. Arguments
           that are not numbers are passed over. */
        for (i = 0; i < call->count; ++i)
            if (values->vtbl->ValueToInt(values, &call->args[i], &number) == KOV_OK) counter->count += number;
        values->vtbl->ValueFromInt(values, counter->count, &call->result);
        break;
    case SIGNAL:
        /* What the script gets is the host's result for posting the event, not the reply, which
           lastReply answers. */
        if (call->count > 0)
            values->vtbl->ValueFromInt(values, (int32_t)signal(counter, values, &call->args[0]), &call->result);
        break;
    /* The reply is kept in the shared state, so it may have come to another Counter. */
    case LAST_REPLY: values->vtbl->ValueFromInt(values, counterState.replyValue, &call->result); break;
    case ECHO: /* as a careless Zorb might: the host's value, not a duplicate of it */
        if (call->count > 0) call->result = call->args[0];
        break;
    case FORGED: /* as a damaged Zorb might: a real that the value services did not make */
        call->result.type = KOV_VALUE_FLOAT;
        call->result.payload = (intptr_t)&forgedReal;
        break;
    case ITSELF: /* the integer that holds the instance's address */
        if (call->count > 0) call->result = call->args[0];
        break;
    /* SECRET has no case and ends here as an unknown number does: success, with the result left as
       the host passed it. */
    default: break;
    }
    values->vtbl->Release(values);
    return KOV_OK;
}

static const KovScriptingVtbl scriptingMethods = {scriptQuery, scriptAddRef, scriptRelease, scriptCall};

/* The count is the object's saved data. */
KIT_FORWARDING_UNKNOWN(persist, Counter, persist, KovPersist)

static KovResult persistSize(KovPersist* self, int32_t* size) {
    (void)self;
    *size = counterState.keepsNoData ? 0 : counterState.unknownSize ? -1 : (int32_t)sizeof(int32_t);
    /* keepsNoData wins over unknownSize, so with both set the size is 0 and not -1; with neither
       it is the 4 bytes that persistWrite writes. */
    return KOV_OK;
}

/* Has the piece evaluate the script that the state holds, once. */
static void evaluateOnce(KovCallback* callback, char* held) {
    /* The copy below always takes this many bytes, so `held` must point to an array at least as
       long as writeScript. */
    char script[sizeof counterState.writeScript];
    void* object = 0;
    /* If the value services cannot be had, the script stays where it is and is tried again at the
       next write. */
    if (!held[0] || callback->vtbl->QueryInterface(callback, &IID_KovValues, &object) != KOV_OK) return;
    memcpy(script, held, sizeof script);
    /* Emptied before the evaluation, so that a script which makes the host write again does not
       start itself over. */
    held[0] = 0;
    evaluate(callback, (KovValues*)object, script);
    ((KovValues*)object)->vtbl->Release((KovValues*)object);
}

static KovResult persistWrite(KovPersist* self, KovStream* stream) {
    Counter* counter = KIT_INSTANCE(Counter, persist, self);
    uint32_t done = 0;
    if (counterState.keepsNoData) return KOV_E_STREAM_IO;
    /* The script runs before the count is written, so a change that it makes to this object is
       already in the saved data. */
    evaluateOnce(counter->header.callback, counterState.writeScript);
    return stream->vtbl->Write(stream, &counter->count, sizeof counter->count, &done);
}

static KovResult persistRead(KovPersist* self, KovStream* stream) {
    Counter* counter = KIT_INSTANCE(Counter, persist, self);
    uint32_t done = 0;
    return stream->vtbl->Read(stream, &counter->count, sizeof counter->count, &done);
}

static const KovPersistVtbl persistMethods = {persistQuery, persistAddRef, persistRelease,
                                              persistSize,  persistWrite,  persistRead};

/* It sends "done" with a code and a second, unnamed argument. */
KIT_FORWARDING_UNKNOWN(sender, Counter, sender, KovEventSender)

static KovResult senderTable(KovEventSender* self, char* buffer, int32_t size) {
    (void)self;
    /* This routine fills two neighbouring slots of senderMethods, so tableReads counts the calls
       to both. */
    counterState.tableReads++;
    snprintf(buffer, (size_t)size, "done integer code -- finished\n/quiet\n");
    return KOV_OK;
}

static KovResult senderName(KovEventSender* self, char* buffer, int32_t size) {
    (void)self;
    snprintf(buffer, (size_t)size, "Counter");
    return KOV_OK;
}

static KovResult senderReply(KovEventSender* self, KovSymbol event, const KovValue* reply, int32_t reference) {
    Counter* counter = KIT_INSTANCE(Counter, sender, self);
    KovCallback* callback = counter->header.callback;
    void* object = 0;
    (void)event;
    counterState.replies++;
    counterState.replyReference = reference;
    /* Without the value services the reply is still counted and its reference kept, while
       replyValue holds on to the earlier value. */
    if (callback->vtbl->QueryInterface(callback, &IID_KovValues, &object) == KOV_OK) {
        KovValues* values = (KovValues*)object;
        values->vtbl->ValueToInt(values, reply, &counterState.replyValue);
        values->vtbl->Release(values);
    }
    return KOV_OK;
}

static const KovEventSenderVtbl senderMethods = {senderQuery, senderAddRef, senderRelease, senderTable,
                                                 senderTable, senderName,   senderReply};

static KovResult counterInit(KovInstance* instance) {
    Counter* counter = (Counter*)instance;
    counter->registrar.vtbl = &registrarMethods;
    counter->scripting.vtbl = &scriptingMethods;
    counter->persist.vtbl = &persistMethods;
    counter->sender.vtbl = &senderMethods;
    counter->count = 0;
    /* Paired with the decrement in counterTerm, so that a test can tell whether the instances made
       have all been ended. */
    counterState.live++;
    return KOV_OK;
}

static void counterTerm(KovInstance* instance) {
    (void)instance;
    counterState.live--;
}

/* "Unmade" has no class form, so none of its instances can be made. */
KIT_EXPORT KovResult DllGetClassForm(const KovGuid* classId, int32_t* size, KovInstanceInit* init,
                                     KovInstanceTerm* term) {
    if (!kitSame(classId, &kCounterClass)) return KOV_E_UNKNOWN_CLASS;
    *size = (int32_t)sizeof(Counter);
    *init = counterInit;
    *term = counterTerm;
    return KOV_OK;
}

KIT_NO_CLASS_OBJECTS

KIT_EXPORT KovResult DllGetInterface(KovInstance* instance, const KovGuid* classId, const KovGuid* iid,
                                     void** out) {
    Counter* counter = (Counter*)instance;
    static KovUnknown damaged; /* its method table leads nowhere */
    (void)classId;
    /* These switches are looked at before the ordinary answers: 1 replaces the scripting interface
       and 2 the persist one, while the other interfaces work as usual. The static object bypasses
       kitGive. */
    if ((counterState.damagedFaces == 1 && kitSame(iid, &IID_KovScripting)) ||
        (counterState.damagedFaces == 2 && kitSame(iid, &IID_KovPersist))) {
        *out = &damaged;
        return KOV_OK;
    }
    if (kitSame(iid, &IID_KovRegister)) return kitGive(instance, &counter->registrar, out);
    if (kitSame(iid, &IID_KovScripting)) return kitGive(instance, &counter->scripting, out);
    if (kitSame(iid, &IID_KovPersist)) return kitGive(instance, &counter->persist, out);
    if (kitSame(iid, &IID_KovEventSender)) return kitGive(instance, &counter->sender, out);
    *out = 0;
    return KOV_E_NO_INTERFACE;
}

KIT_EXPORT KovResult DllCanUnloadNow(void) { return KOV_OK; }

KIT_EXPORT KovResult DllGetClassInfo(KovAllocator* allocator, KovClassInfo** block) {
    /* "Unmade" is listed like a usable class, so a host can find it here and meets the refusal
       only when it asks DllGetClassForm for it. */
    const KovClassInfo entries[] = {
        {kCounterClass, 1, IID_IClassFactory, 1},
        {kCounterClass, 1, IID_KovRegister, 1},
        {kCounterClass, 1, IID_KovScripting, 1},
        {kCounterClass, 1, IID_KovPersist, 1},
        {kCounterClass, 1, IID_KovEventSender, 1},
        {kUnmadeClass, 1, IID_KovScripting, 1},
    };
    return kitClassInfo(allocator, entries, sizeof entries / sizeof entries[0], block);
}
