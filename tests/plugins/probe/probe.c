/* The probe: it registers, is interrogated and terminated, offers four tools of the Zorbs menu and an
 * interface for every class, listens to idle time, and calls the host's services. It counts all of it in
 * "probeState"; its tool "Probe Verify" tells in a message which services answered otherwise than promised. */
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>

#include "kit/plugin_kit.h"
#include "probe/probe_state.h"
#include "probe/verify.h"

/* One record for the whole module, shared by all instances. Besides the counts it carries switches
   that the methods below read: removeOnIdle, watchOnTerminate and checkEnabled. */
KIT_EXPORT ProbeState probeState;

/* A dialog layout that the program cannot read. */
KIT_EXPORT const char ProbeFaultyLayout[] = "dialog \"Probe\"\n  whirligig 7\n";
KIT_EXPORT const char ProbeLayout[] = "dialog \"Probe\"\n  buttons\n    button 1 \"OK\" default\n";

/* A layout without its NUL, in the last bytes before memory that cannot be read: the probe guards the pages
 * after it as it is loaded. The guard is as large as the largest page. The pages are read-only data, so that
 * a leak checker, which looks through a module's writable data for pointers, never reads the guard. */
enum { PROBE_GUARD = 65536, PROBE_UNENDED = 6 };
/* Two halves of 65536 bytes. The six letters fill offsets 65530 to 65535, so the byte after the
   "g" is the first of the guarded half. The alignment puts that border on a page boundary, which
   mprotect needs. */
__attribute__((visibility("hidden"), aligned(PROBE_GUARD))) const char probeUnendedPages[2 * PROBE_GUARD] = {
    [PROBE_GUARD - PROBE_UNENDED] = 'd', 'i', 'a', 'l', 'o', 'g'};
/* Gives the middle of the array a symbol of its own, at 65536 - 6 = 65530. The assembler text
   cannot see the C enum, so these numbers must change together with PROBE_GUARD and PROBE_UNENDED. */
__asm__(".globl ProbeUnendedLayout\n"
        ".type ProbeUnendedLayout, @object\n"
        ".set ProbeUnendedLayout, probeUnendedPages + 65536 - 6\n");

/* Runs while the module is being loaded, before a caller can look up the layout. Only the second
   half loses its access; the text before it stays readable. */
__attribute__((constructor)) static void guardUnendedLayout(void) {
    mprotect((void*)(probeUnendedPages + PROBE_GUARD), PROBE_GUARD, PROT_NONE);
}

/* The class ids are used again in regRegister, DllGetClassForm and DllGetClassInfo, and toolInvoke
   tells the tools apart by them. A new tool needs its place in all four; without a branch of its
   own in toolInvoke it would count as a run of "Probe Check". */
KOV_GUID(kProbeClass, 0x5C0DE001, 0x0001, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);
KOV_GUID(kProbeTool, 0x5C0DE001, 0x0002, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02);
KOV_GUID(kProbeCheck, 0x5C0DE001, 0x0003, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03);
KOV_GUID(kProbeVerify, 0x5C0DE001, 0x0005, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05);
KOV_GUID(kProbeProgress, 0x5C0DE001, 0x0006, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06);

enum { PROBE_IDLE_INTERVAL = 3 };
/* The notifier takes the interval by address, both when the client is added and when it is
   removed, so the enum constant alone would not do. */
static const int32_t idleInterval = PROBE_IDLE_INTERVAL;

/* One layout serves all five classes. The header must stay first, because the code casts between
   KovInstance and Probe directly; the other members may move, since KIT_INSTANCE finds the way
   back by offsetof. */
typedef struct Probe {
    KovInstance header;
    KovRegister registrar;
    /* Stands for two interfaces, interrogate and terminate. DllGetInterface puts in the method
       table that fits the latest request. */
    KovLifecycle lifecycle;
    KovTool tool;
    KovNotifyClient client;
} Probe;

