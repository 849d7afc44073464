/* "Probe Verify": the probe calls the host's services as any plug-in would, each with the answers that the
 * public header and the host's classes promise, and names every call that answered otherwise. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kit/plugin_kit.h"
#include "probe/verify.h"

/* One Verdict lives on probeVerify's stack and is passed by address to every verify function
   below; after its initialisation only expect changes it. checks counts every call of expect and
   failures those whose condition was 0, so a step skipped by a guard appears in neither count. */
typedef struct Verdict {
    int32_t checks;
    int32_t failures;
    /* The caller's buffer, borrowed for the run. It must hold a terminated string before the first
       expect, because expect finds the place to append by strlen; probeVerify empties it for that
       reason. */
    char* failed;
    /* The whole capacity of failed, terminator included, not the room that is left. expect works
       out the rest itself and needs a size of at least 1. */
    size_t size;
} Verdict;

/* Records one outcome and returns in either case, so a failed check doesn't stop the function that
   made it. Later steps that need an object must therefore guard it themselves. The condition is
   computed before the call: a chain of && in the argument stops at its first wrong answer, and the
   steps after that are not carried out. */
static void expect(Verdict* verdict, int holds, const char* name) {
    size_t used = strlen(verdict->failed);
    verdict->checks++;
    if (holds) return;
    verdict->failures++;
    /* Appends at the end of the text so far, with a separator unless the text is empty. After
       "Resize" fails, used is 6; a failing "Free" then makes it "Resize, Free". snprintf cuts what
       doesn't fit and still writes the terminator, so used stays below size and size - used can't
       wrap. Names beyond the buffer are lost, but failures has counted them. */
    snprintf(verdict->failed + used, verdict->size - used, "%s%s", used ? ", " : "", name);
}

/* Asks an object for another of its interfaces. The cast relies on the interfaces used here
   sharing the first slots of KovUnknown. A null object gives 0, so the result of a failed make can
   be passed straight in and one test of the final pointers is enough. On success the caller owes
   the result a let. */
static void* query(void* object, const KovGuid* iid) {
    KovUnknown* unknown = (KovUnknown*)object;
    void* out = 0;
    if (!unknown || unknown->vtbl->QueryInterface(unknown, iid, &out) != KOV_OK) return 0;
    return out;
}

/* Drops one reference and accepts null, which lets the cleanup at the end of a function release
   everything without asking what was obtained. It doesn't clear the caller's variable: one that is
   tested again later has to be set to 0 by hand, as verifyDrawing does with mask. */
static void let(void* object) {
    if (object) ((KovUnknown*)object)->vtbl->Release((KovUnknown*)object);
}

/* Makes a new object of a class and returns the wanted interface, or 0 for any answer but KOV_OK.
   Unlike query it needs a valid callback. The caller owns the reference and gives it back with
   let. */
static void* make(KovCallback* callback, const KovGuid* classId, const KovGuid* iid) {
    void* out = 0;
    if (callback->vtbl->CreateInstance(callback, classId, iid, &out) != KOV_OK) return 0;
    return out;
}

/* Follows one handle through its life: made zeroed, resized, refused wrong sizes, freed, and then
   freed again. The order matters, because the later checks rest on the size of 100 that the first
   Resize leaves behind. */
static void verifyHandles(Verdict* verdict, KovCallback* callback) {
    KovHandleMemory* memory = (KovHandleMemory*)query(callback, &IID_KovHandleMemory);
    int32_t handle = 0, zeroed = 1, n = 0;
    const unsigned char* bytes = 0;
    expect(verdict, memory != 0, "KovHandleMemory");
    if (!memory) return;
    handle = memory->vtbl->NewZeroed(memory, 32);
    bytes = (const unsigned char*)memory->vtbl->Lock(memory, handle);
    /* zeroed starts at 1 and falls to 0 at the first byte that isn't 0. With a null pointer from
       Lock the loop doesn't run and zeroed stays 1, which is why the check below asks for bytes as
       well. */
    for (n = 0; bytes && n < 32; n++) zeroed &= bytes[n] == 0;
    expect(verdict, handle != 0 && bytes && zeroed && memory->vtbl->Size(memory, handle) == 32, "NewZeroed");
    memory->vtbl->Unlock(memory, handle);
    expect(verdict,
           memory->vtbl->Resize(memory, handle, 100) == 1 && memory->vtbl->Size(memory, handle) == 100,
           "Resize");
    /* Two kinds of wrong handle: 0, which New gives when it refuses, and a number far above what
       this function has been given. Both must answer 0 and leave the table usable for the steps
       that follow. */
    expect(verdict, memory->vtbl->Resize(memory, 0, 8) == 0 && memory->vtbl->Resize(memory, 9999, 8) == 0,
           "Resize of no handle");
    /* A refused Resize must not cost the block: the size is still 100 from the successful call
       before, and the block can still be locked. */
    expect(verdict,
           memory->vtbl->Resize(memory, handle, -1) == 0 && memory->vtbl->Size(memory, handle) == 100 &&
               memory->vtbl->Lock(memory, handle) != 0,
           "Resize below zero");
    expect(verdict, memory->vtbl->New(memory, -1) == 0, "New below zero");
    memory->vtbl->Free(memory, handle);
    expect(verdict, memory->vtbl->Size(memory, handle) == 0 && !memory->vtbl->Lock(memory, handle), "Free");
    /* The same handle is freed a second time, then 0 and an unused number. These calls give no
       answer to test, so the New that follows shows whether the table still hands out handles
       afterwards. */
    memory->vtbl->Free(memory, handle);
    memory->vtbl->Free(memory, 0);
    memory->vtbl->Free(memory, 9999);
    expect(verdict, memory->vtbl->New(memory, 4) != 0, "New after freeing twice");
    expect(verdict, memory->vtbl->FreeVirtualMemory(memory) > 0, "FreeVirtualMemory");
    let(memory);
}

/* The program's progress dialog, opened, advanced and closed as a plug-in's long work does. */
static void verifyProgress(Verdict* verdict, KovCallback* callback) {
    /* Walks the dialog through closed, open, refused second Open, closed, open and closed again.
       Each step depends on the state the one before it left, so a new call has to go where its
       state fits. */
    KovProgress* progress = (KovProgress*)query(callback, &IID_KovProgress);
    expect(verdict, progress != 0, "KovProgress");
    if (!progress) return;
    expect(verdict, progress->vtbl->Open(progress, 1) == KOV_OK, "Progress Open");
    /* A second Open is refused without disturbing the first: the title, text and position calls
       after it still expect an open dialog. */
    expect(verdict, progress->vtbl->Open(progress, 1) == KOV_E_CANNOT_UNLOAD, "Progress Open while open");
    /* Includes the two awkward inputs, a null text and a position of 1 out of 0. Both must be
       accepted, so a total of 0 must not lead to a division or an error. */
    expect(verdict,
           progress->vtbl->SetTitle(progress, "Probe Verify") == KOV_OK &&
               progress->vtbl->SetText(progress, "Checking the host's services") == KOV_OK &&
               progress->vtbl->SetText(progress, 0) == KOV_OK &&
               progress->vtbl->SetPosition(progress, 1, 3) == KOV_OK &&
               progress->vtbl->SetPosition(progress, 1, 0) == KOV_OK,
           "Progress title, text and position");
    expect(verdict, progress->vtbl->Pump(progress) == 0, "Progress Pump");
    expect(verdict, progress->vtbl->Close(progress) == KOV_OK, "Progress Close");
    expect(verdict, progress->vtbl->Open(progress, 0) == KOV_OK && progress->vtbl->Close(progress) == KOV_OK,
           "Progress Open after Close");
    /* With the dialog closed the calls still answer KOV_OK, even a further Close. A plug-in that
       reports progress late gets no error to handle, which this check pins down. */
    expect(verdict,
           progress->vtbl->SetTitle(progress, "closed") == KOV_OK &&
               progress->vtbl->SetText(progress, "closed") == KOV_OK &&
               progress->vtbl->SetPosition(progress, 2, 3) == KOV_OK && progress->vtbl->Pump(progress) == 0 &&
               progress->vtbl->Close(progress) == KOV_OK,
           "Progress while closed");
    let(progress);
}

/* The value services of KovUtilities, which KovValues repeats. */
static void verifyValues(Verdict* verdict, KovUtilities* utilities) {
    /* value, copy and list are reused for one kind of value after another, so a value that holds
       text, a point, a float or a list is released before its variable takes the next. The out
       variables below start at values that no right answer has, such as -1, to show whether a call
       wrote to them. */
    KovValue value, copy, list;
    KovSymbol symbol = 0, again = 0, read = -1;
    int32_t code = -1, length = -1;
    double real = -1;
    const char* text = 0;
    /* The initialiser sets v first and then h, so a right answer reads v == 5 and h == 7. The two
       numbers differ so that swapped coordinates would show. */
    KovPoint point = {5, 7}, readPoint = {0, 0};
    char name[32] = "";

    /* A name ends at its first blank and its case doesn't count: "ProbeAlpha beta" and
       "PROBEALPHA" must both give the symbol of ProbeAlpha. The two variables start equal at 0, so
       the two KOV_OK answers are what proves that anything was looked up. */
    expect(verdict,
           utilities->vtbl->SymbolFromName(utilities, "ProbeAlpha beta", &symbol) == KOV_OK &&
               utilities->vtbl->SymbolFromName(utilities, "PROBEALPHA", &again) == KOV_OK && symbol == again,
           "SymbolFromName");
    /* The name comes back as it was first given, "ProbeAlpha", without the text after the blank
       and not in the capitals of the second lookup. */
    expect(verdict,
           utilities->vtbl->SymbolName(utilities, symbol, name, sizeof name) == KOV_OK &&
               strcmp(name, "ProbeAlpha") == 0,
           "SymbolName");
    /* Three refusals: a number that no symbol is expected to have, the symbol 0, and a valid
       symbol with a buffer of no bytes, where not even a terminator would fit. */
    expect(verdict,
           utilities->vtbl->SymbolName(utilities, 0x7FFFFFF0, name, sizeof name) == KOV_E_BAD_ARGUMENT &&
               utilities->vtbl->SymbolName(utilities, 0, name, sizeof name) == KOV_E_BAD_ARGUMENT &&
               utilities->vtbl->SymbolName(utilities, symbol, name, 0) == KOV_E_BAD_ARGUMENT,
           "SymbolName of no symbol or into no buffer");
    /* value has not been set up to this point, so the test for KOV_VALUE_VOID means that a refused
       conversion must still write its result. A caller can then release or inspect the value after
       a failure. */
    expect(verdict,
           utilities->vtbl->ValueFromString(utilities, 0, &value) == KOV_E_BAD_ARGUMENT &&
               utilities->vtbl->ValueFromHandle(utilities, 0, &value) == KOV_E_BAD_ARGUMENT &&
               value.type == KOV_VALUE_VOID,
           "ValueFromString and ValueFromHandle of nothing");
    utilities->vtbl->ValueFromSymbol(utilities, symbol, &value);
    expect(verdict,
           value.type == KOV_VALUE_SYMBOL && utilities->vtbl->ValueType(utilities, &value, &code) == KOV_OK &&
               code == KOV_TYPE_SYMBOL &&
               utilities->vtbl->ValueToSymbol(utilities, &value, &read) == KOV_OK && read == symbol,
           "ValueFromSymbol");
    /* A refused conversion also clears its answer: real was -1 and must now be 0. The integer
       check below asks the same of read, which held the symbol until then. */
    expect(verdict,
           utilities->vtbl->ValueToFloat(utilities, &value, &real) == KOV_E_BAD_ARGUMENT && real == 0,
           "ValueToFloat of a symbol");

    utilities->vtbl->ValueFromInt(utilities, 3, &value);
    expect(verdict,
           utilities->vtbl->ValueToSymbol(utilities, &value, &read) == KOV_E_BAD_ARGUMENT && read == 0,
           "ValueToSymbol of an integer");
    expect(verdict, utilities->vtbl->ValueToFloat(utilities, &value, &real) == KOV_OK && real == 3.0,
           "ValueToFloat");
    expect(verdict,
           utilities->vtbl->StringLength(utilities, &value, &length) == KOV_E_NOT_A_STRING && length == 0 &&
               utilities->vtbl->StringLock(utilities, &value, &text) == KOV_E_NOT_A_STRING &&
               utilities->vtbl->StringUnlock(utilities, &value) == KOV_E_NOT_A_STRING,
           "string services of an integer");

    utilities->vtbl->ValueFromString(utilities, "abcdef", &value);
    /* A plain assignment copies the type and the payload, so both variables name the same text for
       now. ValueDuplicate then has to give copy a payload of its own, and the comparison of the
       payloads shows that it did. */
    copy = value;
    expect(verdict,
           utilities->vtbl->ValueDuplicate(utilities, &copy) == KOV_OK && copy.payload != value.payload,
           "ValueDuplicate");
    /* Releases the original first, on purpose: the checks after it read the text through copy,
       which fails if the duplicate still leaned on the original's storage. */
    utilities->vtbl->ValueRelease(utilities, &value);
    expect(verdict,
           utilities->vtbl->StringLength(utilities, &copy, &length) == KOV_OK && length == 6 &&
               utilities->vtbl->StringLock(utilities, &copy, &text) == KOV_OK && text &&
               strcmp(text, "abcdef") == 0 && utilities->vtbl->StringUnlock(utilities, &copy) == KOV_OK,
           "a duplicate keeps its text");
    utilities->vtbl->ValueType(utilities, &copy, &code);
    expect(verdict, code == KOV_TYPE_STRING, "ValueType of a string");
    utilities->vtbl->ValueRelease(utilities, &copy);
    expect(verdict, copy.type == KOV_VALUE_VOID, "ValueRelease empties the value");

    expect(verdict,
           utilities->vtbl->ValueFromPoint(utilities, &point, &value) == KOV_OK &&
               value.type == KOV_VALUE_POINT &&
               utilities->vtbl->ValueType(utilities, &value, &code) == KOV_OK && code == KOV_TYPE_POINT &&
               utilities->vtbl->ValueToPoint(utilities, &value, &readPoint) == KOV_OK && readPoint.v == 5 &&
               readPoint.h == 7,
           "ValueFromPoint");
    /* The same test as for the string, now for a point: assign, duplicate, release the original,
       then read h == 7 from the copy. */
    copy = value;
    expect(verdict, utilities->vtbl->ValueDuplicate(utilities, &copy) == KOV_OK, "ValueDuplicate of a point");
    utilities->vtbl->ValueRelease(utilities, &value);
    expect(verdict, utilities->vtbl->ValueToPoint(utilities, &copy, &readPoint) == KOV_OK && readPoint.h == 7,
           "a point's duplicate outlives it");
    utilities->vtbl->ValueRelease(utilities, &copy);

    /* The double is passed as two halves, the low one first. The high half 0x40040000 has the
       exponent 0x400, which is 1024 - 1023 = 1, and a fraction of 0x40000 / 0x100000 = 0.25, so
       the number is 1.25 * 2 = 2.5. It has an exact binary form, which allows the comparison with
       ==. */
    utilities->vtbl->ValueFromFloat(utilities, 0, 0x40040000u, &value); /* 2.5 */
    expect(verdict,
           utilities->vtbl->ValueType(utilities, &value, &code) == KOV_OK && code == KOV_TYPE_FLOAT &&
               utilities->vtbl->ValueToFloat(utilities, &value, &real) == KOV_OK && real == 2.5,
           "ValueType of a float");
    utilities->vtbl->ValueRelease(utilities, &value);

    list.type = KOV_VALUE_VOID;
    {
        KovListOps* ops = (KovListOps*)query(utilities, &IID_KovListOps);
        /* Without the interface or the list this check is passed over and not counted; that
           KovListOps is missing is reported by verifyPropertyLists. */
        if (ops && ops->vtbl->NewPropList(ops, &list) == KOV_OK) {
            utilities->vtbl->ValueType(utilities, &list, &code);
            expect(verdict, code == KOV_TYPE_PROP_LIST, "ValueType of a property list");
            utilities->vtbl->ValueRelease(utilities, &list);
        }
        let(ops);
    }
    /* A value put together by hand with a kind that isn't expected to exist. ValueType must answer
       KOV_OK and call it void, not fail. It has a payload of 0 and came from no service, so it
       isn't released. */
    value.type = 99;
    value.payload = 0;
    expect(verdict, utilities->vtbl->ValueType(utilities, &value, &code) == KOV_OK && code == KOV_TYPE_VOID,
           "ValueType of an unknown kind");
}

