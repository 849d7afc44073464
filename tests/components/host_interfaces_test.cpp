#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>

#include "components/assets/sprite_calls.h"
#include "components/core/core_state.h"
#include "components/core/kov_core.h"
#include "components/events/plugin_events.h"
#include "components/host/host_classes.h"
#include "components/host/host_services.h"
#include "components/host/host_table.h"
#include "components/host/image_copy.h"
#include "components/host/sprite_callbacks.h"
#include "components/host/value_services.h"
#include "components/hosting.h"
#include "components/plugin_folder.h"
#include "components/values/kov_values.h"
#include "core/memory.h"
#include "core/symbols.h"
#include "graphics/colors/program_palette.h"
#include "graphics/offscreen/memory_dc.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "platform/base/scope.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/image_library.h"
#include "platform/windows/window.h"
#include "support/address_space_limit.h"
#include "support/alert_recorder.h"
#include "support/dialog_play.h"
#include "support/guarded_pages.h"
#include "support/window_fixture.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/progress_bar.h"
#include "toolkit/controls/widgets.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

template <typename Table>
constexpr size_t slots() {
    return sizeof(Table) / sizeof(void (*)());
}

TEST(HostInterfaces, EachTableHasTheSlotsOfItsInterface) {
    const std::pair<size_t, size_t> tables[] = {
        {slots<KovHandleMemoryVtbl>(), 3 + 8},
        {slots<KovHandleIndexVtbl>(), 3 + 1},
        {slots<KovProgressVtbl>(), 3 + 6},
        {slots<KovUtilitiesVtbl>(), 3 + 45},
        {slots<KovListOpsVtbl>(), 3 + 10},
        {slots<KovPieceLinkVtbl>(), 3 + 2},
        {slots<KovBitmapConvertVtbl>(), 3 + 4},
        {slots<KovAppInfoVtbl>(), 3 + 1},
        {slots<KovUtilitiesOldVtbl>(), 3 + 8},
        {slots<KovValuesVtbl>(), 3 + 21},
        {slots<KovPlayerStubsVtbl>(), 3 + 11},
        {slots<KovDialogsVtbl>(), 3 + 5},
        {slots<KovNotifierVtbl>(), 3 + 3},
        {slots<KovListsVtbl>(), 3 + 8},
        {slots<KovPropListsVtbl>(), 3 + 11},
        {slots<KovValueCoerceVtbl>(), 3 + 1},
        {slots<KovBrowserVtbl>(), 3 + 1},
        {slots<KovMessageBoxVtbl>(), 3 + 1},
        {slots<KovAssetChangesVtbl>(), 3 + 4},
        {slots<KovAssetChanges2Vtbl>(), 3 + 6},
        {slots<KovAssetOwnerVtbl>(), 3 + 1},
        {slots<KovAssetIconVtbl>(), 3 + 8},
        {slots<KovAssetMediaLinkVtbl>(), 3 + 10},
        {slots<KovSpriteHostVtbl>(), 3 + 5},
        {slots<KovSpriteEventsVtbl>(), 3 + 3},
        {slots<KovPieceAccessVtbl>(), 3 + 13},
        {slots<KovGraphicsVtbl>(), 3 + 5},
        {slots<KovGraphicsSetupVtbl>(), 3 + 2},
        {slots<KovStreamVtbl>(), 3 + 10},
        {slots<KovStream2Vtbl>(), 3 + 18},
        {slots<KovMemoryStreamSetupVtbl>(), 3 + 6},
        {slots<KovChunkStreamSetupVtbl>(), 3 + 2},
        {slots<KovStreamReadAheadVtbl>(), 3 + 3},
        {slots<KovInvalidateVtbl>(), 3 + 2},
        {slots<KovDisplayObjectSetupVtbl>(), 3 + 1},
        {slots<KovMediaFormatsVtbl>(), 3 + 3},
        {slots<KovMediaDataVtbl>(), 3 + 7},
        {slots<KovMediaDragDropVtbl>(), 3 + 2},
        {slots<KovDraggedFilesVtbl>(), 3 + 2},
        {slots<KovDropTargetVtbl>(), 3 + 4},
        {slots<KovDictionaryVtbl>(), 12},
        {slots<KovRegistryVtbl>(), 21},
        {slots<KovListVtbl>(), 10},
        {slots<KovCallbackVtbl>(), 7},
        {slots<KovAllocatorVtbl>(), 5},
        // What the host calls of a plug-in's asset (its slots 3 to 25) and of its sprite instances (3 to 12).
        {slots<KovAssetVtbl>(), 3 + 23},
        {slots<KovSpriteInstanceVtbl>(), 3 + 10},
    };
    for (size_t index = 0; index < std::size(tables); ++index)
        EXPECT_EQ(tables[index].first, tables[index].second) << "table " << index;
    EXPECT_EQ(sizeof(KovClassInfo), 40u);
    EXPECT_EQ(offsetof(KovFormatDesc, aspect), 2 * sizeof(void*));
    EXPECT_EQ(sizeof(KovGuid), 16u);
    // The records handed to a sprite keep their order, with the pointers in them pointer-wide.
    EXPECT_EQ(offsetof(KovSpriteEventRecord, ticks), 16u);
    EXPECT_EQ(offsetof(KovSpriteEventRecord, context) % sizeof(void*), 0u);
    EXPECT_EQ(offsetof(KovSpriteEventRecord, modifiers),
              offsetof(KovSpriteEventRecord, context) + sizeof(void*));
    EXPECT_EQ(offsetof(KovSpriteDrawInfo, ink), 24u);
    EXPECT_EQ(offsetof(KovSpriteDrawInfo, reserved3), 40u);
    EXPECT_EQ(offsetof(KovSpriteDrawInfo, source) % sizeof(void*), 0u);
    EXPECT_EQ(sizeof(KovSpriteEventMode), 8u);
}

struct HostObjects : testing::Test {
    PluginFolder folder;
    void SetUp() override { ASSERT_TRUE(kovHostStartup()); }
};

TEST_F(HostObjects, EachQueryMakesANewObjectAndTheHostStaysWhileOneLives) {
    KovPtr<KovHandleMemory> memory = kovMake<KovHandleMemory>(CLSID_KovHostServices, IID_KovHandleMemory);
    ASSERT_TRUE(memory);
    const int32_t before = kovLiveInterfaces();
    KovPtr<KovHandleMemory> again = memory.query<KovHandleMemory>(IID_KovHandleMemory);
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), memory.get());
    EXPECT_EQ(kovLiveInterfaces(), before + 1);
    KovPtr<KovLifecycle> none;
    EXPECT_EQ(kovCreate(CLSID_KovHostServices, IID_KovTool, none.out()), KOV_E_NO_INTERFACE);
    // The host refuses to unload while any object lives.
    const KovCanUnloadNowFn canUnload = hostEntries().canUnloadNow;
    EXPECT_EQ(canUnload(), KOV_E_CANNOT_UNLOAD);
    again.reset();
    memory.reset();
    EXPECT_EQ(kovLiveInterfaces(), before - 1);
    EXPECT_EQ(canUnload(), kovLiveInterfaces() > 0 ? KOV_E_CANNOT_UNLOAD : KOV_OK);
}

// Every interface of every host class is had by a query of any other of the class, as an object of its own
// that holds the instance until it is released; releasing them all leaves no object alive.
TEST_F(HostObjects, EveryInterfaceOfEveryClassIsQueriedAndReleased) {
    const int32_t before = kovLiveInterfaces();
    for (const HostClass* hostClass : hostClasses()) {
        if (hostClass->interfaces.empty()) continue;
        SCOPED_TRACE(testing::Message() << std::hex << hostClass->classId->data1);
        KovUnknown* first = nullptr;
        ASSERT_EQ(kovCreate(*hostClass->classId, *hostClass->interfaces.front().iid,
                            reinterpret_cast<void**>(&first)),
                  KOV_OK);
        std::vector<KovUnknown*> objects;
        for (const HostInterface& entry : hostClass->interfaces) {
            KovUnknown* object = nullptr;
            EXPECT_EQ(first->vtbl->QueryInterface(first, entry.iid, reinterpret_cast<void**>(&object)),
                      KOV_OK);
            if (!object) continue;
            EXPECT_EQ(std::ranges::count(objects, object), 0);
            EXPECT_EQ(object->vtbl->AddRef(object), 2);
            EXPECT_EQ(object->vtbl->Release(object), 1);
            objects.push_back(object);
        }
        EXPECT_EQ(kovLiveInterfaces(), before + 1 + int32_t(objects.size()));
        for (KovUnknown* object : objects) EXPECT_EQ(object->vtbl->Release(object), 0);
        EXPECT_EQ(first->vtbl->Release(first), 0);
        EXPECT_EQ(kovLiveInterfaces(), before);
    }
}

TEST_F(HostObjects, AnObjectAlreadyDestroyedAnswersThatItIsDead) {
    KovHandleMemory* memory = nullptr;
    ASSERT_EQ(kovCreate(CLSID_KovHostServices, IID_KovHandleMemory, reinterpret_cast<void**>(&memory)),
              KOV_OK);
    KovUnknown* instance = nullptr;
    ASSERT_EQ(memory->vtbl->QueryInterface(memory, &IID_IUnknown, reinterpret_cast<void**>(&instance)),
              KOV_OK);
    instance->vtbl->Release(instance);
    EXPECT_EQ(memory->vtbl->Release(memory), 0);
    // Both the interface object and the instance under it have gone.
    void* out = nullptr;
    EXPECT_EQ(memory->vtbl->QueryInterface(memory, &IID_IUnknown, &out), KOV_E_DEAD_OBJECT);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(memory->vtbl->Release(memory), KOV_E_DEAD_OBJECT);
    EXPECT_EQ(instance->vtbl->AddRef(instance), KOV_E_DEAD_OBJECT);

    // Also the last slots of the widest interface, which lie far beyond those of the others.
    KovUtilities* utilities = nullptr;
    ASSERT_EQ(kovCreate(CLSID_KovHostServices, IID_KovUtilities, reinterpret_cast<void**>(&utilities)),
              KOV_OK);
    EXPECT_EQ(utilities->vtbl->Release(utilities), 0);
    uint8_t rgb[3] = {1, 2, 3};
    EXPECT_EQ(utilities->vtbl->PaletteColor(utilities, 0, rgb), KOV_E_DEAD_OBJECT);
    EXPECT_EQ(utilities->vtbl->Reserved47(utilities, 0), KOV_E_DEAD_OBJECT);
    EXPECT_EQ(rgb[0], 1);
}

TEST_F(HostObjects, TheHostRegistersItsClassesAndInterfacesInTheirOrder) {
    const std::vector<KovGuid> order = {
        CLSID_KovHostServices,  CLSID_KovAssetCallback, CLSID_KovSpriteCallback, CLSID_KovPieceAccess,
        CLSID_KovDrawContext,   CLSID_KovMemoryStream,  CLSID_KovChunkStream,    CLSID_DownloadStream,
        CLSID_KovDisplayObject, CLSID_KovDownloadStatus};
    std::vector<KovGuid> registered;
    for (const HostClass* hostClass : hostClasses())
        if (std::ranges::find(order, *hostClass->classId) != order.end())
            registered.push_back(*hostClass->classId);
    EXPECT_EQ(registered, order);
    // One class alone is visited with its interfaces, and a visit's answer ends the walk.
    std::vector<KovGuid> visited;
    const auto visitInterface = [&](const HostClass&, const HostInterface& entry) {
        visited.push_back(*entry.iid);
        return KOV_OK;
    };
    EXPECT_EQ(kovRegisterHostInterfaces(&CLSID_DownloadStream, {}, visitInterface), KOV_OK);
    EXPECT_EQ(visited, (std::vector<KovGuid>{IID_KovStream, IID_KovDownloadControl, IID_KovTransferStatus,
                                             IID_KovStreamReadAhead}));
    int classes = 0;
    const auto stopAtSecond = [&](const HostClass&) { return ++classes == 2 ? KOV_E_NOT_FOUND : KOV_OK; };
    EXPECT_EQ(kovRegisterHostInterfaces(nullptr, stopAtSecond, {}), KOV_E_NOT_FOUND);
    EXPECT_EQ(classes, 2);
    // The table handed to the core has an entry for each class and each interface, and an empty last one.
    KovAllocator* allocator = kovHostCore()->allocator;
    KovClassInfo* table = nullptr;
    ASSERT_EQ(hostEntries().getClassInfo(allocator, &table), KOV_OK);
    size_t expected = 0;
    for (const HostClass* hostClass : hostClasses()) expected += 1 + hostClass->interfaces.size();
    size_t count = 0;
    while (table[count].classId != KovGuid{} || table[count].interfaceId != KovGuid{}) ++count;
    EXPECT_EQ(count, expected);
    EXPECT_EQ(table[0].interfaceId, IID_IClassFactory);
    EXPECT_EQ(table[1].interfaceId, IID_KovHandleMemory);
    allocator->vtbl->Free(allocator, table);
    const auto interfaces = hostServicesClass().interfaces;
    ASSERT_GE(interfaces.size(), 18u);
    EXPECT_EQ(*interfaces[7].iid, IID_KovAppInfo);
    EXPECT_EQ(*interfaces[17].iid, IID_KovMessageBox);
}

TEST_F(HostObjects, HandlesAreReusedOldestFirstAndATakenBlockIsNotFreed) {
    KovPtr<KovHandleMemory> memory = kovMake<KovHandleMemory>(CLSID_KovHostServices, IID_KovHandleMemory);
    KovPtr<KovHandleIndex> index = memory.query<KovHandleIndex>(IID_KovHandleIndex);
    ASSERT_TRUE(memory && index);
    std::vector<int32_t> handles;
    for (int n = 0; n < 32; ++n) handles.push_back(memory->New(memory.get(), 10));
    EXPECT_EQ(handles.front(), 1);
    memory->Free(memory.get(), 5);
    memory->Free(memory.get(), 3);
    EXPECT_EQ(memory->New(memory.get(), 4), 5);
    EXPECT_EQ(memory->New(memory.get(), 4), 3);
    const KovMemHandle taken = index->TakeBlock(index.get(), 7);
    EXPECT_NE(taken, 0u);
    EXPECT_EQ(memory->Size(memory.get(), 7), 0);
    memory->Free(memory.get(), 7);
    EXPECT_EQ(memSize(MemHandle(taken)), 10u);
    memFree(MemHandle(taken));
    EXPECT_EQ(memory->Lock(memory.get(), 0), nullptr);
    EXPECT_EQ(memory->Resize(memory.get(), 99, 4), 0);

    // The table grows by 32 slots up to 8160 and no further; a freed slot is then the only one to be had.
    int32_t last = 0;
    while (const int32_t handle = memory->New(memory.get(), 1)) last = handle;
    EXPECT_EQ(last, 8160);
    memory->Free(memory.get(), 100);
    EXPECT_EQ(memory->New(memory.get(), 1), 100);
    EXPECT_EQ(memory->New(memory.get(), 1), 0);
}