/* Returns a reference that the caller must release, or null if the host offers no notifier: the
   pointer starts at null and the query's result is not looked at, so callers test the pointer. */
static KovNotifier* probeNotifier(KovInstance* instance) {
    void* notifier = 0;
    instance->callback->vtbl->QueryInterface(instance->callback, &IID_KovNotifier, &notifier);
    return (KovNotifier*)notifier;
}

/* Registration. */
KIT_FORWARDING_UNKNOWN(reg, Probe, registrar, KovRegister)

static KovResult regRegister(KovRegister* self, KovRegistry* registry, KovDictionary* classDict) {
    /* Each AddRegistration below puts another dictionary here, so the texts and numbers set after
       a call belong to that registration. Moving a kitSet line past the next AddRegistration would
       give its value to the wrong tool. */
    KovDictionary* reg = 0;
    (void)self;
    probeState.registered++;
    registry->vtbl->AddRegistration(registry, classDict, &kProbeClass, &IID_KovInterrogate, &reg);
    registry->vtbl->AddRegistration(registry, classDict, &kProbeClass, &IID_KovTerminate, &reg);
    registry->vtbl->AddRegistration(registry, classDict, &kProbeTool, &IID_KovTool, &reg);
    kitSetText(reg, "displayNameString", "Probe Tool");
    kitSetText(reg, "displayCategoryString", "Probes");
    kitSetInt(reg, "alwaysEnabled", 1);
    /* The one tool registered without "alwaysEnabled"; its toolEnabled answer comes from the
       switch checkEnabled. */
    registry->vtbl->AddRegistration(registry, classDict, &kProbeCheck, &IID_KovTool, &reg);
    kitSetText(reg, "displayNameString", "Probe Check");
    kitSetText(reg, "displayCategoryString", "Probes");
    registry->vtbl->AddRegistration(registry, classDict, &kProbeVerify, &IID_KovTool, &reg);
    kitSetText(reg, "displayNameString", "Probe Verify");
    kitSetText(reg, "displayCategoryString", "Probes");
    kitSetInt(reg, "alwaysEnabled", 1);
    registry->vtbl->AddRegistration(registry, classDict, &kProbeProgress, &IID_KovTool, &reg);
    kitSetText(reg, "displayNameString", "Probe Working");
    kitSetText(reg, "displayCategoryString", "Probes");
    kitSetInt(reg, "alwaysEnabled", 1);
    return KOV_OK;
}

static const KovRegisterVtbl registrarMethods = {regQuery, regAddRef, regRelease, regRegister};

/* Interrogate and terminate count; terminate may also add a client, as a careless plug-in might. */
KIT_FORWARDING_UNKNOWN(life, Probe, lifecycle, KovLifecycle)

static KovResult lifeInterrogate(KovLifecycle* self);
static KovResult lifeTerminate(KovLifecycle* self);
/* The two tables share their first three entries and differ in the last, so either fits the
   lifecycle slot of an instance. */
static const KovLifecycleVtbl interrogateMethods = {lifeQuery, lifeAddRef, lifeRelease, lifeInterrogate};
static const KovLifecycleVtbl terminateMethods = {lifeQuery, lifeAddRef, lifeRelease, lifeTerminate};

/* "Probe Tool" adds the client for idle time, palette changes and the timer, which lives until it removes
 * itself or hosting stops. */
KIT_FORWARDING_UNKNOWN(client, Probe, client, KovNotifyClient)