/* Makes the symbol's value for a name. The results aren't tested: if the name isn't taken, symbol
   stays 0 and the comparisons made with the value show it. verifyPropertyLists uses it for the
   names in its list. */
static KovValue symbolValue(KovUtilities* utilities, const char* name) {
    KovSymbol symbol = 0;
    KovValue value;
    utilities->vtbl->SymbolFromName(utilities, name, &symbol);
    utilities->vtbl->ValueFromSymbol(utilities, symbol, &value);
    return value;
}

/* Gives -1 when the value isn't an integer. The checks in this file compare the result with 0, 1,
   2 or 9, so a failed conversion can't pass for a right answer. */
static int32_t integerOf(KovUtilities* utilities, const KovValue* value) {
    int32_t number = -1;
    if (utilities->vtbl->ValueToInt(utilities, value, &number) != KOV_OK) return -1;
    return number;
}

/* The two variables start out different, so two conversions that write nothing don't count as
   equal. */
static int sameSymbol(KovUtilities* utilities, const KovValue* value, const KovValue* symbol) {
    KovSymbol a = 0, b = 1;
    utilities->vtbl->ValueToSymbol(utilities, value, &a);
    utilities->vtbl->ValueToSymbol(utilities, symbol, &b);
    return a == b;
}

/* Works on a single list through two interfaces at once, ops and props, so each must see what the
   other changed. Positions count from 1. The list goes from [a:1, b:2] to [a:1, b:2, c:9], [a:1,
   x:9, c:9], [first:0, a:1, x:9, c:9] and ends as [x:9, c:9]. Every check relies on the state
   before it, so inserting or moving one changes the numbers expected further down. */
static void verifyPropertyLists(Verdict* verdict, KovUtilities* utilities) {
    KovListOps* ops = (KovListOps*)query(utilities, &IID_KovListOps);
    KovPropLists* props = (KovPropLists*)query(utilities, &IID_KovPropLists);
    KovValue list, one, two, nine, zero, got, name;
    const KovValue a = symbolValue(utilities, "a"), b = symbolValue(utilities, "b"),
                   c = symbolValue(utilities, "c"), x = symbolValue(utilities, "x"),
                   first = symbolValue(utilities, "first"), nope = symbolValue(utilities, "nope");
    int32_t position = -1;
    expect(verdict, ops && props, "KovListOps and KovPropLists");
    /* Without both interfaces and a list there is nothing to work on. let accepts whichever of the
       two pointers is null. */
    if (!ops || !props || ops->vtbl->NewPropList(ops, &list) != KOV_OK) {
        let(ops);
        let(props);
        return;
    }
    utilities->vtbl->ValueFromInt(utilities, 1, &one);
    utilities->vtbl->ValueFromInt(utilities, 2, &two);
    utilities->vtbl->ValueFromInt(utilities, 9, &nine);
    utilities->vtbl->ValueFromInt(utilities, 0, &zero);

    expect(verdict,
           ops->vtbl->AddProp(ops, &list, &a, &one) == KOV_OK &&
               ops->vtbl->AddProp(ops, &list, &b, &two) == KOV_OK && ops->vtbl->Count(ops, &list) == 2,
           "AddProp");
    expect(verdict, ops->vtbl->SetProp(ops, &list, &c, &nine) == KOV_OK && ops->vtbl->Count(ops, &list) == 3,
           "SetProp adds an absent name");
    /* The list has three entries here, so position 2 is b and 4 is the first position past the
       end. */
    expect(verdict,
           ops->vtbl->NameAt(ops, &list, 2, &got) == KOV_OK && sameSymbol(utilities, &got, &b) &&
               ops->vtbl->NameAt(ops, &list, 4, &got) == KOV_E_BAD_ARGUMENT,
           "NameAt");
    /* The plain Get by position is refused for a property list, although position 1 exists;
       entries are read with GetEntry, which gives both the name and the value. */
    expect(verdict, ops->vtbl->Get(ops, &list, 1, &got) == KOV_E_BAD_ARGUMENT, "Get of a property list");
    expect(verdict,
           props->vtbl->GetEntry(props, &list, 2, &name, &got) == KOV_OK &&
               sameSymbol(utilities, &name, &b) && integerOf(utilities, &got) == 2,
           "GetEntry");
    /* Replaces the name as well as the value at position 2: b:2 becomes x:9, and the count stays 3
       because nothing is added. */
    expect(verdict,
           props->vtbl->SetEntry(props, &list, 2, &x, &nine) == KOV_OK &&
               props->vtbl->GetEntry(props, &list, 2, &name, &got) == KOV_OK &&
               sameSymbol(utilities, &name, &x) && integerOf(utilities, &got) == 9 &&
               props->vtbl->Count(props, &list) == 3,
           "SetEntry");
    /* The value 9 now stands at positions 2 and 3, under x and c, and the first of them must be
       reported. Zero isn't in the list yet: the search is refused and position, which held 2, must
       go to 0. */
    expect(verdict,
           props->vtbl->FindValue(props, &list, &nine, &position) == KOV_OK && position == 2 &&
               props->vtbl->FindValue(props, &list, &zero, &position) == KOV_E_BAD_ARGUMENT && position == 0,
           "FindValue");
    /* Insert takes the value ahead of the name, the other way round from SetEntry. Swapped
       arguments would put 0 in the place of the name, which the comparison with first catches. */
    expect(verdict,
           props->vtbl->Insert(props, &list, 1, &zero, &first) == KOV_OK &&
               props->vtbl->GetEntry(props, &list, 1, &name, &got) == KOV_OK &&
               sameSymbol(utilities, &name, &first) && integerOf(utilities, &got) == 0,
           "Insert, the value before the name");
    /* Starting from [first:0, a:1, x:9, c:9]: deleting the unknown name changes nothing, deleting
       a leaves three entries, and Delete at position 1 takes away first. Two remain, and a can no
       longer be found. */
    expect(verdict,
           props->vtbl->DeleteProp(props, &list, &nope) == KOV_E_BAD_ARGUMENT &&
               props->vtbl->DeleteProp(props, &list, &a) == KOV_OK &&
               props->vtbl->Delete(props, &list, 1) == KOV_OK && props->vtbl->Count(props, &list) == 2 &&
               props->vtbl->GetProp(props, &list, &a, &got) == KOV_E_BAD_ARGUMENT,
           "DeleteProp and Delete");
    utilities->vtbl->ValueRelease(utilities, &list);
    let(ops);
    let(props);
}

/* A 4 by 2 DIB of 32 bits, rows bottom-up: white but for one black pixel. */
typedef struct ProbeDib {
    /* The pixels are a member after the header only for convenience: users of this type pass the
       address of the header and that of the pixels separately. */
    KovBitmapInfo header;
    uint32_t pixels[8];
} ProbeDib;

/* The whole structure is cleared first, so the header fields that aren't set here are 0. Callers
   may then change single fields, as verifyDrawing does with the height and the depth. */
static void fillDib(ProbeDib* dib) {
    int n = 0;
    memset(dib, 0, sizeof *dib);
    /* The length of the standard DIB information header alone, without the colour entry that
       KovBitmapInfo also holds, so it isn't sizeof the structure. */
    dib->header.size = 40;
    dib->header.width = 4;
    dib->header.height = 2;
    dib->header.planes = 1;
    dib->header.bitCount = 32;
    for (n = 0; n < 8; n++) dib->pixels[n] = 0xFFFFFF;
    /* With four pixels to a row, index 5 is the second row in memory, second column. Rows run
       bottom-up, so that is the top row of the picture: v = 0, h = 1. verifyDrawing looks at this
       pixel and at pixel 0 to see whether a refused copy changed anything. */
    dib->pixels[5] = 0;
}