TEST_F(HostObjects, ValuesRoundTripThroughTheValueServices) {
    KovPtr<KovValues> values = kovMake<KovValues>(CLSID_KovHostServices, IID_KovValues);
    ASSERT_TRUE(values);
    // A symbol is named by the identifier that its name begins with; a name without one is refused.
    symdictStartup();
    KovSymbol symbol = 0, again = 0;
    char name[16] = {};
    ASSERT_EQ(values->SymbolFromName(values.get(), "Probe beta", &symbol), KOV_OK);
    ASSERT_EQ(values->SymbolFromName(values.get(), "PROBE", &again), KOV_OK);
    EXPECT_EQ(symbol, again);
    ASSERT_EQ(values->SymbolName(values.get(), symbol, name, sizeof name), KOV_OK);
    EXPECT_STREQ(name, "Probe");
    // An address on the first page of memory, which is never mapped, names no text.
    const auto* unreadable = reinterpret_cast<const char*>(16);
    for (const char* none : {"", " beta", "9lives", unreadable}) {
        EXPECT_EQ(values->SymbolFromName(values.get(), none, &symbol), KOV_E_BAD_ARGUMENT) << none;
        EXPECT_EQ(symbol, 0);
    }
    KovValue value;
    int32_t number = 0;
    // A float is truncated, and one that does not fit becomes what a calculation makes of it.
    const std::pair<double, int32_t> floats[] = {{2.9, 2},  {-2.9, -2}, {5e9, 705032704},
                                                 {1e20, 0}, {-1e20, 0}, {std::nan(""), 0}};
    for (const auto& [real, integer] : floats) {
        values->ValueFromFloat(values.get(), uint32_t(std::bit_cast<uint64_t>(real)),
                               uint32_t(std::bit_cast<uint64_t>(real) >> 32), &value);
        EXPECT_EQ(values->ValueToInt(values.get(), &value, &number), KOV_OK);
        EXPECT_EQ(number, integer) << real;
        EXPECT_EQ(valueToInteger(Value(real)), integer) << real;
        values->ValueRelease(values.get(), &value);
    }

    // A float that a module gave without its block is no number.
    const KovValue blockless{KOV_VALUE_FLOAT, 0};
    double real = 1;
    number = 1;
    EXPECT_EQ(values->ValueToInt(values.get(), &blockless, &number), KOV_E_NOT_A_NUMBER);
    EXPECT_EQ(values->ValueToFloat(values.get(), &blockless, &real), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(std::pair(number, real), std::pair(0, 0.0));

    // Nor is one whose block the host did not make, or has freed: it is neither read nor freed.
    double notTheHosts = 4.5;
    KovValue forged{KOV_VALUE_FLOAT, reinterpret_cast<intptr_t>(&notTheHosts)};
    KovValue freed = *kovValueFromFloat(1.5);
    const KovValue stale = freed;
    values->ValueRelease(values.get(), &freed);
    for (const KovValue& bad : {forged, stale}) {
        real = 1;
        EXPECT_EQ(values->ValueToFloat(values.get(), &bad, &real), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(real, 0.0);
        Value taken(7);
        KovValue given = bad;
        EXPECT_EQ(kovToValue(given, taken, Ownership::Take), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(kovValueToText(bad).substr(0, 4), "<2, ");
        given = bad;
        values->ValueRelease(values.get(), &given);
    }
    EXPECT_EQ(notTheHosts, 4.5);

    // Nor is a string a text of the program's that the host did not make for a value, such as a list's token
    // given as a string or a block of the program's own: it is neither read nor freed.
    const MemHandle programsOwn = strNewHandle("the program's");
    Value emptyList = valueNewList();
    KovValue listToken{};
    ASSERT_EQ(valueToKov(emptyList, listToken), KOV_OK);
    KovValue freedText = *kovValueFromString("gone");
    const KovValue staleText = freedText;
    values->ValueRelease(values.get(), &freedText);
    const KovValue wrongTexts[] = {
        {KOV_VALUE_STRING, intptr_t(programsOwn.bits())},
        {KOV_VALUE_STRING, listToken.payload},
        {KOV_VALUE_STRING, intptr_t(uint64_t(programsOwn.bits()) | uint64_t(1) << 32)},
        staleText,
    };
    for (const KovValue& bad : wrongTexts) {
        int32_t length = 7;
        EXPECT_EQ(values->StringLength(values.get(), &bad, &length), KOV_E_NOT_A_STRING);
        EXPECT_EQ(length, 0);
        Value taken(7);
        KovValue given = bad;
        EXPECT_EQ(kovToValue(given, taken, Ownership::Take), KOV_E_BAD_ARGUMENT);
        given = bad;
        values->ValueRelease(values.get(), &given);
        given = bad;
        EXPECT_EQ(values->ValueDuplicate(values.get(), &given), KOV_OK);
        EXPECT_EQ(given.payload, bad.payload) << "nothing copied";
    }
    EXPECT_EQ(textBeforeNul(memData(programsOwn)), "the program's");
    memFree(programsOwn);
    EXPECT_EQ(kovValueToText(listToken), "[]");
    kovValueRelease(listToken);

    value = {KOV_VALUE_INTEGER, 1};
    EXPECT_EQ(values->ValueFromString(values.get(), unreadable, &value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(value.type, 0);
    values->ValueFromString(values.get(), "abcdef", &value);
    EXPECT_EQ(values->ValueToInt(values.get(), &value, &number), KOV_E_NOT_A_NUMBER);
    char small[4];
    EXPECT_EQ(values->StringCopy(values.get(), &value, small, sizeof small), KOV_OK);
    EXPECT_STREQ(small, "abc") << "the size is the whole buffer";
    Value script;
    EXPECT_EQ(kovToValue(value, script), KOV_OK);
    EXPECT_EQ(script.text(), "abcdef");
    values->ValueRelease(values.get(), &value);

    Value point = valueNewPoint({10, 20});
    ASSERT_EQ(valueToKov(point, value), KOV_OK);
    KovPoint words;
    EXPECT_EQ(values->ValueToPoint(values.get(), &value, &words), KOV_OK);
    EXPECT_EQ(std::pair(words.v, words.h), std::pair(20, 10));
    KovRect rect;
    EXPECT_EQ(values->ValueToRect(values.get(), &value, &rect), KOV_E_NOT_A_RECT);
    values->ValueRelease(values.get(), &value);

    const KovRect given{1, 2, 3, 4};
    values->ValueFromRect(values.get(), &given, &value);
    EXPECT_EQ(kovToValue(value, script, Ownership::Take), KOV_OK);
    EXPECT_EQ(value.type, KOV_VALUE_VOID);
    EXPECT_EQ(rectValueGet(script), (Rect{2, 1, 4, 3}));
    EXPECT_EQ(kovLiveValueTokens(), 0u);

    // The formatter's text of each kind.
    symdictStartup();
    KovValue abc{KOV_VALUE_SYMBOL, intptr_t(raw(symIntern("abc")))};
    Value list = valueNewList();
    ASSERT_EQ(list.object()->append(Value(1)), Error::None);
    ASSERT_EQ(list.object()->append(Value(2)), Error::None);
    KovValue listValue;
    ASSERT_EQ(valueToKov(list, listValue), KOV_OK);
    const struct {
        KovValue value;
        const char* text;
    } texts[] = {
        {KovValue{}, "<0, 0>"},
        {KovValue{KOV_VALUE_VOID + 42, 0x1f}, "<42, 1F>"},
        {kovValueFromInt(-7), "-7"},
        {abc, "#abc"},
        {*kovValueFromString("ab"), "\"ab\""},
        {*kovValueFromFloat(2.5), "2.5"},
        {*kovValueFromFloat(1.0 / 3), "0.33333333333"},
        {KovValue{KOV_VALUE_FLOAT, 0}, "<2, 0>"},
        {listValue, "[1, 2]"},
        {KovValue{KOV_VALUE_LIST, 0}, ""},
        {KovValue{KOV_VALUE_RECT, 0}, ""},
    };
    for (auto& [shown, text] : texts) {
        EXPECT_EQ(kovValueToText(shown), text);
        KovValue release = shown;
        kovValueRelease(release);
    }
}

// Coerce converts a copy as the language does, to an integer, a text or a real, and leaves its input as it
// was.
TEST_F(HostObjects, CoerceConvertsACopyToAnIntegerATextOrARealOnly) {
    KovPtr<KovValueCoerce> coerce = kovMake<KovValueCoerce>(CLSID_KovHostServices, IID_KovValueCoerce);
    ASSERT_TRUE(coerce);
    KovValue seven = kovValueFromInt(7);
    KovValue twelve = *kovValueFromString("12");
    KovValue half = *kovValueFromString("2.5");
    const struct {
        KovValue* value;
        int32_t code;
        KovResult result;
        const char* text;
    } cases[] = {
        {&seven, KOV_TYPE_STRING, KOV_OK, "\"7\""},
        {&twelve, KOV_TYPE_INTEGER, KOV_OK, "12"},
        {&half, KOV_TYPE_FLOAT, KOV_OK, "2.5"},
        {&seven, KOV_TYPE_SYMBOL, KOV_E_BAD_ARGUMENT, "<0, 0>"},
        {&seven, KOV_TYPE_LIST, KOV_E_BAD_ARGUMENT, "<0, 0>"},
    };
    for (const auto& test : cases) {
        KovValue out{KOV_VALUE_INTEGER, 99};
        EXPECT_EQ(coerce->Coerce(coerce.get(), test.value, test.code, &out), test.result) << test.text;
        EXPECT_EQ(kovValueToText(out), test.text);
        kovValueRelease(out);
    }
    EXPECT_EQ(kovValueToText(seven), "7");
    EXPECT_EQ(kovValueToText(twelve), "\"12\"");
    // A value that cannot be read, or an out value that cannot be written, is refused, and nothing is made.
    const size_t tokens = kovLiveValueTokens();
    const GuardedPages pages(1);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ));
    auto* readOnly = static_cast<KovValue*>(static_cast<void*>(pages.page(0)));
    KovValue out{};
    EXPECT_EQ(coerce->Coerce(coerce.get(), reinterpret_cast<KovValue*>(uintptr_t(16)), KOV_TYPE_STRING, &out),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(coerce->Coerce(coerce.get(), &twelve, KOV_TYPE_STRING, readOnly), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(kovLiveValueTokens(), tokens);
    kovValueRelease(twelve);
    kovValueRelease(half);
}

TEST_F(HostObjects, AHandleBecomesAStringOnlyWithItsTerminator) {
    KovPtr<KovHandleMemory> memory = kovMake<KovHandleMemory>(CLSID_KovHostServices, IID_KovHandleMemory);
    KovPtr<KovUtilities> utilities = memory.query<KovUtilities>(IID_KovUtilities);
    ASSERT_TRUE(memory && utilities);
    const int32_t handle = memory->New(memory.get(), 4);
    std::memcpy(memory->Lock(memory.get(), handle), "abcd", 4);
    KovValue value;
    EXPECT_EQ(utilities->ValueFromHandle(utilities.get(), handle, &value), KOV_E_NOT_A_STRING);
    memory->Resize(memory.get(), handle, 8);
    EXPECT_EQ(utilities->ValueFromHandle(utilities.get(), handle, &value), KOV_OK);
    EXPECT_EQ(kovStringText(value), "abcd");
    EXPECT_EQ(memory->Size(memory.get(), handle), 0);
    kovValueRelease(value);
}

struct StreamCase {
    uint32_t fixed, blockSize, length, growBy, at, count;
    uint32_t written, endLength;
    KovResult result;
    uint32_t endBlockSize;  // a growing write makes room for the data and one more step
    uint32_t takenSize;     // a growable block is handed over as large as its data, at least 8 bytes
};

TEST_F(HostObjects, MemoryStreamWritesGrowOrStopAtTheirCapacity) {
    const StreamCase cases[] = {
        {0, 512, 512, 1024, 512, 100, 100, 612, KOV_OK, 1636, 612},
        {0, 16, 0, 16, 0, 17, 17, 17, KOV_OK, 33, 17},
        {0, 16, 0, 16, 0, 3, 3, 3, KOV_OK, 16, 8},
        {10, 10, 0, 0, 8, 5, 2, 10, KOV_E_STREAM_NO_ROOM, 10, 10},
        {10, 10, 0, 0, 12, 5, 0, 10, KOV_E_STREAM_NO_ROOM, 10, 10},
        // A block said to hold more than it does is as large as it is.
        {10, 50, 100, 0, 40, 20, 10, 50, KOV_E_STREAM_NO_ROOM, 50, 50},
    };
    for (const StreamCase& test : cases) {
        KovPtr<KovStream> stream = kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream);
        KovPtr<KovMemoryStreamSetup> setup = stream.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
        ASSERT_TRUE(stream && setup);
        const MemHandle block = memAlloc(test.blockSize);
        ASSERT_EQ(setup->SetBlock(setup.get(), test.fixed, 1, block.bits(), test.length, test.growBy),
                  KOV_OK);
        ASSERT_EQ(stream->Open(stream.get(), 2, 1), KOV_OK);
        ASSERT_EQ(stream->Seek(stream.get(), test.at), KOV_OK);
        const std::vector<uint8_t> data(test.count, 7);
        uint32_t written = 99;
        EXPECT_EQ(stream->Write(stream.get(), data.data(), test.count, &written), test.result);
        EXPECT_EQ(written, test.written);
        uint32_t length = 0;
        stream->Length(stream.get(), &length);
        EXPECT_EQ(length, test.endLength);
        EXPECT_EQ(memSize(block), test.endBlockSize);
        KovMemHandle taken = 0;
        ASSERT_EQ(setup->TakeBlock(setup.get(), &taken, &length), KOV_OK);
        EXPECT_EQ(taken, block.bits());
        EXPECT_EQ(length, test.endLength);
        EXPECT_EQ(memSize(block), test.takenSize);
        memFree(block);
    }
}

TEST_F(HostObjects, MemoryStreamEdges) {
    KovPtr<KovStream> stream = kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream);
    KovPtr<KovMemoryStreamSetup> setup = stream.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
    ASSERT_TRUE(stream && setup);
    EXPECT_EQ(stream->Open(stream.get(), 0, 0), KOV_E_WRONG_STATE);
    ASSERT_EQ(setup->SetBlock(setup.get(), 0, 0, 0, 0, 16), KOV_OK);
    EXPECT_EQ(setup->SetBlock(setup.get(), 0, 0, 0, 0, 16), KOV_E_STREAM_OPEN);
    EXPECT_EQ(stream->Open(stream.get(), 2, 0), KOV_E_STREAM_NOT_ALLOWED);
    EXPECT_EQ(stream->Open(stream.get(), 0, 3), KOV_E_STREAM_BAD_MODE);
    ASSERT_EQ(stream->Open(stream.get(), 0, 0), KOV_OK);
    EXPECT_EQ(stream->Open(stream.get(), 0, 0), KOV_E_STREAM_OPEN);
    uint8_t byte = 0;
    uint32_t done = 9;
    EXPECT_EQ(stream->Peek(stream.get(), &byte, 1, &done), KOV_E_STREAM_END);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(stream->Seek(stream.get(), 0), KOV_E_STREAM_SEEK);
    EXPECT_EQ(stream->Write(stream.get(), &byte, 1, &done), KOV_E_STREAM_NOT_ALLOWED);
    EXPECT_EQ(stream->Close(stream.get()), KOV_OK);
    EXPECT_EQ(stream->Close(stream.get()), KOV_E_STREAM_NOT_OPEN);
    KovMemHandle block = 0;
    uint32_t length = 1;
    EXPECT_EQ(setup->TakeBlock(setup.get(), &block, &length), KOV_OK);
    EXPECT_EQ(length, 0u);
    memFree(MemHandle(block));
    EXPECT_EQ(setup->TakeBlock(setup.get(), &block, &length), KOV_E_STREAM_NOT_OPEN);
}

TEST_F(HostObjects, TheSecondStreamInterfaceRepeatsTheFirst) {
    KovPtr<KovStream2> stream = kovMake<KovStream2>(CLSID_KovMemoryStream, IID_KovStream2);
    KovPtr<KovMemoryStreamSetup> setup = stream.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
    ASSERT_TRUE(stream && setup);
    ASSERT_EQ(setup->SetBlock(setup.get(), 0, 1, 0, 0, 8), KOV_OK);
    ASSERT_EQ(stream->Open(stream.get(), 1, 1), KOV_OK);
    uint32_t done = 0;
    EXPECT_EQ(stream->Write(stream.get(), "abc", 3, &done), KOV_OK);
    EXPECT_EQ(stream->Seek(stream.get(), 1), KOV_OK);
    char got[2] = {};
    EXPECT_EQ(stream->Read(stream.get(), got, 2, &done), KOV_OK);
    EXPECT_EQ(std::string(got, 2), "bc");
    EXPECT_EQ(stream->Unsupported13(stream.get()), KOV_E_NO_ENTRY_POINT);
    EXPECT_EQ(stream->CloseWith(stream.get(), 0), KOV_OK);
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

TEST_F(HostObjects, PluginsBuildAndReadListsAndPropertyLists) {
    KovPtr<KovLists> lists = kovMake<KovLists>(CLSID_KovHostServices, IID_KovLists);
    KovPtr<KovPropLists> props = lists.query<KovPropLists>(IID_KovPropLists);
    ASSERT_TRUE(lists && props);
    KovValue list, element, found;
    ASSERT_EQ(lists->NewList(lists.get(), &list), KOV_OK);
    for (int32_t n : {5, 7, 9}) {
        element = kovValueFromInt(n);
        EXPECT_EQ(lists->Append(lists.get(), &list, &element), KOV_OK);
    }
    element = kovValueFromInt(6);
    EXPECT_EQ(lists->Insert(lists.get(), &list, 2, &element), KOV_OK);
    EXPECT_EQ(lists->Delete(lists.get(), &list, 4), KOV_OK);
    EXPECT_EQ(lists->Count(lists.get(), &list), 3);
    int32_t position = 0;
    element = kovValueFromInt(7);
    EXPECT_EQ(lists->Find(lists.get(), &list, &element, &position), KOV_OK);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(lists->Get(lists.get(), &list, 2, &found), KOV_OK);
    EXPECT_EQ(found.payload, 6);
    EXPECT_EQ(lists->Get(lists.get(), &list, 9, &found), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(props->Count(props.get(), &element), 0) << "not a list";

    KovValue plist, name = *kovValueFromString("size"), value = kovValueFromInt(12), name2, value2;
    ASSERT_EQ(props->NewPropList(props.get(), &plist), KOV_OK);
    EXPECT_EQ(props->Add(props.get(), &plist, &name, &value), KOV_OK);
    EXPECT_EQ(props->GetProp(props.get(), &plist, &name, &found), KOV_OK);
    EXPECT_EQ(found.payload, 12);
    EXPECT_EQ(props->GetEntry(props.get(), &plist, 1, &name2, &value2), KOV_OK);
    EXPECT_EQ(kovStringText(name2), "size");
    kovValueRelease(name2);
    // An entry whose value cannot be given out gives out no name either.
    EXPECT_EQ(props->GetEntry(props.get(), &plist, 1, &name2, nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(name2.type, KOV_VALUE_VOID);
    EXPECT_EQ(lists->Get(lists.get(), &plist, 1, &found), KOV_E_BAD_ARGUMENT) << "a property list";
    // The other list operations take a property list as well, and the language refuses what does not suit
    // it: a value without a name, and a name for a list that has none.
    EXPECT_EQ(props->Add(props.get(), &plist, &name, &value), KOV_OK);
    value = kovValueFromInt(13);
    EXPECT_EQ(lists->Set(lists.get(), &plist, 2, &value), KOV_OK);
    EXPECT_EQ(lists->Find(lists.get(), &plist, &value, &position), KOV_OK);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(lists->Delete(lists.get(), &plist, 2), KOV_OK);
    EXPECT_EQ(lists->Append(lists.get(), &plist, &value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(props->FindValue(props.get(), &list, &element, &position), KOV_OK);
    EXPECT_EQ(position, 3);
    EXPECT_EQ(props->SetEntry(props.get(), &list, 1, &name, &value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(lists->Count(lists.get(), &list), 3);
    EXPECT_EQ(props->Count(props.get(), &plist), 1);
    // An entry that the new one cannot replace stays as it was: a list may not hold itself.
    EXPECT_EQ(props->SetEntry(props.get(), &plist, 1, &name, &plist), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(props->Count(props.get(), &plist), 1);
    EXPECT_EQ(props->GetProp(props.get(), &plist, &name, &found), KOV_OK);
    value = kovValueFromInt(12);
    // A value that is none of the kinds is refused as of the wrong kind, whichever argument it is.
    const KovValue unreadable{99, 0};
    EXPECT_EQ(props->SetProp(props.get(), &plist, &name, &unreadable), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(props->SetProp(props.get(), &plist, &unreadable, &value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(props->Add(props.get(), &plist, &name, &unreadable), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(props->DeleteProp(props.get(), &plist, &name), KOV_OK);
    EXPECT_EQ(props->Count(props.get(), &plist), 0);
    for (KovValue* owned : {&list, &plist, &name, &name2}) kovValueRelease(*owned);
    EXPECT_EQ(kovLiveValueTokens(), 0u);
}

struct PluginProgress : WindowFixture {
    PluginFolder folder;
    PluginProgress() { widgetsInit(); }
    ~PluginProgress() override { widgetsTerm(); }
    void SetUp() override { ASSERT_TRUE(kovHostStartup()); }
};

// What a plug-in tells its progress dialog is what the author reads there: the caption and the second line
// cut to 63 bytes, and the bar in thousandths.
TEST_F(PluginProgress, TheDialogShowsTheTitleTextAndBarThatAPlugInGives) {
    KovPtr<KovProgress> progress = kovMake<KovProgress>(CLSID_KovHostServices, IID_KovProgress);
    ASSERT_TRUE(progress);
    ASSERT_EQ(progress->Open(progress.get(), 1), KOV_OK);
    const ScopeExit closed([] { thermClose(); });
    const Window dialog = thermWindow();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(windowText(dialog), "Progress");
    EXPECT_EQ(dlgGetItemText(dialog, 101), "");
    const std::string title = "Copying the pictures of the lesson into the course " + std::string(30, 'T');
    const std::string text = "Picture " + std::string(100, '7');
    EXPECT_EQ(progress->SetTitle(progress.get(), title.c_str()), KOV_OK);
    EXPECT_EQ(progress->SetText(progress.get(), text.c_str()), KOV_OK);
    EXPECT_EQ(progress->SetPosition(progress.get(), 1, 3), KOV_OK);
    EXPECT_EQ(windowText(dialog), title.substr(0, 63));
    EXPECT_EQ(dlgGetItemText(dialog, 102), text.substr(0, 63));
    EXPECT_EQ(progressBarPosition(dlgItem(dialog, 103)), 333);
    // A text that leads nowhere readable is refused, and the dialog keeps what it showed.
    const auto* unreadable = reinterpret_cast<const char*>(16);
    EXPECT_EQ(progress->SetTitle(progress.get(), unreadable), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(progress->SetText(progress.get(), unreadable), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(windowText(dialog), title.substr(0, 63));
    EXPECT_EQ(dlgGetItemText(dialog, 102), text.substr(0, 63));
    EXPECT_EQ(progress->Pump(progress.get()), 0);
    leaveShot("plugin_progress");
    EXPECT_EQ(progress->SetPosition(progress.get(), 5, 0), KOV_OK);
    EXPECT_EQ(progressBarPosition(dlgItem(dialog, 103)), 0);
}

// A plug-in that lets go of the host's services with its dialog still open leaves the author a window that
// takes input again; one that did not open the dialog leaves the dialog of another alone.
TEST_F(PluginProgress, TheDialogThatAPlugInLeavesOpenClosesWhenItLetsGoOfTheServices) {
    KovPtr<KovProgress> progress = kovMake<KovProgress>(CLSID_KovHostServices, IID_KovProgress);
    ASSERT_TRUE(progress);
    ASSERT_EQ(progress->Open(progress.get(), 1), KOV_OK);
    const Window dialog = thermWindow();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(isWindowEnabled(main));
    progress = {};
    EXPECT_FALSE(thermWindow());
    EXPECT_TRUE(isWindowEnabled(main));

    ASSERT_TRUE(thermOpen("The program's own", 0, 10));
    const ScopeExit closed([] { thermClose(); });
    KovPtr<KovProgress> other = kovMake<KovProgress>(CLSID_KovHostServices, IID_KovProgress);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Open(other.get(), 1), KOV_E_CANNOT_UNLOAD) << "one is open";
    other = {};
    EXPECT_TRUE(thermWindow());
}

// A plug-in may return with its dialog open, which keeps the author's windows from input; pressing Stop
// while the plug-in does not pump ends the dialog, and the plug-in's next pump still hears of it. Pressed
// while it pumps, Stop is the plug-in's to act on, as it is in the program's own dialog.
TEST_F(PluginProgress, AStopThatNoPumpWaitsForClosesThePlugInsDialog) {
    KovPtr<KovProgress> progress = kovMake<KovProgress>(CLSID_KovHostServices, IID_KovProgress);
    ASSERT_TRUE(progress);
    const auto pressStop = [] { injectClickOn(dlgItem(thermWindow(), kCancelItem)); };
    ASSERT_EQ(progress->Open(progress.get(), 1), KOV_OK);
    pressStop();
    pumpDialog(thermWindow());
    EXPECT_FALSE(thermWindow());
    EXPECT_TRUE(isWindowEnabled(main));
    EXPECT_EQ(progress->Pump(progress.get()), 1);
    EXPECT_EQ(progress->Pump(progress.get()), 0);
    EXPECT_EQ(progress->SetText(progress.get(), "after Stop"), KOV_OK);
    EXPECT_EQ(progress->Close(progress.get()), KOV_OK);

    ASSERT_EQ(progress->Open(progress.get(), 1), KOV_OK);
    pressStop();
    EXPECT_EQ(progress->Pump(progress.get()), 1);
    EXPECT_TRUE(thermWindow());
    EXPECT_EQ(progress->Close(progress.get()), KOV_OK);
    EXPECT_FALSE(thermWindow());

    ASSERT_TRUE(thermOpen("The program's own", 0, 10));
    const ScopeExit closed([] { thermClose(); });
    pressStop();
    pumpDialog(thermWindow());
    EXPECT_TRUE(thermWindow());
    EXPECT_TRUE(thermPump());
}

// Opened without Stop and left open, the dialog would keep the author from every window for the rest of the
// session: once the program's own loop runs again, it shows its Stop, which ends it as above. The program's
// own dialog without Cancel stays as it is.
TEST_F(PluginProgress, ADialogLeftOpenWithoutStopOffersItOnceTheProgramRunsAgain) {
    KovPtr<KovProgress> progress = kovMake<KovProgress>(CLSID_KovHostServices, IID_KovProgress);
    ASSERT_TRUE(progress);
    const auto stopShown = [] { return isWindowVisible(dlgItem(thermWindow(), kCancelItem)); };
    ASSERT_EQ(progress->Open(progress.get(), 0), KOV_OK);
    EXPECT_FALSE(stopShown());
    thermOfferUnheardStop();
    ASSERT_TRUE(stopShown());
    EXPECT_TRUE(isWindowEnabled(dlgItem(thermWindow(), kCancelItem)));
    injectClickOn(dlgItem(thermWindow(), kCancelItem));
    pumpDialog(thermWindow());
    EXPECT_FALSE(thermWindow());
    EXPECT_TRUE(isWindowEnabled(main));
    EXPECT_EQ(progress->Pump(progress.get()), 1);

    ASSERT_TRUE(thermOpen("The program's own", 0, 10, false));
    const ScopeExit closed([] { thermClose(); });
    thermOfferUnheardStop();
    EXPECT_FALSE(stopShown());
}

TEST(PluginProgressBar, IsComputedWideAndEndsAtItsEnd) {
    const std::tuple<uint32_t, uint32_t, int32_t> cases[] = {
        {1, 3, 333}, {5, 0, 0}, {5'000'000, 5'000'000, 1000}, {4'300'000, 8'600'000, 500}, {9, 3, 1000}};
    for (const auto& [done, total, bar] : cases)
        EXPECT_EQ(kovProgressBar(done, total), bar) << done << "/" << total;
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

// The registry and the media link are the plug-in's to call too: the registry reads the identifiers it is
// given and writes its answers without trusting their addresses, and the media link calls into a plug-in's
// object only through a method table that can be read. What leads nowhere is refused, where the program fell.
TEST_F(HostObjects, TheRegistryAndTheMediaLinkRefuseAddressesThatLeadNowhere) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
    auto** readOnly = reinterpret_cast<void**>(pages.page(0));
    const auto* unreadable = reinterpret_cast<const KovGuid*>(pages.page(1));
    KovRegistry* registry = kovHostRegistry();
    ASSERT_NE(registry, nullptr);
    void* got = &got;
    EXPECT_EQ(registry->vtbl->QueryInterface(registry, &IID_KovRegistry, readOnly), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(registry->vtbl->QueryInterface(registry, unreadable, &got), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(got, nullptr);
    for (const auto request : {registry->vtbl->GetInstance, registry->vtbl->CreateInstance}) {
        EXPECT_EQ(request(registry, nullptr, &IID_IUnknown, readOnly), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(request(registry, nullptr, unreadable, &got), KOV_E_BAD_ARGUMENT);
    }

    KovPtr<KovAssetMediaLink> link =
        kovMake<KovAssetMediaLink>(CLSID_KovAssetCallback, IID_KovAssetMediaLink);
    ASSERT_TRUE(link);
    auto* nowhere = reinterpret_cast<KovUnknown*>(pages.page(1));
    const void* emptySlots[6] = {};
    const void* const* noMethods = nullptr;
    EXPECT_EQ(link->CallOperation5(link.get(), nowhere, 1), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(link->CallOperation5(link.get(), reinterpret_cast<KovUnknown*>(&noMethods), 1),
              KOV_E_BAD_ARGUMENT);
    const void* const* withEmptySlots = emptySlots;
    EXPECT_EQ(link->CallOperation5(link.get(), reinterpret_cast<KovUnknown*>(&withEmptySlots), 1),
              KOV_E_BAD_ARGUMENT);
    const void* operationSlots[6] = {};
    operationSlots[5] =
        reinterpret_cast<const void*>(+[](KovUnknown*, intptr_t value) { return KovResult(value); });
    const void* const* withOperation = operationSlots;
    EXPECT_EQ(link->CallOperation5(link.get(), reinterpret_cast<KovUnknown*>(&withOperation), 42), 42);
    auto* nowhereSpec = reinterpret_cast<KovFileSpec*>(pages.page(1));
    EXPECT_EQ(link->CopyFileSpec(link.get(), nowhereSpec, 0, nowhereSpec), KOV_E_BAD_ARGUMENT);
}

// A sprite instance of a plug-in, as far as its slot 7 goes.
struct FakeSprite {
    const void* const* vtbl;
    int32_t a = 0, b = 0;
};

KovResult spriteCall(KovUnknown* self, int32_t a, int32_t b) {
    auto* sprite = reinterpret_cast<FakeSprite*>(self);
    sprite->a = a;
    sprite->b = b;
    return KOV_OK;
}

TEST_F(HostObjects, ASpriteCallbackAsksThePresentationOnlyOnceItKnowsItsObject) {
    const void* slots[8] = {};
    slots[7] = reinterpret_cast<const void*>(spriteCall);
    FakeSprite sprite{slots};
    KovPtr<KovSpriteHost> host;
    ASSERT_EQ(kovNewSpriteCallback(nullptr, 0, reinterpret_cast<KovSpriteHost**>(host.out())), KOV_OK);
    EXPECT_EQ(host->Redraw(host.get()), KOV_E_WRONG_STATE);
    EXPECT_EQ(host->CallSprite(host.get(), 1, 2), KOV_E_WRONG_STATE);
    // Without a sprite an event still goes, from no sender and no icon.
    KovPtr<KovSpriteEvents> events = host.query<KovSpriteEvents>(IID_KovSpriteEvents);
    ASSERT_TRUE(events);
    symdictStartup();
    KovSymbol clicked = 0;
    ASSERT_EQ(kovSymbolFromName("clicked", &clicked), KOV_OK);
    zevSetSuspended(true);
    EXPECT_EQ(events->PostEvent(events.get(), clicked, 0, nullptr), KOV_OK);
    const Value queue = zevEventQueue();
    ASSERT_EQ(valueListCount(queue), 1);
    const EventIdentity sent = zevIdentityOf(*queue.object()->valueAt(1));
    EXPECT_EQ(std::tuple(sent.sender, sent.icon, sent.name), std::tuple("Zorb ", uint16_t(0), "clicked"));
    zevResetRun();
    int32_t redrawn = 0;
    spriteHostHooks().redraw = [&](int32_t object) { return redrawn = object, KOV_OK; };
    host->SetObject(host.get(), 17);
    host->SetSprite(host.get(), reinterpret_cast<KovUnknown*>(&sprite));
    EXPECT_EQ(host->Redraw(host.get()), KOV_OK);
    EXPECT_EQ(redrawn, 17);
    EXPECT_EQ(host->Update(host.get()), KOV_E_WRONG_STATE);
    EXPECT_EQ(host->CallSprite(host.get(), 3, 4), KOV_OK);
    EXPECT_EQ(std::pair(sprite.a, sprite.b), std::pair(3, 4));
    spriteHostHooks() = {};
}

// A sprite that the host has let go of may be freed: every callback that still names it, the one the host
// made for it and one that a plug-in pointed at it, refuses its requests rather than reach it. A sprite that
// leads nowhere readable is refused too, where the program fell.
TEST_F(HostObjects, ASpriteCallbackRefusesItsRequestsOnceTheHostLetsGoOfItsSprite) {
    const void* slots[8] = {};
    slots[7] = reinterpret_cast<const void*>(spriteCall);
    FakeSprite sprite{slots};
    auto* asUnknown = reinterpret_cast<KovUnknown*>(&sprite);
    KovPtr<KovSpriteHost> own, pointed;
    ASSERT_EQ(kovNewSpriteCallback(asUnknown, 17, reinterpret_cast<KovSpriteHost**>(own.out())), KOV_OK);
    ASSERT_EQ(kovNewSpriteCallback(nullptr, 18, reinterpret_cast<KovSpriteHost**>(pointed.out())), KOV_OK);
    ASSERT_EQ(pointed->SetSprite(pointed.get(), asUnknown), KOV_OK);
    spriteHostHooks().redraw = [](int32_t) { return KOV_OK; };
    EXPECT_EQ(own->CallSprite(own.get(), 1, 2), KOV_OK);
    EXPECT_EQ(pointed->Redraw(pointed.get()), KOV_OK);

    kovForgetSprite(asUnknown);
    for (KovSpriteHost* host : {own.get(), pointed.get()}) {
        EXPECT_EQ(host->vtbl->CallSprite(host, 3, 4), KOV_E_WRONG_STATE);
        EXPECT_EQ(host->vtbl->Redraw(host), KOV_E_WRONG_STATE);
    }
    EXPECT_EQ(std::pair(sprite.a, sprite.b), std::pair(1, 2));

    const GuardedPages pages(1);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_NONE));
    const void* const* noMethods = nullptr;
    for (void* nowhere : {static_cast<void*>(pages.page(0)), static_cast<void*>(&noMethods)}) {
        ASSERT_EQ(own->SetSprite(own.get(), static_cast<KovUnknown*>(nowhere)), KOV_OK);
        EXPECT_EQ(own->CallSprite(own.get(), 5, 6), KOV_E_BAD_ARGUMENT);
    }
    spriteHostHooks() = {};
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

/// A context that owns a new bitmap of that size, whose device context `dc` becomes.
KovPtr<KovGraphics> bitmapContext(Size size, Dc& dc) {
    OwnedDc target = memDCCreate(size);
    dc = target.get();
    KovPtr<KovGraphics> context;
    const KovResult made = kovNewOwnedContext(std::move(target), KOV_SURFACE_DC, {},
                                              reinterpret_cast<KovGraphics**>(context.out()));
    return made == KOV_OK ? std::move(context) : KovPtr<KovGraphics>();
}

/// The header of a bottom-up DIB of 32-bit pixels.
KovBitmapInfo colorHeader(int32_t width, int32_t height) {
    KovBitmapInfo header{};
    header.size = 40;
    header.width = width;
    header.height = height;
    header.planes = 1;
    header.bitCount = 32;
    return header;
}

constexpr uint32_t kRedMask = 0x000000FF;

/// The header of a 2 x 1 DIB of bit-field compression with its three channel masks after it, which swap red
/// and blue.
struct SwappedFields {
    KovBitmapInfo header;
    uint32_t masks[2];
};
SwappedFields swappedFields() {
    SwappedFields fields{colorHeader(2, 1), {0x0000FF00, 0x00FF0000}};
    fields.header.compression = 3;
    std::memcpy(fields.header.colors, &kRedMask, sizeof kRedMask);
    return fields;
}

TEST_F(HostObjects, AMaskIsWhiteWhereThePictureIsWhiteUnlessInverted) {
    KovPtr<KovBitmapConvert> convert = kovMake<KovBitmapConvert>(CLSID_KovHostServices, IID_KovBitmapConvert);
    ASSERT_TRUE(convert);
    KovBitmapInfo header = colorHeader(2, 1);
    const uint32_t pixels[2] = {0x00FFFFFF, 0x00FF0000};  // white, then red
    for (const int32_t invert : {0, 1}) {
        KovPtr<KovGraphics> mask;
        ASSERT_EQ(convert->PlainMaskOfDib(convert.get(), &header, pixels,
                                          reinterpret_cast<KovGraphics**>(mask.out()), invert),
                  KOV_OK);
        KovGraphicsSurface surface{};
        mask->ReadSurface(mask.get(), &surface);
        EXPECT_EQ(surface.kind, KOV_SURFACE_DC);
        const Bitmap bitmap = dcBitmap(Dc(uint32_t(surface.context)));
        const Color white = Color::rgb(255, 255, 255), black = Color::rgb(0, 0, 0);
        EXPECT_EQ(colorOf(bitmap.pixels()[0]), invert ? black : white);
        EXPECT_EQ(colorOf(bitmap.pixels()[1]), invert ? white : black);
        int32_t depth = 0;
        EXPECT_EQ(mask->Depth(mask.get(), &depth), KOV_OK);
        EXPECT_EQ(depth, 1);
    }
    // A count of colours used in a DIB of more than 8 bits takes nothing of its rows.
    header.colorsUsed = 2;
    KovPtr<KovGraphics> counted;
    ASSERT_EQ(convert->PlainMaskOfDib(convert.get(), &header, pixels,
                                      reinterpret_cast<KovGraphics**>(counted.out()), 0),
              KOV_OK);
    KovGraphicsSurface countedSurface{};
    counted->ReadSurface(counted.get(), &countedSurface);
    EXPECT_EQ(dcBitmap(Dc(uint32_t(countedSurface.context))).colorAt({0, 0}), Color::rgb(255, 255, 255));
    header.colorsUsed = 0;
    // The channel masks of bit-field compression follow the header, not the rows; these swap red and blue.
    const SwappedFields fields = swappedFields();
    const uint32_t swapped[2] = {0x00FFFFFF, 0x000000FF};  // white, then red with red and blue swapped
    KovPtr<KovGraphics> masked;
    ASSERT_EQ(convert->PlainMaskOfDib(convert.get(), &fields.header, swapped,
                                      reinterpret_cast<KovGraphics**>(masked.out()), 0),
              KOV_OK);
    KovGraphicsSurface maskedSurface{};
    masked->ReadSurface(masked.get(), &maskedSurface);
    const Bitmap maskedBitmap = dcBitmap(Dc(uint32_t(maskedSurface.context)));
    EXPECT_EQ(maskedBitmap.colorAt({0, 0}), Color::rgb(255, 255, 255));
    EXPECT_EQ(maskedBitmap.colorAt({1, 0}), Color::rgb(0, 0, 0));
    // The matte takes only the white that reaches the border: inside a closed outline it takes none.
    constexpr uint32_t W = 0x00FFFFFF, K = 0;
    const uint32_t ring[3][3] = {{K, K, K}, {K, W, K}, {K, K, K}};
    header.width = header.height = 3;
    const Color white = Color::rgb(255, 255, 255), black = Color::rgb(0, 0, 0);
    const struct {
        KovResult (*make)(KovBitmapConvert*, const KovBitmapInfo*, const void*, KovGraphics**, int32_t);
        Color middle;
    } kinds[] = {{convert->PlainMaskOfDib, white}, {convert->MatteMaskOfDib, black}};
    for (const auto& kind : kinds) {
        KovPtr<KovGraphics> mask;
        ASSERT_EQ(kind.make(convert.get(), &header, ring, reinterpret_cast<KovGraphics**>(mask.out()), 0),
                  KOV_OK);
        KovGraphicsSurface surface{};
        mask->ReadSurface(mask.get(), &surface);
        const Bitmap bitmap = dcBitmap(Dc(uint32_t(surface.context)));
        EXPECT_EQ(bitmap.colorAt({1, 1}), kind.middle);
        EXPECT_EQ(bitmap.colorAt({0, 0}), black);
    }
    // A context without a device context has no bitmap to mask.
    const KovGraphicsSurface noDc{.kind = KOV_SURFACE_DC};
    KovPtr<KovGraphics> empty, none;
    ASSERT_EQ(kovNewSurfaceContext(&noDc, reinterpret_cast<KovGraphics**>(empty.out())), KOV_OK);
    EXPECT_EQ(convert->PlainMaskOfContext(convert.get(), empty.get(),
                                          reinterpret_cast<KovGraphics**>(none.out()), 0),
              KOV_E_NOT_LOADED);
    EXPECT_FALSE(none);
    KovPtr<KovGraphics> colors;
    ASSERT_EQ(kovNewOwnedContext(memDCCreate({2, 2}), KOV_SURFACE_DC, {},
                                 reinterpret_cast<KovGraphics**>(colors.out())),
              KOV_OK);
    int32_t depth = 0;
    EXPECT_EQ(colors->Depth(colors.get(), &depth), KOV_OK);
    EXPECT_EQ(depth, 32);
}

/// A region as plug-ins give it: a block of rectangles.
OwnedBlock regionOf(std::initializer_list<KovRect> rects) {
    ByteWriter out;
    for (const KovRect& rect : rects) out.i32(rect.top).i32(rect.left).i32(rect.bottom).i32(rect.right);
    return OwnedBlock::copyOf(out.view());
}

KovRegion handleOf(const OwnedBlock& block) { return block.handle().bits(); }

/// The middle row of a red 5 x 5 bitmap in a context after the source was copied onto it by an ink.
std::vector<Color> middleRowAfterCopy(KovGraphics* source, int32_t ink, const KovInkParams* colors,
                                      KovResult& result, KovRegion clip = 0) {
    OwnedDc target = memDCCreate({5, 5});
    const Dc dc = target.get();
    dcBitmap(dc).fill(Color::rgb(255, 0, 0));
    KovPtr<KovGraphics> destination;
    result = kovNewOwnedContext(std::move(target), KOV_SURFACE_DC, {},
                                reinterpret_cast<KovGraphics**>(destination.out()));
    if (result != KOV_OK) return {};
    const KovRect rect{0, 0, 5, 5};
    result = destination->CopyPixels(destination.get(), &rect, source, &rect, ink, colors, clip);
    std::vector<Color> drawn;
    for (int x = 0; x < 5; ++x) drawn.push_back(dcBitmap(dc).colorAt({x, 2}));
    return drawn;
}

// A black ring round one white pixel, on white that reaches the border; drawn over red. The middle row
// tells the inks apart.
TEST_F(HostObjects, CopyPixelsDrawsEachInkAndRefusesOthers) {
    KovBitmapInfo header = colorHeader(5, 5);
    constexpr uint32_t W = 0x00FFFFFF, K = 0;
    const uint32_t rows[5][5] = {
        {W, W, W, W, W}, {W, K, K, K, W}, {W, K, W, K, W}, {W, K, K, K, W}, {W, W, W, W, W}};
    const KovGraphicsSurface picture{KOV_SURFACE_DIB, 0, intptr_t(&header), intptr_t(rows), 0};
    KovPtr<KovGraphics> source;
    ASSERT_EQ(kovNewSurfaceContext(&picture, reinterpret_cast<KovGraphics**>(source.out())), KOV_OK);
    const Color red = Color::rgb(255, 0, 0), white = Color::rgb(255, 255, 255), black = Color::rgb(0, 0, 0);
    const struct {
        int32_t ink;
        KovResult result;
        std::vector<Color> drawn;
    } cases[] = {
        {KOV_INK_COPY, KOV_OK, {white, black, white, black, white}},
        {KOV_INK_TRANSPARENT, KOV_OK, {red, black, red, black, red}},
        {KOV_INK_MATTE, KOV_OK, {red, black, white, black, red}},
        {5, KOV_E_NOT_IN_AUTHORING, {red, red, red, red, red}},
    };
    const KovRect rect{0, 0, 5, 5};
    for (const auto& test : cases) {
        KovResult result = KOV_OK;
        EXPECT_EQ(middleRowAfterCopy(source.get(), test.ink, nullptr, result), test.drawn)
            << "ink " << test.ink;
        EXPECT_EQ(result, test.result) << "ink " << test.ink;
    }
    // Only what the clip region takes in is drawn; a block without a whole rectangle is refused.
    const OwnedBlock leftPart = regionOf({{0, 0, 5, 2}, {4, 4, 5, 5}});
    KovResult result = KOV_E_WRONG_STATE;
    EXPECT_EQ(middleRowAfterCopy(source.get(), KOV_INK_COPY, nullptr, result, handleOf(leftPart)),
              std::vector({white, black, red, red, red}));
    EXPECT_EQ(result, KOV_OK);
    const OwnedBlock broken = OwnedBlock::copyOf(ByteWriter().i32(0).i32(0).view());
    EXPECT_EQ(middleRowAfterCopy(source.get(), KOV_INK_COPY, nullptr, result, handleOf(broken)),
              std::vector({red, red, red, red, red}));
    EXPECT_EQ(result, KOV_E_BAD_ARGUMENT);
    // A monochrome source takes the record's colours for its 0 and 1 bits.
    KovPtr<KovBitmapConvert> convert = kovMake<KovBitmapConvert>(CLSID_KovHostServices, IID_KovBitmapConvert);
    KovPtr<KovGraphics> mask;
    ASSERT_EQ(convert->PlainMaskOfContext(convert.get(), source.get(),
                                          reinterpret_cast<KovGraphics**>(mask.out()), 0),
              KOV_OK);
    const KovInkParams greenOnBlue{0, 160, 0, 1, 0, 0, 255, 1};
    Dc dc;
    KovPtr<KovGraphics> destination = bitmapContext({5, 5}, dc);
    ASSERT_TRUE(destination);
    EXPECT_EQ(
        destination->CopyPixels(destination.get(), &rect, mask.get(), &rect, KOV_INK_COPY, &greenOnBlue, 0),
        KOV_OK);
    EXPECT_EQ(dcBitmap(dc).colorAt({0, 0}), Color::rgb(0, 0, 255)) << "white, a 1 bit";
    EXPECT_EQ(dcBitmap(dc).colorAt({1, 1}), Color::rgb(0, 160, 0)) << "black, a 0 bit";

    int32_t bits = 0;
    EXPECT_EQ(source->Depth(source.get(), &bits), KOV_OK);
    EXPECT_EQ(bits, 32);
    const KovGraphicsSurface image{KOV_SURFACE_IMAGE, 0, 0, 0, 0};
    KovPtr<KovGraphics> unknown;
    ASSERT_EQ(kovNewSurfaceContext(&image, reinterpret_cast<KovGraphics**>(unknown.out())), KOV_OK);
    EXPECT_EQ(unknown->Depth(unknown.get(), &bits), KOV_E_WRONG_STATE);
    const KovInkParams badFlag{0, 0, 0, 2, 0, 0, 0, 1};
    EXPECT_EQ(source->CopyPixels(source.get(), &rect, source.get(), &rect, KOV_INK_COPY, &badFlag, 0),
              KOV_E_BAD_ARGUMENT);
}

// The rectangles, the colours, the source and the surface that a plug-in hands a drawing context are read
// only where they can be read: what leads nowhere is refused, where the program fell, and the context keeps
// the surface it had.
TEST_F(HostObjects, ADrawingContextRefusesRecordsThatLeadNowhere) {
    const GuardedPages pages(1);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_NONE));
    const auto* rectNowhere = reinterpret_cast<const KovRect*>(pages.page(0));
    const auto* colorsNowhere = reinterpret_cast<const KovInkParams*>(pages.page(0));
    const auto* surfaceNowhere = reinterpret_cast<const KovGraphicsSurface*>(pages.page(0));
    Dc sourceDc, dc;
    KovPtr<KovGraphics> source = bitmapContext({4, 4}, sourceDc);
    KovPtr<KovGraphics> destination = bitmapContext({4, 4}, dc);
    ASSERT_TRUE(source && destination);
    const KovRect rect{0, 0, 4, 4};
    const KovInkParams colors{0, 0, 0, 1, 255, 255, 255, 1};
    auto* sourceNowhere = reinterpret_cast<KovGraphics*>(pages.page(0));
    const void* const* noMethods = nullptr;
    auto* sourceWithoutMethods = reinterpret_cast<KovGraphics*>(&noMethods);
    struct CopyCase {
        const KovRect* to;
        KovGraphics* source;
        const KovRect* from;
        const KovInkParams* colors;
    };
    for (const CopyCase& each :
         {CopyCase{rectNowhere, source.get(), &rect, nullptr},
          CopyCase{&rect, source.get(), rectNowhere, nullptr},
          CopyCase{&rect, source.get(), &rect, colorsNowhere}, CopyCase{&rect, sourceNowhere, &rect, nullptr},
          CopyCase{&rect, sourceWithoutMethods, &rect, &colors}})
        EXPECT_EQ(destination->CopyPixels(destination.get(), each.to, each.source, each.from, KOV_INK_COPY,
                                          each.colors, 0),
                  KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(
        destination->CopyPixels(destination.get(), &rect, source.get(), &rect, KOV_INK_COPY, &colors, 0),
        KOV_OK);

    // A mask is made of a source only through a method table that can be read, and only for an answer that
    // can be written; none is left behind.
    KovPtr<KovBitmapConvert> convert = kovMake<KovBitmapConvert>(CLSID_KovHostServices, IID_KovBitmapConvert);
    ASSERT_TRUE(convert);
    const int32_t live = kovLiveInterfaces();
    auto* outNowhere = reinterpret_cast<KovGraphics**>(pages.page(0));
    const uint8_t pixel[4] = {};
    const KovBitmapInfo dib{40, 1, 1, 1, 24};
    for (const auto make : {convert->MatteMaskOfContext, convert->PlainMaskOfContext}) {
        KovGraphics* mask = nullptr;
        for (KovGraphics* refused : {sourceNowhere, sourceWithoutMethods})
            EXPECT_EQ(make(convert.get(), refused, &mask, 0), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(make(convert.get(), source.get(), outNowhere, 0), KOV_E_BAD_ARGUMENT);
        ASSERT_EQ(make(convert.get(), source.get(), &mask, 0), KOV_OK);
        mask->vtbl->Release(mask);
    }
    for (const auto make : {convert->MatteMaskOfDib, convert->PlainMaskOfDib})
        EXPECT_EQ(make(convert.get(), &dib, pixel, outNowhere, 0), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(kovLiveInterfaces(), live);

    KovGraphicsSurface before{};
    ASSERT_EQ(destination->ReadSurface(destination.get(), &before), KOV_OK);
    EXPECT_EQ(destination->SetSurface(destination.get(), surfaceNowhere), -1) << "a locked surface stays";
    const KovGraphicsSurface image{KOV_SURFACE_IMAGE, 0, 0, 0, 0};
    KovPtr<KovGraphics> context;
    ASSERT_EQ(kovNewSurfaceContext(&image, reinterpret_cast<KovGraphics**>(context.out())), KOV_OK);
    EXPECT_EQ(context->SetSurface(context.get(), surfaceNowhere), KOV_E_BAD_ARGUMENT);
    KovPtr<KovGraphicsSetup> setup = context.query<KovGraphicsSetup>(IID_KovGraphicsSetup);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->SetSurface(setup.get(), surfaceNowhere, 0, 0), KOV_E_BAD_ARGUMENT);
    KovGraphicsSurface after{};
    ASSERT_EQ(context->ReadSurface(context.get(), &after), KOV_OK);
    EXPECT_EQ(after.kind, KOV_SURFACE_IMAGE);
}

// Shrunk, a colour source keeps one of the pixels that fall together, and a monochrome one its black.
TEST_F(HostObjects, CopyPixelsShrinksColoursBySampleAndMasksKeepingBlack) {
    KovBitmapInfo header = colorHeader(2, 1);
    const uint32_t pixels[2] = {0x00FF0000, 0x000000FF};  // blue, then red
    const uint32_t whiteAndRed[2] = {0x00FFFFFF, 0x000000FF};
    const KovGraphicsSurface picture{KOV_SURFACE_DIB, 0, intptr_t(&header), intptr_t(pixels), 0};
    KovPtr<KovGraphics> source, mask;
    ASSERT_EQ(kovNewSurfaceContext(&picture, reinterpret_cast<KovGraphics**>(source.out())), KOV_OK);
    KovPtr<KovBitmapConvert> convert = kovMake<KovBitmapConvert>(CLSID_KovHostServices, IID_KovBitmapConvert);
    ASSERT_EQ(convert->PlainMaskOfDib(convert.get(), &header, whiteAndRed,
                                      reinterpret_cast<KovGraphics**>(mask.out()), 0),
              KOV_OK);
    const Color blue = Color::rgb(0, 0, 255), red = Color::rgb(255, 0, 0), black = Color::rgb(0, 0, 0);
    const KovRect from{0, 0, 1, 2}, to{0, 0, 1, 1};
    for (KovGraphics* shrunk : {source.get(), mask.get()}) {
        Dc dc;
        KovPtr<KovGraphics> destination = bitmapContext({1, 1}, dc);
        ASSERT_TRUE(destination);
        ASSERT_EQ(destination->CopyPixels(destination.get(), &to, shrunk, &from, KOV_INK_COPY, nullptr, 0),
                  KOV_OK);
        const Color drawn = dcBitmap(dc).colorAt({0, 0});
        if (shrunk == source.get())
            EXPECT_TRUE(drawn == blue || drawn == red) << "not the two combined";
        else
            EXPECT_EQ(drawn, black) << "a mask keeps its black";
    }
}

TEST_F(HostObjects, AContextOverTheHostsDcNamesItsWindowAndKeepsItsSurface) {
    OwnedDc dc = memDCCreate({4, 4});
    const Window window(7);
    // A window's context when a window is given, else a bitmap's.
    const struct {
        Window window;
        int32_t kind;
        intptr_t named;
    } cases[] = {{window, KOV_SURFACE_WINDOW, intptr_t(window.bits())}, {{}, KOV_SURFACE_DC, 0}};
    for (const auto& test : cases) {
        KovPtr<KovGraphics> context;
        ASSERT_EQ(kovNewDrawContext(dc.get(), test.window, context), KOV_OK);
        ASSERT_TRUE(context);
        KovGraphicsSurface surface{};
        ASSERT_EQ(context->ReadSurface(context.get(), &surface), KOV_OK);
        EXPECT_EQ(std::tuple(surface.kind, surface.context, surface.object),
                  std::tuple(test.kind, intptr_t(dc.get().bits()), test.named));
        const KovGraphicsSurface other{KOV_SURFACE_DC, 0, 0, 0, 0};
        EXPECT_EQ(context->SetSurface(context.get(), &other), -1) << "locked";
    }
    EXPECT_TRUE(dcExists(dc.get())) << "not owned";
    // Without the component core there is none, and the answer says why.
    kovHostShutdown();
    KovPtr<KovGraphics> none;
    EXPECT_NE(kovNewDrawContext(dc.get(), window, none), KOV_OK);
    EXPECT_FALSE(none);
}

// A context whose origin was moved, as the presentation window's is below a menu bar of the piece, is read
// where its rectangle lies in its own coordinates, by each ink, as it is drawn on.
TEST_F(HostObjects, CopyPixelsReadsAContextWhereItsOwnCoordinatesSay) {
    const Color red = Color::rgb(255, 0, 0), green = Color::rgb(0, 255, 0), white = Color::rgb(255, 255, 255);
    Dc from;
    KovPtr<KovGraphics> source = bitmapContext({4, 1}, from);
    ASSERT_TRUE(source);
    dcBitmap(from).fill(white);
    dcBitmap(from).row(0)[0] = pixelOf(red);
    dcBitmap(from).row(0)[1] = pixelOf(green);
    dcOffsetWindowOrg(from, {10, 0});
    const KovRect first{0, 10, 1, 11}, both{0, 10, 1, 12}, onePixel{0, 0, 1, 1}, twoPixels{0, 0, 1, 2};
    for (const int32_t ink : {KOV_INK_COPY, KOV_INK_TRANSPARENT}) {
        Dc to;
        KovPtr<KovGraphics> destination = bitmapContext({2, 1}, to);
        ASSERT_TRUE(destination);
        ASSERT_EQ(
            destination->CopyPixels(destination.get(), &onePixel, source.get(), &first, ink, nullptr, 0),
            KOV_OK);
        EXPECT_EQ(dcBitmap(to).colorAt({0, 0}), red) << "ink " << ink;
        ASSERT_EQ(
            destination->CopyPixels(destination.get(), &twoPixels, source.get(), &both, ink, nullptr, 0),
            KOV_OK);
        EXPECT_EQ(dcBitmap(to).colorAt({1, 0}), green) << "ink " << ink;
    }
}

// A sprite is told to draw only with a context to draw on; when none can be made it is not told, and the
// answer says why.
TEST_F(HostObjects, ASpriteIsToldToDrawOnlyWithAContext) {
    static std::vector<intptr_t> contexts;
    contexts.clear();
    KovSpriteInstanceVtbl methods{};
    methods.Event = [](KovSpriteInstance*, const KovSpriteEventRecord* event, const KovSpriteEventMode*,
                       int32_t*) -> KovResult {
        contexts.push_back(event->context);
        return KOV_OK;
    };
    KovSpriteInstance sprite{&methods};
    EXPECT_EQ(zorbSpriteEvent(&sprite, KOV_SPRITE_EVENT_DRAW, {}), KOV_OK);
    kovHostShutdown();
    EXPECT_NE(zorbSpriteEvent(&sprite, KOV_SPRITE_EVENT_DRAW, {}), KOV_OK);
    ASSERT_EQ(contexts.size(), 1u);
    EXPECT_NE(contexts[0], 0);
}

TEST_F(HostObjects, AnOwnedSurfaceGoesWhenReplacedOrWithItsContext) {
    ImlGc first = imlGcNew();
    ImlGc second = imlGcNew();
    ImlImage image = imlImageNew(24, 0, 5, 5, kImlImageKind);
    ASSERT_TRUE(imlGcSetImage(first, image) && imlGcSetImage(second, image));
    const KovGraphicsSurface firstImage{KOV_SURFACE_IMAGE, intptr_t(first.bits()), 0, 0, 0};
    const KovGraphicsSurface secondImage{KOV_SURFACE_IMAGE, intptr_t(second.bits()), 0, 0, 0};
    KovPtr<KovGraphicsSetup> setup = kovMake<KovGraphicsSetup>(CLSID_KovDrawContext, IID_KovGraphicsSetup);
    ASSERT_TRUE(setup);
    ASSERT_EQ(setup->SetSurface(setup.get(), &firstImage, 1, 0), KOV_OK);
    ASSERT_EQ(setup->SetSurface(setup.get(), &firstImage, 1, 0), KOV_OK);
    EXPECT_TRUE(imlGcGetImageInfo(first)) << "set again, it stays";
    ASSERT_EQ(setup->SetSurface(setup.get(), &secondImage, 1, 1), KOV_OK);
    EXPECT_FALSE(imlGcGetImageInfo(first)) << "replaced";
    EXPECT_TRUE(imlGcGetImageInfo(second));
    KovPtr<KovGraphics> graphics = setup.query<KovGraphics>(IID_KovGraphics);
    EXPECT_EQ(graphics->SetSurface(graphics.get(), &firstImage), -1) << "locked";
    graphics.reset();
    setup.reset();
    EXPECT_FALSE(imlGcGetImageInfo(second)) << "gone with the context";
    imlImageDispose(image);
}

/// An image of the image layer in a graphics context of its own, filled from a DIB where one is given, and a
/// plug-in's drawing context on it.
struct LayerImage {
    ImlGc gc = imlGcNew();
    ImlImage image;
    KovPtr<KovGraphics> context;

    LayerImage(int32_t depth, int32_t height, int32_t width, const DibPixels* fill = nullptr)
        : image(imlImageNew(depth, 0, height, width, kImlImageKind)) {
        if (!imlGcSetImage(gc, image)) return;
        const Rect whole{0, 0, width, height};
        if (fill && !imlWinCopyBits({.kind = ImlSurfaceKind::Dib, .dib = *fill}, imlSurfaceOfGc(gc), nullptr,
                                    whole, whole, nullptr, {}, {}, std::nullopt))
            return;
        const KovGraphicsSurface picture{KOV_SURFACE_IMAGE, intptr_t(gc.bits()), 0, 0, 0};
        if (kovNewSurfaceContext(&picture, reinterpret_cast<KovGraphics**>(context.out())) != KOV_OK)
            context.reset();
    }
    LayerImage(const LayerImage&) = delete;
    LayerImage& operator=(const LayerImage&) = delete;
    ~LayerImage() {
        context.reset();
        imlImageDispose(image);
        imlGcDispose(gc);
    }

    bool made() const { return bool(context); }
};

// The same ring in an image of the image layer, copied by the host's inks through the layer: into a
// bitmap in a context (composited through an image of the layer) and into another image.
TEST_F(HostObjects, CopyPixelsFromAnImageOfTheImageLayerUsesItsInks) {
    constexpr uint32_t W = 0x00FFFFFF, K = 0;
    const uint32_t rows[5][5] = {
        {W, W, W, W, W}, {W, K, K, K, W}, {W, K, W, K, W}, {W, K, K, K, W}, {W, W, W, W, W}};
    const DibPixels ring{.size = {5, 5},
                         .bitCount = 32,
                         .topDown = true,
                         .rows = ByteView(reinterpret_cast<const uint8_t*>(rows), sizeof(rows))};
    LayerImage layer(24, 5, 5, &ring);
    ASSERT_TRUE(layer.made());
    const Rect whole{0, 0, 5, 5};
    const ImlGc& gc = layer.gc;
    KovPtr<KovGraphics>& source = layer.context;
    KovRect bounds{};
    int32_t bits = 0;
    EXPECT_EQ(source->Bounds(source.get(), &bounds), KOV_OK);
    EXPECT_EQ(std::vector({bounds.top, bounds.left, bounds.bottom, bounds.right}), std::vector({0, 0, 5, 5}));
    EXPECT_EQ(source->Depth(source.get(), &bits), KOV_OK);
    EXPECT_EQ(bits, 24);

    const Color red = Color::rgb(255, 0, 0), white = Color::rgb(255, 255, 255), black = Color::rgb(0, 0, 0);
    const Color green = Color::rgb(0, 160, 0), blue = Color::rgb(0, 0, 255);
    const KovInkParams greenOnBlue{0, 160, 0, 1, 0, 0, 255, 1};
    const KovInkParams unseen{.foreFlag = 1, .backFlag = 1, .blendLevel = 255, .blend = 1};
    const KovInkParams unblended{.foreFlag = 1, .backFlag = 1, .blendLevel = 255, .blend = 0};
    const OwnedBlock leftPart = regionOf({{0, 0, 5, 2}});
    const struct {
        int32_t ink;
        const KovInkParams* colors;
        std::vector<Color> drawn;
        KovRegion clip = 0;
    } cases[] = {
        {KOV_INK_COPY, nullptr, {white, black, white, black, white}},
        {KOV_INK_COPY, nullptr, {white, black, red, red, red}, handleOf(leftPart)},
        {KOV_INK_COPY, &unseen, {red, red, red, red, red}},
        {KOV_INK_COPY, &unblended, {white, black, white, black, white}},
        {KOV_INK_TRANSPARENT, nullptr, {red, black, red, black, red}},
        {KOV_INK_TRANSPARENT_ALT, nullptr, {red, black, red, black, red}},
        {KOV_INK_INVERSE, nullptr, {black, white, black, white, black}},
        {KOV_INK_MATTE, nullptr, {white, black, white, black, white}},  // the layer has no matte: a copy
        {40, &greenOnBlue, {blue, green, blue, green, blue}},
        {41, &greenOnBlue, {red, green, red, green, red}},
    };
    const KovRect rect{0, 0, 5, 5};
    for (const auto& test : cases) {
        KovResult result = KOV_E_WRONG_STATE;
        EXPECT_EQ(middleRowAfterCopy(source.get(), test.ink, test.colors, result, test.clip), test.drawn)
            << "ink " << test.ink;
        EXPECT_EQ(result, KOV_OK) << "ink " << test.ink;
    }

    // Into another image, with the ink.
    ImlGc other = imlGcNew();
    ImlImage second = imlImageNew(32, 0, 5, 5, kImlImageKind);
    ASSERT_TRUE(imlGcSetImage(other, second));
    const KovGraphicsSurface secondPicture{KOV_SURFACE_IMAGE, intptr_t(other.bits()), 0, 0, 0};
    KovPtr<KovGraphics> into;
    ASSERT_EQ(kovNewSurfaceContext(&secondPicture, reinterpret_cast<KovGraphics**>(into.out())), KOV_OK);
    EXPECT_EQ(into->CopyPixels(into.get(), &rect, source.get(), &rect, KOV_INK_INVERSE, nullptr, 0), KOV_OK);
    OwnedDc seen = memDCCreate({5, 5});
    ASSERT_TRUE(imlWinCopyBits(imlSurfaceOfGc(other), imlSurfaceOfDc(seen.get()), nullptr, whole, whole,
                               nullptr, {}, {}, std::nullopt));
    EXPECT_EQ(dcBitmap(seen.get()).colorAt({2, 2}), black);
    EXPECT_EQ(dcBitmap(seen.get()).colorAt({1, 2}), white);

    // A surface that brings the layer's own description is copied as that says, whatever its kind.
    OwnedDc described = memDCCreate({5, 5});
    const KovImageDescription ofImage{.kind = KOV_IMAGE_GC, .gc = intptr_t(gc.bits())};
    const KovImageDescription ontoDc{.kind = KOV_IMAGE_DC, .context = intptr_t(described.get().bits())};
    const KovGraphicsSurface from{
        .kind = KOV_SURFACE_DIB, .flags = KOV_SURFACE_DESCRIBED, .described = &ofImage};
    const KovGraphicsSurface onto{
        .kind = KOV_SURFACE_IMAGE, .flags = KOV_SURFACE_DESCRIBED, .described = &ontoDc};
    EXPECT_EQ(imlCopyImage(from, onto, whole, whole, KOV_INK_INVERSE, nullptr, std::nullopt), KOV_OK);
    EXPECT_EQ(dcBitmap(described.get()).colorAt({2, 2}), black);
    EXPECT_EQ(dcBitmap(described.get()).colorAt({1, 2}), white);
    // A description at an address that leads nowhere is no surface to copy from or onto.
    const KovGraphicsSurface nowhere{.kind = KOV_SURFACE_IMAGE,
                                     .flags = KOV_SURFACE_DESCRIBED,
                                     .described = reinterpret_cast<const KovImageDescription*>(16)};
    EXPECT_NE(imlCopyImage(nowhere, onto, whole, whole, KOV_INK_INVERSE, nullptr, std::nullopt), KOV_OK);
    EXPECT_NE(imlCopyImage(from, nowhere, whole, whole, KOV_INK_INVERSE, nullptr, std::nullopt), KOV_OK);
    EXPECT_EQ(dcBitmap(described.get()).colorAt({2, 2}), black);
    imlImageDispose(second);
    imlGcDispose(other);
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

std::vector<std::string> traced;

// An image copied by an ink onto a bitmap whose context has its origin moved, as a picture's sprite is drawn,
// lands where the context's own coordinates say, over what is there.
TEST_F(HostObjects, AnInkedImageCopyLandsWhereTheContextsCoordinatesSay) {
    constexpr uint32_t W = 0x00FFFFFF, K = 0;
    const uint32_t rows[1][3] = {{K, W, K}};
    const DibPixels bars{.size = {3, 1},
                         .bitCount = 32,
                         .topDown = true,
                         .rows = ByteView(reinterpret_cast<const uint8_t*>(rows), sizeof(rows))};
    LayerImage layer(24, 1, 3, &bars);
    ASSERT_TRUE(layer.made());
    Dc dc;
    KovPtr<KovGraphics> destination = bitmapContext({5, 1}, dc);
    ASSERT_TRUE(destination);
    const Color red = Color::rgb(255, 0, 0), black = Color::rgb(0, 0, 0);
    dcBitmap(dc).fill(red);
    dcOffsetWindowOrg(dc, {20, 0});
    const KovRect to{0, 21, 1, 24}, from{0, 0, 1, 3};
    ASSERT_EQ(destination->CopyPixels(destination.get(), &to, layer.context.get(), &from, KOV_INK_TRANSPARENT,
                                      nullptr, 0),
              KOV_OK);
    std::vector<Color> drawn;
    for (int x = 0; x < 5; ++x) drawn.push_back(dcBitmap(dc).colorAt({x, 0}));
    EXPECT_EQ(drawn, std::vector({red, black, red, black, red}));
    // A clip region is in the bitmap's pixels, as a context's clip always is.
    dcBitmap(dc).fill(red);
    const OwnedBlock firstBar = regionOf({{0, 1, 1, 2}});
    ASSERT_EQ(destination->CopyPixels(destination.get(), &to, layer.context.get(), &from, KOV_INK_TRANSPARENT,
                                      nullptr, handleOf(firstBar)),
              KOV_OK);
    drawn.clear();
    for (int x = 0; x < 5; ++x) drawn.push_back(dcBitmap(dc).colorAt({x, 0}));
    EXPECT_EQ(drawn, std::vector({red, black, red, red, red}));
}

// A bitmap of 1 bit drawn on from an image with an ink goes through an image of its own depth and colours:
// each pixel becomes the nearer of black and white.
TEST_F(HostObjects, AnInkedCopyOntoAMonochromeBitmapTakesTheNearerOfItsColours) {
    constexpr uint32_t kLight = 0x00C8C8C8, kDark = 0x00404040, kPink = 0x00FFB0B0;
    const uint32_t rows[1][3] = {{kLight, kDark, kPink}};
    const DibPixels grays{.size = {3, 1},
                          .bitCount = 32,
                          .topDown = true,
                          .rows = ByteView(reinterpret_cast<const uint8_t*>(rows), sizeof(rows))};
    LayerImage layer(32, 1, 3, &grays);
    ASSERT_TRUE(layer.made());
    KovPtr<KovGraphics>& source = layer.context;

    const Color white = Color::rgb(255, 255, 255), black = Color::rgb(0, 0, 0);
    const KovInkParams plain{.foreFlag = 1, .backFlag = 1};
    const KovInkParams half{.foreFlag = 1, .backFlag = 1, .blendLevel = 128, .blend = 1};
    const struct {
        int32_t ink;
        const KovInkParams* params;
        Bitmap destination;
        std::vector<Color> drawn;
    } cases[] = {
        {KOV_INK_COPY, &plain, Bitmap({3, 1}, BitmapKind::Mono), {white, black, white}},
        {KOV_INK_INVERSE, nullptr, Bitmap({3, 1}, BitmapKind::Mono), {black, white, black}},
        // Half of light grey over black is nearer black, half of dark grey over white nearer white.
        {KOV_INK_COPY, &half, Bitmap({3, 1}, BitmapKind::Mono), {black, black, black}},
    };
    const KovRect rect{0, 0, 1, 3};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.ink);
        OwnedDc target(test.destination);
        const Dc dc = target.get();
        KovPtr<KovGraphics> destination;
        ASSERT_EQ(kovNewOwnedContext(std::move(target), KOV_SURFACE_DC, {},
                                     reinterpret_cast<KovGraphics**>(destination.out())),
                  KOV_OK);
        EXPECT_EQ(
            destination->CopyPixels(destination.get(), &rect, source.get(), &rect, test.ink, test.params, 0),
            KOV_OK);
        ASSERT_TRUE(dcBitmap(dc).isMono());
        EXPECT_EQ(std::vector({dcBitmap(dc).colorAt({0, 0}), dcBitmap(dc).colorAt({1, 0}),
                               dcBitmap(dc).colorAt({2, 0})}),
                  test.drawn);
    }
}

// A plug-in's rectangle whose width or height cannot be counted is refused before anything is copied, from
// an image of the layer and from a bitmap alike, with an ink and without; a vast one that can be counted
// is copied as far as it reaches.
TEST_F(HostObjects, CopyPixelsRefusesARectangleTooWideToCount) {
    LayerImage layer(32, 4, 4);
    ASSERT_TRUE(layer.made());
    Dc bitmapDc;
    KovPtr<KovGraphics> bitmap = bitmapContext({4, 4}, bitmapDc);
    const KovInkParams plain{.foreFlag = 1, .backFlag = 1};
    constexpr KovRect kWhole{0, 0, 4, 4};
    constexpr KovRect kUncountable[] = {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                                        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
                                        {0, INT32_MIN, 4, 1}};
    constexpr KovRect kVast{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    constexpr KovRect kCountable[] = {{0, 0, INT32_MAX, INT32_MAX},
                                      {INT32_MIN, INT32_MIN, -1, -1},
                                      {INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2},
                                      {INT32_MAX, INT32_MAX, 0, 0}};
    for (KovGraphics* source : {layer.context.get(), bitmap.get()}) {
        for (const int32_t ink : {KOV_INK_COPY, KOV_INK_INVERSE}) {
            Dc dc;
            KovPtr<KovGraphics> destination = bitmapContext({4, 4}, dc);
            const Bitmap before = dcBitmap(dc).clone();
            for (const KovRect& wide : kUncountable) {
                EXPECT_EQ(destination->CopyPixels(destination.get(), &wide, source, &kWhole, ink, &plain, 0),
                          KOV_E_BAD_ARGUMENT);
                EXPECT_EQ(destination->CopyPixels(destination.get(), &kWhole, source, &wide, ink, nullptr, 0),
                          KOV_E_BAD_ARGUMENT);
            }
            EXPECT_TRUE(std::ranges::equal(dcBitmap(dc).pixels(), before.pixels()));
            static_cast<void>(
                destination->CopyPixels(destination.get(), &kVast, source, &kWhole, ink, &plain, 0));
            static_cast<void>(
                destination->CopyPixels(destination.get(), &kWhole, source, &kVast, ink, nullptr, 0));
            for (const KovRect& vast : kCountable) {
                static_cast<void>(
                    destination->CopyPixels(destination.get(), &vast, source, &kWhole, ink, &plain, 0));
                static_cast<void>(
                    destination->CopyPixels(destination.get(), &kWhole, source, &vast, ink, nullptr, 0));
            }
        }
    }
}

// The clip of an inked copy onto a bitmap is the destination's, also where it reaches far beyond the
// destination rectangle: the image the copy goes through is clipped to what of it lies within.
TEST_F(HostObjects, AnInkedCopyKeepsAClipThatReachesFarBeyondIt) {
    LayerImage layer(32, 4, 4);
    ASSERT_TRUE(layer.made());
    KovPtr<KovGraphics>& source = layer.context;
    const KovInkParams plain{.foreFlag = 1, .backFlag = 1};
    constexpr KovRect kFrom{0, 0, 4, 4}, kTo{4, 4, 8, 8};
    const Color red = Color::rgb(255, 0, 0), white = Color::rgb(255, 255, 255);
    const struct {
        KovRect clip;
        Color inside, outside;
    } cases[] = {
        {{INT32_MIN + 2, INT32_MIN + 2, 8, 8}, white, red},
        {{0, 0, INT32_MAX - 1, INT32_MAX - 1}, white, red},
        {{INT32_MIN + 2, INT32_MIN + 2, 6, 6}, white, red},
        {{6, 6, INT32_MAX - 1, INT32_MAX - 1}, red, red},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.clip.top);
        Dc dc;
        KovPtr<KovGraphics> destination = bitmapContext({8, 8}, dc);
        dcBitmap(dc).fill(red);
        const OwnedBlock clip = regionOf({test.clip});
        EXPECT_EQ(destination->CopyPixels(destination.get(), &kTo, source.get(), &kFrom, KOV_INK_COPY, &plain,
                                          handleOf(clip)),
                  KOV_OK);
        EXPECT_EQ(dcBitmap(dc).colorAt({5, 5}), test.inside);
        EXPECT_EQ(dcBitmap(dc).colorAt({3, 3}), test.outside);
    }
}

// The palette services of both utility interfaces answer from the program's palette, and that there is
// none while it has none.
TEST_F(HostObjects, PaletteServicesAnswerFromTheProgramsPalette) {
    KovPtr<KovUtilities> utilities = kovMake<KovUtilities>(CLSID_KovHostServices, IID_KovUtilities);
    KovPtr<KovUtilitiesOld> old = utilities.query<KovUtilitiesOld>(IID_KovUtilitiesOld);
    ASSERT_TRUE(utilities && old);
    colorTerm();
    const uint8_t red[3] = {255, 0, 0};
    uint8_t index = 0;
    uint8_t rgb[3] = {};
    EXPECT_EQ(utilities->PaletteIndex(utilities.get(), red, &index), KOV_E_WRONG_STATE);
    EXPECT_EQ(old->PaletteColor(old.get(), 1, rgb), KOV_E_WRONG_STATE);
    const Palette palette = colorBuiltInPalette();
    colorSetPalette(palette, {});
    const ScopeExit noPalette([] { colorTerm(); });
    const uint8_t expected = uint8_t(palette.nearestIndex(Color::rgb(255, 0, 0)));
    EXPECT_EQ(utilities->PaletteIndex(utilities.get(), red, &index), KOV_OK);
    EXPECT_EQ(index, expected);
    EXPECT_EQ(old->PaletteIndex(old.get(), red, &index), KOV_OK);
    EXPECT_EQ(index, expected);
    // Only the low byte of an index counts.
    EXPECT_EQ(old->PaletteColor(old.get(), 0x100 + expected, rgb), KOV_OK);
    EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 3), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_EQ(utilities->PaletteColor(utilities.get(), expected, rgb), KOV_OK);
    EXPECT_EQ(rgb[0], 255);
}

TEST_F(HostObjects, TraceLinesTakeTextsValuesAndNumbers) {
    KovPtr<KovUtilities> utilities = kovMake<KovUtilities>(CLSID_KovHostServices, IID_KovUtilities);
    ASSERT_TRUE(utilities);
    traced.clear();
    kovSetTraceSink([](std::string_view line) { traced.emplace_back(line); });
    const KovValue value = kovValueFromInt(42);
    // An address on the first page of memory, which is never mapped.
    const auto* unreadable = reinterpret_cast<const char*>(16);
    utilities->Trace(utilities.get(), nullptr);
    utilities->Trace(utilities.get(), unreadable);
    utilities->Trace3(utilities.get(), "%s is %v of %d", intptr_t("x"), intptr_t(&value), 7);
    utilities->Trace1(utilities.get(), "[%s]", intptr_t(unreadable));
    utilities->Trace2(utilities.get(), "%v or %v", intptr_t(nullptr), intptr_t(unreadable));
    utilities->Trace1(utilities.get(), unreadable, 1);
    utilities->Trace1(utilities.get(), nullptr, 1);
    // The formatter's own rules say which words are texts: numbered arguments, "%S" and "%P", and "%p",
    // which takes two words. A number is 32 bits wide.
    utilities->Trace2(utilities.get(), "%2$s after %1$S", intptr_t("a"), intptr_t("b"));
    utilities->Trace3(utilities.get(), "%p %u", 1, 2, -1);
    utilities->Trace4(utilities.get(), "%P %x %d%%", intptr_t("c"), -1, 0x100000005, 0);
    const std::string longText(5000, 'y');
    utilities->Trace1(utilities.get(), "%s", intptr_t(longText.c_str()));
    utilities->Trace(utilities.get(), longText.c_str());
    // A format that repeats a long text, or pads numbers, without end makes no more of the line than it
    // holds: before, the program made the whole of it, gigabytes, and ran out of memory.
    std::string repeats;
    for (const auto& [each, most] :
         {std::pair("%1$s", size_t(1) << 18), std::pair("%2$65535d", size_t(1) << 19)})
        while (repeats.size() + std::strlen(each) < most) repeats += each;
    const std::string wide(65536, 'z');
    {
        const AddressSpaceLimit limit(size_t(256) << 20);
        EXPECT_EQ(utilities->Trace2(utilities.get(), repeats.c_str(), intptr_t(wide.c_str()), 7), KOV_OK);
    }
    EXPECT_NO_THROW(kovRaiseHeld());
    kovSetTraceSink(nullptr);
    EXPECT_EQ(traced, (std::vector<std::string>{"<null>", "<invalid>", "x is 42 of 7", "[<invalid>]",
                                                "<null> or <invalid>", "<invalid>", "<null>", "b after a",
                                                "00000002:00000001 4294967295", "c FFFFFFFF 5%",
                                                std::string(4095, 'y'), longText, std::string(4095, 'z')}));
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

intptr_t neverCalled(KovWindow, uint32_t, uintptr_t, intptr_t) {
    ADD_FAILURE() << "no dialog, so no message";
    return 0;
}

TEST_F(HostObjects, ADialogThatCannotBeShownAnswersFailed) {
    folder.add("Probe");
    const void* inside = &folder.probe();
    KovPtr<KovDialogs> dialogs = kovMake<KovDialogs>(CLSID_KovHostServices, IID_KovDialogs);
    ASSERT_TRUE(dialogs);
    const struct {
        const void* module;
        const char* name;
    } cases[] = {{nullptr, "ProbeFaultyLayout"},
                 {inside, "NoSuchLayout"},
                 {inside, nullptr},
                 {inside, reinterpret_cast<const char*>(16)},  // the first page, never mapped
                 {inside, "ProbeFaultyLayout"}};
    for (const auto& test : cases)
        EXPECT_EQ(dialogs->DialogBox(dialogs.get(), const_cast<void*>(test.module), test.name, neverCalled),
                  KOV_DLG_FAILED)
            << static_cast<const void*>(test.name);
    // The program names its own module as plug-ins name theirs; it holds no layouts of theirs.
    void* program = nullptr;
    KovWindow owner = 1;
    ASSERT_EQ(dialogs->GetDialogParent(dialogs.get(), &program, &owner), KOV_OK);
    EXPECT_EQ(owner, wndMainWindow().bits());
    ASSERT_NE(program, nullptr);
    // Out arguments that lead nowhere writable are refused, where the program fell.
    static void* const kReadOnlyModule = nullptr;
    static const KovWindow kReadOnlyWindow = 0;
    EXPECT_EQ(dialogs->GetDialogParent(dialogs.get(), const_cast<void**>(&kReadOnlyModule), &owner),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(dialogs->GetDialogParent(dialogs.get(), &program, const_cast<KovWindow*>(&kReadOnlyWindow)),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(dialogs->GetDialogParent(dialogs.get(), reinterpret_cast<void**>(uintptr_t(16)), nullptr),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(dialogs->DialogBox(dialogs.get(), program, "ProbeFaultyLayout", neverCalled), KOV_DLG_FAILED);
}

// A dialog that its procedure ends gives back the result as the procedure gave it, pointer-wide.
using PluginDialogBox = PluginProgress;

TEST_F(PluginDialogBox, AnswersTheWholeResultItsProcedureEndedItWith) {
    folder.add("Probe");
    KovPtr<KovDialogs> dialogs = kovMake<KovDialogs>(CLSID_KovHostServices, IID_KovDialogs);
    ASSERT_TRUE(dialogs);
    const auto endAtOnce = [](KovWindow dialog, uint32_t message, uintptr_t wparam,
                              intptr_t lparam) -> intptr_t {
        if (message != KOV_DLG_INIT) return 0;
        reinterpret_cast<const KovDialogHost*>(wparam)->EndDialog(dialog, lparam);
        return 1;
    };
    for (const intptr_t result : {intptr_t(0x123456789), intptr_t(-2), intptr_t(7)})
        EXPECT_EQ(dialogs->DialogBoxParam(dialogs.get(),
                                          const_cast<void*>(static_cast<const void*>(&folder.probe())),
                                          "ProbeLayout", endAtOnce, result),
                  result);
}

// The window services that only the player offers, and the reserved slots, answer fixed results and touch no
// window, through every interface that carries them.
TEST_F(HostObjects, TheServicesOfThePlayerAnswerFixedResults) {
    KovPtr<KovUtilities> utilities = kovMake<KovUtilities>(CLSID_KovHostServices, IID_KovUtilities);
    KovPtr<KovPlayerStubs> stubs = utilities.query<KovPlayerStubs>(IID_KovPlayerStubs);
    KovPtr<KovDialogs> dialogs = utilities.query<KovDialogs>(IID_KovDialogs);
    ASSERT_TRUE(utilities && stubs && dialogs);
    const auto calls = [](auto* face) {
        const auto* t = face->vtbl;
        // Pointers a player would read; these are not even mapped.
        const intptr_t a = 16, b = 32, c = 48, d = 64;
        return std::vector<KovResult>{t->WindowService1(face, a),       t->WindowService2(face, a),
                                      t->WindowService3(face, a, b, c), t->WindowService4(face, a),
                                      t->WindowService5(face, a, b),    t->WindowService6(face, a, b, c, d),
                                      t->WindowService7(face, a),       t->WindowService8(face, a, b, c),
                                      t->WindowService9(face, a),       t->WindowService10(face, a),
                                      t->WindowService11(face, a)};
    };
    std::vector<KovResult> expected(11, KOV_E_NOT_IN_AUTHORING);
    expected[4] = KOV_OK;
    EXPECT_EQ(calls(utilities.get()), expected);
    EXPECT_EQ(calls(stubs.get()), expected);
    const KovResult reserved[] = {
        utilities->Reserved46(utilities.get(), 16), utilities->Reserved47(utilities.get(), 16),
        dialogs->Reserved6(dialogs.get(), 16), dialogs->Reserved7(dialogs.get(), 16)};
    for (const KovResult result : reserved) EXPECT_EQ(result, KOV_OK);
}

// What a plug-in may ask about the program: refusals come before the selector, texts are cut, a path is not.
TEST_F(HostObjects, TheProgramsInformationIsCutToTheBufferOrRefused) {
    KovPtr<KovAppInfo> info = kovMake<KovAppInfo>(CLSID_KovHostServices, IID_KovAppInfo);
    ASSERT_TRUE(info);
    char buffer[8] = "xxxxxxx";
    const struct {
        int32_t selector;
        char* buffer;
        int32_t size;
        KovResult result;
        const char* text;
    } cases[] = {
        {KOV_APP_PRODUCT_NAME, buffer, 4, KOV_OK, "Cou"},
        {KOV_APP_PRODUCT_NAME, buffer, 1, KOV_OK, ""},
        {KOV_APP_KIND, buffer, 8, KOV_OK, "Author"},
        {7, buffer, 8, KOV_E_BAD_SELECTOR, nullptr},
        {7, nullptr, 8, KOV_E_BAD_ARGUMENT, nullptr},
        {KOV_APP_PRODUCT_NAME, buffer, 0, KOV_E_BAD_ARGUMENT, nullptr},
        {2, buffer, 8, KOV_E_WRONG_STATE, nullptr},
        {KOV_APP_PROGRAM_PATH, buffer, 8, KOV_E_WRONG_STATE, nullptr},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(info->GetInfo(info.get(), test.selector, test.buffer, test.size), test.result)
            << "selector " << test.selector << ", size " << test.size;
        if (test.text) {
            EXPECT_STREQ(buffer, test.text) << "selector " << test.selector;
        }
    }
}

TEST_F(HostObjects, AMessageOfAPluginIsShownAsItsText) {
    KovPtr<KovMessageBox> box = kovMake<KovMessageBox>(CLSID_KovHostServices, IID_KovMessageBox);
    ASSERT_TRUE(box);
    AlertRecorder alerts;
    EXPECT_EQ(box->ShowMessage(box.get(), nullptr), KOV_E_BAD_ARGUMENT);
    // An address on the first page of memory, which is never mapped.
    EXPECT_EQ(box->ShowMessage(box.get(), reinterpret_cast<const char*>(16)), KOV_E_BAD_ARGUMENT);
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_EQ(box->ShowMessage(box.get(), "Tea is ready."), KOV_OK);
    EXPECT_EQ(alerts.lastText(), "Tea is ready.");
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::PlainText});
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

// A plug-in's 4-bit DIB whose header says that it uses more colours than 4 bits can name is drawn and masked
// with its sixteen: the host reads no colour beyond them.
TEST_F(HostObjects, ADibThatClaimsMoreColoursThanItsPixelsNameIsReadForThoseItNames) {
    struct {
        KovBitmapInfo header;
        uint8_t moreColors[15][4];
    } dib{};
    dib.header = colorHeader(2, 1);
    dib.header.bitCount = 4;
    dib.header.colorsUsed = 0xFFFFFFFF;
    std::memset(dib.header.colors[0], 0xFF, 3);  // 0 is white, 1 to 15 black
    const uint32_t row = 0x01;                   // white, then black
    const KovGraphicsSurface picture{KOV_SURFACE_DIB, 0, intptr_t(&dib.header), intptr_t(&row), 0};
    KovPtr<KovGraphics> source;
    ASSERT_EQ(kovNewSurfaceContext(&picture, reinterpret_cast<KovGraphics**>(source.out())), KOV_OK);
    Dc dc;
    KovPtr<KovGraphics> destination = bitmapContext({2, 1}, dc);
    ASSERT_TRUE(destination);
    const KovRect rect{0, 0, 1, 2};
    const Color white = Color::rgb(255, 255, 255), black = Color::rgb(0, 0, 0);
    EXPECT_EQ(
        destination->CopyPixels(destination.get(), &rect, source.get(), &rect, KOV_INK_COPY, nullptr, 0),
        KOV_OK);
    EXPECT_EQ(dcBitmap(dc).colorAt({0, 0}), white);
    EXPECT_EQ(dcBitmap(dc).colorAt({1, 0}), black);

    KovPtr<KovBitmapConvert> convert = kovMake<KovBitmapConvert>(CLSID_KovHostServices, IID_KovBitmapConvert);
    KovPtr<KovGraphics> mask;
    ASSERT_EQ(convert->PlainMaskOfDib(convert.get(), &dib.header, &row,
                                      reinterpret_cast<KovGraphics**>(mask.out()), 0),
              KOV_OK);
    KovGraphicsSurface surface{};
    mask->ReadSurface(mask.get(), &surface);
    const Bitmap bitmap = dcBitmap(Dc(uint32_t(surface.context)));
    EXPECT_EQ(bitmap.colorAt({0, 0}), white);
    EXPECT_EQ(bitmap.colorAt({1, 0}), black);
}

// A plug-in's DIB is copied as its header says, also through the image layer: the channel masks of
// bit-field compression follow the header, run-length coded rows are decoded as far as its image size,
// and such rows without a size are refused, since nothing tells how far they go.
TEST_F(HostObjects, ACopyReadsAPlugInsDibAsItsHeaderSays) {
    const Color white = Color::rgb(255, 255, 255), black = Color::rgb(0, 0, 0), red = Color::rgb(255, 0, 0);
    const SwappedFields fields = swappedFields();
    const uint32_t swapped[2] = {0x00FFFFFF, 0x000000FF};  // white, then red with red and blue swapped
    struct {
        KovBitmapInfo header;
        uint8_t black[4];
    } coded{colorHeader(2, 1), {0, 0, 0, 0}};
    coded.header.bitCount = 8;
    coded.header.compression = 1;
    coded.header.colorsUsed = 2;
    coded.header.sizeImage = 6;
    std::memset(coded.header.colors[0], 0xFF, 3);
    const uint8_t runs[6] = {1, 0, 1, 1, 0, 1};  // one pixel of white, one of black, the end
    const struct {
        const KovBitmapInfo* header;
        const void* bits;
        std::vector<Color> drawn;
    } cases[] = {{&fields.header, swapped, {white, red}}, {&coded.header, runs, {white, black}}};
    const KovRect rect{0, 0, 1, 2};
    const Rect whole{0, 0, 2, 1};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.header->compression);
        const KovGraphicsSurface picture{KOV_SURFACE_DIB, 0, intptr_t(test.header), intptr_t(test.bits), 0};
        KovPtr<KovGraphics> source;
        ASSERT_EQ(kovNewSurfaceContext(&picture, reinterpret_cast<KovGraphics**>(source.out())), KOV_OK);
        Dc dc;
        KovPtr<KovGraphics> destination = bitmapContext({2, 1}, dc);
        ASSERT_EQ(
            destination->CopyPixels(destination.get(), &rect, source.get(), &rect, KOV_INK_COPY, nullptr, 0),
            KOV_OK);
        EXPECT_EQ(std::vector({dcBitmap(dc).colorAt({0, 0}), dcBitmap(dc).colorAt({1, 0})}), test.drawn);

        const KovImageDescription ofDib{
            .kind = KOV_IMAGE_DIB, .isDib = 1, .bits = intptr_t(test.bits), .header = intptr_t(test.header)};
        const KovGraphicsSurface described{
            .kind = KOV_SURFACE_IMAGE, .flags = KOV_SURFACE_DESCRIBED, .described = &ofDib};
        OwnedDc onto = memDCCreate({2, 1});
        const KovGraphicsSurface window{KOV_SURFACE_WINDOW, intptr_t(onto.get().bits()), 0, 0, 0};
        EXPECT_EQ(imlCopyImage(described, window, whole, whole, KOV_INK_COPY, nullptr, std::nullopt), KOV_OK);
        EXPECT_EQ(std::vector({dcBitmap(onto.get()).colorAt({0, 0}), dcBitmap(onto.get()).colorAt({1, 0})}),
                  test.drawn);
    }
    coded.header.sizeImage = 0;
    const KovGraphicsSurface unsized{KOV_SURFACE_DIB, 0, intptr_t(&coded.header), intptr_t(runs), 0};
    OwnedDc onto = memDCCreate({2, 1});
    const KovGraphicsSurface window{KOV_SURFACE_WINDOW, intptr_t(onto.get().bits()), 0, 0, 0};
    EXPECT_EQ(imlCopyImage(unsized, window, whole, whole, KOV_INK_COPY, nullptr, std::nullopt),
              KOV_E_WRONG_STATE);
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

// A plug-in that hands one block to two streams: the first to go frees it, and the other then finds no
// bytes to read or to write into, where it went on into the freed memory.
TEST_F(HostObjects, AStreamWhoseBlockWasFreedUnderItReadsAndWritesNothing) {
    const MemHandle block = memAlloc(16);
    KovPtr<KovStream> second = kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream);
    KovPtr<KovMemoryStreamSetup> setup = second.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
    {
        KovPtr<KovMemoryStreamSetup> first =
            kovMake<KovMemoryStreamSetup>(CLSID_KovMemoryStream, IID_KovMemoryStreamSetup);
        ASSERT_EQ(first->SetBlock(first.get(), 16, 1, block.bits(), 16, 0), KOV_OK);
        ASSERT_EQ(setup->SetBlock(setup.get(), 16, 1, block.bits(), 16, 0), KOV_OK);
    }
    ASSERT_FALSE(memData(block).data());
    ASSERT_EQ(second->Open(second.get(), 1, 1), KOV_OK);
    uint8_t bytes[8] = {};
    uint32_t done = 9;
    EXPECT_EQ(second->Read(second.get(), bytes, 8, &done), KOV_E_STREAM_END);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(second->Write(second.get(), bytes, 8, &done), KOV_E_STREAM_NO_ROOM);
    EXPECT_EQ(done, 0u);
    void* data = this;
    EXPECT_EQ(setup->Lock(setup.get(), &data), KOV_OK);
    EXPECT_FALSE(data);
}

// The text of a string value, such as an argument that stays the program's, is no block a plug-in can give a
// stream: it is refused, and the text is still there after the stream has gone, where the stream freed it.
TEST_F(HostObjects, AStreamIsNotGivenTheTextOfAValue) {
    KovPtr<KovValues> values = kovMake<KovValues>(CLSID_KovHostServices, IID_KovValues);
    ASSERT_TRUE(values);
    KovValue text{};
    ASSERT_EQ(values->ValueFromString(values.get(), "lent", &text), KOV_OK);
    {
        KovPtr<KovMemoryStreamSetup> setup =
            kovMake<KovMemoryStreamSetup>(CLSID_KovMemoryStream, IID_KovMemoryStreamSetup);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->SetBlock(setup.get(), 0, 1, KovMemHandle(text.payload), 5, 8), KOV_E_BAD_ARGUMENT);
        // The stream can still be given a block of its own.
        EXPECT_EQ(setup->SetBlock(setup.get(), 0, 1, 0, 0, 8), KOV_OK);
    }
    char copy[8] = {};
    ASSERT_EQ(values->StringCopy(values.get(), &text, copy, sizeof copy), KOV_OK);
    EXPECT_STREQ(copy, "lent");
    EXPECT_EQ(values->ValueRelease(values.get(), &text), KOV_OK);
}

// The host writes into a plug-in's buffer and reads a plug-in's bytes as far as the plug-in's own size says;
// a buffer that cannot take them, or bytes that cannot be read, are refused as a bad argument with nothing
// moved on, where the program fell.
TEST_F(HostObjects, ABufferOrBytesThatLeadNowhereUsableAreRefused) {
    // A page that may only be read, then one that may not be touched at all.
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made());
    std::memset(pages.page(0), 'r', GuardedPages::size());
    ASSERT_TRUE(pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
    KovPtr<KovValues> values = kovMake<KovValues>(CLSID_KovHostServices, IID_KovValues);
    KovPtr<KovAppInfo> info = kovMake<KovAppInfo>(CLSID_KovHostServices, IID_KovAppInfo);
    ASSERT_TRUE(values && info);
    symdictStartup();
    KovSymbol symbol = 0;
    ASSERT_EQ(values->SymbolFromName(values.get(), "Probe", &symbol), KOV_OK);
    KovValue text{};
    ASSERT_EQ(values->ValueFromString(values.get(), "abc", &text), KOV_OK);
    for (char* buffer : {pages.page(0), pages.page(1), pages.endOf(0, 2)}) {
        EXPECT_EQ(values->SymbolName(values.get(), symbol, buffer, 16), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(values->StringCopy(values.get(), &text, buffer, 16), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(info->GetInfo(info.get(), KOV_APP_KIND, buffer, 16), KOV_E_BAD_ARGUMENT);
    }
    values->ValueRelease(values.get(), &text);

    // A memory stream reads into no such buffer, and writes nothing from bytes that cannot be read.
    KovPtr<KovStream> stream = kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream);
    KovPtr<KovMemoryStreamSetup> setup = stream.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
    ASSERT_TRUE(stream && setup);
    const MemHandle block = memAlloc(10);
    std::memcpy(memData(block).data(), "0123456789", 10);
    ASSERT_EQ(setup->SetBlock(setup.get(), 0, KOV_STREAM_READ_WRITE, block.bits(), 10, 16), KOV_OK);
    ASSERT_EQ(stream->Open(stream.get(), KOV_STREAM_READ_WRITE, KOV_SEEK_RANDOM), KOV_OK);
    uint32_t done = 9, at = 9, length = 0;
    EXPECT_EQ(stream->Read(stream.get(), pages.page(0), 4, &done), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(stream->Peek(stream.get(), pages.page(1), 4, &done), KOV_E_BAD_ARGUMENT);
    ASSERT_EQ(stream->Seek(stream.get(), 8), KOV_OK);
    EXPECT_EQ(stream->Write(stream.get(), pages.page(1), 4, &done), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(done, 0u);
    EXPECT_EQ(stream->Write(stream.get(), pages.page(1) - 2, 4, &done), KOV_E_BAD_ARGUMENT);
    stream->Tell(stream.get(), &at);
    stream->Length(stream.get(), &length);
    EXPECT_EQ(std::pair(at, length), std::pair(8u, 10u));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memData(block).data()), 10), "0123456789");
    EXPECT_EQ(memSize(block), 10u) << "no room was made for bytes that could not be had";
    stream.reset();
    setup.reset();

    // A DIB whose bits or header run into memory that cannot be read makes no mask and draws nothing.
    KovPtr<KovBitmapConvert> convert = kovMake<KovBitmapConvert>(CLSID_KovHostServices, IID_KovBitmapConvert);
    const KovBitmapInfo header = colorHeader(2, 2);
    const char* shortBits = pages.page(1) - 8;  // one row of the two
    KovPtr<KovGraphics> mask;
    EXPECT_EQ(convert->PlainMaskOfDib(convert.get(), &header, shortBits,
                                      reinterpret_cast<KovGraphics**>(mask.out()), 0),
              KOV_E_OUT_OF_MEMORY);
    EXPECT_FALSE(mask);
    const KovGraphicsSurface bits{KOV_SURFACE_DIB, 0, intptr_t(&header), intptr_t(shortBits), 0};
    const KovGraphicsSurface headless{KOV_SURFACE_DIB, 0, intptr_t(pages.page(1)), intptr_t(shortBits), 0};
    Dc dc;
    KovPtr<KovGraphics> destination = bitmapContext({2, 2}, dc);
    ASSERT_TRUE(destination);
    const KovRect rect{0, 0, 2, 2};
    for (const KovGraphicsSurface& surface : {bits, headless}) {
        KovPtr<KovGraphics> source;
        ASSERT_EQ(kovNewSurfaceContext(&surface, reinterpret_cast<KovGraphics**>(source.out())), KOV_OK);
        EXPECT_NE(
            destination->CopyPixels(destination.get(), &rect, source.get(), &rect, KOV_INK_COPY, nullptr, 0),
            KOV_OK);
    }
    KovPtr<KovGraphics> source;
    ASSERT_EQ(kovNewSurfaceContext(&headless, reinterpret_cast<KovGraphics**>(source.out())), KOV_OK);
    int32_t depth = 9;
    EXPECT_EQ(source->Depth(source.get(), &depth), KOV_E_BAD_ARGUMENT);
    KovRect bounds{1, 1, 1, 1};
    EXPECT_NE(source->Bounds(source.get(), &bounds), KOV_OK);
    // A header that claims far more rows than any memory holds has none of them read, and nothing made
    // room for them: the program goes on, and nothing is raised once the plug-in returns.
    const KovBitmapInfo vast = colorHeader(1 << 21, 1 << 21);
    EXPECT_EQ(kovCallPlugin([&] {
                  return convert->PlainMaskOfDib(convert.get(), &vast, shortBits,
                                                 reinterpret_cast<KovGraphics**>(mask.out()), 0);
              }),
              KOV_E_OUT_OF_MEMORY);
    EXPECT_FALSE(mask);
    // A top-down DIB as tall as no number of rows can say has no bounds.
    const KovBitmapInfo endless = colorHeader(2, INT32_MIN);
    const KovGraphicsSurface tall{KOV_SURFACE_DIB, 0, intptr_t(&endless), intptr_t(shortBits), 0};
    KovPtr<KovGraphics> tallSource;
    ASSERT_EQ(kovNewSurfaceContext(&tall, reinterpret_cast<KovGraphics**>(tallSource.out())), KOV_OK);
    EXPECT_EQ(tallSource->Bounds(tallSource.get(), &bounds), KOV_E_BAD_ARGUMENT);

    // An event's arguments are read as far as their count says, and no further than an event holds.
    KovPtr<KovSpriteEvents> events = kovMake<KovSpriteEvents>(CLSID_KovSpriteCallback, IID_KovSpriteEvents);
    ASSERT_TRUE(events);
    const auto* lastValue = reinterpret_cast<const KovValue*>(pages.page(1) - sizeof(KovValue));
    EXPECT_EQ(events->PostEvent(events.get(), symbol, 2, lastValue), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(events->PostEvent(events.get(), symbol, kMaxListCount + 1, lastValue), KOV_E_BAD_ARGUMENT);
    // A piece access asked for where it cannot be written is refused and let go, where the program fell.
    static KovPieceAccess* const kReadOnlyPiece = nullptr;
    const int32_t live = kovLiveInterfaces();
    EXPECT_EQ(events->PieceAccess(events.get(), const_cast<KovPieceAccess**>(&kReadOnlyPiece)),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(events->PieceAccess(events.get(), reinterpret_cast<KovPieceAccess**>(pages.page(1))),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(kovLiveInterfaces(), live);
    // A rectangle to paint again that runs into memory that cannot be read is refused, where the program
    // fell.
    KovPtr<KovInvalidate> display;
    ASSERT_EQ(kovNewDisplayObject(0, reinterpret_cast<KovInvalidate**>(display.out())), KOV_OK);
    const auto* lastRect = reinterpret_cast<const KovRect*>(pages.page(1) - sizeof(KovRect) / 2);
    EXPECT_EQ(display->Invalidate(display.get(), lastRect), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(display->InvalidateOnTop(display.get(), lastRect), KOV_E_BAD_ARGUMENT);
}

// Out arguments of the list, value, palette, drawing and piece services that lead nowhere writable are
// refused, and nothing is made for them that could not be handed over, where the program fell.
TEST_F(HostObjects, OutArgumentsThatCannotBeWrittenAreRefused) {
    const GuardedPages pages(1);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ));
    auto* readOnly = reinterpret_cast<void*>(pages.page(0));
    auto* value = static_cast<KovValue*>(readOnly);
    auto* word = static_cast<int32_t*>(readOnly);
    symdictStartup();
    const int32_t live = kovLiveInterfaces();
    const size_t tokens = kovLiveValueTokens();

    KovPtr<KovLists> lists = kovMake<KovLists>(CLSID_KovHostServices, IID_KovLists);
    KovPtr<KovUtilities> utilities = kovMake<KovUtilities>(CLSID_KovHostServices, IID_KovUtilities);
    ASSERT_TRUE(lists && utilities);
    EXPECT_EQ(lists->NewList(lists.get(), value), KOV_E_BAD_ARGUMENT);
    KovValue list{};
    ASSERT_EQ(lists->NewList(lists.get(), &list), KOV_OK);
    const KovValue seven = {KOV_VALUE_INTEGER, 7};
    ASSERT_EQ(lists->Append(lists.get(), &list, &seven), KOV_OK);
    EXPECT_EQ(lists->Get(lists.get(), &list, 1, value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(lists->Find(lists.get(), &list, &seven, word), KOV_E_BAD_ARGUMENT);
    // A list or a value that cannot be read is none.
    auto* unreadable = reinterpret_cast<KovValue*>(uintptr_t(16));
    EXPECT_EQ(lists->Count(lists.get(), unreadable), 0);
    EXPECT_EQ(lists->Append(lists.get(), unreadable, &seven), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(lists->Append(lists.get(), &list, unreadable), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(lists->Count(lists.get(), &list), 1);

    KovSymbol symbol = 0;
    ASSERT_EQ(utilities->SymbolFromName(utilities.get(), "Probe", &symbol), KOV_OK);
    EXPECT_EQ(utilities->SymbolFromName(utilities.get(), "Probe", static_cast<KovSymbol*>(readOnly)),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueType(utilities.get(), &seven, word), KOV_E_BAD_ARGUMENT);
    // A value that cannot be read is none, and one to change in place that cannot be written is refused.
    int32_t code = -1;
    EXPECT_EQ(utilities->ValueType(utilities.get(), unreadable, &code), KOV_E_BAD_ARGUMENT);
    int32_t integer = -1;
    EXPECT_EQ(utilities->ValueToInt(utilities.get(), unreadable, &integer), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueDuplicate(utilities.get(), value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueRelease(utilities.get(), value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueRelease(utilities.get(), unreadable), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueToInt(utilities.get(), &seven, word), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueToFloat(utilities.get(), &seven, static_cast<double*>(readOnly)),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueFromInt(utilities.get(), 7, value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueFromSymbol(utilities.get(), symbol, value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueFromFloat(utilities.get(), 0, 0x3FF00000, value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueFromString(utilities.get(), "abc", value), KOV_E_BAD_ARGUMENT);
    const KovPoint point{1, 2};
    const KovRect rect{1, 2, 3, 4};
    EXPECT_EQ(utilities->ValueFromPoint(utilities.get(), &point, value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueFromRect(utilities.get(), &rect, value), KOV_E_BAD_ARGUMENT);
    KovValue fromWords{};
    EXPECT_EQ(utilities->ValueFromPoint(utilities.get(), reinterpret_cast<const KovPoint*>(16), &fromWords),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(utilities->ValueFromRect(utilities.get(), reinterpret_cast<const KovRect*>(16), &fromWords),
              KOV_E_BAD_ARGUMENT);
    const KovGraphicsSurface surface{KOV_SURFACE_DC, 0, 0, 0, 0};
    EXPECT_EQ(utilities->NewDrawContext(utilities.get(), &surface, static_cast<KovGraphics**>(readOnly)),
              KOV_E_BAD_ARGUMENT);
    // A surface that cannot be read is refused as one of no kind is.
    KovGraphics* made = nullptr;
    EXPECT_EQ(
        utilities->NewDrawContext(utilities.get(), reinterpret_cast<const KovGraphicsSurface*>(16), &made),
        KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(made, nullptr);
    // The handle's block stays the handle's when its string value cannot be handed over.
    KovPtr<KovHandleMemory> memory = utilities.query<KovHandleMemory>(IID_KovHandleMemory);
    ASSERT_TRUE(memory);
    const int32_t handle = memory->NewZeroed(memory.get(), 8);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(utilities->ValueFromHandle(utilities.get(), handle, value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(memory->Size(memory.get(), handle), 8);
    memory->Free(memory.get(), handle);

    KovPtr<KovSpriteEvents> events = kovMake<KovSpriteEvents>(CLSID_KovSpriteCallback, IID_KovSpriteEvents);
    ASSERT_TRUE(events);
    KovPtr<KovPieceAccess> piece;
    ASSERT_EQ(events->PieceAccess(events.get(), reinterpret_cast<KovPieceAccess**>(piece.out())), KOV_OK);
    KovPtr<KovPieceLink> link = utilities.query<KovPieceLink>(IID_KovPieceLink);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->PieceAccess(link.get(), static_cast<KovPieceAccess**>(readOnly)), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->PictureAsDib(piece.get(), static_cast<KovMemHandle*>(readOnly), 0, 1),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->Evaluate(piece.get(), "1", value, 0, nullptr, nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->Evaluate(piece.get(), "1", nullptr, 0, word, nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->IconByTitle(piece.get(), "x", word), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->GetVariable(piece.get(), "x", 0, value), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->SetVariable(piece.get(), "x", 0, 1, unreadable), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->Palette(piece.get(), static_cast<KovPalette*>(readOnly)), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(piece->PresentationContext(piece.get(), static_cast<KovGraphics**>(readOnly)),
              KOV_E_BAD_ARGUMENT);
    // A stream's and a drawing context's answers too; a block that cannot be handed over stays the stream's.
    KovPtr<KovStream> stream = kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream);
    ASSERT_TRUE(stream);
    KovPtr<KovMemoryStreamSetup> setup = stream.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
    ASSERT_TRUE(setup);
    ASSERT_EQ(setup->SetBlock(setup.get(), 0, KOV_STREAM_READ_WRITE, 0, 0, 16), KOV_OK);
    ASSERT_EQ(stream->Open(stream.get(), KOV_STREAM_READ_WRITE, 1), KOV_OK);
    uint32_t done = 0;
    ASSERT_EQ(stream->Write(stream.get(), "abcd", 4, &done), KOV_OK);
    auto* unsignedWord = static_cast<uint32_t*>(readOnly);
    EXPECT_EQ(stream->Write(stream.get(), "efgh", 4, unsignedWord), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(stream->Tell(stream.get(), unsignedWord), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(stream->Length(stream.get(), unsignedWord), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(stream->Mode(stream.get(), word, nullptr), KOV_E_BAD_ARGUMENT);
    ASSERT_EQ(stream->Seek(stream.get(), 0), KOV_OK);
    char read[4] = {};
    EXPECT_EQ(stream->Read(stream.get(), read, 4, unsignedWord), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(setup->TakeBlock(setup.get(), static_cast<KovMemHandle*>(readOnly), &done), KOV_E_BAD_ARGUMENT);
    uint32_t length = 0;
    EXPECT_EQ(stream->Length(stream.get(), &length), KOV_OK);
    EXPECT_EQ(length, 4u);
    setup = {};
    stream = {};
    KovGraphics* context = nullptr;
    ASSERT_EQ(kovNewSurfaceContext(&surface, &context), KOV_OK);
    EXPECT_EQ(context->vtbl->Bounds(context, static_cast<KovRect*>(readOnly)), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(context->vtbl->Depth(context, word), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(context->vtbl->ReadSurface(context, static_cast<KovGraphicsSurface*>(readOnly)),
              KOV_E_BAD_ARGUMENT);
    context->vtbl->Release(context);

    piece = {};
    kovValueRelease(list);
    EXPECT_EQ(kovLiveValueTokens(), tokens);
    lists = {};
    utilities = {};
    memory = {};
    link = {};
    events = {};
    EXPECT_EQ(kovLiveInterfaces(), live);
}

// The core's own objects, which every plug-in can reach (an instance, through the first slot of each host
// interface; the callback; the allocator; a loaded-file object), read the identifiers they are given and
// write their answers without trusting the addresses: what leads nowhere is refused, where the program fell.
TEST_F(HostObjects, TheCoresObjectsRefuseIdentifiersAndOutArgumentsThatLeadNowhere) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
    auto** readOnly = reinterpret_cast<void**>(pages.page(0));
    const auto* unreadable = reinterpret_cast<const KovGuid*>(pages.page(1));
    const int32_t live = kovLiveInterfaces();
    KovPtr<KovHandleMemory> memory = kovMake<KovHandleMemory>(CLSID_KovHostServices, IID_KovHandleMemory);
    ASSERT_TRUE(memory);
    KovInstance* instance = hostInstance(memory.get());
    auto* unknown = reinterpret_cast<KovUnknown*>(instance);
    void* got = &got;
    EXPECT_EQ(memory->QueryInterface(memory.get(), &IID_KovUtilities, readOnly), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(memory->QueryInterface(memory.get(), unreadable, &got), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(unknown->vtbl->QueryInterface(unknown, &IID_IUnknown, readOnly), KOV_E_BAD_ARGUMENT);

    KovCallback* callback = instance->callback;
    EXPECT_EQ(callback->vtbl->QueryInterface(callback, &IID_KovCallback, readOnly), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(callback->vtbl->QueryInterface(callback, unreadable, &got), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(
        callback->vtbl->CreateInstance(callback, &CLSID_KovHostServices, &IID_KovHandleMemory, readOnly),
        KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(callback->vtbl->CreateInstance(callback, unreadable, &IID_KovHandleMemory, &got),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(callback->vtbl->CreateInstance(callback, &CLSID_KovHostServices, unreadable, &got),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(callback->vtbl->CheckResult(callback, KOV_E_NOT_FOUND, readOnly), KOV_E_NOT_FOUND);
    KovPtr<KovAllocator> allocator;
    ASSERT_EQ(callback->vtbl->QueryInterface(callback, &IID_KovAllocator, allocator.out()), KOV_OK);
    EXPECT_EQ(allocator->QueryInterface(allocator.get(), &IID_KovAllocator, readOnly), KOV_E_NO_INTERFACE);

    auto* file = static_cast<KovPluginFile*>(instance->file);
    int32_t size = 0;
    KovInstanceInit init = nullptr;
    KovInstanceTerm term = nullptr;
    EXPECT_EQ(file->vtbl->GetClassForm(file, unreadable, &size, &init, &term), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(file->vtbl->GetClassForm(file, &CLSID_KovHostServices, reinterpret_cast<int32_t*>(readOnly),
                                       &init, &term),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(file->vtbl->GetClassForm(file, &CLSID_KovHostServices, &size, &init,
                                       reinterpret_cast<KovInstanceTerm*>(readOnly)),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(file->vtbl->GetClassForm(file, &CLSID_KovHostServices, &size, &init, &term), KOV_OK);
    EXPECT_GE(size, int32_t(sizeof(KovInstance)));
    EXPECT_EQ(file->vtbl->GetClassObject(file, &CLSID_KovHostServices, &IID_IClassFactory, readOnly),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(file->vtbl->GetClassObject(file, unreadable, &IID_IClassFactory, &got), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(
        file->vtbl->GetInterface(file, instance, &CLSID_KovHostServices, &IID_KovHandleMemory, readOnly),
        KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(file->vtbl->GetInterface(file, instance, &CLSID_KovHostServices, unreadable, &got),
              KOV_E_BAD_ARGUMENT);
    // The host's classes make an interface only over an instance that the core built, of the class named.
    KovPtr<KovHandleMemory> asked;
    EXPECT_EQ(
        file->vtbl->GetInterface(file, instance, &CLSID_KovHostServices, &IID_KovHandleMemory, asked.out()),
        KOV_OK);
    EXPECT_TRUE(asked);
    KovInstance copy = *instance;
    auto* unmapped = reinterpret_cast<KovInstance*>(pages.page(1));
    for (KovInstance* stranger : {&copy, unmapped})
        EXPECT_EQ(
            file->vtbl->GetInterface(file, stranger, &CLSID_KovHostServices, &IID_KovHandleMemory, &got),
            KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(file->vtbl->GetInterface(file, instance, &CLSID_KovPieceAccess, &IID_KovPieceAccess, &got),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(got, nullptr);
    asked = {};
    EXPECT_EQ(file->vtbl->GetClassInfo(file, nullptr,
                                       static_cast<const KovClassInfo**>(static_cast<void*>(readOnly))),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(file->vtbl->QueryInterface(file, &IID_IUnknown, readOnly), KOV_E_NO_INTERFACE);
    int32_t first = 0;
    int32_t second = 0;
    EXPECT_EQ(file->vtbl->GetModule(file, readOnly, &first, &second), KOV_E_BAD_ARGUMENT);

    allocator = {};
    memory = {};
    EXPECT_EQ(kovLiveInterfaces(), live);
}

}  // namespace
}  // namespace loom