static KovResult clientNotify(KovNotifyClient* self, const KovGuid* kind, void* data, int32_t value) {
    Probe* probe = KIT_INSTANCE(Probe, client, self);
    (void)value;
    if (kitSame(kind, &KOV_NOTIFY_PALETTE_CHANGED)) probeState.paletteCalls++;
    if (kitSame(kind, &KOV_NOTIFY_TIMER)) probeState.timerCalls++;
    /* Palette and timer calls have been counted by now and end here; the rest deals with idle time
       alone. */
    if (!kitSame(kind, &KOV_NOTIFY_IDLE)) return KOV_OK;
    probeState.idleCalls++;
    /* Idle data points to the elapsed time; -1 records that a call came without any. */
    probeState.lastElapsed = data ? *(const int32_t*)data : -1;
    /* A one-time switch: it is cleared before the removal, so a later idle call does not try to
       remove the client again. */
    if (probeState.removeOnIdle) {
        KovNotifier* notifier = probeNotifier(&probe->header);
        probeState.removeOnIdle = 0;
        if (notifier) {
            notifier->vtbl->RemoveClient(notifier, self, &KOV_NOTIFY_PALETTE_CHANGED, 0);
            notifier->vtbl->RemoveClient(notifier, self, &KOV_NOTIFY_TIMER, 0);
            /* Names the same interval object as the AddClient call in reachServices. Idle comes
               last of the three, being the kind whose call is still running. */
            notifier->vtbl->RemoveClient(notifier, self, &KOV_NOTIFY_IDLE, &idleInterval);
            notifier->vtbl->Release(notifier);
        }
        /* The host holds this object until the call returns. */
        probeState.lastElapsed = *(const int32_t*)data;
    }
    return KOV_OK;
}

static const KovNotifyClientVtbl clientMethods = {clientQuery, clientAddRef, clientRelease, clientNotify};

static KovResult lifeInterrogate(KovLifecycle* self) {
    (void)self;
    probeState.interrogated++;
    return KOV_OK;
}

static KovResult lifeTerminate(KovLifecycle* self) {
    Probe* probe = KIT_INSTANCE(Probe, lifecycle, self);
    KovNotifier* notifier = 0;
    probeState.terminated++;
    /* The notifier is asked for only if the switch is on, because && stops at the first false
       operand. The reference taken for it is released again, while the client stays added after
       termination. */
    if (probeState.watchOnTerminate && (notifier = probeNotifier(&probe->header)) != 0) {
        notifier->vtbl->AddClient(notifier, &probe->client, &KOV_NOTIFY_TIMER, 0, 0);
        notifier->vtbl->Release(notifier);
    }
    return KOV_OK;
}

/* The two tools. "Probe Tool" calls the host's services; "Probe Check" only counts. */
KIT_FORWARDING_UNKNOWN(tool, Probe, tool, KovTool)

KIT_EXPORT KovResult DllGetClassObject(const KovGuid* classId, const KovGuid* iid, void** out);

/* The probe's own class dictionary: the one whose loaded-file object tells the probe's class. */
static KovResult findOwnClass(KovDictionary* classDict, void* user) {
    /* Called once for each class dictionary. One without a loaded-file object, or whose file gives
       no class information, is passed over with KOV_OK, as is one that lists other classes only. */
    KovPluginFile* file = 0;
    const KovClassInfo* info = 0;
    if (classDict->vtbl->Get(classDict, KOV_DICT_OBJECT, &file, sizeof file, "_rt_ZorbRef") != KOV_OK ||
        file->vtbl->GetClassInfo(file, classDict, &info) != KOV_OK)
        return KOV_OK;
    /* Static storage makes this id all zeros, like the entry with which kitClassInfo closes a
       list. The loop ends only where both ids are zero, so an entry with a single zero id would
       not cut it short. */
    static const KovGuid none;
    for (; !kitSame(&info->classId, &none) || !kitSame(&info->interfaceId, &none); info++)
        if (kitSame(&info->classId, &kProbeClass)) {
            *(KovDictionary**)user = classDict;
            /* Differs from KOV_OK to report the match; the dictionary itself travels back through
               `user`. */
            return 1;
        }
    return KOV_OK;
}