/* A block of the program's memory holding the bytes, made through a memory stream; 0 when none was made. */
static KovMemHandle blockOf(KovCallback* callback, const void* bytes, uint32_t size) {
    /* setup and stream are two interfaces of one object: the first gives it its block and takes
       the block away, the second writes the bytes. A failed make leads to a null stream through
       query, and the function then returns 0. */
    KovMemoryStreamSetup* setup =
        (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    KovStream* stream = (KovStream*)query(setup, &IID_KovStream);
    KovMemHandle block = 0;
    uint32_t done = 0, length = 0;
    if (setup && stream) {
        /* Must come before Open, which refuses a stream that has been given no block, as
           verifyStreamEnds checks. */
        setup->vtbl->SetBlock(setup, 0, 1, 0, 0, 64);
        stream->vtbl->Open(stream, 1, 2);
        stream->vtbl->Write(stream, bytes, size, &done);
        stream->vtbl->Close(stream);
        /* Takes the block out after Close, so that it belongs to the caller and doesn't go when
           the stream is released below. Any length other than size, from a write that fell short,
           counts as no block. */
        if (setup->vtbl->TakeBlock(setup, &block, &length) != KOV_OK || length != size) block = 0;
    }
    let(stream);
    let(setup);
    return block;
}

/* Frees such a block: a memory stream given it frees it. */
static void freeBlock(KovCallback* callback, KovMemHandle block, uint32_t size) {
    /* For a block of 0 no stream is made and nothing happens, so the result of blockOf can be
       passed on unchecked. Otherwise the new stream becomes the block's owner, and its release at
       the end frees the block. */
    KovMemoryStreamSetup* setup =
        block ? (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup) : 0;
    if (setup) setup->vtbl->SetBlock(setup, size, 0, block, size, 0);
    let(setup);
}

/* One surface description is filled again and again for different sources, and the ReadSurface
   call on the first mask overwrites it too, so it has to be filled before each use that needs a
   certain source. The contexts work on dib, which lives on this stack: they are released before
   the function ends, and the pixels can be inspected directly in between. */
static void verifyDrawing(Verdict* verdict, KovCallback* callback, KovUtilities* utilities) {
    ProbeDib dib;
    KovGraphicsSurface surface;
    KovGraphics* context = 0;
    KovGraphics* mask = 0;
    /* Starts at -1 because a correct top and left are 0: a Bounds call that wrote nothing would
       otherwise look half right. */
    KovRect bounds = {-1, -1, -1, -1};
    int32_t bits = 0;
    KovUtilitiesOld* old = (KovUtilitiesOld*)query(utilities, &IID_KovUtilitiesOld);
    KovBitmapConvert* convert = (KovBitmapConvert*)query(callback, &IID_KovBitmapConvert);
    KovGraphicsSetup* setup = 0;

    fillDib(&dib);
    memset(&surface, 0, sizeof surface);
    surface.kind = KOV_SURFACE_DIB;
    surface.object = (intptr_t)&dib.header;
    surface.bits = (intptr_t)dib.pixels;
    expect(verdict,
           utilities->vtbl->NewDrawContext(utilities, &surface, &context) == KOV_OK && context &&
               context->vtbl->Bounds(context, &bounds) == KOV_OK && bounds.top == 0 && bounds.left == 0 &&
               bounds.bottom == 2 && bounds.right == 4 && context->vtbl->Depth(context, &bits) == KOV_OK &&
               bits == 32,
           "NewDrawContext over a DIB");
    setup = (KovGraphicsSetup*)query(context, &IID_KovGraphicsSetup);
    expect(verdict, setup && setup->vtbl->SetRestoreObject(setup, 1) == KOV_OK, "SetRestoreObject");
    let(setup);

    /* The mask has the measures of its source, 2 high and 4 wide, but is no longer a DIB: its
       surface is of the DC kind. ReadSurface writes that description over surface, and the
       SetSurface call further down is given it. */
    expect(verdict,
           convert && convert->vtbl->MatteMaskOfContext(convert, context, &mask, 0) == KOV_OK && mask &&
               mask->vtbl->ReadSurface(mask, &surface) == KOV_OK && surface.kind == KOV_SURFACE_DC &&
               mask->vtbl->Bounds(mask, &bounds) == KOV_OK && bounds.bottom == 2 && bounds.right == 4,
           "MatteMaskOfContext over a DIB");
    let(mask);
    /* let doesn't clear the variable. If the next call isn't reached because convert is null, mask
       would still hold the released pointer and pass the test of mask below. */
    mask = 0;
    expect(verdict,
           convert && convert->vtbl->MatteMaskOfDib(convert, &dib.header, dib.pixels, &mask, 1) == KOV_OK &&
               mask,
           "MatteMaskOfDib");
    if (mask) {
        KovGraphicsSurface kept, again;
        /* Both descriptions are cleared before they are filled because memcmp compares the whole
           structures, including bytes that ReadSurface may leave alone. */
        memset(&kept, 0, sizeof kept);
        memset(&again, 0, sizeof again);
        mask->vtbl->ReadSurface(mask, &kept);
        /* The mask refuses another surface with -1, not with one of the named results, and a
           second reading must be the same as the first, byte for byte. */
        expect(verdict,
               mask->vtbl->SetSurface(mask, &surface) == -1 &&
                   mask->vtbl->ReadSurface(mask, &again) == KOV_OK && memcmp(&kept, &again, sizeof kept) == 0,
               "a mask keeps its surface");
    }
    let(mask);
    mask = 0;
    {
        /* The rectangle lists top, left, bottom and right, so this is the whole picture, 2 high
           and 4 wide. Source and destination are the same context. */
        KovRect whole = {0, 0, 2, 4};
        KovInkParams badFlag;
        memset(&badFlag, 0, sizeof badFlag);
        badFlag.backFlag = 2;
        /* The two refusals have different results: ink 5 isn't offered in authoring, while a
           colour flag of 2 is a bad argument. The pixels are looked at afterwards, the black one
           at 5 and a white one at 0, to show that a refused copy hasn't drawn anything there. */
        expect(
            verdict,
            context->vtbl->CopyPixels(context, &whole, context, &whole, 5, 0, 0) == KOV_E_NOT_IN_AUTHORING &&
                context->vtbl->CopyPixels(context, &whole, context, &whole, 0, &badFlag, 0) ==
                    KOV_E_BAD_ARGUMENT &&
                dib.pixels[5] == 0 && dib.pixels[0] == 0xFFFFFF,
            "CopyPixels refuses ink 5 and a colour flag of 2");
    }
    {
        /* Four bits name sixteen colours, whatever the header says it uses. */
        struct {
            /* The header has room for one colour and fifteen more follow, which makes the 16 that
               four bits can name. The colour table really ends there, so whoever goes by
               colorsUsed would read past this structure. */
            KovBitmapInfo header;
            uint8_t more[15][4];
        } few;
        /* One row of two pixels of four bits each: the byte 0x01 holds index 0 for the left pixel
           and index 1 for the right. Rows of a DIB are padded to four bytes, hence the three
           zeros. Colour 0 is set to white further down and the others stay black. */
        const uint8_t row[4] = {0x01, 0, 0, 0};
        memset(&few, 0, sizeof few);
        few.header = dib.header;
        few.header.width = 2;
        few.header.height = 1;
        few.header.bitCount = 4;
        few.header.colorsUsed = 0xFFFFFFFF;
        memset(few.header.colors[0], 0xFF, 3);
        /* Success is what is asked for here, not a refusal: the mask must come out 1 high and 2
           wide, and copying it onto itself must work. */
        expect(verdict,
               convert && convert->vtbl->PlainMaskOfDib(convert, &few.header, row, &mask, 0) == KOV_OK && mask &&
                   mask->vtbl->Bounds(mask, &bounds) == KOV_OK && bounds.bottom == 1 && bounds.right == 2 &&
                   mask->vtbl->CopyPixels(mask, &bounds, mask, &bounds, 0, 0, 0) == KOV_OK,
               "a DIB that claims more colours than its depth names");
        let(mask);
        mask = 0;
    }
    {
        /* A top-down DIB as tall as no height can say has no bounds. */
        ProbeDib tall;
        KovGraphics* endless = 0;
        fillDib(&tall);
        /* A negative height marks a top-down DIB whose real height is the number without its sign.
           For INT32_MIN that would be 2147483648, one more than an int32_t can hold. Making the
           context still succeeds; it is Bounds that has to refuse. */
        tall.header.height = INT32_MIN;
        surface.kind = KOV_SURFACE_DIB;
        surface.object = (intptr_t)&tall.header;
        surface.bits = (intptr_t)tall.pixels;
        expect(verdict,
               utilities->vtbl->NewDrawContext(utilities, &surface, &endless) == KOV_OK && endless &&
                   endless->vtbl->Bounds(endless, &bounds) == KOV_E_BAD_ARGUMENT,
               "the bounds of a DIB of the most negative height");
        let(endless);
    }
    {
        /* The image library copies the DIB by an ink onto a bitmap, through a clip reaching far beyond. */
        KovImageDescription described;
        KovGraphics* image = 0;
        /* Both rectangles are 1 high and 3 wide, so nothing is stretched. The destination starts
           one row down and one column in. */
        KovRect from = {0, 0, 1, 3}, to = {1, 1, 2, 4};
        /* Four numbers in the order of a KovRect: top and left as far out as they go, bottom 2 and
           right 4. The clip covers the whole destination, but its width, 4 - INT32_MIN, doesn't
           fit in 32 bits, so arithmetic on its size would overflow. */
        const int32_t far[4] = {INT32_MIN, INT32_MIN, 2, 4};
        const KovMemHandle clip = blockOf(callback, far, sizeof far);
        memset(&described, 0, sizeof described);
        described.kind = KOV_IMAGE_DIB;
        described.isDib = 1;
        described.header = (intptr_t)&dib.header;
        described.bits = (intptr_t)dib.pixels;
        memset(&surface, 0, sizeof surface);
        surface.kind = KOV_SURFACE_IMAGE;
        surface.flags = KOV_SURFACE_DESCRIBED;
        /* The surface points to described instead of holding a handle. It and the dib behind it
           have to stay in place until image is released at the end of this block. */
        surface.described = &described;
        expect(verdict,
               clip && convert &&
                   convert->vtbl->MatteMaskOfDib(convert, &dib.header, dib.pixels, &mask, 0) == KOV_OK &&
                   mask && utilities->vtbl->NewDrawContext(utilities, &surface, &image) == KOV_OK && image &&
                   mask->vtbl->CopyPixels(mask, &to, image, &from, KOV_INK_INVERSE, 0, clip) == KOV_OK,
               "CopyPixels of an image by an ink through a far clip");
        let(image);
        let(mask);
        mask = 0;
        /* CopyPixels was lent the clip and didn't take it over, so the probe still frees it, after
           the copy is done. */
        freeBlock(callback, clip, sizeof far);
    }
    let(context);

    surface.kind = 5;
    /* The variable is given an address that isn't 0 before the call, so that finding it empty
       afterwards proves that the refused call cleared it. The earlier context was released on the
       line above this part, so no reference is lost. */
    context = (KovGraphics*)&surface;
    expect(verdict,
           utilities->vtbl->NewDrawContext(utilities, &surface, &context) == KOV_E_BAD_ARGUMENT && !context,
           "NewDrawContext of an unknown kind");
    surface.kind = KOV_SURFACE_DIB;
    surface.object = (intptr_t)&dib.header;
    surface.bits = (intptr_t)dib.pixels;
    expect(verdict,
           old && old->vtbl->NewDrawContext(old, &surface, &context) == KOV_OK && context &&
               context->vtbl->Depth(context, &bits) == KOV_OK && bits == 32,
           "KovUtilitiesOld NewDrawContext");
    let(context);
    let(old);
    let(convert);
    (void)make;
}

/* Looks at the results alone; the text that reaches the trace isn't read back. The arguments
   travel as integers of pointer size, which is why the string "two" is cast to intptr_t. */
static void verifyTrace(Verdict* verdict, KovUtilities* utilities) {
    expect(verdict,
           utilities->vtbl->Trace2(utilities, "Probe Verify: %d and %s", 2, (intptr_t) "two") == KOV_OK &&
               utilities->vtbl->Trace4(utilities, "Probe Verify: %d %d %d %d", 1, 2, 3, 4) == KOV_OK,
           "Trace2 and Trace4");
    /* A null format, an empty line and a null string for %s must all be accepted, since tracing
       should not fail the code that does it. */
    expect(verdict,
           utilities->vtbl->Trace(utilities, 0) == KOV_OK && utilities->vtbl->Trace(utilities, "") == KOV_OK &&
               utilities->vtbl->Trace1(utilities, 0, 1) == KOV_OK &&
               utilities->vtbl->Trace1(utilities, "Probe Verify: %s", 0) == KOV_OK,
           "Trace of nothing");
}

/* A memory stream that the plug-in makes and sets up itself. */
static void verifyStream(Verdict* verdict, KovCallback* callback) {
    /* Takes a stream through its life: set up, asked while closed, written, peeked, closed and
       emptied of its block, which a second stream then takes over. */
    KovMemoryStreamSetup* setup =
        (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    KovStream* stream = (KovStream*)query(setup, &IID_KovStream);
    uint32_t position = 99, done = 0, length = 0;
    int32_t mode = -1, seekMode = -1;
    char bytes[4] = "";
    KovMemHandle block = 0, taken = 0;
    void* data = 0;
    expect(verdict, setup && stream, "KovMemoryStream");
    if (!setup || !stream) {
        let(stream);
        let(setup);
        return;
    }
    setup->vtbl->SetBlock(setup, 0, 1, 0, 0, 64);
    /* SetBlock alone doesn't open the stream: until Open these three calls must say that it isn't
       open. */
    expect(verdict,
           stream->vtbl->Tell(stream, &position) == KOV_E_STREAM_NOT_OPEN &&
               stream->vtbl->Flush(stream) == KOV_E_STREAM_NOT_OPEN &&
               stream->vtbl->Mode(stream, &mode, &seekMode) == KOV_E_STREAM_NOT_OPEN,
           "Tell, Flush and Mode of a closed stream");
    stream->vtbl->Open(stream, 1, 2);
    stream->vtbl->Write(stream, "0123456789", 10, &done);
    /* The ten bytes written leave the position at 10, and Mode gives back the pair 1 and 2 that
       Open was given. */
    expect(verdict,
           stream->vtbl->Tell(stream, &position) == KOV_OK && position == 10 &&
               stream->vtbl->Mode(stream, &mode, &seekMode) == KOV_OK && mode == 1 && seekMode == 2 &&
               stream->vtbl->Flush(stream) == KOV_OK,
           "Tell, Mode and Flush");
    stream->vtbl->Seek(stream, 2);
    /* From position 2 of "0123456789" the three bytes are "234". Tell must still say 2 afterwards,
       where a Read would have moved to 5. */
    expect(verdict,
           stream->vtbl->Peek(stream, bytes, 3, &done) == KOV_OK && done == 3 &&
               memcmp(bytes, "234", 3) == 0 && stream->vtbl->Tell(stream, &position) == KOV_OK &&
               position == 2,
           "Peek leaves the position");
    stream->vtbl->Close(stream);
    expect(verdict, setup->vtbl->TakeBlock(setup, &block, &length) == KOV_OK && block != 0 && length == 10,
           "TakeBlock");
    /* Kept aside because the next TakeBlock is expected to refuse and write 0 into block; without
       this copy the only handle to the taken block would be gone. */
    taken = block;
    expect(verdict, setup->vtbl->TakeBlock(setup, &block, &length) == KOV_E_STREAM_NOT_OPEN && block == 0,
           "TakeBlock of an emptied stream");
    let(stream);
    let(setup);
    /* The block taken is read, and freed, through a stream of its own. */
    setup = (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    expect(verdict,
           setup && setup->vtbl->SetBlock(setup, length, 0, taken, length, 0) == KOV_OK &&
               setup->vtbl->Lock(setup, &data) == KOV_OK && data && memcmp(data, "0123456789", 10) == 0,
           "a taken block in a stream of its own");
    if (setup) setup->vtbl->Unlock(setup);
    let(setup);
}

/* The host's networking service fetches a file URL into a memory stream of the probe's and reports to the
 * host's download status, as the host's own fetches do. */
static int32_t fetchInto(KovCallback* callback, const char* url, KovMemoryStreamSetup* setup, int32_t* code,
                         uint32_t* received) {
    /* Returns -1 when the transfer couldn't be started, because an object was missing or Fetch
       refused, 1 when the status reported an end, and 0 when no end came within the allowed
       rounds. An end can also be a failure, so callers read *code as well. *code begins at -1,
       which keeps a status that never reported from looking like KOV_OK. */
    KovNetworking* network = (KovNetworking*)make(callback, &CLSID_KovNetworking, &IID_KovNetworking);
    KovNetworkIdle* idle = (KovNetworkIdle*)query(network, &IID_KovNetworkIdle);
    KovTransferStatus* status =
        (KovTransferStatus*)make(callback, &CLSID_KovDownloadStatus, &IID_KovTransferStatus);
    KovDownloadStatusQuery* reading = (KovDownloadStatusQuery*)query(status, &IID_KovDownloadStatusQuery);
    KovStream2* into = (KovStream2*)query(setup, &IID_KovStream2);
    int32_t finished = 0, step = 0;
    KovResult started = KOV_E_BAD_ARGUMENT;
    *code = -1;
    *received = 0;
    if (network && idle && reading && into) {
        /* The service is handed a stream that is already open; the transfer writes into it, and it
           is closed only after Stop, when nothing more will be written. */
        into->vtbl->Open(into, 2, 1);
        started = network->vtbl->Fetch(network, url, into, status);
        /* Fetch only starts the work. Each round gives the service one idle call to move on and
           then reads what it has told the status. The limit of 2000 rounds keeps a transfer that
           doesn't end from hanging the probe. */
        for (step = 0; started == KOV_OK && step < 2000 && !finished; ++step) {
            idle->vtbl->Idle(idle);
            reading->vtbl->Read(reading, code, received, 0, 0, &finished);
        }
        network->vtbl->Stop(network, 0);
        into->vtbl->Close(into);
    }
    let(into);
    let(reading);
    let(status);
    let(idle);
    let(network);
    return started == KOV_OK ? finished : -1;
}

/* A status of the probe's own that stops the transfer from inside its first report, as one that has read
 * enough does: the service reports no more after that. */
typedef struct {
    /* Must stay the first member: the service is given the address of face, and stoppingProgress
       casts that back to the whole structure. */
    KovTransferStatus face;
    /* The service whose transfer is to be stopped. The reference belongs to fetchStoppingInReport,
       which releases it after the transfer is over. */
    KovNetworking* network;
    /* How many progress reports came, or -1 when the transfer couldn't be set up or started. */
    int32_t reports;
} StoppingStatus;

/* Offers no further interface and clears the answer, as a refusal should. */
static KovResult stoppingQuery(KovTransferStatus* self, const KovGuid* iid, void** out) {
    (void)self;
    (void)iid;
    *out = 0;
    return KOV_E_NO_INTERFACE;
}
/* Fills both counting slots of the table. The object lives on the stack of fetchStoppingInReport
   and isn't freed by its count, so a fixed 1 will do; the function stops the transfer before it
   returns. */
static int32_t stoppingCount(KovTransferStatus* self) {
    (void)self;
    return 1;
}
/* Stands in three slots of the table whose reports aren't of interest here, and accepts whatever
   they say. */
static KovResult stoppingReport(KovTransferStatus* self, int32_t code, int32_t unused) {
    (void)self;
    (void)code;
    (void)unused;
    return KOV_OK;
}
static KovResult stoppingProgress(KovTransferStatus* self, int32_t code, int32_t unused1, int32_t unused2,
                                  uint32_t total, int32_t unused3, uint32_t bytes) {
    /* Counts before it stops, so a report made from inside Stop is counted too. Should the service
       report again each time, the calls nest until reports reaches 100 and then unwind. */
    StoppingStatus* status = (StoppingStatus*)self;
    (void)code, (void)unused1, (void)unused2, (void)total, (void)unused3, (void)bytes;
    /* Bounded, so that a service that reports again from inside the stop fails the check, not the probe. */
    if (++status->reports < 100) status->network->vtbl->Stop(status->network, 0);
    return KOV_OK;
}
/* The order is that of KovTransferStatusVtbl: query, the two counting slots, two reports, the
   progress call and one more report. Functions of the same shape could trade places here without
   the compiler noticing. */
static const KovTransferStatusVtbl stoppingMethods = {stoppingQuery,  stoppingCount,    stoppingCount,
                                                      stoppingReport, stoppingReport,   stoppingProgress,
                                                      stoppingReport};

/* Gives the number of progress reports, or -1 when the transfer couldn't run. Unlike fetchInto it
   doesn't wait for an end, since a stopped transfer may not report one. */
static int32_t fetchStoppingInReport(KovCallback* callback, const char* url, KovMemoryStreamSetup* setup) {
    StoppingStatus status = {{&stoppingMethods}, 0, 0};
    KovNetworkIdle* idle = 0;
    KovStream2* into = (KovStream2*)query(setup, &IID_KovStream2);
    int32_t step = 0;
    /* The status needs the service itself, so that it can call Stop from inside a report; it has
       to be in place before Fetch. */
    status.network = (KovNetworking*)make(callback, &CLSID_KovNetworking, &IID_KovNetworking);
    idle = (KovNetworkIdle*)query(status.network, &IID_KovNetworkIdle);
    if (!status.network || !idle || !into) status.reports = -1;
    if (status.reports == 0) {
        into->vtbl->Open(into, 2, 1);
        if (status.network->vtbl->Fetch(status.network, url, into, &status.face) != KOV_OK) status.reports = -1;
        /* Runs all 50 rounds even after the transfer was stopped: a report that came late would
           still be counted and push the number above what verifyDownload allows. */
        for (step = 0; status.reports >= 0 && step < 50; ++step) idle->vtbl->Idle(idle);
        status.network->vtbl->Stop(status.network, 0);
        into->vtbl->Close(into);
    }
    let(into);
    let(idle);
    let(status.network);
    return status.reports;
}

/* Runs five transfers: one that arrives whole, one into too small a block, one stopped from
   inside, one of a missing file, and two addresses that must be refused before they start, all
   built in the same url buffer. The whole download comes first because its length and its first
   bytes are what later ones are compared with. */
static void verifyDownload(Verdict* verdict, KovCallback* callback) {
    KovAppInfo* info = (KovAppInfo*)query(callback, &IID_KovAppInfo);
    KovMemoryStreamSetup* whole =
        (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    KovMemoryStreamSetup* small =
        (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    char url[2100] = "file://";
    int32_t code = -1;
    uint32_t received = 0, came = 0, length = 0;
    void* data = 0;
    void* smallData = 0;
    /* The program's own file is there to fetch. */
    expect(verdict,
           info && whole && small &&
               info->vtbl->GetInfo(info, KOV_APP_PROGRAM_PATH, url + 7, (int32_t)sizeof url - 7) == KOV_OK,
           "KovNetworking, KovDownloadStatus and a file to fetch");
    /* A character at url[7] shows that a path was written. Without it the address would be the
       bare scheme, and no transfer is tried. */
    if (info && whole && small && url[7]) {
        whole->vtbl->SetBlock(whole, 0, 2, 0, 512, 1024);
        /* More than 16 bytes must come, since the next check compares the first 16 of them with
           what the small block took. */
        expect(verdict, fetchInto(callback, url, whole, &code, &came) == 1 && code == KOV_OK && came > 16,
               "a download that arrives whole");
        /* A block of 16 bytes takes no more: the transfer ends failed with the stream's code. */
        small->vtbl->SetBlock(small, 16, 2, 0, 0, 0);
        /* The transfer counts as finished, with 1, although it failed: the reason is in code. 16
           bytes were taken before the room ran out, and they must be the first 16 of the whole
           download, so what fitted was kept. */
        expect(verdict,
               fetchInto(callback, url, small, &code, &received) == 1 && code == KOV_E_STREAM_NO_ROOM &&
                   received == 16 && small->vtbl->Lock(small, &smallData) == KOV_OK &&
                   whole->vtbl->Lock(whole, &data) == KOV_OK && smallData && data &&
                   memcmp(data, smallData, 16) == 0,
               "a download into a block too small ends failed");
        small->vtbl->Unlock(small);
        whole->vtbl->Unlock(whole);
        /* Asks for the length with no place for the block. It must be the number that the status
           reported, so the stream and the status agree on what arrived. */
        expect(verdict, whole->vtbl->TakeBlock(whole, 0, &length) == KOV_OK && length == came,
               "the whole download's length");
        whole->vtbl->SetBlock(whole, 0, 2, 0, 512, 1024);
        /* The function's -1 becomes a very large number through the cast and fails the upper limit
           of the check below. One report is the least that can stop the transfer; a second is
           still allowed. */
        received = (uint32_t)fetchStoppingInReport(callback, url, whole);
        expect(verdict, received >= 1 && received <= 2, "a stop from inside a report ends the reports");
        strcat(url, ".missing");
        whole->vtbl->SetBlock(whole, 0, 2, 0, 0, 64);
        /* A missing file isn't refused by Fetch: the transfer starts, ends with 1, and the failure
           is in code. The unknown scheme of the next check is different, as it is refused at once
           and gives -1. */
        expect(verdict,
               fetchInto(callback, url, whole, &code, &received) == 1 && code != KOV_OK && received == 0,
               "a download of a missing file fails");
        expect(verdict, fetchInto(callback, "ftp://host/file", whole, &code, &received) == -1,
               "a scheme that the service does not carry is refused");
        /* Longer than the program's URLs: refused, not cut into another address. */
        memset(url, 'a', sizeof url - 1);
        url[sizeof url - 1] = 0;
        /* Writes 19 characters over the start without a terminator, so the letters after them go
           on to the end and the whole text has 2099 characters, above the 2048 that the check
           names. */
        memcpy(url, "http://127.0.0.1:1/", 19);
        expect(verdict, strlen(url) > 2048 && fetchInto(callback, url, whole, &code, &received) == -1,
               "a URL longer than the program's is refused");
    }
    let(small);
    let(whole);
    let(info);
}

/* The host's download stream reads a file URL for the probe, and reads no more than came when the probe
 * reports more to it than the transfer brought. */
static void verifyDownloadStream(Verdict* verdict, KovCallback* callback) {
    /* control, stream and sink are three interfaces of one download object: the first directs it,
       the second reads what came, and the third takes the reports of a transfer. The probe uses
       the third to make claims that aren't true, and the checks compare the answers with total,
       the length learned before any false claim. */
    KovAppInfo* info = (KovAppInfo*)query(callback, &IID_KovAppInfo);
    KovDownloadControl* control =
        (KovDownloadControl*)make(callback, &CLSID_DownloadStream, &IID_KovDownloadControl);
    KovStream* stream = (KovStream*)query(control, &IID_KovStream);
    KovTransferStatus* sink = (KovTransferStatus*)query(control, &IID_KovTransferStatus);
    char url[1200] = "file://";
    uint32_t total = 0, done = 0;
    unsigned char* bytes = 0;
    /* 4u << 20 is 4194304 bytes. The read asks for that much more than the file has, and the
       buffer is just as much larger, so an object that went by the false claim would still write
       inside the probe's memory and be found out by done. */
    const uint32_t beyond = 4u << 20;
    int32_t claimed = 0, size = 0;
    KovMemHandle block = 0;
    KovMemoryStreamSetup* holder = 0;
    void* data = 0;
    expect(verdict,
           info && control && stream && sink &&
               info->vtbl->GetInfo(info, KOV_APP_PROGRAM_PATH, url + 7, (int32_t)sizeof url - 7) == KOV_OK,
           "KovDownloadControl, its KovStream and its KovTransferStatus");
    if (info && control && stream && sink && url[7]) {
        /* The address has to be set before Open, and Length has to give the size before WaitFor
           can be asked for that many bytes. After that nothing more is due and IsComplete answers
           1. */
        expect(verdict,
               control->vtbl->SetUrl(control, url) == KOV_OK && stream->vtbl->Open(stream, 0, 2) == KOV_OK &&
                   stream->vtbl->Length(stream, &total) == KOV_OK && total > 16 &&
                   control->vtbl->WaitFor(control, (int32_t)total) == KOV_OK &&
                   control->vtbl->IsComplete(control) == 1,
               "a download stream of the program's file");
        bytes = total ? (unsigned char*)malloc((size_t)total + beyond) : 0;
        /* Claims a total of 4294967280 bytes with 2147483647 of them arrived, far more than the
           file has. The fifth and the last arguments carry these numbers, as the parameters of
           stoppingProgress show. */
        sink->vtbl->Progress(sink, KOV_OK, 0, 0, 0xFFFFFFF0u, 0, 0x7FFFFFFFu);
        /* done must be the true total. The four bytes are the start of an ELF file, which the
           program's own file is expected to be. The literal is in two parts because E is a
           hexadecimal digit and would otherwise be read as part of the escape \x7f. */
        expect(verdict,
               bytes && stream->vtbl->Read(stream, bytes, total + beyond, &done) == KOV_OK && done == total &&
                   memcmp(bytes, "\x7f" "ELF", 4) == 0,
               "a download stream reads only what came");
        free(bytes);
        stream->vtbl->Close(stream);
        /* A report that makes the claim whole: the block is handed over with the size of what came. */
        control->vtbl->Status(control, &claimed);
        /* The count that the object has come to claim is now reported as the total too, so the
           object regards itself as complete and TakeData is allowed. The size that comes with the
           block must still be that of the real data. */
        sink->vtbl->Progress(sink, KOV_OK, 0, 0, (uint32_t)claimed, 0, 0);
        expect(verdict,
               control->vtbl->IsComplete(control) == 1 &&
                   control->vtbl->TakeData(control, &block, &size) == KOV_OK && block && size == (int32_t)total,
               "a download stream hands over only what came");
        /* The block is the probe's now, and goes with a memory stream that it is given to. */
        holder = (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
        /* The stream becomes the block's owner, gives access to its bytes for the check, and frees
           it when it is released. */
        if (holder && block) holder->vtbl->SetBlock(holder, 0, 0, block, (uint32_t)size, 64);
        expect(verdict, holder && holder->vtbl->Lock(holder, &data) == KOV_OK && data &&
                   memcmp(data, "\x7f" "ELF", 4) == 0,
               "the data that a download stream hands over");
        if (holder) holder->vtbl->Unlock(holder);
        let(holder);
        strcat(url, ".missing");
        /* SetUrl, Start and even Open succeed for a file that isn't there; Length is the first
           call that has to report the failure. */
        expect(verdict,
               control->vtbl->SetUrl(control, url) == KOV_OK && control->vtbl->Start(control) == KOV_OK &&
                   stream->vtbl->Open(stream, 0, 2) == KOV_OK && stream->vtbl->Length(stream, &total) != KOV_OK,
               "a download stream of a missing file has no length");
        stream->vtbl->Close(stream);
    }
    let(sink);
    let(stream);
    let(control);
    let(info);
}

/* The player's window services, which the authoring program does not offer, at their own interface and at
 * the window slots of KovUtilities; and the dialog services beside them. */
#define PROBE_STUBS_ANSWER(stubs)                                                                                \
    ((stubs)->vtbl->WindowService1((stubs), 1) == KOV_E_NOT_IN_AUTHORING &&                                     \
     (stubs)->vtbl->WindowService2((stubs), 1) == KOV_E_NOT_IN_AUTHORING &&                                     \
     (stubs)->vtbl->WindowService3((stubs), 1, 2, 3) == KOV_E_NOT_IN_AUTHORING &&                               \
     (stubs)->vtbl->WindowService4((stubs), 1) == KOV_E_NOT_IN_AUTHORING &&                                     \
     (stubs)->vtbl->WindowService5((stubs), 1, 2) == KOV_OK &&                                                  \
     (stubs)->vtbl->WindowService6((stubs), 1, 2, 3, 4) == KOV_E_NOT_IN_AUTHORING &&                            \
     (stubs)->vtbl->WindowService7((stubs), 1) == KOV_E_NOT_IN_AUTHORING &&                                     \
     (stubs)->vtbl->WindowService8((stubs), 1, 2, 3) == KOV_E_NOT_IN_AUTHORING &&                               \
     (stubs)->vtbl->WindowService9((stubs), 1) == KOV_E_NOT_IN_AUTHORING &&                                     \
     (stubs)->vtbl->WindowService10((stubs), 1) == KOV_E_NOT_IN_AUTHORING &&                                    \
     (stubs)->vtbl->WindowService11((stubs), 1) == KOV_E_NOT_IN_AUTHORING)

/* Handles no message. The dialogs named in verifyWindowServices are all expected to fail before a
   procedure is called, so this one just has to exist. Its address is also passed as the argument
   before the dialog's name, as an address inside the probe's module. */
static intptr_t noDialogProc(KovWindow dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    (void)dialog, (void)message, (void)wparam, (void)lparam;
    return 0;
}

static void verifyWindowServices(Verdict* verdict, KovCallback* callback, KovUtilities* utilities) {
    KovPlayerStubs* stubs = (KovPlayerStubs*)query(callback, &IID_KovPlayerStubs);
    KovDialogs* dialogs = (KovDialogs*)query(callback, &IID_KovDialogs);
    KovMessageBox* box = (KovMessageBox*)query(callback, &IID_KovMessageBox);
    void* instance = 0;
    void* utilitiesInstance = 0;
    KovWindow window = 0, utilitiesWindow = 0;
    expect(verdict, stubs && dialogs && box, "KovPlayerStubs, KovDialogs and KovMessageBox");
    if (stubs) expect(verdict, PROBE_STUBS_ANSWER(stubs), "KovPlayerStubs");
    /* The macro works for both objects because KovUtilities has slots of the same names.
       WindowService5 is the one that answers KOV_OK; the other ten say that they aren't offered in
       authoring. */
    expect(verdict, PROBE_STUBS_ANSWER(utilities), "KovUtilities window services");
    if (dialogs) {
        /* Both interfaces must name the same instance and the same parent window, so a plug-in may
           use either of them for its dialogs. */
        expect(verdict,
               dialogs->vtbl->GetDialogParent(dialogs, &instance, &window) == KOV_OK && instance && window &&
                   utilities->vtbl->GetDialogParent(utilities, &utilitiesInstance, &utilitiesWindow) == KOV_OK &&
                   utilitiesInstance == instance && utilitiesWindow == window,
               "GetDialogParent");
        /* A dialog that the module does not export cannot be shown, nor one whose layout runs into memory
         * that cannot be read. */
        expect(verdict,
               dialogs->vtbl->DialogBox(dialogs, (void*)noDialogProc, "ProbeNoDialog", noDialogProc) ==
                       KOV_DLG_FAILED &&
                   dialogs->vtbl->DialogBox(dialogs, (void*)noDialogProc, "ProbeUnendedLayout", noDialogProc) ==
                       KOV_DLG_FAILED &&
                   dialogs->vtbl->DialogBoxParam(dialogs, (void*)noDialogProc, 0, noDialogProc, 5) ==
                       KOV_DLG_FAILED &&
                   utilities->vtbl->DialogBox(utilities, (void*)noDialogProc, "ProbeNoDialog", 0) ==
                       KOV_DLG_FAILED &&
                   utilities->vtbl->DialogBoxParam(utilities, 0, "ProbeNoDialog", noDialogProc, 5) ==
                       KOV_DLG_FAILED,
               "DialogBox of no dialog");
        expect(verdict,
               dialogs->vtbl->Reserved6(dialogs, 1) == KOV_OK && dialogs->vtbl->Reserved7(dialogs, 1) == KOV_OK &&
                   utilities->vtbl->Reserved46(utilities, 1) == KOV_OK &&
                   utilities->vtbl->Reserved47(utilities, 1) == KOV_OK,
               "KovDialogs slots 6 and 7");
    }
    /* A null text is refused before a box appears, so this check doesn't wait for a user. */
    if (box) expect(verdict, box->vtbl->ShowMessage(box, 0) == KOV_E_BAD_ARGUMENT, "ShowMessage without text");
    let(box);
    let(dialogs);
    let(stubs);
}

/* The media services, made for each use as a plug-in makes them: a format's number and name both ways, its
 * extension, and a block put into new data and read back under that format. */
static void verifyMediaServices(Verdict* verdict, KovCallback* callback) {
    /* Three separate objects of one class are used together: the format number from the first is
       used to store and read a block through the second, and the data made by the second is shown
       to the third. What they exchange must therefore not depend on which object made it. */
    KovMediaFormats* formats = (KovMediaFormats*)make(callback, &CLSID_KovMediaServices, &IID_KovMediaFormats);
    KovMediaData* media = (KovMediaData*)make(callback, &CLSID_KovMediaServices, &IID_KovMediaData);
    KovDraggedFiles* dragged = (KovDraggedFiles*)make(callback, &CLSID_KovMediaServices, &IID_KovDraggedFiles);
    KovDataObject* data = 0;
    KovDataReader* reader = 0;
    uint16_t id = 0, again = 0;
    uint32_t size = 0, done = 0;
    char name[300], longName[300], extension[40], read[8] = {0};
    int32_t files = -1;
    expect(verdict, formats && media && dragged, "KovMediaFormats, KovMediaData and KovDraggedFiles");
    if (formats) {
        /* Asking for the same name twice must give the same number, and that number must lead back
           to the name. id stays 0 on failure, and the part about the block below is skipped then. */
        expect(verdict,
               formats->vtbl->FormatId(formats, "Probe Format", &id) == KOV_OK && id != 0 &&
                   formats->vtbl->FormatId(formats, "Probe Format", &again) == KOV_OK && again == id &&
                   formats->vtbl->FormatName(formats, id, name, sizeof name) == KOV_OK &&
                   strcmp(name, "Probe Format") == 0,
               "FormatId and FormatName");
        /* The sound format has a known extension. A format that the probe has just named has none,
           which is reported as not found and not as an empty text. */
        expect(verdict,
               formats->vtbl->FormatExtension(formats, KOV_FORMAT_SOUND, extension, sizeof extension) ==
                       KOV_OK &&
                   strcmp(extension, "WAV") == 0 &&
                   formats->vtbl->FormatExtension(formats, "Probe Format", extension, sizeof extension) ==
                       KOV_E_NOT_FOUND,
               "FormatExtension");
        /* A name is given back cut to its most bytes. */
        memset(longName, 'n', sizeof longName - 1);
        longName[sizeof longName - 1] = 0;
        /* longName has 299 letters and the buffer could hold them all, so the cut comes from the
           service: KOV_FORMAT_MOST_NAME counts the terminator, which leaves one letter fewer. */
        expect(verdict,
               formats->vtbl->FormatId(formats, longName, &again) == KOV_OK &&
                   formats->vtbl->FormatName(formats, again, name, sizeof name) == KOV_OK &&
                   strlen(name) == KOV_FORMAT_MOST_NAME - 1,
               "FormatName of a long name");
    }
    if (formats && media && id) {
        KovFormatDesc desc = {id, 0, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL, KOV_FORMAT_MEDIA_ANY};
        /* Puts five bytes in under the new format and reads them through a reader. The first Read
           delivers all five with KOV_OK, and only the second reports the end, so a caller can't
           take the end from the first answer. The block has no terminator, hence memcmp with 5. */
        expect(verdict,
               media->vtbl->NewData(media, &data) == KOV_OK && data &&
                   media->vtbl->PutBlock(media, data, &desc, "probe", 5) == KOV_OK &&
                   data->vtbl->FormatCount(data) == 1 &&
                   media->vtbl->Open(media, data, &desc, &reader) == KOV_OK &&
                   media->vtbl->Size(media, reader, &size) == KOV_OK && size == 5 &&
                   media->vtbl->Read(media, reader, read, 5, &done) == KOV_OK && done == 5 &&
                   memcmp(read, "probe", 5) == 0 &&
                   media->vtbl->Read(media, reader, read, 5, &done) == KOV_E_STREAM_END &&
                   media->vtbl->Close(media, reader) == KOV_OK,
               "NewData, PutBlock and reading it back");
        if (dragged && data)
            expect(verdict, dragged->vtbl->FileCount(dragged, data, &files) == KOV_E_NOT_FOUND,
                   "FileCount of data without dragged files");
    }
    let(data);
    let(dragged);
    let(media);
    let(formats);
}

/* Slot 5 of an object that CallOperation5 calls. */
typedef struct Operation5 {
    /* The pointer to the methods comes first, as in the host's own interfaces, so the address of
       this structure can be passed as a KovUnknown. */
    const void* const* vtbl;
    /* The value that operation5 was called with, kept so that the check can see that the argument
       arrived. */
    intptr_t seen;
} Operation5;

/* Answers with an unusual code, so that finding it as the result of CallOperation5 shows that the
   host passed on this function's own answer and didn't put KOV_OK or an error in its place. */
static KovResult operation5(Operation5* self, intptr_t value) {
    self->seen = value;
    return KOV_RESULT(0x00040777);
}

/* Slots 0 to 4 are empty, which covers QueryInterface and the counting calls. CallOperation5 may
   therefore use nothing but slot 5 of the object; a reference taken on it would call through a
   null pointer. */
static const void* const operation5Slots[6] = {0, 0, 0, 0, 0, (const void*)operation5};

/* The asset callback of an asset whose owner the host never set. */
static void verifyAssetCallback(Verdict* verdict, KovCallback* callback) {
    KovAssetChanges2* changes =
        (KovAssetChanges2*)make(callback, &CLSID_KovAssetCallback, &IID_KovAssetChanges2);
    KovAssetIcon* icon = (KovAssetIcon*)query(changes, &IID_KovAssetIcon);
    KovAssetMediaLink* link = (KovAssetMediaLink*)query(changes, &IID_KovAssetMediaLink);
    Operation5 object = {operation5Slots, 0};
    int32_t iconId = -1, flags = -1;
    expect(verdict, changes && icon && link, "KovAssetCallback");
    if (changes && icon && link) {
        /* The callback was just made and nobody gave it an asset, so each of these must report the
           wrong state and not reach for an owner. */
        expect(verdict,
               changes->vtbl->GetChangeFlags(changes, &flags) == KOV_E_WRONG_STATE &&
                   changes->vtbl->NotifyInstances(changes, 1, 2) == KOV_E_WRONG_STATE &&
                   changes->vtbl->ForgetDefaultRect(changes) == KOV_E_WRONG_STATE &&
                   changes->vtbl->FlushMedia(changes) == KOV_E_WRONG_STATE,
               "KovAssetChanges2 without an owner");
        /* Arguments are judged before the missing owner: a null place for the answer and the
           expression number 101 are bad arguments, while valid ones get KOV_E_CALC_OTHER. iconId
           goes from -1 to 0, so the refusal clears the answer. */
        expect(verdict,
               icon->vtbl->GetIconId(icon, &iconId) == KOV_E_CALC_OTHER && iconId == 0 &&
                   icon->vtbl->GetIconId(icon, 0) == KOV_E_BAD_ARGUMENT &&
                   icon->vtbl->UntrackExpression(icon, 1) == KOV_E_CALC_OTHER &&
                   icon->vtbl->UntrackExpression(icon, 101) == KOV_E_BAD_ARGUMENT,
               "KovAssetIcon without an owner");
        /* The object is on this function's stack, so the call has to be over when CallOperation5
           returns. 42 has to arrive and the unusual result has to come back. */
        expect(verdict,
               link->vtbl->CallOperation5(link, (KovUnknown*)&object, 42) == KOV_RESULT(0x00040777) &&
                   object.seen == 42,
               "CallOperation5");
        expect(verdict,
               link->vtbl->Reserved10(link, 1, 2, 3, 4) == KOV_OK &&
                   link->vtbl->IsLinked(link) == KOV_E_WRONG_STATE,
               "KovAssetMediaLink without an owner");
    }
    let(link);
    let(icon);
    let(changes);
}

/* With a piece open: a variable that it lacks is refused, made for the run when asked for, and read back. */
static void verifyPiece(Verdict* verdict, KovCallback* callback) {
    /* When no piece is open, PieceAccess gives nothing and the function ends without a check, so
       this doesn't count as a failure here. */
    KovPieceLink* link = (KovPieceLink*)query(callback, &IID_KovPieceLink);
    KovPieceAccess* piece = 0;
    KovValue given = {KOV_VALUE_INTEGER, 29};
    KovValue read = {0, 0};
    if (link && link->vtbl->PieceAccess(link, &piece) == KOV_OK && piece) {
        /* The refusal has to be tested first, since the next call makes the variable. The two
           calls differ in one argument, 0 here and 1 there, which says whether a missing variable
           may be made. */
        expect(verdict, piece->vtbl->SetVariable(piece, "ProbeNoted", 0, 0, &given) == KOV_E_NO_VARIABLE,
               "SetVariable of a variable that the piece lacks");
        expect(verdict,
               piece->vtbl->SetVariable(piece, "ProbeNoted", 0, 1, &given) == KOV_OK &&
                   piece->vtbl->GetVariable(piece, "ProbeNoted", 0, &read) == KOV_OK &&
                   read.type == KOV_VALUE_INTEGER && read.payload == 29,
               "SetVariable making a variable, and GetVariable");
    }
    let(piece);
    let(link);
}

/* A host-services object of the probe's own has a handle table of its own, of 32 slots at first: with all of
 * them in use, freed slots come back oldest first, and a block taken out of its slot is the probe's, which it
 * frees through a stream. */
static void verifyHandleReuse(Verdict* verdict, KovCallback* callback) {
    /* Works on a table of its own because the numbers expected below hold only when nobody else
       takes handles from it. memory and index are two interfaces of that one object. */
    KovHandleMemory* memory = (KovHandleMemory*)make(callback, &CLSID_KovHostServices, &IID_KovHandleMemory);
    KovHandleIndex* index = (KovHandleIndex*)query(memory, &IID_KovHandleIndex);
    KovMemoryStreamSetup* owner = 0;
    KovMemHandle block = 0;
    int32_t n = 0, inOrder = 1;
    expect(verdict, memory && index, "a host-services object of one's own");
    if (!memory || !index) {
        let(index);
        let(memory);
        return;
    }
    /* A fresh table must give the numbers 1 to 32 in order. Every slot is then in use, so the next
       New can be served from freed slots. */
    for (n = 1; n <= 32; n++) inOrder &= memory->vtbl->New(memory, 8) == n;
    memory->vtbl->Free(memory, 5);
    memory->vtbl->Free(memory, 3);
    /* 5 was freed before 3, so 5 must come back first; a table that picked the lowest number or
       the last one freed would give 3. The && fixes the order of the two calls to New. */
    expect(verdict, inOrder && memory->vtbl->New(memory, 8) == 5 && memory->vtbl->New(memory, 8) == 3,
           "freed handles come back oldest first");
    /* Takes the memory out of slot 2 without freeing it. From here on the table must treat the
       slot as empty, and the block is the probe's to get rid of. */
    block = index->vtbl->TakeBlock(index, 2);
    expect(verdict,
           block != 0 && memory->vtbl->Size(memory, 2) == 0 && !memory->vtbl->Lock(memory, 2) &&
               index->vtbl->TakeBlock(index, 2) == 0 && index->vtbl->TakeBlock(index, 0) == 0 &&
               index->vtbl->TakeBlock(index, 40) == 0,
           "TakeBlock empties the slot once");
    /* The slot holds nothing now, yet its number is still taken until Free gives it back. With the
       other 31 slots in use, New must then give 2. */
    memory->vtbl->Free(memory, 2);
    expect(verdict, memory->vtbl->New(memory, 8) == 2, "a taken slot is free again");
    owner = (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    /* The stream accepts the block as its own, which shows that it is still a proper block of 8
       bytes, and frees it on release. */
    expect(verdict, owner && owner->vtbl->SetBlock(owner, 8, 1, block, 8, 0) == KOV_OK,
           "a taken block is still a block");
    let(owner);
    for (n = 1; n <= 32; n++) memory->vtbl->Free(memory, n);
    let(index);
    let(memory);
}

/* Linear lists: found, inserted and deleted by position, and refused beyond their ends or when the value is
 * no list. */
static void verifyLinearLists(Verdict* verdict, KovUtilities* utilities) {
    /* Follows one list through lists and, for the count, through ops as well. Positions count from
       1. The contents go from [1, 2] to [9, 1, 2], [9, 1, 1] and [1, 1]; each check needs what the
       one before it left. */
    KovLists* lists = (KovLists*)query(utilities, &IID_KovLists);
    KovListOps* ops = (KovListOps*)query(utilities, &IID_KovListOps);
    KovValue list, props, one, two, nine, got;
    int32_t position = -1;
    expect(verdict, lists && ops, "KovLists");
    if (!lists || !ops || lists->vtbl->NewList(lists, &list) != KOV_OK) {
        let(lists);
        let(ops);
        return;
    }
    utilities->vtbl->ValueFromInt(utilities, 1, &one);
    utilities->vtbl->ValueFromInt(utilities, 2, &two);
    utilities->vtbl->ValueFromInt(utilities, 9, &nine);
    expect(verdict,
           lists->vtbl->Append(lists, &list, &one) == KOV_OK &&
               lists->vtbl->Append(lists, &list, &two) == KOV_OK && lists->vtbl->Count(lists, &list) == 2 &&
               ops->vtbl->Count(ops, &list) == 2,
           "KovLists Append and Count");
    /* On a miss the position must be set to 0, which no element has; it still held 2 from the
       search before. */
    expect(verdict,
           lists->vtbl->Find(lists, &list, &two, &position) == KOV_OK && position == 2 &&
               lists->vtbl->Find(lists, &list, &nine, &position) == KOV_E_BAD_ARGUMENT && position == 0,
           "KovLists Find");
    expect(verdict,
           lists->vtbl->Insert(lists, &list, 1, &nine) == KOV_OK &&
               lists->vtbl->Get(lists, &list, 1, &got) == KOV_OK && integerOf(utilities, &got) == 9 &&
               lists->vtbl->Count(lists, &list) == 3,
           "KovLists Insert before the first");
    /* The list has three elements, so 0 and 4 are the nearest positions outside it. All five calls
       must leave it alone, since the next check counts on [9, 1, 2]. */
    expect(verdict,
           lists->vtbl->Get(lists, &list, 0, &got) == KOV_E_BAD_ARGUMENT &&
               lists->vtbl->Get(lists, &list, 4, &got) == KOV_E_BAD_ARGUMENT &&
               lists->vtbl->Set(lists, &list, 4, &one) == KOV_E_BAD_ARGUMENT &&
               lists->vtbl->Delete(lists, &list, 4) == KOV_E_BAD_ARGUMENT &&
               lists->vtbl->Insert(lists, &list, 0, &one) == KOV_E_BAD_ARGUMENT,
           "KovLists beyond the ends");
    /* Set turns [9, 1, 2] into [9, 1, 1], and deleting the first leaves [1, 1]. Reading 1 at both
       places shows that the elements behind the deleted one moved up. */
    expect(verdict,
           lists->vtbl->Set(lists, &list, 3, &one) == KOV_OK &&
               lists->vtbl->Delete(lists, &list, 1) == KOV_OK &&
               lists->vtbl->Get(lists, &list, 1, &got) == KOV_OK && integerOf(utilities, &got) == 1 &&
               lists->vtbl->Get(lists, &list, 2, &got) == KOV_OK && integerOf(utilities, &got) == 1 &&
               lists->vtbl->Count(lists, &list) == 2,
           "KovLists Set and Delete");
    /* An integer and a null pointer are given where a list is wanted. Count has no way to report
       an error and answers 0; the others refuse, and Find clears the position. */
    expect(verdict,
           lists->vtbl->Append(lists, &one, &two) == KOV_E_BAD_ARGUMENT &&
               lists->vtbl->Count(lists, &one) == 0 &&
               lists->vtbl->Find(lists, &one, &one, &position) == KOV_E_BAD_ARGUMENT && position == 0 &&
               lists->vtbl->Get(lists, 0, 1, &got) == KOV_E_BAD_ARGUMENT,
           "KovLists of no list");
    /* A property list isn't a linear list either: it is refused by Insert and Append, and its
       count here is 0, although KovListOps can count it. */
    if (ops->vtbl->NewPropList(ops, &props) == KOV_OK) {
        expect(verdict,
               lists->vtbl->Insert(lists, &props, 1, &one) == KOV_E_BAD_ARGUMENT &&
                   lists->vtbl->Append(lists, &props, &one) == KOV_E_BAD_ARGUMENT &&
                   lists->vtbl->Count(lists, &props) == 0,
               "KovLists of a property list");
        utilities->vtbl->ValueRelease(utilities, &props);
    }
    utilities->vtbl->ValueRelease(utilities, &list);
    let(lists);
    let(ops);
}

/* A memory stream read and written past its ends, opened in each mode, and through its second interface. */
static void verifyStreamEnds(Verdict* verdict, KovCallback* callback) {
    /* stream and second are two views of the same object with one position and one open state. The
       steps depend on each other: the ten bytes written in the first opening are what the second
       opening reads. */
    KovMemoryStreamSetup* setup =
        (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    KovStream* stream = (KovStream*)query(setup, &IID_KovStream);
    KovStream2* second = (KovStream2*)query(setup, &IID_KovStream2);
    uint32_t done = 99, length = 0, position = 0;
    char bytes[16] = "";
    expect(verdict, setup && stream && second, "KovStream2");
    if (!setup || !stream || !second) {
        let(second);
        let(stream);
        let(setup);
        return;
    }
    /* Before SetBlock there is nothing to open. The first SetBlock gives a block of ten bytes that
       doesn't grow; a second is refused even though the stream isn't open yet. */
    expect(verdict,
           stream->vtbl->Open(stream, 0, 0) == KOV_E_WRONG_STATE &&
               setup->vtbl->SetBlock(setup, 10, 1, 0, 0, 0) == KOV_OK &&
               setup->vtbl->SetBlock(setup, 10, 1, 0, 0, 0) == KOV_E_STREAM_OPEN,
           "SetBlock once");
    /* The first call has a bad access mode and the second a bad seek mode. After both refusals the
       stream must still be closed, or the proper Open below would be turned away. */
    expect(verdict,
           stream->vtbl->Open(stream, 3, 0) == KOV_E_STREAM_BAD_MODE &&
               stream->vtbl->Open(stream, 2, 3) == KOV_E_STREAM_BAD_MODE &&
               stream->vtbl->Tell(stream, &position) == KOV_E_STREAM_NOT_OPEN,
           "Open in a bad mode");
    expect(verdict,
           stream->vtbl->Open(stream, 2, 1) == KOV_OK &&
               stream->vtbl->Open(stream, 2, 1) == KOV_E_STREAM_OPEN &&
               stream->vtbl->Peek(stream, bytes, 1, &done) == KOV_E_STREAM_NOT_ALLOWED,
           "a stream open for writing");
    stream->vtbl->Seek(stream, 8);
    /* From position 8 of 10 there is room for two of the five bytes: "ab" is written, done says 2,
       and the result still reports the lack of room. A further byte finds none and done goes to 0. */
    expect(verdict,
           stream->vtbl->Write(stream, "abcde", 5, &done) == KOV_E_STREAM_NO_ROOM && done == 2 &&
               stream->vtbl->Length(stream, &length) == KOV_OK && length == 10 &&
               stream->vtbl->Write(stream, "f", 1, &done) == KOV_E_STREAM_NO_ROOM && done == 0,
           "a write past a fixed block");
    /* The second interface sees the position 10 that was reached through the first. Closing
       through it closes the one stream, so a Close through the first then finds it no longer open. */
    expect(verdict,
           second->vtbl->Unsupported13(second) == KOV_E_NO_ENTRY_POINT &&
               second->vtbl->Unsupported20(second) == KOV_E_NO_ENTRY_POINT &&
               second->vtbl->Tell(second, &position) == KOV_OK && position == 10 &&
               second->vtbl->CloseWith(second, 7) == KOV_OK &&
               stream->vtbl->Close(stream) == KOV_E_STREAM_NOT_OPEN,
           "KovStream2");
    /* Opened for reading with seek mode 0, the stream refuses both Seek and Write and starts at
       the beginning again. A read of 16 delivers the ten bytes there are together with the end
       code, so done has to be looked at even when the result isn't KOV_OK. Bytes 8 and 9 are the
       "ab" written before. */
    expect(verdict,
           stream->vtbl->Open(stream, 0, 0) == KOV_OK && stream->vtbl->Seek(stream, 8) == KOV_E_STREAM_SEEK &&
               stream->vtbl->Write(stream, "x", 1, &done) == KOV_E_STREAM_NOT_ALLOWED &&
               stream->vtbl->Read(stream, bytes, 16, &done) == KOV_E_STREAM_END && done == 10 &&
               memcmp(bytes + 8, "ab", 2) == 0,
           "a read past the end");
    /* At the very end the same code comes with a count of 0, and neither call moves the position
       beyond 10. */
    expect(verdict,
           stream->vtbl->Peek(stream, bytes, 1, &done) == KOV_E_STREAM_END && done == 0 &&
               stream->vtbl->Read(stream, bytes, 1, &done) == KOV_E_STREAM_END && done == 0 &&
               stream->vtbl->Tell(stream, &position) == KOV_OK && position == 10,
           "a peek and a read at the end");
    stream->vtbl->Close(stream);
    let(second);
    let(stream);
    let(setup);
}

/* What the program tells of itself, and what it refuses. */
static void verifyAppInfo(Verdict* verdict, KovCallback* callback) {
    KovAppInfo* info = (KovAppInfo*)query(callback, &IID_KovAppInfo);
    char text[512] = "";
    /* Four bytes leave room for three letters and the terminator. It is filled with other letters
       first, so that "Cou" can only come from the call. */
    char small[4] = "xxx";
    expect(verdict, info != 0, "KovAppInfo");
    if (!info) return;
    expect(
        verdict,
        info->vtbl->GetInfo(info, KOV_APP_KIND, text, sizeof text) == KOV_OK && strcmp(text, "Author") == 0,
        "the program's kind");
    expect(verdict,
           info->vtbl->GetInfo(info, KOV_APP_PRODUCT_NAME, small, sizeof small) == KOV_OK &&
               strcmp(small, "Cou") == 0,
           "the product's name cut to the buffer");
    /* A path that doesn't fit is refused with KOV_E_WRONG_STATE and not cut like the product's
       name, since part of a path would name a different file. */
    expect(verdict,
           info->vtbl->GetInfo(info, KOV_APP_PROGRAM_PATH, text, sizeof text) == KOV_OK && text[0] != 0 &&
               info->vtbl->GetInfo(info, KOV_APP_PROGRAM_PATH, small, sizeof small) == KOV_E_WRONG_STATE &&
               info->vtbl->GetInfo(info, KOV_APP_VERSION, text, sizeof text) == KOV_OK && text[0] != 0,
           "the program's path and version");
    /* Selector 7 is unknown, but with a null buffer the answer is a bad argument, so the buffer is
       judged before the selector. Selector 2 has a refusal of its own. */
    expect(verdict,
           info->vtbl->GetInfo(info, 7, text, sizeof text) == KOV_E_BAD_SELECTOR &&
               info->vtbl->GetInfo(info, 7, 0, sizeof text) == KOV_E_BAD_ARGUMENT &&
               info->vtbl->GetInfo(info, KOV_APP_KIND, text, 0) == KOV_E_BAD_ARGUMENT &&
               info->vtbl->GetInfo(info, 2, text, sizeof text) == KOV_E_WRONG_STATE,
           "KovAppInfo refusals");
    let(info);
}

/* Only a URL that a browser takes goes to one, whether the machine has a browser or not: nothing here starts,
 * nor for an address that leads nowhere. */
static void verifyBrowser(Verdict* verdict, KovCallback* callback) {
    KovBrowser* browser = (KovBrowser*)query(callback, &IID_KovBrowser);
    char tooLong[2100];
    expect(verdict, browser != 0, "KovBrowser");
    if (!browser) return;
    /* Longer than the program's URLs. */
    memset(tooLong, 'a', sizeof tooLong - 1);
    tooLong[sizeof tooLong - 1] = 0;
    memcpy(tooLong, "https://example.org/", 20);
    /* Refused in turn are no text at all, a text that a browser would read as an option because of
       its dash, a script, an address that can't be read, and a URL of 2099 characters. */
    expect(verdict,
           browser->vtbl->Open(browser, 0) == KOV_E_BAD_ARGUMENT &&
               browser->vtbl->Open(browser, "-new-window") == KOV_E_BAD_ARGUMENT &&
               browser->vtbl->Open(browser, "javascript:alert(1)") == KOV_E_BAD_ARGUMENT &&
               browser->vtbl->Open(browser, (const char*)(uintptr_t)16) == KOV_E_BAD_ARGUMENT &&
               browser->vtbl->Open(browser, tooLong) == KOV_E_BAD_ARGUMENT,
           "KovBrowser refusals");
    let(browser);
}

/* Addresses that a damaged plug-in hands over: its own constant data, which may only be read, and the first
 * page of memory, which is never mapped. The host refuses them, and the probe, like the program, goes on. */
static const char kReadOnlyBuffer[64] = "the probe's constant";
/* Handed to the host as a place for numbers. The functions that use it compare it with 3 at the
   end, to see that a refused call didn't write to it. */
static const int32_t kReadOnlyWord = 3;
/* Small but not 0, so a test for null alone lets it through; the host has to find out by other
   means that nothing can be read or written there. */
#define PROBE_UNMAPPED ((const void*)16)

/* The host's download status, read into words that cannot be written. */
static int readsIntoNowhere(KovCallback* callback) {
    /* Answers 1 only when every call behaved as expected, and 0 also when the object couldn't be
       made, which verifyDamagedAddresses then counts as a failure. */
    KovDownloadStatusQuery* reading =
        (KovDownloadStatusQuery*)make(callback, &CLSID_KovDownloadStatus, &IID_KovDownloadStatusQuery);
    int32_t* readOnly = (int32_t*)(uintptr_t)&kReadOnlyWord;
    uint32_t* unmapped = (uint32_t*)(uintptr_t)PROBE_UNMAPPED;
    int32_t status = -1;
    int refused = 0;
    if (!reading) return 0;
    /* The five places for answers are tried one at a time, with the others null, so one place that
       isn't checked can't hide behind another that is. The last call has a good place and must
       still work, which takes status from -1 to 0. */
    refused = reading->vtbl->Read(reading, readOnly, 0, 0, 0, 0) == KOV_E_BAD_ARGUMENT &&
              reading->vtbl->Read(reading, 0, unmapped, 0, 0, 0) == KOV_E_BAD_ARGUMENT &&
              reading->vtbl->Read(reading, 0, 0, unmapped, 0, 0) == KOV_E_BAD_ARGUMENT &&
              reading->vtbl->Read(reading, 0, 0, 0, readOnly, 0) == KOV_E_BAD_ARGUMENT &&
              reading->vtbl->Read(reading, 0, 0, 0, 0, readOnly) == KOV_E_BAD_ARGUMENT &&
              reading->vtbl->Read(reading, &status, 0, 0, 0, 0) == KOV_OK && status == 0 && kReadOnlyWord == 3;
    let(reading);
    return refused;
}

/* The host's download stream of the program's file, asked to write its answers where they cannot go: it
 * refuses them and keeps what came, which it then hands over whole. */
static int downloadsIntoNowhere(KovCallback* callback) {
    /* Gives 0 unless the download came in whole and every refusal below was right. block stays 0
       until TakeData succeeds, so the cleanup can tell whether there is something to free. */
    KovAppInfo* info = (KovAppInfo*)query(callback, &IID_KovAppInfo);
    KovDownloadControl* control =
        (KovDownloadControl*)make(callback, &CLSID_DownloadStream, &IID_KovDownloadControl);
    KovStream* stream = (KovStream*)query(control, &IID_KovStream);
    KovMemoryStreamSetup* holder = 0;
    int32_t* readOnly = (int32_t*)(uintptr_t)&kReadOnlyWord;
    void* unmapped = (void*)(uintptr_t)PROBE_UNMAPPED;
    char url[1200] = "file://";
    KovMemHandle block = 0;
    int32_t size = 0;
    uint32_t total = 0;
    int refused = 0;
    if (info && control && stream &&
        info->vtbl->GetInfo(info, KOV_APP_PROGRAM_PATH, url + 7, (int32_t)sizeof url - 7) == KOV_OK &&
        control->vtbl->SetUrl(control, url) == KOV_OK && stream->vtbl->Open(stream, 0, 2) == KOV_OK &&
        stream->vtbl->Length(stream, &total) == KOV_OK && control->vtbl->WaitFor(control, (int32_t)total) == KOV_OK) {
        /* The stream is closed before TakeData is asked for the block. The first TakeData has a
           good place for the block but none for the size: it must refuse without giving the data
           up, because the second call has to deliver all of it. */
        refused = control->vtbl->Status(control, readOnly) == KOV_E_BAD_ARGUMENT &&
                  control->vtbl->LockData(control, (void**)unmapped) == KOV_E_BAD_ARGUMENT &&
                  control->vtbl->GetUrl(control, (KovMemHandle*)unmapped) == KOV_E_BAD_ARGUMENT &&
                  stream->vtbl->Tell(stream, (uint32_t*)readOnly) == KOV_E_BAD_ARGUMENT &&
                  stream->vtbl->Length(stream, (uint32_t*)unmapped) == KOV_E_BAD_ARGUMENT &&
                  stream->vtbl->Close(stream) == KOV_OK &&
                  control->vtbl->TakeData(control, &block, readOnly) == KOV_E_BAD_ARGUMENT &&
                  control->vtbl->TakeData(control, &block, &size) == KOV_OK && block && size == (int32_t)total &&
                  kReadOnlyWord == 3;
    }
    /* The block is the probe's now, and goes with a memory stream that it is given to. */
    holder = block ? (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup) : 0;
    /* Passes the block to the stream, whose release on the next line frees it. */
    if (holder) holder->vtbl->SetBlock(holder, 0, 0, block, (uint32_t)size, 64);
    let(holder);
    let(stream);
    let(control);
    let(info);
    return refused;
}

/* The media and viewer services, the dialog services and a sprite's events, asked to write their answers where
 * they cannot go:
 * they refuse them, and what they would have made for them is let go. */
static int servicesIntoNowhere(KovCallback* callback) {
    /* Missing any of the six objects leaves refused at 0, so the check fails and isn't silently
       skipped. With all of them there, the calls run in order until one answers otherwise. */
    KovMediaFormats* formats = (KovMediaFormats*)make(callback, &CLSID_KovMediaServices, &IID_KovMediaFormats);
    KovMediaData* media = (KovMediaData*)make(callback, &CLSID_KovMediaServices, &IID_KovMediaData);
    KovViewer* viewer = (KovViewer*)make(callback, &CLSID_KovViewerService, &IID_KovViewer);
    KovDialogs* dialogs = (KovDialogs*)query(callback, &IID_KovDialogs);
    KovSpriteEvents* events = (KovSpriteEvents*)make(callback, &CLSID_KovSpriteCallback, &IID_KovSpriteEvents);
    KovNotifier* notifier = (KovNotifier*)query(callback, &IID_KovNotifier);
    int32_t* readOnly = (int32_t*)(uintptr_t)&kReadOnlyWord;
    void* unmapped = (void*)(uintptr_t)PROBE_UNMAPPED;
    KovWindow window = 0;
    int refused = 0;
    if (formats && media && viewer && dialogs && events && notifier)
        refused = formats->vtbl->FormatId(formats, "Probe Format", (uint16_t*)readOnly) == KOV_E_BAD_ARGUMENT &&
                  media->vtbl->NewData(media, (KovDataObject**)unmapped) == KOV_E_BAD_ARGUMENT &&
                  viewer->vtbl->OpenFile(viewer, "probe.png", (KovDataObject**)unmapped) == KOV_E_BAD_ARGUMENT &&
                  dialogs->vtbl->GetDialogParent(dialogs, (void**)unmapped, &window) == KOV_E_BAD_ARGUMENT &&
                  dialogs->vtbl->GetDialogParent(dialogs, 0, (KovWindow*)readOnly) == KOV_E_BAD_ARGUMENT &&
                  events->vtbl->PieceAccess(events, (KovPieceAccess**)unmapped) == KOV_E_BAD_ARGUMENT &&
                  notifier->vtbl->AddClient(notifier, (KovNotifyClient*)unmapped, &KOV_NOTIFY_IDLE, 0, 0) ==
                      KOV_E_BAD_ARGUMENT &&
                  kReadOnlyWord == 3;
    let(notifier);
    let(events);
    let(dialogs);
    let(viewer);
    let(media);
    let(formats);
    return refused;
}

/* A drop target and a stream whose method tables lead nowhere, handed to the media services: they refuse them
 * and never call through them. */
static int objectsLeadingNowhere(KovCallback* callback) {
    /* Gathers what Register and PutStream need in good order, a real window, a format number and a
       data object, so that the false object is the one reason left for a refusal. */
    KovMediaFormats* formats = (KovMediaFormats*)make(callback, &CLSID_KovMediaServices, &IID_KovMediaFormats);
    KovMediaData* media = (KovMediaData*)make(callback, &CLSID_KovMediaServices, &IID_KovMediaData);
    KovMediaDragDrop* drops = (KovMediaDragDrop*)make(callback, &CLSID_KovMediaServices, &IID_KovMediaDragDrop);
    KovDialogs* dialogs = (KovDialogs*)query(callback, &IID_KovDialogs);
    struct {
        /* The object itself can be read, as it is on this stack; it is the pointer inside it that
           leads nowhere. Checking the object's address is therefore not enough, and its method
           table has to be checked before any call. */
        const void* vtbl;
    } lost = {PROBE_UNMAPPED};
    KovFormatDesc desc = {0, 0, KOV_FORMAT_ASPECT_CONTENT, KOV_FORMAT_INDEX_ALL, KOV_FORMAT_MEDIA_ANY};
    KovDataObject* data = 0;
    void* instance = 0;
    KovWindow window = 0;
    /* Starts at 7 so that the 0 expected after the refusal shows that Register cleared it and left
       no token that looks valid. */
    KovDropToken token = 7;
    int refused = 0;
    if (formats && media && drops && dialogs &&
        dialogs->vtbl->GetDialogParent(dialogs, &instance, &window) == KOV_OK &&
        formats->vtbl->FormatId(formats, "Probe Format", &desc.format) == KOV_OK &&
        media->vtbl->NewData(media, &data) == KOV_OK)
        refused = drops->vtbl->Register(drops, window, (KovDropTarget*)&lost, &token) == KOV_E_BAD_ARGUMENT &&
                  token == 0 &&
                  media->vtbl->PutStream(media, data, &desc, (KovStream*)&lost) == KOV_E_BAD_ARGUMENT;
    let(data);
    let(dialogs);
    let(drops);
    let(media);
    let(formats);
    return refused;
}

/* The networking service, handed a stream and a status whose method tables lead nowhere: it refuses them before
 * it fetches anything, and never calls through them. */
static int networkIntoNowhere(KovCallback* callback) {
    /* The two Fetch calls swap roles: a false stream with a good status, then a good stream with a
       false status. Each refusal can thus be put down to one argument. Stop must still answer
       KOV_OK after nothing was started. */
    KovNetworking* network = (KovNetworking*)make(callback, &CLSID_KovNetworking, &IID_KovNetworking);
    KovTransferStatus* status =
        (KovTransferStatus*)make(callback, &CLSID_KovDownloadStatus, &IID_KovTransferStatus);
    KovMemoryStreamSetup* setup =
        (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    KovStream2* stream = (KovStream2*)query(setup, &IID_KovStream2);
    struct {
        const void* vtbl;
    } lost = {PROBE_UNMAPPED};
    int refused = 0;
    if (network && status && stream)
        refused = network->vtbl->Fetch(network, "file:///", (KovStream2*)&lost, status) == KOV_E_BAD_ARGUMENT &&
                  network->vtbl->Fetch(network, "file:///", stream, (KovTransferStatus*)&lost) ==
                      KOV_E_BAD_ARGUMENT &&
                  network->vtbl->Stop(network, 0) == KOV_OK;
    let(stream);
    let(setup);
    let(status);
    let(network);
    return refused;
}

/* The core's own callback and the first slot of a host interface, asked with identifiers that cannot be read and
 * for answers where they cannot go: they refuse them. */
static int coreIntoNowhere(KovCallback* callback, KovUtilities* utilities) {
    /* The read-only text serves as the place for a pointer. The last comparison shows that it is
       still the same text after all the refused calls. */
    void** readOnly = (void**)(uintptr_t)kReadOnlyBuffer;
    const KovGuid* unmapped = (const KovGuid*)PROBE_UNMAPPED;
    void* out = 0;
    /* Bad places for answers and bad identifiers are refused by the callback and by the utilities
       alike, and out stays empty when the identifier was at fault. CheckResult is the exception:
       it gives back the result it was passed, KOV_E_NOT_FOUND, even though it can't write its
       other answer. */
    return callback->vtbl->QueryInterface(callback, &IID_KovUtilities, readOnly) == KOV_E_BAD_ARGUMENT &&
           callback->vtbl->QueryInterface(callback, unmapped, &out) == KOV_E_BAD_ARGUMENT && !out &&
           callback->vtbl->CreateInstance(callback, &CLSID_KovMemoryStream, &IID_KovStream, readOnly) ==
               KOV_E_BAD_ARGUMENT &&
           callback->vtbl->CreateInstance(callback, unmapped, &IID_KovStream, &out) == KOV_E_BAD_ARGUMENT && !out &&
           callback->vtbl->CheckResult(callback, KOV_E_NOT_FOUND, readOnly) == KOV_E_NOT_FOUND &&
           utilities->vtbl->QueryInterface(utilities, &IID_KovUtilities, readOnly) == KOV_E_BAD_ARGUMENT &&
           utilities->vtbl->QueryInterface(utilities, unmapped, &out) == KOV_E_BAD_ARGUMENT && !out &&
           strcmp(kReadOnlyBuffer, "the probe's constant") == 0;
}

/* Masks of a drawing context that leads nowhere, or whose method table does. */
static int masksOfNowhere(KovCallback* callback) {
    /* Begins as a failure when the conversion service is missing, since refused is then 0 and the
       loop doesn't run. */
    KovBitmapConvert* convert = (KovBitmapConvert*)query(callback, &IID_KovBitmapConvert);
    const void* noMethods = 0;
    KovGraphics* sources[2];
    KovGraphics* mask = 0;
    int refused = convert != 0;
    /* The first source can't be read at all. The second can, but its method table pointer is null,
       so it is caught one step later than the first. */
    sources[0] = (KovGraphics*)PROBE_UNMAPPED;
    sources[1] = (KovGraphics*)&noMethods;
    /* Tries both kinds of mask for each source and stops at the first wrong answer. mask must
       still be empty after the refusals. */
    for (int at = 0; refused && at < 2; ++at)
        refused = convert->vtbl->MatteMaskOfContext(convert, sources[at], &mask, 0) == KOV_E_BAD_ARGUMENT &&
                  convert->vtbl->PlainMaskOfContext(convert, sources[at], &mask, 1) == KOV_E_BAD_ARGUMENT &&
                  mask == 0;
    let(convert);
    return refused;
}

static void verifyDamagedAddresses(Verdict* verdict, KovCallback* callback, KovUtilities* utilities) {
    /* Needs an open piece as well as the services: without piece access the first check counts as
       failed and the others are passed over. */
    KovAppInfo* info = (KovAppInfo*)query(callback, &IID_KovAppInfo);
    KovMemoryStreamSetup* setup =
        (KovMemoryStreamSetup*)make(callback, &CLSID_KovMemoryStream, &IID_KovMemoryStreamSetup);
    KovStream* stream = (KovStream*)query(setup, &IID_KovStream);
    KovPieceLink* link = (KovPieceLink*)query(callback, &IID_KovPieceLink);
    KovPieceAccess* piece = 0;
    char* readOnly = (char*)(uintptr_t)kReadOnlyBuffer;
    KovValue text = {0, 0}, result = {0, 0};
    KovSymbol symbol = 0;
    uint32_t done = 9, length = 0;
    int32_t icon = 0;
    char path[300] = "";
    if (link) link->vtbl->PieceAccess(link, &piece);
    expect(verdict, info && setup && stream && piece, "the services for damaged addresses");
    if (info && setup && stream && piece) {
        utilities->vtbl->ValueFromString(utilities, "abc", &text);
        utilities->vtbl->SymbolFromName(utilities, "Probe", &symbol);
        /* Each call has something real to deliver, a text, a symbol or the program's kind, and is
           stopped by the buffer alone. LocateFile may give any result but KOV_OK. The text in the
           buffer is compared last, after all four attempts. */
        expect(verdict,
               info->vtbl->GetInfo(info, KOV_APP_KIND, readOnly, 16) == KOV_E_BAD_ARGUMENT &&
                   utilities->vtbl->StringCopy(utilities, &text, readOnly, 16) == KOV_E_BAD_ARGUMENT &&
                   utilities->vtbl->SymbolName(utilities, symbol, readOnly, 16) == KOV_E_BAD_ARGUMENT &&
                   piece->vtbl->LocateFile(piece, "Probe.z32", readOnly, 16) != KOV_OK &&
                   strcmp(kReadOnlyBuffer, "the probe's constant") == 0,
               "a buffer that cannot be written");
        /* Prepares a stream that holds "1234" and goes back to its start, so that the read below
           would have four bytes to deliver and can fail only for its buffer. */
        setup->vtbl->SetBlock(setup, 0, KOV_STREAM_READ_WRITE, 0, 0, 16);
        stream->vtbl->Open(stream, KOV_STREAM_READ_WRITE, KOV_SEEK_RANDOM);
        stream->vtbl->Write(stream, "1234", 4, &done);
        stream->vtbl->Seek(stream, 0);
        /* done held 4 from the write above and must be 0 after the refused read. The length of 4
           shows that the refused write added nothing. */
        expect(verdict,
               stream->vtbl->Read(stream, readOnly, 4, &done) == KOV_E_BAD_ARGUMENT && done == 0 &&
                   stream->vtbl->Write(stream, PROBE_UNMAPPED, 4, &done) == KOV_E_BAD_ARGUMENT &&
                   stream->vtbl->Length(stream, &length) == KOV_OK && length == 4 &&
                   piece->vtbl->Evaluate(piece, (const char*)PROBE_UNMAPPED, &result, 0, 0, 0) ==
                       KOV_E_BAD_ARGUMENT &&
                   piece->vtbl->IconByTitle(piece, (const char*)PROBE_UNMAPPED, &icon) == KOV_E_BAD_ARGUMENT &&
                   piece->vtbl->LocateFile(piece, (const char*)PROBE_UNMAPPED, path, sizeof path) ==
                       KOV_E_BAD_ARGUMENT,
               "bytes and texts that cannot be read");
        /* Announces one argument and gives an address for it that can't be read, so the host has
           to look at the address before it copies the argument. */
        expect(verdict,
               piece->vtbl->PostEvent(piece, symbol, 0, 1, (const KovValue*)PROBE_UNMAPPED) ==
                   KOV_E_BAD_ARGUMENT,
               "event arguments that cannot be read");
        /* These helpers put several refusals into one answer each, so a failure names the group
           and not the single call. Every one makes and releases its own objects, apart from the
           callback and the utilities it is lent. */
        expect(verdict, readsIntoNowhere(callback), "download status words that cannot be written");
        expect(verdict, downloadsIntoNowhere(callback), "download stream answers that cannot be written");
        expect(verdict, servicesIntoNowhere(callback), "media, viewer, dialog and sprite answers that cannot be written, and a client that cannot be read");
        expect(verdict, coreIntoNowhere(callback, utilities), "core identifiers and answers that lead nowhere");
        expect(verdict, objectsLeadingNowhere(callback), "a drop target and a stream that lead nowhere");
        expect(verdict, networkIntoNowhere(callback), "a networking stream and status that lead nowhere");
        expect(verdict, masksOfNowhere(callback), "masks of a drawing context that leads nowhere");
        utilities->vtbl->ValueRelease(utilities, &text);
    }
    let(piece);
    let(link);
    let(stream);
    let(setup);
    let(info);
}

/* Stores the dictionary it is called with where user points, which is the variable file in
   verifyRegistryAddresses. It takes no reference, so the pointer is used only while the registry
   is held. */
static KovResult firstFile(KovDictionary* fileDict, const char* path, uint32_t timeLow, uint32_t timeHigh,
                           int32_t osType, void* user) {
    (void)path, (void)timeLow, (void)timeHigh, (void)osType;
    *(KovDictionary**)user = fileDict;
    return 1;
}

/* Keys, paths, dictionaries and objects that lead nowhere readable, handed to the registry and its
 * dictionaries. */
static void verifyRegistryAddresses(Verdict* verdict, KovCallback* callback) {
    /* This reference comes from the callback and is released at the end, after the last use of
       file. */
    KovRegistry* registry = callback->vtbl->GetRegistry(callback);
    KovDictionary* file = 0;
    const char* nowhere = (const char*)PROBE_UNMAPPED;
    const void* noMethods = 0;
    /* lost points to a variable that holds null, so it looks like an object that can be read but
       has no method table. The dictionary and object entries take the address of a pointer, which
       is why &nowhere and &lost are passed there. */
    const void* lost = &noMethods;
    void* made = 0;
    /* Serves as the source for Set and as the place for Get. It must still be 7 after both have
       refused the key. */
    int32_t number = 7;
    if (registry) registry->vtbl->ForEachFile(registry, firstFile, &file);
    expect(verdict, registry && file, "the registry and a file of it");
    if (registry && file)
        expect(verdict,
               file->vtbl->Set(file, KOV_DICT_INT32, &number, 4, nowhere) == KOV_E_BAD_ARGUMENT &&
                   file->vtbl->Get(file, KOV_DICT_INT32, &number, 4, nowhere) == KOV_E_BAD_ARGUMENT &&
                   file->vtbl->Remove(file, nowhere) == KOV_E_BAD_ARGUMENT && !file->vtbl->InternKey(file, nowhere) &&
                   registry->vtbl->Read(registry, nowhere, 0) == KOV_E_BAD_ARGUMENT &&
                   registry->vtbl->ScanFolder(registry, nowhere, 1, 0, 0) == KOV_E_BAD_ARGUMENT && number == 7 &&
                   file->vtbl->Set(file, KOV_DICT_DICTIONARY, &nowhere, 0, "probeNowhere") == KOV_E_BAD_ARGUMENT &&
                   file->vtbl->Set(file, KOV_DICT_OBJECT, &lost, 0, "probeNowhere") == KOV_E_BAD_ARGUMENT &&
                   registry->vtbl->CreateInstance(registry, (KovDictionary*)lost, 0, &made) == KOV_E_BAD_ARGUMENT &&
                   !made,
               "registry keys, paths, dictionaries and objects that cannot be read");
    if (registry && file)
        expect(verdict, file->vtbl->Reserve(file, 0x7FFFFFFF) == KOV_OK, "a dictionary's Reserve of any count");
    if (registry) registry->vtbl->Release(registry);
}

/* A damaged plug-in that goes on calling the utilities after releasing them: every slot, the last of the widest
 * interface too, answers that the object is dead, and nothing is written. */
static void verifyDeadObject(Verdict* verdict, KovCallback* callback) {
    /* Fetches a reference of its own for this test. When probeVerify got its KovUtilities, it
       still holds it during this call, so the check asks that the pointer fetched here be dead
       after its own release all the same. */
    KovUtilities* utilities = (KovUtilities*)query(callback, &IID_KovUtilities);
    uint8_t rgb[3] = {1, 2, 3};
    void* out = 0;
    if (!utilities) return;
    let(utilities);
    /* Three slots stand for the table: the first, one that would write a colour, and the last. out
       must be empty and the colour's first byte still 1, which shows that the dead object wrote to
       neither. */
    expect(verdict,
           utilities->vtbl->QueryInterface(utilities, &IID_KovUtilities, &out) == KOV_E_DEAD_OBJECT && !out &&
               utilities->vtbl->PaletteColor(utilities, 0, rgb) == KOV_E_DEAD_OBJECT &&
               utilities->vtbl->Reserved47(utilities, 0) == KOV_E_DEAD_OBJECT && rgb[0] == 1,
           "a released KovUtilities");
}

/* Runs all groups in a fixed order and returns the number of failures, with 0 meaning that
   everything answered as expected. *checks receives how many checks were made, which varies with
   what was available. failed must have room for at least one byte; it gets the names of the failed
   checks, separated by commas and cut to size. */
int32_t probeVerify(KovCallback* callback, char* failed, size_t size, int32_t* checks) {
    Verdict verdict = {0, 0, failed, size};
    KovUtilities* utilities = (KovUtilities*)query(callback, &IID_KovUtilities);
    /* Has to come before the first check, because expect appends after the text it finds here. */
    failed[0] = 0;
    verifyHandles(&verdict, callback);
    verifyHandleReuse(&verdict, callback);
    verifyProgress(&verdict, callback);
    expect(&verdict, utilities != 0, "KovUtilities");
    /* The groups that take utilities use it without testing it, so they are run only when it was
       obtained. The single failure noted above then stands for all of them. */
    if (utilities) {
        verifyValues(&verdict, utilities);
        verifyPropertyLists(&verdict, utilities);
        verifyLinearLists(&verdict, utilities);
        verifyDrawing(&verdict, callback, utilities);
        verifyTrace(&verdict, utilities);
        verifyWindowServices(&verdict, callback, utilities);
        verifyDamagedAddresses(&verdict, callback, utilities);
    }
    verifyRegistryAddresses(&verdict, callback);
    verifyStream(&verdict, callback);
    verifyStreamEnds(&verdict, callback);
    verifyAppInfo(&verdict, callback);
    verifyBrowser(&verdict, callback);
    verifyDownload(&verdict, callback);
    verifyDownloadStream(&verdict, callback);
    verifyMediaServices(&verdict, callback);
    verifyAssetCallback(&verdict, callback);
    verifyPiece(&verdict, callback);
    /* Comes last, when all the other groups are done with the utilities. The reference held here
       is released after it, on the next line. */
    verifyDeadObject(&verdict, callback);
    let(utilities);
    *checks = verdict.checks;
    return verdict.failures;
}
