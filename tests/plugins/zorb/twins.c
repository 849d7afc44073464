/* "Zeta" and "Alpha", two scripting Zorbs registered in that order, each with the global method Greet, which
 * answers with the Zorb's name. */
#include <stdio.h>

#include "kit/plugin_kit.h"

KOV_GUID(kZetaClass, 0x5C0DE005, 0x0003, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03);
KOV_GUID(kAlphaClass, 0x5C0DE005, 0x0004, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04);

/* The methods by their line in the table. */
enum { NEW, GREET };

/* The call numbers count the lines after the first one: "new" is 0 (NEW) and "Greet" is 1 (GREET).
   Adding or moving a line here means changing the enum in the same way, in both tables. */
static const char kZetaTable[] = "zorb Zeta\nnew object me\n* Greet string who\n";
static const char kAlphaTable[] = "zorb Alpha\nnew object me\n* Greet string who\n";

/* The header has to stay first, because twinInit and DllGetInterface cast a KovInstance pointer
   straight to a Twin. The two interfaces lie inside the same block, and KIT_INSTANCE finds the
   Twin again from the address of either. */
typedef struct Twin {
    KovInstance header;
    KovRegister registrar;
    KovScripting scripting;
    const char* name;
} Twin;

KIT_FORWARDING_UNKNOWN(reg, Twin, registrar, KovRegister)

static KovResult regRegister(KovRegister* self, KovRegistry* registry, KovDictionary* classDict) {
    KovDictionary* reg = 0;
    (void)self;
    /* One call registers both classes, Zeta before Alpha, whichever instance it is made on.
       Changing this order changes what the pair is there to provide. */
    registry->vtbl->AddRegistration(registry, classDict, &kZetaClass, &IID_KovScripting, &reg);
    kitSetText(reg, "msgTable", kZetaTable);
    reg = 0;
    registry->vtbl->AddRegistration(registry, classDict, &kAlphaClass, &IID_KovScripting, &reg);
    return kitSetText(reg, "msgTable", kAlphaTable);
}

static const KovRegisterVtbl registrarMethods = {regQuery, regAddRef, regRelease, regRegister};

KIT_FORWARDING_UNKNOWN(script, Twin, scripting, KovScripting)

static KovResult scriptCall(KovScripting* self, KovZorbCallInfo* call) {
    Twin* twin = KIT_INSTANCE(Twin, scripting, self);
    KovCallback* callback = twin->header.callback;
    void* object = 0;
    KovValues* values;
    char who[64] = "";
    /* The longest text fits: 5 characters of "Alpha", 8 of " greets ", at most 63 of who and the
       terminator make 77 bytes. */
    char text[96];
    /* "new" succeeds without any work of its own, since twinInit has already set the name. */
    if (call->method != GREET) return KOV_OK;
    if (callback->vtbl->QueryInterface(callback, &IID_KovValues, &object) != KOV_OK) return KOV_E_NO_INTERFACE;
    values = (KovValues*)object;
    /* Without an argument who stays empty, and Zeta answers "Zeta greets " with the space at the
       end. */
    if (call->count > 0) values->vtbl->StringCopy(values, &call->args[0], who, sizeof who);
    snprintf(text, sizeof text, "%s greets %s", twin->name, who);
    values->vtbl->ValueFromString(values, text, &call->result);
    values->vtbl->Release(values);
    return KOV_OK;
}

static const KovScriptingVtbl scriptingMethods = {scriptQuery, scriptAddRef, scriptRelease, scriptCall};

static KovResult twinInit(KovInstance* instance, const char* name) {
    Twin* twin = (Twin*)instance;
    twin->registrar.vtbl = &registrarMethods;
    twin->scripting.vtbl = &scriptingMethods;
    /* The name is the one difference between the two kinds of instance. It points to a string
       literal, so twinTerm has nothing to free. */
    twin->name = name;
    return KOV_OK;
}

static KovResult zetaInit(KovInstance* instance) { return twinInit(instance, "Zeta"); }
static KovResult alphaInit(KovInstance* instance) { return twinInit(instance, "Alpha"); }
static void twinTerm(KovInstance* instance) { (void)instance; }

KIT_EXPORT KovResult DllGetClassForm(const KovGuid* classId, int32_t* size, KovInstanceInit* init,
                                     KovInstanceTerm* term) {
    if (!kitSame(classId, &kZetaClass) && !kitSame(classId, &kAlphaClass)) return KOV_E_UNKNOWN_CLASS;
    *size = (int32_t)sizeof(Twin);
    *init = kitSame(classId, &kZetaClass) ? zetaInit : alphaInit;
    *term = twinTerm;
    return KOV_OK;
}

KIT_NO_CLASS_OBJECTS

KIT_EXPORT KovResult DllGetInterface(KovInstance* instance, const KovGuid* classId, const KovGuid* iid,
                                     void** out) {
    Twin* twin = (Twin*)instance;
    (void)classId;
    if (kitSame(iid, &IID_KovRegister)) return kitGive(instance, &twin->registrar, out);
    if (kitSame(iid, &IID_KovScripting)) return kitGive(instance, &twin->scripting, out);
    *out = 0;
    return KOV_E_NO_INTERFACE;
}

KIT_EXPORT KovResult DllCanUnloadNow(void) { return KOV_OK; }

KIT_EXPORT KovResult DllGetClassInfo(KovAllocator* allocator, KovClassInfo** block) {
    /* Alpha has no KovRegister entry: the regRegister reached through Zeta adds both classes. */
    const KovClassInfo entries[] = {
        {kZetaClass, 1, IID_IClassFactory, 1},
        {kZetaClass, 1, IID_KovRegister, 1},
        {kZetaClass, 1, IID_KovScripting, 1},
        {kAlphaClass, 1, IID_IClassFactory, 1},
        {kAlphaClass, 1, IID_KovScripting, 1},
    };
    return kitClassInfo(allocator, entries, sizeof entries / sizeof entries[0], block);
}