/* The module's loaded-file object answers as the module it stands for. */
static int reachOwnFile(KovRegistry* registry, KovInstance* instance) {
    KovDictionary* classDict = 0;
    KovPluginFile* file = 0;
    void* module = 0;
    /* The start values differ from the expected 128 and 0, so GetModule must really write both
       numbers to pass. */
    int32_t first = 0, second = -1, size = 0;
    KovInstanceInit init = 0;
    KovInstanceTerm term = 0;
    int marked = 0, locked = 0, unlocked = 0;
    registry->vtbl->ForEachClass(registry, findOwnClass, &classDict);
    if (!classDict ||
        classDict->vtbl->Get(classDict, KOV_DICT_OBJECT, &file, sizeof file, "_rt_ZorbRef") != KOV_OK)
        return 0;
    /* Marked unloaded, the module may go unless someone holds it locked; it stays in memory all the same. */
    file->vtbl->MarkUnloaded(file);
    /* The order matters from here on: marked, the file must deny being loaded; locked, it must
       refuse to go; unlocked, it must agree, even though the instance running this code is still
       alive. */
    marked = file->vtbl->IsLoaded(file) == KOV_E_NOT_LOADED;
    file->vtbl->Lock(file);
    locked = file->vtbl->CanUnloadNow(file) == KOV_E_CANNOT_UNLOAD;
    file->vtbl->Unlock(file);
    unlocked = file->vtbl->CanUnloadNow(file) == KOV_OK;
    /* Bind undoes the marking, so it has to come before the second IsLoaded, which must now
       succeed. If the marking never took, && skips Bind and everything after it, and the answer is
       0. The size must equal what DllGetClassForm reports. */
    return marked && file->vtbl->Bind(file) == KOV_OK && file->vtbl->IsLoaded(file) == KOV_OK &&
           file->vtbl->GetClassDict(file) == classDict && instance->file == (void*)file &&
           file->vtbl->GetModule(file, &module, &first, &second) == KOV_OK &&
           module == (void*)DllGetClassObject && first == 128 && second == 0 &&
           file->vtbl->GetClassForm(file, &kProbeTool, &size, &init, &term) == KOV_OK &&
           size == sizeof(Probe) && locked && unlocked;
}

/* Tries one service after another and returns a bit for each check that came out as expected. A
   service the host lacks only leaves its bits clear; the others are still tried. Every block
   copies `object` to a typed pointer first, because the next query overwrites it, and releases
   what it queried. */
static int32_t reachServices(KovInstance* instance) {
    KovCallback* callback = instance->callback;
    int32_t reached = 0;
    void* object = 0;
    if (callback->vtbl->QueryInterface(callback, &IID_KovHandleMemory, &object) == KOV_OK) {
        KovHandleMemory* memory = (KovHandleMemory*)object;
        int32_t handle = memory->vtbl->New(memory, 16);
        char* data = (char*)memory->vtbl->Lock(memory, handle);
        if (handle && data && memory->vtbl->Size(memory, handle) == 16) reached |= PROBE_HANDLE_MEMORY;
        memory->vtbl->Unlock(memory, handle);
        if (memory->vtbl->QueryInterface(memory, &IID_KovHandleIndex, &object) == KOV_OK) {
            KovHandleIndex* index = (KovHandleIndex*)object;
            /* Taking the block must leave the handle empty: its size was 16 above and has to be 0
               now. */
            KovMemHandle block = index->vtbl->TakeBlock(index, handle);
            if (block && memory->vtbl->Size(memory, handle) == 0) reached |= PROBE_HANDLE_INDEX;
            index->vtbl->Release(index);
        }
        memory->vtbl->Release(memory);
    }
    if (callback->vtbl->QueryInterface(callback, &IID_KovAppInfo, &object) == KOV_OK) {
        KovAppInfo* info = (KovAppInfo*)object;
        char name[64];
        char cut[4];
        char path[1024];
        FILE* file = 0;
        if (info->vtbl->GetInfo(info, KOV_APP_PRODUCT_NAME, name, sizeof name) == KOV_OK && name[0])
            reached |= PROBE_APP_INFO;
        /* A buffer of 4 has to receive three characters and the NUL: "Sample" would come back as
           "Sam". A product name of fewer than three characters would fail the length test. */
        if (info->vtbl->GetInfo(info, KOV_APP_PRODUCT_NAME, cut, sizeof cut) == KOV_OK &&
            strncmp(cut, name, sizeof cut - 1) == 0 && strlen(cut) == sizeof cut - 1)
            reached |= PROBE_NAME_CUT;
        /* Opening the file shows that the path names something real, not just that some text was
           filled in. */
        if (info->vtbl->GetInfo(info, KOV_APP_PROGRAM_PATH, path, sizeof path) == KOV_OK &&
            (file = fopen(path, "rb")) != 0) {
            fclose(file);
            reached |= PROBE_PROGRAM_FILE;
        }
        info->vtbl->Release(info);
    }
    if (callback->vtbl->QueryInterface(callback, &IID_KovNotifier, &object) == KOV_OK) {
        KovNotifier* notifier = (KovNotifier*)object;
        Probe* probe = (Probe*)instance;
        /* Adds the same client three times, under different kinds. A refusal stops the chain, so
           later kinds are not added and the bit stays clear. When removeOnIdle is set,
           clientNotify takes all three back. */
        if (notifier->vtbl->AddClient(notifier, &probe->client, &KOV_NOTIFY_IDLE, &idleInterval, 0) == KOV_OK &&
            notifier->vtbl->AddClient(notifier, &probe->client, &KOV_NOTIFY_PALETTE_CHANGED, 0, 0) == KOV_OK &&
            notifier->vtbl->AddClient(notifier, &probe->client, &KOV_NOTIFY_TIMER, 0, 0) == KOV_OK)
            reached |= PROBE_NOTIFIER;
        notifier->vtbl->Release(notifier);
    }
    if (callback->vtbl->QueryInterface(callback, &IID_KovValues, &object) == KOV_OK) {
        KovValues* values = (KovValues*)object;
        KovValue value;
        int32_t number = 0;
        values->vtbl->ValueFromInt(values, 42, &value);
        /* `number` began at 0, so 42 can only have come back through the value. */
        if (values->vtbl->ValueToInt(values, &value, &number) == KOV_OK && number == 42) reached |= PROBE_VALUES;
        values->vtbl->ValueRelease(values, &value);
        values->vtbl->Release(values);
    }
    if (callback->vtbl->QueryInterface(callback, &IID_KovValues, &object) == KOV_OK) {
        KovValues* values = (KovValues*)object;
        if (values->vtbl->QueryInterface(values, &IID_KovLists, &object) == KOV_OK) {
            KovLists* lists = (KovLists*)object;
            KovValue list, element;
            int32_t n = 0, found = 0, missing = -1;
            if (lists->vtbl->NewList(lists, &list) == KOV_OK) {
                /* Appends 5, 7 and 9. Each element is released straight after, so the count and
                   search below also show that the list keeps its numbers without the caller's
                   value. */
                for (n = 5; n <= 9; n += 2) {
                    values->vtbl->ValueFromInt(values, n, &element);
                    lists->vtbl->Append(lists, &list, &element);
                    values->vtbl->ValueRelease(values, &element);
                }
                values->vtbl->ValueFromInt(values, 7, &element);
                /* 7 is the second of 5, 7, 9 and must be found at 2, so positions count from 1.
                   The number 8 is absent: Find has to fail and also turn `missing` from -1 into 0. */
                if (lists->vtbl->Find(lists, &list, &element, &found) != KOV_OK) found = 0;
                values->vtbl->ValueFromInt(values, 8, &element);
                if (lists->vtbl->Count(lists, &list) == 3 && found == 2 &&
                    lists->vtbl->Find(lists, &list, &element, &missing) == KOV_E_BAD_ARGUMENT && missing == 0)
                    reached |= PROBE_LISTS;
                values->vtbl->ValueRelease(values, &list);
            }
            lists->vtbl->Release(lists);
        }
        values->vtbl->Release(values);
    }
    if (callback->vtbl->QueryInterface(callback, &IID_KovPieceLink, &object) == KOV_OK) {
        KovPieceLink* link = (KovPieceLink*)object;
        KovPieceAccess* piece = (KovPieceAccess*)&object; /* not null, to see that the host clears it */
        /* No piece is expected here: the host must say so and clear the pointer as well. */
        if (link->vtbl->PieceAccess(link, &piece) == KOV_E_NOT_FOUND && !piece) reached |= PROBE_NO_PIECE;
        if (piece) piece->vtbl->Release(piece);
        link->vtbl->Release(link);
    }
    {
        KovRegistry* registry = callback->vtbl->GetRegistry(callback);
        if (registry) {
            reached |= PROBE_REGISTRY;
            if (reachOwnFile(registry, instance)) reached |= PROBE_PLUGIN_FILE;
            registry->vtbl->Release(registry);
        }
    }
    /* Comes after the registry block because it reads the loaded-file bit; the number in the
       second trace shows which checks had passed by then. */
    if (callback->vtbl->QueryInterface(callback, &IID_KovUtilities, &object) == KOV_OK) {
        KovUtilities* utilities = (KovUtilities*)object;
        if (utilities->vtbl->Trace1(utilities, "Probe Tool ran %d time(s)", probeState.toolRuns) == KOV_OK)
            reached |= PROBE_TRACE;
        /* Seen in the trace of the running program, too. */
        if (!(reached & PROBE_PLUGIN_FILE))
            utilities->vtbl->Trace1(utilities, "Probe's loaded-file object did not answer (%d)", reached);
        utilities->vtbl->Release(utilities);
    }
    return reached;
}

/* Shows what "Probe Verify" found, as the program's message. */
static void tellVerdict(KovInstance* instance) {
    /* The longest message fits: 30 fixed characters and 4 more for " of ", two numbers of at most
       11, 1023 of `failed` and the NUL make 1080 of 1200. */
    char failed[1024], message[1200];
    int32_t checks = 0;
    const int32_t failures = probeVerify(instance->callback, failed, sizeof failed, &checks);
    void* object = 0;
    if (failures)
        snprintf(message, sizeof message, "Probe Verify: %d of %d checks failed: %s", failures, checks, failed);
    else
        snprintf(message, sizeof message, "Probe Verify: %d checks as promised", checks);
    /* If the host offers no message box, the verdict is dropped without an error. */
    if (instance->callback->vtbl->QueryInterface(instance->callback, &IID_KovMessageBox, &object) == KOV_OK) {
        KovMessageBox* box = (KovMessageBox*)object;
        box->vtbl->ShowMessage(box, message);
        box->vtbl->Release(box);
    }
}

/* "Probe Working" opens the program's progress dialog, without Stop, and returns with it open, as a careless
 * plug-in might. */
static void leaveProgressOpen(KovInstance* instance) {
    void* object = 0;
    if (instance->callback->vtbl->QueryInterface(instance->callback, &IID_KovProgress, &object) != KOV_OK) return;
    KovProgress* progress = (KovProgress*)object;
    /* Title, text and position are set only on a dialog that did open. */
    if (progress->vtbl->Open(progress, 0) == KOV_OK) {
        progress->vtbl->SetTitle(progress, "Probe Working");
        progress->vtbl->SetText(progress, "Left open");
        progress->vtbl->SetPosition(progress, 1, 2);
    }
    /* Gives back the interface only; no call here closes the dialog. */
    progress->vtbl->Release(progress);
}

/* One method serves all the tool classes, so the class id in the instance's header decides what
   runs. "Probe Check" has no test of its own and takes the last branch. */
static KovResult toolInvoke(KovTool* self) {
    Probe* probe = KIT_INSTANCE(Probe, tool, self);
    if (kitSame(probe->header.classId, &kProbeVerify)) {
        tellVerdict(&probe->header);
    } else if (kitSame(probe->header.classId, &kProbeProgress)) {
        leaveProgressOpen(&probe->header);
    } else if (kitSame(probe->header.classId, &kProbeTool)) {
        /* Counted before the services are called, because the trace prints this number: the first
           run reports 1. */
        probeState.toolRuns++;
        probeState.servicesOk = reachServices(&probe->header);
    } else {
        probeState.checkRuns++;
    }
    return KOV_OK;
}

/* Gives the same answer for every tool, since the instance is not looked at. */
static KovResult toolEnabled(KovTool* self, int32_t* enabled) {
    (void)self;
    *enabled = probeState.checkEnabled;
    return KOV_OK;
}

static const KovToolVtbl toolMethods = {toolQuery, toolAddRef, toolRelease, toolInvoke, toolEnabled};

/* The module's exports. */
static KovResult probeInit(KovInstance* instance) {
    /* Fills three of the four interface slots. The lifecycle slot waits for DllGetInterface, since
       its table depends on which interface is asked for. */
    Probe* probe = (Probe*)instance;
    probe->registrar.vtbl = &registrarMethods;
    probe->tool.vtbl = &toolMethods;
    probe->client.vtbl = &clientMethods;
    probeState.liveInstances++;
    return KOV_OK;
}

/* An instance that ends gives back what it took of the host, which it reaches through its callback. */
static void probeTerm(KovInstance* instance) {
    /* Handle memory is queried only to see whether the callback still works. The reference is
       released at once, and a failure is counted in endedWithoutHost. */
    KovCallback* callback = instance->callback;
    void* memory = 0;
    if (callback->vtbl->QueryInterface(callback, &IID_KovHandleMemory, &memory) == KOV_OK)
        ((KovHandleMemory*)memory)->vtbl->Release((KovHandleMemory*)memory);
    else
        probeState.endedWithoutHost++;
    probeState.liveInstances--;
}

/* All five classes get the same form. The size must cover the whole Probe, because the interfaces
   handed out lie inside the instance. For an unknown class the three outputs are left as they
   were. */
KIT_EXPORT KovResult DllGetClassForm(const KovGuid* classId, int32_t* size, KovInstanceInit* init,
                                     KovInstanceTerm* term) {
    if (!kitSame(classId, &kProbeClass) && !kitSame(classId, &kProbeTool) && !kitSame(classId, &kProbeCheck) &&
        !kitSame(classId, &kProbeVerify) && !kitSame(classId, &kProbeProgress))
        return KOV_E_UNKNOWN_CLASS;
    *size = (int32_t)sizeof(Probe);
    *init = probeInit;
    *term = probeTerm;
    return KOV_OK;
}

/* Supplies the DllGetClassObject declared further up, whose address reachOwnFile compares with the
   one the host reports for the module. */
KIT_NO_CLASS_OBJECTS

/* The generic interface belongs to no instance of the probe's, so it is one object that lives for good. */
static KovResult genericQuery(KovUnknown* self, const KovGuid* iid, void** out) {
    (void)self;
    (void)iid;
    *out = 0;
    return KOV_E_NO_INTERFACE;
}
static int32_t genericCount(KovUnknown* self) {
    (void)self;
    return 1;
}
/* One function fills both the AddRef and the Release slot. A static object needs no count, and the
   constant 1 never looks like a last release. */
static const KovUnknownVtbl genericMethods = {genericQuery, genericCount, genericCount};
static KovUnknown genericObject = {&genericMethods};

KIT_EXPORT KovResult DllGetInterface(KovInstance* instance, const KovGuid* classId, const KovGuid* iid,
                                     void** out) {
    Probe* probe = (Probe*)instance;
    if (kitSame(iid, &kProbeGenericInterface)) {
        /* Records which class id came with the request: 1 for the generic class, 2 for another. */
        probeState.genericAskedAs = kitSame(classId, &CLSID_KovGenericClass) ? 1 : 2;
        *out = &genericObject;
        /* Returned without touching the instance or its reference count, because this object
           belongs to none. */
        return KOV_OK;
    }
    if (kitSame(iid, &IID_KovRegister)) return kitGive(instance, &probe->registrar, out);
    if (kitSame(iid, &IID_KovInterrogate)) {
        /* The table must be in place before the slot is handed out, as probeInit did not set one. */
        probe->lifecycle.vtbl = &interrogateMethods;
        return kitGive(instance, &probe->lifecycle, out);
    }
    if (kitSame(iid, &IID_KovTerminate)) {
        probe->lifecycle.vtbl = &terminateMethods;
        return kitGive(instance, &probe->lifecycle, out);
    }
    /* The class id is not checked, so an instance of any of the five classes would give out its
       tool slot. */
    if (kitSame(iid, &IID_KovTool)) return kitGive(instance, &probe->tool, out);
    *out = 0;
    return KOV_E_NO_INTERFACE;
}

/* Depends on probeInit and probeTerm being called in pairs; references to the generic object do
   not hold the module. */
KIT_EXPORT KovResult DllCanUnloadNow(void) { return probeState.liveInstances == 0 ? KOV_OK : KOV_E_CANNOT_UNLOAD; }

KIT_EXPORT KovResult DllGetClassInfo(KovAllocator* allocator, KovClassInfo** block) {
    /* Lists every class once per interface, its factory included. The array may live on the stack,
       because kitClassInfo copies it: these 13 entries become a block of 14 with the closing zero
       entry. findOwnClass looks for kProbeClass in such a list. */
    const KovClassInfo entries[] = {
        {kProbeClass, 1, IID_IClassFactory, 1}, {kProbeClass, 1, IID_KovRegister, 1},
        {kProbeClass, 1, IID_KovInterrogate, 1}, {kProbeClass, 1, IID_KovTerminate, 1},
        {kProbeTool, 1, IID_IClassFactory, 1},  {kProbeTool, 1, IID_KovTool, 1},
        {kProbeCheck, 1, IID_IClassFactory, 1}, {kProbeCheck, 1, IID_KovTool, 1},
        {kProbeVerify, 1, IID_IClassFactory, 1}, {kProbeVerify, 1, IID_KovTool, 1},
        {kProbeProgress, 1, IID_IClassFactory, 1}, {kProbeProgress, 1, IID_KovTool, 1},
        {CLSID_KovGenericClass, 0, kProbeGenericInterface, 1},
    };
    return kitClassInfo(allocator, entries, sizeof entries / sizeof entries[0], block);
}

/* Asks the piece for a Display icon's picture as a metafile and plays it into the presentation window. */
KIT_EXPORT KovResult ProbePlayPictureMetafile(KovPieceAccess* piece, KovMetafiles* metafiles, int32_t icon,
                                              const KovRect* rect) {
    KovMemHandle picture = 0;
    KovGraphics* context = 0;
    KovResult result = piece->vtbl->PictureAsMetafile(piece, &picture, icon);
    /* Without a picture there is nothing to free, so this is the only early return. */
    if (result != KOV_OK) return result;
    result = piece->vtbl->PresentationContext(piece, &context);
    if (result == KOV_OK) {
        result = metafiles->vtbl->Play(metafiles, context, picture, rect);
        context->vtbl->Release(context);
    }
    /* The picture is freed whether or not it was played. A failure to free it replaces the earlier
       result, even an earlier error. */
    if (metafiles->vtbl->Free(metafiles, picture) != KOV_OK) result = KOV_E_BAD_ARGUMENT;
    return result;
}
