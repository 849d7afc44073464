#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "components/assets/asset_registry.h"
#include "components/core/core_life.h"
#include "components/core/kov_core.h"
#include "components/core/plugin_file.h"
#include "components/hosting.h"
#include "components/notify/notifications.h"
#include "components/plugin_folder.h"
#include "components/registry/dictionary.h"
#include "components/registry/registrations.h"
#include "components/tools/plugin_tools.h"
#include "core/alerts/alert_ids.h"
#include "core/settings/settings.h"
#include "core/symbols.h"
#include "graphics/colors/program_palette.h"
#include "platform/base/bytes.h"
#include "platform/base/scope.h"
#include "platform/system/clock.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"
#include "platform/windows/cursor.h"
#include "storage/icons/icon_titles.h"
#include "support/address_space_limit.h"
#include "support/alert_recorder.h"
#include "support/guarded_pages.h"
#include "toolkit/commands/command_ids.h"

namespace loom {
namespace {

std::vector<std::string> toolNames() {
    std::vector<std::string> names;
    for (const PluginTool& tool : zorbTools()) names.push_back(tool.name);
    return names;
}

bool hasTool(std::string_view name) {
    const std::vector<std::string> names = toolNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

/// The file and class dictionaries of the one plug-in in a folder; null when the folder holds none.
std::pair<KovDictionary*, KovDictionary*> onlyFileAndClass(KovRegistry* registry, const std::string& path) {
    std::pair<KovDictionary*, KovDictionary*> found{};
    const KovScanFn find = [](KovDictionary* file, const char*, uint32_t, uint32_t, int32_t,
                              KovDictionary* classDict, KovDictionary*, const KovGuid*, const KovGuid*,
                              void* user) {
        *static_cast<std::pair<KovDictionary*, KovDictionary*>*>(user) = {file, classDict};
        return KOV_OK;
    };
    EXPECT_EQ(registry->vtbl->ScanFolder(registry, path.c_str(), 1, find, &found), KOV_OK);
    return found;
}

struct HostingTest : testing::Test {
    PluginFolder folder;
    AlertRecorder alerts;

    void restart() {
        kovHostShutdown();
        ASSERT_TRUE(kovHostStartup());
    }

    /// Starts hosting with the plain fixture alone; its class dictionary, null when either fails.
    KovDictionary* startWithPlain() {
        folder.add("plain");
        return kovHostStartup() ? onlyFileAndClass(kovHostRegistry(), folder.path()).second : nullptr;
    }
};

TEST_F(HostingTest, AnEmptyFolderStartsWithTheHostsClassesAndNoAlert) {
    ASSERT_TRUE(kovHostStartup());
    EXPECT_TRUE(alerts.take().empty());
    KovPtr<KovHandleMemory> memory = kovMake<KovHandleMemory>(CLSID_KovHostServices, IID_KovHandleMemory);
    ASSERT_TRUE(memory);
    EXPECT_EQ(kovCreate(CLSID_KovGenericClass, IID_IUnknown, memory.out()), KOV_E_UNKNOWN_CLASS);
    EXPECT_TRUE(zorbTools().empty());
}

TEST_F(HostingTest, EachFaultFixtureFailsAloneWhileTheOthersWork) {
    for (const char* fixture :
         {"plain", "missing_export", "failing_info", "foreign_info", "unterminated_info", "null_register",
          "failing_register", "version3", "version2"})
        folder.add(fixture);
    ASSERT_EQ(writeWholeFile(folder.path("x.z32"), asBytes("not a module")), Error::None);
    ASSERT_TRUE(kovHostStartup());
    // The modules that do not load or give no class information are told of once, at every start.
    EXPECT_TRUE(alerts.lastText().starts_with("Failure occured while loading Zorbs.")) << alerts.lastText();
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::ZorbLoadProblem});
    EXPECT_EQ(toolNames(), (std::vector<std::string>{"Fixture plain", "Fixture version3"}));
    restart();
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::ZorbLoadProblem});
    EXPECT_EQ(toolNames(), (std::vector<std::string>{"Fixture plain", "Fixture version3"}));
    for (const char* broken :
         {"missing_export.z32", "failing_info.z32", "foreign_info.z32", "unterminated_info.z32", "x.z32"})
        folder.remove(broken);
    restart();
    EXPECT_TRUE(alerts.take().empty());
}

// A plug-in whose every call fails once it has registered: its tool is shown disabled, though it answers
// "enabled" beside its failure, and invoking it does no harm. Its failing interrogate and terminate calls
// keep the probe's from running neither at a start nor at a stop.
TEST_F(HostingTest, APluginThatFailsEachCallIsShownDisabledAndStopsNoOtherPlugin) {
    folder.add("Probe");
    folder.add("failing_calls");
    ProbeState& probe = folder.probe();
    probe = {};
    const Result<SharedLibrary> failing = SharedLibrary::load(folder.path("failing_calls.z32"));
    ASSERT_TRUE(failing);
    auto* calls = static_cast<int32_t*>(failing->find("fixtureFailedCalls"));
    ASSERT_NE(calls, nullptr);
    enum { Invoked, Interrogated, Terminated };

    ASSERT_TRUE(kovHostStartup());
    EXPECT_TRUE(alerts.take().empty());
    const std::vector<std::string> names = toolNames();
    const auto at = std::find(names.begin(), names.end(), "Fixture failing_calls");
    ASSERT_NE(at, names.end());
    const int command = kPlugInToolCommands.first;
    zorbToolSetMenuItem(size_t(at - names.begin()), command);
    EXPECT_FALSE(zorbToolEnabled(command));
    zorbToolInvoke(command);
    EXPECT_EQ(calls[Invoked], 1);
    EXPECT_EQ(calls[Interrogated], 1);
    EXPECT_EQ(probe.interrogated, 1);

    restart();
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(calls[Terminated], 1);
    EXPECT_EQ(probe.terminated, 1);
    EXPECT_EQ(calls[Interrogated], 2) << "again, from the cache";
    EXPECT_EQ(probe.interrogated, 2);
    kovHostShutdown();
    EXPECT_EQ(calls[Terminated], 2);
    EXPECT_EQ(probe.terminated, 2);
}

// A tool whose method table ends after the routines of every interface is shown disabled, and invoking it
// does nothing; before, the host called its empty slots and fell.
TEST_F(HostingTest, AToolWithAShortMethodTableIsShownDisabled) {
    folder.add("short_tool");
    ASSERT_TRUE(kovHostStartup());
    const std::vector<std::string> names = toolNames();
    const auto at = std::find(names.begin(), names.end(), "Fixture short_tool");
    ASSERT_NE(at, names.end());
    const int command = kPlugInToolCommands.first;
    zorbToolSetMenuItem(size_t(at - names.begin()), command);
    EXPECT_FALSE(zorbToolEnabled(command));
    zorbToolInvoke(command);
    EXPECT_TRUE(alerts.take().empty());
}

// A module that fails a request for its class object, an interface or a class form gives nothing, whatever
// it left in the answer: the host neither uses nor releases that pointer, nor passes it on to a plug-in.
TEST_F(HostingTest, AModuleThatFailsARequestGivesNothingWhateverItLeftInTheAnswer) {
    folder.add("stale_answers");
    const Result<SharedLibrary> stale = SharedLibrary::load(folder.path("stale_answers.z32"));
    ASSERT_TRUE(stale);
    const auto* calls = static_cast<const int32_t*>(stale->find("staleCalls"));
    ASSERT_NE(calls, nullptr);
    ASSERT_TRUE(kovHostStartup());
    KovDictionary* classDict = onlyFileAndClass(kovHostRegistry(), folder.path()).second;
    ASSERT_NE(classDict, nullptr);
    KovPluginFile* file = nullptr;
    ASSERT_EQ(classDict->vtbl->Get(classDict, KOV_DICT_OBJECT, &file, sizeof file, "_rt_ZorbRef"), KOV_OK);
    ASSERT_NE(file, nullptr);
    const KovClassInfo* info = nullptr;
    ASSERT_EQ(file->vtbl->GetClassInfo(file, classDict, &info), KOV_OK);
    const KovGuid classId = info[0].classId;
    EXPECT_EQ(*calls, 0) << "its registration failed without touching what it left";

    void* out = &out;
    EXPECT_EQ(kovCreate(classId, IID_KovTool, &out), KOV_E_OUT_OF_MEMORY);
    EXPECT_EQ(out, nullptr);
    out = &out;
    EXPECT_EQ(file->vtbl->GetClassObject(file, &classId, &IID_IClassFactory, &out), KOV_E_OUT_OF_MEMORY);
    EXPECT_EQ(out, nullptr);
    KovInstance stranger{};
    out = &out;
    EXPECT_EQ(file->vtbl->GetInterface(file, &stranger, &classId, &IID_KovTool, &out), KOV_E_NO_INTERFACE);
    EXPECT_EQ(out, nullptr);
    int32_t size = -1;
    KovInstanceInit init = nullptr;
    KovInstanceTerm term = nullptr;
    EXPECT_EQ(file->vtbl->GetClassForm(file, &classId, &size, &init, &term), KOV_E_UNKNOWN_CLASS);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(init, nullptr);
    EXPECT_EQ(term, nullptr);
    kovHostShutdown();
    EXPECT_EQ(*calls, 0);
}

TEST_F(HostingTest, APluginLoadsWithItsOwnFolderCurrentAndTheFolderBeforeIsCurrentAgain) {
    folder.add("plain");
    const std::string before = currentFolder();
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(currentFolder(), before);
    const Result<SharedLibrary> plain = SharedLibrary::load(folder.path("plain.z32"));
    ASSERT_TRUE(plain);
    const auto* loadFolder = static_cast<const char*>(plain->find("fixtureLoadFolder"));
    ASSERT_NE(loadFolder, nullptr);
    EXPECT_EQ(withTrailingSeparator(pathFromHost(loadFolder)), folder.path());
}

TEST_F(HostingTest, ADuplicateGivesAlert23OnceAndOneCopyIsUsed) {
    folder.add("duplicate_a");
    folder.add("duplicate_b");
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::ZorbLoadProblem});
    EXPECT_EQ(zorbTools().size(), 1u);
}

// A plug-in that offers the host's own class in a higher version takes it from the host, whose services it
// lacks: the registration pass fails, alert 23 tells so, and the program starts all the same.
TEST_F(HostingTest, APluginInThePlaceOfTheHostsClassFailsTheRegistrationWithAlert23) {
    folder.add("host_class");
    ASSERT_TRUE(kovHostStartup());
    EXPECT_TRUE(alerts.lastText().starts_with("Failure occured while loading Zorbs.")) << alerts.lastText();
    ASSERT_EQ(alerts.take(), std::vector<Alert>{Alert::ZorbLoadProblem});
    restart();
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::ZorbLoadProblem}) << "again from the cache";
}

TEST_F(HostingTest, ASecondStartTakesUnchangedPluginsFromTheCache) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 1);
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0);
    EXPECT_TRUE(hasTool("Fixture plain"));
}

TEST_F(HostingTest, AChangedReplacedOrDeletedPluginRegistersAnewOrLeaves) {
    folder.add("plain");
    folder.add("version3", "other.z32");
    ASSERT_TRUE(kovHostStartup());
    folder.touch("plain.z32", 60);
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 1) << "a newer file";
    folder.touch("plain.z32", -3600);
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 1) << "an older file";
    EXPECT_TRUE(hasTool("Fixture plain"));
    folder.remove("plain.z32");
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0);
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture version3"});
}

// A plug-in taken from the cache loads at its first use; one that has gone by then is a module that cannot be
// used, as its loaded-file object also answers.
TEST_F(HostingTest, AClassWhoseModuleHasGoneByItsFirstUseIsNotLoaded) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    restart();
    const std::vector<Registration> tools = kovRegistrationsOf(IID_KovTool);
    ASSERT_EQ(tools.size(), 1u);
    folder.remove("plain.z32");
    KovPtr<KovTool> tool;
    EXPECT_EQ(kovCreate(tools.front().classId, IID_KovTool, tool.out()), KOV_E_NOT_LOADED);
    EXPECT_FALSE(tool);
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0);
}

// A plug-in may name a file or folder by its host path, or with forward slashes, as it finds it for itself:
// the registry takes either for the path of the program's own form.
TEST_F(HostingTest, APluginNamesRegistryFilesByTheirHostPathsToo) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    const KovRegistryVtbl& slots = *registry->vtbl;
    const std::string hostFolder = pathToHost(folder.path()).value_or("");
    ASSERT_FALSE(hostFolder.empty());
    EXPECT_EQ(onlyFileAndClass(registry, hostFolder).second, plainClass) << "a host folder";
    std::string slashes = folder.path();
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    EXPECT_EQ(onlyFileAndClass(registry, slashes).second, plainClass) << "forward slashes";

    KovDictionary* plainFile = onlyFileAndClass(registry, folder.path()).first;
    const std::string hostPlain = withTrailingSeparator(hostFolder) + "plain.z32";
    ASSERT_EQ(slots.RebuildIndex(registry), KOV_OK);
    KovDictionary* added = nullptr;
    ASSERT_EQ(slots.AddFile(registry, hostPlain.c_str(), 5, 0, 0, &added), KOV_OK);
    EXPECT_EQ(added, plainFile) << "the file that the walk found, not a second entry";
    EXPECT_EQ(slots.RemoveFile(registry, hostPlain.c_str()), KOV_OK);
    EXPECT_EQ(slots.RemoveFile(registry, folder.path("plain.z32").c_str()), KOV_E_NOT_FOUND);
}

// File names differ by case alone and still name two files, each with its plug-in, also at the next start.
TEST_F(HostingTest, TwoPluginsWhoseNamesDifferOnlyInCaseAreBothUsed) {
    folder.add("plain", "twin.z32");
    folder.add("version3", "TWIN.z32");
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(toolNames(), (std::vector<std::string>{"Fixture plain", "Fixture version3"}));
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0);
    EXPECT_EQ(toolNames(), (std::vector<std::string>{"Fixture plain", "Fixture version3"}));
}

TEST_F(HostingTest, APluginThatAlwaysRegistersOrLoadsAtOnceIsLoadedAtEveryStart) {
    for (const char* fixture : {"plain", "always", "load_at_once"}) folder.add(fixture);
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 3);
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 2);
    EXPECT_EQ(toolNames(),
              (std::vector<std::string>{"Fixture always", "Fixture load_at_once", "Fixture plain"}));
}

// What a run learns stays in the tree for the run alone: the files found, the classes that must register and
// those that did.
TEST_F(HostingTest, TheTreeMarksTheFilesFoundAndTheClassesThatRegisteredInThisRun) {
    for (const char* fixture : {"plain", "always"}) folder.add(fixture);
    const auto marks = [&](const char* file) {
        const auto [fileDict, classDict] = onlyFileAndClass(kovHostRegistry(), folder.path(file));
        return std::vector<bool>{dictGetFlag(fileDict, "_rt_KeepInCache"),
                                 dictGetFlag(classDict, "_rt_NeedsRegistration"),
                                 dictGetFlag(classDict, "_rt_CalledRegisterOnceThisRun")};
    };
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(marks("plain.z32"), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(marks("always.z32"), (std::vector<bool>{true, true, true}));
    restart();
    EXPECT_EQ(marks("plain.z32"), (std::vector<bool>{true, false, false})) << "from the cache";
    EXPECT_EQ(marks("always.z32"), (std::vector<bool>{true, true, true}));
}

TEST_F(HostingTest, ADamagedCacheGivesAnEmptyRegistryAndIsRewrittenAtExit) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    kovHostShutdown();
    ASSERT_EQ(writeWholeFile(folder.cacheFile(), asBytes("KovCacheWin32_32\x05garbage")), Error::None);
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 1);
    EXPECT_TRUE(hasTool("Fixture plain"));
    kovHostShutdown();
    const Result<Bytes> cache = readWholeFile(folder.cacheFile());
    ASSERT_TRUE(cache);
    EXPECT_GT(cache->size(), 100u);
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0);
}

// A cache whose values were damaged in a way that still reads is refused whole: the plug-in registers anew
// and shows as it is, and the next start takes it from the cache that the end wrote.
TEST_F(HostingTest, ACacheDamagedSoThatItStillReadsIsRefusedAndWrittenAnew) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    kovHostShutdown();
    Result<Bytes> cache = readWholeFile(folder.cacheFile());
    ASSERT_TRUE(cache);
    const std::string_view name = "Fixture plain";
    const auto at = std::search(cache->begin(), cache->end(), name.begin(), name.end());
    ASSERT_NE(at, cache->end());
    at[8] = 'P';
    ASSERT_EQ(writeWholeFile(folder.cacheFile(), ByteView(*cache)), Error::None);
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 1);
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture plain"});
    EXPECT_TRUE(alerts.take().empty());
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0);
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture plain"});
}

// A key name of the cache damaged so that a file loses its mark of having its classes: the file keeps the
// classes the cache gives it, and is not given a second copy of them that would meet the first as a
// duplicate.
TEST_F(HostingTest, ADamagedKeyNameOfTheCacheGivesNoDuplicateAlert) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    kovHostShutdown();
    Result<Bytes> cache = readWholeFile(folder.cacheFile());
    ASSERT_TRUE(cache);
    const std::string_view name = "FileHasZorbEntriesAdded";
    const auto at = std::search(cache->begin(), cache->end(), name.begin(), name.end());
    ASSERT_NE(at, cache->end());
    *at = 'f';
    ASSERT_EQ(writeWholeFile(folder.cacheFile(), ByteView(*cache)), Error::None);
    ASSERT_TRUE(kovHostStartup());
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture plain"});
    restart();
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture plain"});
}

/// The cache with every key number of its key-name table moved, so that no entry's number is defined.
Bytes withUndefinedKeyNumbers(Bytes cache) {
    constexpr int32_t kMoved = 1000;
    ByteReader in{ByteView(cache)};
    in.bytes(16);
    const int32_t count = in.i32();
    for (int32_t index = 0; index < count && in.ok(); ++index) {
        const size_t at = in.position();
        const int32_t number = in.i32();
        ByteWriter moved;
        moved.i32(number + kMoved);
        std::copy_n(moved.take().data(), 4, cache.data() + at);
        in.bytes(in.u16());
    }
    return cache;
}

// Read of the registry tells why a cache file cannot be read, and leaves the registry empty.
TEST_F(HostingTest, ReadingADamagedCacheTellsWhyAndLeavesTheRegistryEmpty) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    KovRegistry* registry = kovHostRegistry();
    const std::string copy = folder.path("copy.mch");
    ASSERT_EQ(registry->vtbl->Write(registry, copy.c_str(), nullptr), KOV_OK);
    const Bytes whole = readWholeFile(copy).valueOr(Bytes());
    ASSERT_GT(whole.size(), 100u);
    Bytes otherSignature = whole;
    otherSignature[0] = 'k';
    const Bytes cut(whole.begin(), whole.end() - 10);
    ByteWriter longKey;
    longKey.bytes(asBytes("KovCacheWin32_32")).i32(1).i32(1).u16(300).bytes(Bytes(300, 'k'));
    // A plug-in's value and a key name changed as a disk may change them, so that the file still reads.
    Bytes otherName = whole;
    const std::string_view name = "Fixture plain";
    *std::search(otherName.begin(), otherName.end(), name.begin(), name.end()) = 'f';
    Bytes otherKey = whole;
    const std::string_view key = "ClassID";
    *std::search(otherKey.begin(), otherKey.end(), key.begin(), key.end()) = 'c';
    const struct {
        const char* what;
        std::optional<Bytes> bytes;
        KovResult expected;
    } cases[] = {
        {"another signature", otherSignature, KOV_E_STREAM_IO},
        {"a file that ends early", cut, KOV_E_STREAM_END},
        {"a file shorter than the signature", Bytes(whole.begin(), whole.begin() + 5), KOV_E_STREAM_END},
        {"key numbers that the table does not define", withUndefinedKeyNumbers(whole), KOV_E_WRONG_STATE},
        {"a key name longer than 260 bytes", longKey.take(), KOV_E_OUT_OF_MEMORY},
        {"a value changed", otherName, KOV_E_STREAM_IO},
        {"a key name changed", otherKey, KOV_E_STREAM_IO},
        {"no file", std::nullopt, KOV_E_STREAM_IO},
    };
    const KovFileFn count = [](KovDictionary*, const char*, uint32_t, uint32_t, int32_t, void* user) {
        ++*static_cast<int*>(user);
        return KOV_OK;
    };
    for (const auto& test : cases) {
        const std::string path = folder.path("damaged.mch");
        (void)removePath(path);
        if (test.bytes) {
            ASSERT_EQ(writeWholeFile(path, ByteView(*test.bytes)), Error::None);
        }
        ASSERT_EQ(registry->vtbl->Read(registry, copy.c_str(), nullptr), KOV_OK);
        EXPECT_EQ(registry->vtbl->Read(registry, path.c_str(), nullptr), test.expected) << test.what;
        int files = 0;
        EXPECT_EQ(registry->vtbl->ForEachFile(registry, count, &files), KOV_OK);
        EXPECT_EQ(files, 0) << test.what;
    }
    // A file larger than memory can take is not read into it.
    const std::string vast = folder.path("vast.mch");
    ASSERT_EQ(writeWholeFile(vast, ByteView(whole)), Error::None);
    std::filesystem::resize_file(pathToHost(vast).value_or(""), uintmax_t(3) << 30);
    ASSERT_EQ(registry->vtbl->Read(registry, copy.c_str(), nullptr), KOV_OK);
    EXPECT_EQ(registry->vtbl->Read(registry, vast.c_str(), nullptr), KOV_E_OUT_OF_MEMORY);
    int files = 0;
    EXPECT_EQ(registry->vtbl->ForEachFile(registry, count, &files), KOV_OK);
    EXPECT_EQ(files, 0);
    // Nor is another file as large as memory takes, which its first bytes tell apart. Before, it was read
    // whole first, and ran the reader out of memory.
    std::filesystem::resize_file(pathToHost(vast).value_or(""), 0);
    std::filesystem::resize_file(pathToHost(vast).value_or(""), uintmax_t(1) << 30);
    ASSERT_EQ(registry->vtbl->Read(registry, copy.c_str(), nullptr), KOV_OK);
    {
        const AddressSpaceLimit limit(size_t(256) << 20);
        EXPECT_EQ(registry->vtbl->Read(registry, vast.c_str(), nullptr), KOV_E_STREAM_IO);
    }
    files = 0;
    EXPECT_EQ(registry->vtbl->ForEachFile(registry, count, &files), KOV_OK);
    EXPECT_EQ(files, 0);
    (void)removePath(vast);
}

// A registry tree too large to copy into memory at the end leaves the cache as it was, and the end goes on;
// before, running out of memory there ended the program.
TEST_F(HostingTest, ACacheTooLargeForMemoryIsNotWrittenAndTheEndGoesOn) {
    ASSERT_NE(startWithPlain(), nullptr);
    kovHostShutdown();
    const Result<Bytes> before = readWholeFile(folder.cacheFile());
    ASSERT_TRUE(before);
    ASSERT_TRUE(kovHostStartup());
    KovRegistry* registry = kovHostRegistry();
    KovDictionary* plainClass = onlyFileAndClass(registry, folder.path()).second;
    ASSERT_NE(plainClass, nullptr);
    const KovGuid classId = {0x5C0DE002, 0, 0x4000, {0x80, 'v', 'a', 's', 't', 0, 0, 0}};
    KovDictionary* reg = nullptr;
    ASSERT_EQ(registry->vtbl->AddRegistration(registry, plainClass, &classId, &IID_KovTool, &reg), KOV_OK);
    const Bytes value(kMaxValueBytes, 'v');
    for (int index = 0; index < 512; ++index)  // 32 MB
        ASSERT_EQ(dictSet(reg, KOV_DICT_BYTES, value.data(), value.size(), "value" + std::to_string(index)),
                  KOV_OK);
    {
        const AddressSpaceLimit limit(size_t(16) << 20);
        kovHostShutdown();
    }
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(readWholeFile(folder.cacheFile()).valueOr(Bytes()), *before);
#endif
    ASSERT_TRUE(kovHostStartup());
    EXPECT_NE(onlyFileAndClass(kovHostRegistry(), folder.path()).second, nullptr);
}

TEST_F(HostingTest, TheCacheLiesInTheFolderThatTheSettingNames) {
    TempFolder elsewhere;
    ASSERT_TRUE(writePathSetting("Directory", "KOVCacheFiles", elsewhere.path()));
    const struct Unset {
        ~Unset() { (void)writePathSetting("Directory", "KOVCacheFiles", std::nullopt); }
    } unset;
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    kovHostShutdown();
    EXPECT_TRUE(elsewhere.has("Cloom65.mch"));
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0);
    kovHostShutdown();
}

std::vector<std::string> cacheKeyNames(const std::string& path) {
    const Bytes cache = readWholeFile(path).valueOr(Bytes());
    ByteReader in{ByteView(cache)};
    in.bytes(16);
    const int32_t count = in.i32();
    std::vector<std::string> names;
    for (int32_t number = 1; number <= count && in.ok(); ++number) {
        EXPECT_EQ(in.i32(), number);
        const ByteView text = in.bytes(in.u16());
        if (in.ok()) names.emplace_back(reinterpret_cast<const char*>(text.data()));
    }
    return names;
}

// The cache file numbers its key names 1, 2, ... by the bucket of each name's hash (h = h * 33 + byte over
// the name and its terminator, modulo 71), in a bucket the oldest first, so that the next run, which reads
// them in that order, writes them in the same order.
TEST_F(HostingTest, TheCacheFileListsItsKeyNamesInTheKeyTablesOrder) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    kovHostShutdown();
    std::vector<std::string> names = cacheKeyNames(folder.cacheFile());
    restart();
    kovHostShutdown();
    EXPECT_EQ(cacheKeyNames(folder.cacheFile()), names);
    const std::vector<std::string> buckets6To60 = {
        "FileHasZorbEntriesAdded", "OsType",   "alwaysEnabled", "DirSpec", "ClassID",    "FileName",
        "displayNameString",       "FileSize", "ZorbClassInfo", "Date",    "InterfaceID"};
    std::erase_if(names, [&](const std::string& name) {
        return std::find(buckets6To60.begin(), buckets6To60.end(), name) == buckets6To60.end();
    });
    EXPECT_EQ(names, buckets6To60);
}

TEST_F(HostingTest, InterrogateAndTerminateRunOncePerStartAndStopAlsoFromTheCache) {
    folder.add("Probe");
    ProbeState& probe = folder.probe();
    probe = {};
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(probe.registered, 1);
    EXPECT_EQ(probe.interrogated, 1);
    restart();
    EXPECT_EQ(probe.registered, 1);
    EXPECT_EQ(probe.terminated, 1);
    EXPECT_EQ(probe.interrogated, 2);
    kovHostShutdown();
    EXPECT_EQ(probe.terminated, 2);
    EXPECT_EQ(probe.liveInstances, 0);
}

// A start that fails at its last step, a viewer plug-in that cannot be made, stops what it had started: the
// plug-ins it interrogated are terminated, and the core is gone, its cache written.
TEST_F(HostingTest, AStartThatFailsStopsWhatItStartedAndTerminatesWhatItInterrogated) {
    folder.add("Probe");
    folder.add("refused_viewer");
    ProbeState& probe = folder.probe();
    probe = {};
    EXPECT_FALSE(kovHostStartup());
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::ViewerServicesMissing});
    EXPECT_EQ(std::pair(probe.interrogated, probe.terminated), std::pair(1, 1));
    EXPECT_EQ(kovHostCore(), nullptr);
    EXPECT_TRUE(zorbTools().empty());
    EXPECT_TRUE(readWholeFile(folder.cacheFile()));
}

// The clients go before the terminate calls; one that a terminate call adds is never called again, since
// its module may be unloaded with the core.
TEST_F(HostingTest, AClientAddedByATerminateCallIsNotKeptPastHosting) {
    folder.add("Probe");
    ProbeState& probe = folder.probe();
    probe = {};
    ASSERT_TRUE(kovHostStartup());
    probe.watchOnTerminate = 1;
    kovHostShutdown();
    EXPECT_EQ(probe.terminated, 1);
    EXPECT_FALSE(kovNotifyHasClients(NotifyKind::Timer));
    kovNotify(NotifyKind::Timer);
    kovNotifyInit();
    kovNotifyTerm();
    EXPECT_EQ(probe.timerCalls, 0);
}

TEST_F(HostingTest, TheProbesToolsAreListedEnabledAndRun) {
    folder.add("Probe");
    ProbeState& probe = folder.probe();
    probe = {};
    ASSERT_TRUE(kovHostStartup());
    ASSERT_EQ(toolNames(),
              (std::vector<std::string>{"Probe Check", "Probe Tool", "Probe Verify", "Probe Working"}));
    EXPECT_EQ(zorbTools()[0].category, "Probes");
    zorbToolSetMenuItem(0, 4000);
    zorbToolSetMenuItem(1, 4001);
    EXPECT_TRUE(zorbToolEnabled(4001));
    EXPECT_FALSE(zorbToolEnabled(4000));
    probe.checkEnabled = 1;
    EXPECT_TRUE(zorbToolEnabled(4000));
    zorbToolInvoke(4000);
    zorbToolInvoke(4001);
    EXPECT_EQ(probe.checkRuns, 1);
    EXPECT_EQ(probe.toolRuns, 1);
    EXPECT_EQ(probe.servicesOk, PROBE_HANDLE_MEMORY | PROBE_HANDLE_INDEX | PROBE_APP_INFO | PROBE_NOTIFIER |
                                    PROBE_VALUES | PROBE_REGISTRY | PROBE_PROGRAM_FILE | PROBE_NAME_CUT |
                                    PROBE_TRACE | PROBE_PLUGIN_FILE | PROBE_LISTS | PROBE_NO_PIECE);
}

// A registration's shared instance ends with the registry, when hosting stops, while the host's services are
// still there for it to give back what it took of them.
TEST_F(HostingTest, ASharedInstanceEndsWhileTheHostsServicesAreThere) {
    folder.add("Probe");
    ProbeState& probe = folder.probe();
    probe = {};
    ASSERT_TRUE(kovHostStartup());
    KovRegistry* registry = kovHostRegistry();
    const std::vector<Registration> tools = kovRegistrationsOf(IID_KovTool);
    ASSERT_FALSE(tools.empty());
    KovPtr<KovTool> shared;
    ASSERT_EQ(registry->vtbl->GetInstance(registry, tools.front().reg, nullptr, shared.out()), KOV_OK);
    shared.reset();
    ASSERT_EQ(probe.liveInstances, 1) << "the registration keeps it";
    kovHostShutdown();
    EXPECT_EQ(probe.liveInstances, 0);
    EXPECT_EQ(probe.endedWithoutHost, 0);
}

// A tool's name is cut to the 31 bytes that the menu takes, before a double-byte character that would not
// fit whole.
TEST_F(HostingTest, ALongToolNameIsCutWithoutSplittingACharacter) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    const KovGuid classId = {0x5C0DE002, 0, 0x4000, {0x80, 'p', 'l', 'a', 'i', 'n', 0, 0}};
    KovDictionary* reg = nullptr;
    ASSERT_EQ(registry->vtbl->AddRegistration(registry, plainClass, &classId, &IID_KovTool, &reg), KOV_OK);
    const std::string name = std::string(30, 'a') + "\x82\xA0" + "bc";
    ASSERT_EQ(dictSetText(reg, "displayNameString", name), KOV_OK);
    setDoubleByteMode(true);
    const ScopeExit singleByte([] { setDoubleByteMode(false); });
    zorbToolStartup();
    EXPECT_TRUE(hasTool(std::string(30, 'a')));
    setDoubleByteMode(false);
    zorbToolStartup();
    EXPECT_TRUE(hasTool(std::string(30, 'a') + "\x82"));
}

// The names and categories that the Insert and Zorbs menus show keep 64 bytes, of whole characters. A sprite
// type's display name also titles its new Sprite icons, so the type keeps as much of it as a title holds.
TEST_F(HostingTest, MenuNamesAndCategoriesOfPluginsKeepSixtyFourBytes) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    const KovGuid assetClass = {0x5C0DE002, 0, 0x4000, {0x80, 'a', 's', 's', 'e', 't', 0, 0}};
    const KovGuid toolClass = {0x5C0DE002, 0, 0x4000, {0x80, 't', 'o', 'o', 'l', 0, 0, 0}};
    KovDictionary* asset = nullptr;
    KovDictionary* tool = nullptr;
    ASSERT_EQ(registry->vtbl->AddRegistration(registry, plainClass, &assetClass, &IID_KovAsset, &asset),
              KOV_OK);
    ASSERT_EQ(registry->vtbl->AddRegistration(registry, plainClass, &toolClass, &IID_KovTool, &tool), KOV_OK);
    const std::string sixtyFour = std::string(63, 'n') + "m";
    const int32_t sprite = KOV_ACTOR_TYPE_SPRITE;
    ASSERT_EQ(dictSet(asset, KOV_DICT_INT32, &sprite, sizeof sprite, "actorType"), KOV_OK);
    ASSERT_EQ(dictSetText(asset, "symbolString", "LongNamed"), KOV_OK);
    std::string longName = sixtyFour;
    while (longName.size() <= kMaxTitleLength) longName += "cut";
    ASSERT_EQ(dictSetText(asset, "displayNameString", longName), KOV_OK);
    ASSERT_EQ(dictSetText(asset, "displayCategoryString", sixtyFour), KOV_OK);
    ASSERT_EQ(dictSetText(tool, "displayNameString", "Long category"), KOV_OK);
    ASSERT_EQ(dictSetText(tool, "displayCategoryString", std::string(63, 'c') + "\x82\xA0"), KOV_OK);

    symdictStartup();
    zorbAssetRegStartup();
    const ScopeExit noTypes([] {
        zorbAssetRegShutdown();
        symdictShutdown();
    });
    const AssetType* type = zorbAssetRegFindName("LongNamed");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(zorbAssetMenuName(*type), sixtyFour);
    EXPECT_EQ(type->displayName, longName.substr(0, kMaxTitleLength));
    EXPECT_EQ(type->category, sixtyFour);

    setDoubleByteMode(true);
    const ScopeExit singleByte([] { setDoubleByteMode(false); });
    zorbToolStartup();
    const std::span<const PluginTool> tools = zorbTools();
    const auto longCategory = std::find_if(
        tools.begin(), tools.end(), [](const PluginTool& each) { return each.name == "Long category"; });
    ASSERT_NE(longCategory, tools.end());
    EXPECT_EQ(longCategory->category, std::string(63, 'c'));
}

// A Sprite icon names its type by the identifier that the name it stores starts with, so a type is known by
// the identifier that its "symbolString" starts with: one that goes on past it is not taken for another
// plug-in's type of that name, and one that starts with no identifier cannot name a type at all.
TEST_F(HostingTest, ASpriteTypeIsKnownByTheIdentifierThatItsNameStartsWith) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    std::vector<KovDictionary*> assets;
    for (const std::string_view name : {"Gauge Meter", "Gauge", "9lives"}) {
        const KovGuid assetClass = {
            0x5C0DE002, 0, 0x4000, {0x80, 'g', 'a', 'u', 'g', 'e', uint8_t(name[0]), 0}};
        KovDictionary* asset = nullptr;
        ASSERT_EQ(registry->vtbl->AddRegistration(registry, plainClass, &assetClass, &IID_KovAsset, &asset),
                  KOV_OK);
        const int32_t sprite = KOV_ACTOR_TYPE_SPRITE;
        ASSERT_EQ(dictSet(asset, KOV_DICT_INT32, &sprite, sizeof sprite, "actorType"), KOV_OK);
        ASSERT_EQ(dictSetText(asset, "symbolString", name), KOV_OK);
        assets.push_back(asset);
    }

    symdictStartup();
    zorbAssetRegStartup();
    const ScopeExit noTypes([] {
        zorbAssetRegShutdown();
        symdictShutdown();
    });
    std::vector<std::string> names;
    for (const AssetType& type : zorbAssetTypes()) names.push_back(type.name);
    EXPECT_EQ(names, std::vector<std::string>{"Gauge"});
    const AssetType* type = zorbAssetRegFindName("Gauge");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->registration.get(), assets.front());
}

// A type's icon gives a glyph and a drag cursor when it is at most 24 pixels high or wide, and none
// otherwise, whatever height it claims; the black-and-white icon is taken before the coloured one.
TEST_F(HostingTest, ASpriteTypesGlyphComesFromAnIconAtMost24PixelsHighOrWide) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    struct Case {
        std::string_view name;
        int32_t width, height;
        std::string_view key;
        bool glyph;
        uint16_t glyphA, glyphB;
    };
    const Case cases[] = {
        {"Square", 32, 32, "BWIcon", false, 0, 0},           {"Narrow", 16, 32, "BWIcon", true, 32, 16},
        {"Coloured", 24, 24, "colorIcon", true, 24, 12},     {"Upright", 16, -20, "BWIcon", true, 20, 10},
        {"Boundless", 16, INT32_MIN, "BWIcon", false, 0, 0}, {"Tall", 16, 400, "BWIcon", true, 400, 200},
    };
    for (const Case& each : cases) {
        const KovGuid assetClass = {
            0x5C0DE002, 0, 0x4000, {0x80, 'g', 'l', 'y', 'p', uint8_t(each.name[0]), 0, 0}};
        KovDictionary* asset = nullptr;
        ASSERT_EQ(registry->vtbl->AddRegistration(registry, plainClass, &assetClass, &IID_KovAsset, &asset),
                  KOV_OK);
        const int32_t sprite = KOV_ACTOR_TYPE_SPRITE;
        ASSERT_EQ(dictSet(asset, KOV_DICT_INT32, &sprite, sizeof sprite, "actorType"), KOV_OK);
        ASSERT_EQ(dictSetText(asset, "symbolString", each.name), KOV_OK);
        // A one-bit DIB, each row in 4 bytes.
        ByteWriter dib;
        dib.u32(40).i32(each.width).i32(each.height).u16(1).u16(1).u32(0).u32(0).i32(0).i32(0).u32(0).u32(0);
        dib.u32(0).u32(0x00FFFFFF);
        const size_t rows = size_t(std::min(std::abs(int64_t{each.height}), int64_t{400}));
        for (size_t row = 0; row < rows; ++row) dib.u32(0x55AA55AA);
        const Bytes bytes = dib.take();
        ASSERT_EQ(dictSet(asset, KOV_DICT_BYTES, bytes.data(), bytes.size(), each.key), KOV_OK);
    }

    symdictStartup();
    zorbAssetRegStartup();
    const ScopeExit noTypes([] {
        zorbAssetRegShutdown();
        symdictShutdown();
    });
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const AssetType* type = zorbAssetRegFindName(each.name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->glyph.has_value(), each.glyph);
        EXPECT_EQ(bool(type->dragCursor), each.glyph);
        // The drag pointer shows no more of a glyph than the icon map does.
        if (type->dragCursor) {
            const Size pointer = cursorImage(type->dragCursor).size();
            EXPECT_EQ(pointer, (Size{std::min(each.width, 24), std::min(std::abs(each.height), 24)}));
        }
        EXPECT_EQ(type->glyphA, each.glyphA);
        EXPECT_EQ(type->glyphB, each.glyphB);
        EXPECT_EQ(type->glyphC, 0);
    }
}

// A plug-in tool whose category is empty, or not given, goes under "Other" in the Zorbs menu; a submenu
// without a title could not be found.
TEST_F(HostingTest, APluginToolWithoutACategoryIsListedUnderOther) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    const std::pair<const char*, const char*> cases[] = {{"Empty category", ""}, {"No category", nullptr}};
    uint8_t last = 0;
    for (const auto& [name, category] : cases) {
        const KovGuid toolClass = {0x5C0DE003, 0, 0x4000, {0x80, 't', 'o', 'o', 'l', ++last, 0, 0}};
        KovDictionary* tool = nullptr;
        ASSERT_EQ(registry->vtbl->AddRegistration(registry, plainClass, &toolClass, &IID_KovTool, &tool),
                  KOV_OK);
        ASSERT_EQ(dictSetText(tool, "displayNameString", name), KOV_OK);
        if (category) {
            ASSERT_EQ(dictSetText(tool, "displayCategoryString", category), KOV_OK);
        }
    }
    zorbToolStartup();
    for (const auto& [name, category] : cases) {
        const std::span<const PluginTool> tools = zorbTools();
        const auto found = std::ranges::find(tools, std::string(name), &PluginTool::name);
        ASSERT_NE(found, tools.end()) << name;
        EXPECT_EQ(found->category, "Other") << name;
    }
}

TEST_F(HostingTest, AnInterfaceOfTheGenericClassIsOfferedForEveryClassAsTheGenericClasss) {
    folder.add("Probe");
    ProbeState& probe = folder.probe();
    probe = {};
    ASSERT_TRUE(kovHostStartup());
    KovPtr<KovUnknown> host = kovMake<KovUnknown>(CLSID_KovHostServices, IID_IUnknown);
    ASSERT_TRUE(host);
    EXPECT_TRUE(host.query<KovUnknown>(kProbeGenericInterface));
    EXPECT_EQ(probe.genericAskedAs, 1);
}

// The registry's bookkeeping, as a plug-in may call it once the start is over.
TEST_F(HostingTest, ThePluginsSeeTheRegistrysBookkeeping) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    KovRegistry* registry = kovHostRegistry();
    const KovRegistryVtbl& slots = *registry->vtbl;
    const std::string extra = folder.path("extra.z32");
    KovDictionary* file = nullptr;
    EXPECT_EQ(slots.AddFile(registry, extra.c_str(), 5, 0, 7, &file), KOV_E_WRONG_STATE) << "no index";
    ASSERT_EQ(slots.RebuildIndex(registry), KOV_OK);
    ASSERT_EQ(slots.AddFile(registry, extra.c_str(), 5, 0, 7, &file), KOV_OK);
    // A folder is no file: the next start would find a file without a name in the cache and refuse it all.
    KovDictionary* noFile = nullptr;
    EXPECT_EQ(slots.AddFile(registry, folder.path().c_str(), 5, 0, 7, &noFile), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(noFile, nullptr);
    int32_t osType = 0;
    EXPECT_EQ(file->vtbl->Get(file, KOV_DICT_INT32, &osType, sizeof osType, "OsType"), KOV_OK);
    EXPECT_EQ(osType, 7);
    // A walk of the files tells each one's time and kind as they were added.
    static std::string seen;
    seen.clear();
    const KovFileFn tellExtra = [](KovDictionary*, const char* path, uint32_t low, uint32_t high,
                                   int32_t kind, void*) {
        if (path && std::string_view(path).ends_with("extra.z32"))
            seen = std::to_string(low) + " " + std::to_string(high) + " " + std::to_string(kind);
        return KOV_OK;
    };
    EXPECT_EQ(slots.ForEachFile(registry, tellExtra, nullptr), KOV_OK);
    EXPECT_EQ(seen, "5 0 7");
    // Added again with the same time, the file stays as it is, its kind too; with a later one it is new.
    ASSERT_EQ(slots.AddFile(registry, extra.c_str(), 5, 0, 9, &file), KOV_OK);
    EXPECT_EQ(slots.ForEachFile(registry, tellExtra, nullptr), KOV_OK);
    EXPECT_EQ(seen, "5 0 7");
    ASSERT_EQ(slots.AddFile(registry, extra.c_str(), 6, 0, 9, &file), KOV_OK);
    EXPECT_EQ(slots.ForEachFile(registry, tellExtra, nullptr), KOV_OK);
    EXPECT_EQ(seen, "6 0 9");
    // A file without a name, as the host's entry and one added without a path, is told without a path, time
    // or kind.
    KovDictionary* nameless = nullptr;
    ASSERT_EQ(slots.AddFile(registry, nullptr, 5, 0, 7, &nameless), KOV_OK);
    static std::string unnamed;
    unnamed.clear();
    const KovFileFn tellUnnamed = [](KovDictionary*, const char* path, uint32_t low, uint32_t high,
                                     int32_t kind, void*) {
        if (!path)
            unnamed += std::to_string(low) + " " + std::to_string(high) + " " + std::to_string(kind) + ";";
        return KOV_OK;
    };
    EXPECT_EQ(slots.ForEachFile(registry, tellUnnamed, nullptr), KOV_OK);
    EXPECT_EQ(unnamed, "0 0 0;0 0 0;");
    // A file that the walk found has its last-write time as a file time: 100 ns steps since 1601.
    static uint64_t plainTime;
    plainTime = 0;
    const KovFileFn tellPlain = [](KovDictionary*, const char* path, uint32_t low, uint32_t high, int32_t,
                                   void*) {
        if (path && std::string_view(path).ends_with("plain.z32")) plainTime = uint64_t(high) << 32 | low;
        return KOV_OK;
    };
    EXPECT_EQ(slots.ForEachFile(registry, tellPlain, nullptr), KOV_OK);
    const auto written = std::chrono::file_clock::to_sys(
        std::filesystem::last_write_time(pathToHost(folder.path("plain.z32")).value_or("")));
    const uint64_t since1970 = uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(written.time_since_epoch()).count() / 100);
    EXPECT_EQ(plainTime, since1970 + 116'444'736'000'000'000u);
    // Added again with the time it has, a known file keeps its classes and registrations.
    const std::string plain = folder.path("plain.z32");
    const std::pair<KovDictionary*, KovDictionary*> plainEntries = onlyFileAndClass(registry, plain);
    ASSERT_NE(plainEntries.second, nullptr);
    ASSERT_EQ(slots.RebuildIndex(registry), KOV_OK) << "the walk freed it";
    KovDictionary* plainAgain = nullptr;
    ASSERT_EQ(slots.AddFile(registry, plain.c_str(), uint32_t(plainTime), uint32_t(plainTime >> 32), 0,
                            &plainAgain),
              KOV_OK);
    EXPECT_EQ(plainAgain, plainEntries.first);
    EXPECT_EQ(onlyFileAndClass(registry, plain), plainEntries);
    ASSERT_EQ(slots.RebuildIndex(registry), KOV_OK);
    KovDictionary* added = nullptr;
    EXPECT_EQ(slots.AddClass(registry, file, reinterpret_cast<KovPluginFile*>(&osType), &added),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.AddClass(registry, file, nullptr, &added), KOV_OK);
    EXPECT_NE(added, nullptr);

    // Nothing that changes the tree while a walk runs.
    static KovRegistry* walked;
    walked = registry;
    const KovFileFn removeDuringWalk = [](KovDictionary*, const char* path, uint32_t, uint32_t, int32_t,
                                          void*) {
        return path ? walked->vtbl->RemoveFile(walked, path) : KOV_OK;
    };
    EXPECT_EQ(slots.ForEachFile(registry, removeDuringWalk, nullptr), KOV_E_WRONG_STATE);
    EXPECT_EQ(slots.RemoveFile(registry, extra.c_str()), KOV_OK);
    EXPECT_EQ(slots.RemoveFile(registry, extra.c_str()), KOV_E_NOT_FOUND);
    // A walk of the folder rebuilds the index; one that goes to its end frees it, one that a call stops
    // leaves it.
    const KovScanFn goOn = [](KovDictionary*, const char*, uint32_t, uint32_t, int32_t, KovDictionary*,
                              KovDictionary*, const KovGuid*, const KovGuid*, void*) { return KOV_OK; };
    const KovScanFn stopAtOnce = [](KovDictionary*, const char*, uint32_t, uint32_t, int32_t, KovDictionary*,
                                    KovDictionary*, const KovGuid*, const KovGuid*,
                                    void*) { return KOV_E_BAD_ARGUMENT; };
    ASSERT_EQ(slots.ScanFolder(registry, folder.path().c_str(), 5, goOn, nullptr), KOV_OK);
    EXPECT_EQ(slots.RemoveFile(registry, extra.c_str()), KOV_E_WRONG_STATE) << "the walk freed the index";
    EXPECT_EQ(slots.ScanFolder(registry, folder.path().c_str(), 5, stopAtOnce, nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.RemoveFile(registry, extra.c_str()), KOV_E_NOT_FOUND) << "a stopped walk keeps it";

    const std::string copy = folder.path("copy.mch");
    EXPECT_EQ(slots.Write(registry, copy.c_str(), nullptr), KOV_OK);
    EXPECT_EQ(slots.Read(registry, copy.c_str(), nullptr), KOV_OK);
    EXPECT_EQ(slots.RegisterFiles(registry, nullptr), KOV_OK);
    EXPECT_EQ(slots.ApplyLoadOptions(registry), KOV_OK);
    EXPECT_EQ(slots.AddFile(registry, extra.c_str(), 5, 0, 7, &file), KOV_E_WRONG_STATE);
    EXPECT_TRUE(hasTool("Fixture plain"));
}

// A plug-in that scans the folder from within a scan, as an interrogate call may, leaves the outer scan
// whole: the inner scan's end frees the index, not the outer scan's files.
TEST_F(HostingTest, AScanWithinAScanLeavesTheOuterOneWhole) {
    folder.add("plain");
    folder.add("always");
    ASSERT_TRUE(kovHostStartup());
    struct Scan {
        KovRegistry* registry;
        std::string folder;
        int seen = 0;
        bool nested = false;
    };
    const KovScanFn count = [](KovDictionary*, const char*, uint32_t, uint32_t, int32_t, KovDictionary*,
                               KovDictionary*, const KovGuid*, const KovGuid*, void* user) {
        ++static_cast<Scan*>(user)->seen;
        return KOV_OK;
    };
    Scan alone{kovHostRegistry(), folder.path()};
    ASSERT_EQ(alone.registry->vtbl->ScanFolder(alone.registry, alone.folder.c_str(), 5, count, &alone),
              KOV_OK);
    const KovScanFn countAndScanOnce = [](KovDictionary*, const char*, uint32_t, uint32_t, int32_t,
                                          KovDictionary*, KovDictionary*, const KovGuid*, const KovGuid*,
                                          void* user) {
        auto& scan = *static_cast<Scan*>(user);
        const KovScanFn goOn = [](KovDictionary*, const char*, uint32_t, uint32_t, int32_t, KovDictionary*,
                                  KovDictionary*, const KovGuid*, const KovGuid*, void*) { return KOV_OK; };
        if (!std::exchange(scan.nested, true))
            (void)scan.registry->vtbl->ScanFolder(scan.registry, scan.folder.c_str(), 5, goOn, nullptr);
        ++scan.seen;
        return KOV_OK;
    };
    Scan outer{alone.registry, alone.folder};
    ASSERT_EQ(
        outer.registry->vtbl->ScanFolder(outer.registry, outer.folder.c_str(), 5, countAndScanOnce, &outer),
        KOV_OK);
    EXPECT_GE(alone.seen, 2);
    EXPECT_EQ(outer.seen, alone.seen);
}

// A dictionary or a list of the registry that a plug-in still calls after it was destroyed answers as a dead
// object, until its place is taken again.
TEST_F(HostingTest, ADestroyedDictionaryOrListAnswersAsADeadObject) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    KovList* registrations = nullptr;
    ASSERT_EQ(plainClass->vtbl->Get(plainClass, KOV_DICT_OBJECT, &registrations, sizeof registrations,
                                    "_rt_RegDictList"),
              KOV_OK);
    KovDictionary* nested = nullptr;
    ASSERT_EQ(plainClass->vtbl->AddDictionary(plainClass, &nested, "nested"), KOV_OK);
    ASSERT_EQ(plainClass->vtbl->Remove(plainClass, "nested"), KOV_OK);
    int32_t count = 0;
    EXPECT_EQ(nested->vtbl->Count(nested, &count), KOV_E_DEAD_OBJECT);
    ASSERT_EQ(registry->vtbl->RebuildIndex(registry), KOV_OK);
    ASSERT_EQ(registry->vtbl->RemoveFile(registry, folder.path("plain.z32").c_str()), KOV_OK);
    KovListIterator at{};
    EXPECT_EQ(registrations->vtbl->First(registrations, &at), KOV_E_DEAD_OBJECT);
}

// A plug-in that registers more for a class while it walks the registrations meets each once, the new ones
// included, and the walk ends.
TEST_F(HostingTest, RegistrationsAddedDuringAWalkOfThemAreWalkedToo) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    struct Walk {
        KovRegistry* registry;
        KovDictionary* classDict;
        int met = 0;
    } walk{registry, plainClass};
    const KovRegistrationFn addMany = [](KovDictionary*, const KovGuid* classId, const KovGuid*, void* user) {
        constexpr int kAdded = 100;
        auto& state = *static_cast<Walk*>(user);
        if (state.met++ == 0)
            for (int added = 0; added < kAdded; ++added) {
                KovDictionary* reg = nullptr;
                EXPECT_EQ(state.registry->vtbl->AddRegistration(state.registry, state.classDict, classId,
                                                                &IID_KovTerminate, &reg),
                          KOV_OK);
            }
        return KOV_OK;
    };
    EXPECT_EQ(registry->vtbl->ForEachRegistration(registry, addMany, &walk), KOV_OK);
    EXPECT_EQ(walk.met, 101);
}

// The registry makes an instance for a registration, or shares one, and tells an instance that wants it of
// the registration, which it may refuse; it names a file of the tree by its path.
TEST_F(HostingTest, TheRegistryMakesOrSharesInstancesOfARegistrationAndTellsThemOfIt) {
    folder.add("aware");
    ASSERT_TRUE(kovHostStartup());
    KovRegistry* registry = kovHostRegistry();
    const KovRegistryVtbl& slots = *registry->vtbl;
    const std::vector<Registration> tools = kovRegistrationsOf(IID_KovTool);
    ASSERT_EQ(tools.size(), 1u);
    KovDictionary* reg = tools.front().reg;
    const Result<SharedLibrary> aware = SharedLibrary::load(folder.path("aware.z32"));
    ASSERT_TRUE(aware);
    auto* const* told = static_cast<KovDictionary* const*>(aware->find("fixtureRegistration"));
    ASSERT_NE(told, nullptr);

    KovPtr<KovTool> made;
    ASSERT_EQ(slots.CreateInstance(registry, reg, nullptr, made.out()), KOV_OK) << "as the registered one";
    EXPECT_TRUE(made.query<KovTool>(IID_KovTool));
    EXPECT_EQ(*told, reg);
    KovPtr<KovTool> shared;
    KovPtr<KovUnknown> again;
    ASSERT_EQ(slots.GetInstance(registry, reg, nullptr, shared.out()), KOV_OK);
    ASSERT_EQ(slots.GetInstance(registry, reg, &IID_IUnknown, again.out()), KOV_OK);
    EXPECT_EQ(shared.query<KovUnknown>(IID_IUnknown).get(), again.get()) << "one saved instance";
    EXPECT_EQ(shared.get(), again.query<KovTool>(IID_KovTool).get()) << "as the registered one";
    EXPECT_NE(again.get(), made.query<KovUnknown>(IID_IUnknown).get());
    EXPECT_NE(dictFind(reg, "_rt_SavedInstance"), nullptr);
    ASSERT_EQ(dictSet(reg, KOV_DICT_INT32, "\x01\0\0\0", 4, "refuse"), KOV_OK);
    KovPtr<KovTool> refused;
    EXPECT_EQ(slots.CreateInstance(registry, reg, &IID_KovTool, refused.out()), KOV_E_WRONG_STATE);
    EXPECT_FALSE(refused);
    // A registration is one of the registry's dictionaries; a plug-in's own object is none.
    KovDictionary foreign{nullptr};
    EXPECT_EQ(slots.CreateInstance(registry, &foreign, &IID_KovTool, refused.out()), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.GetInstance(registry, &foreign, &IID_KovTool, refused.out()), KOV_E_BAD_ARGUMENT);
    EXPECT_FALSE(refused);

    char path[512];
    EXPECT_EQ(slots.EntryFileName(registry, tools.front().file, path, sizeof path), KOV_OK);
    EXPECT_EQ(std::string(path), folder.path("aware.z32"));
    EXPECT_EQ(slots.EntryFileName(registry, tools.front().file, path, 4), KOV_E_WRONG_SIZE);
    EXPECT_STREQ(path, "");
    std::strcpy(path, "x");
    EXPECT_EQ(slots.EntryFileName(registry, reg, path, sizeof path), KOV_E_BAD_ARGUMENT) << "no file's";
    EXPECT_STREQ(path, "");
    // A buffer that cannot take the path, nor its first byte, is refused where the program fell.
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
    for (char* buffer : {pages.page(0), pages.page(1), pages.endOf(0, 2)})
        EXPECT_EQ(slots.EntryFileName(registry, tools.front().file, buffer, sizeof path), KOV_E_BAD_ARGUMENT);

    // A class without a module takes no registration.
    KovDictionary* bare = nullptr;
    ASSERT_EQ(slots.AddClass(registry, tools.front().file, nullptr, &bare), KOV_OK);
    KovDictionary* none = nullptr;
    EXPECT_EQ(slots.AddRegistration(registry, bare, &tools.front().classId, &IID_KovTool, &none),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.SetAlwaysRegister(registry, bare), KOV_E_BAD_ARGUMENT);
}

TEST_F(HostingTest, TheTreesDictionariesHoldTheListsBelowThem) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    KovRegistry* registry = kovHostRegistry();
    const auto [plainFile, plainClass] = onlyFileAndClass(registry, folder.path());
    ASSERT_NE(plainClass, nullptr);
    const auto listOf = [](KovDictionary* dict, const char* key) {
        KovList* list = nullptr;
        EXPECT_EQ(dict->vtbl->Get(dict, KOV_DICT_OBJECT, &list, sizeof list, key), KOV_OK) << key;
        return list;
    };
    const auto walk = [](KovList* list) {
        std::vector<KovDictionary*> seen;
        KovListIterator at{};
        for (KovResult step = list->vtbl->First(list, &at); step == KOV_OK;
             step = list->vtbl->Next(list, &at))
            seen.push_back(at.current);
        return seen;
    };
    KovList* classes = listOf(plainFile, "_rt_ZorbDictList");
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(walk(classes), std::vector<KovDictionary*>{plainClass});
    EXPECT_EQ(classes->vtbl->Add(classes, plainClass), KOV_E_WRONG_STATE);

    KovList* regs = listOf(plainClass, "_rt_RegDictList");
    ASSERT_NE(regs, nullptr);
    ASSERT_EQ(walk(regs).size(), 1u);
    KovDictionary* tool = walk(regs).front();
    const KovGuid classId = dictGetGuid(tool, "ClassID").value();
    KovDictionary* added = nullptr;
    ASSERT_EQ(registry->vtbl->AddRegistration(registry, plainClass, &classId, &IID_KovTerminate, &added),
              KOV_OK);
    EXPECT_EQ(walk(regs), (std::vector<KovDictionary*>{tool, added}));
    int32_t index = 0;
    EXPECT_EQ(regs->vtbl->IndexOf(regs, added, &index), KOV_OK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(regs->vtbl->Reverse(regs), KOV_OK);
    EXPECT_EQ(walk(regs), (std::vector<KovDictionary*>{added, tool}));
    // Removing the member a walk stands on keeps the walk going.
    KovListIterator at{};
    ASSERT_EQ(regs->vtbl->First(regs, &at), KOV_OK);
    EXPECT_EQ(regs->vtbl->Remove(regs, at.current), KOV_OK);
    ASSERT_EQ(regs->vtbl->Next(regs, &at), KOV_OK);
    EXPECT_EQ(at.current, tool);
    EXPECT_EQ(regs->vtbl->Next(regs, &at), -1);
    EXPECT_EQ(regs->vtbl->Remove(regs, added), -1);
    EXPECT_EQ(regs->vtbl->IndexOf(regs, added, &index), -1);
    EXPECT_EQ(index, -1);
    // A registration list takes a dictionary of the registry's that no list of the tree holds: not a
    // plug-in's own object, which the cache file could not be written from, nor one of the tree's.
    KovDictionary foreign{nullptr};
    for (KovDictionary* refused : {&foreign, plainFile, plainClass, tool})
        EXPECT_EQ(regs->vtbl->Add(regs, refused), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(walk(regs), std::vector<KovDictionary*>{tool});
    EXPECT_TRUE(hasTool("Fixture plain"));
    // What the lists hold lives only for the run.
    restart();
    EXPECT_TRUE(hasTool("Fixture plain"));
}

TEST_F(HostingTest, EachClassHoldsItsModulesLoadedFileObjectForTheRunOnly) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    KovRegistry* registry = kovHostRegistry();
    const auto [plainFile, plainClass] = onlyFileAndClass(registry, folder.path());
    ASSERT_NE(plainClass, nullptr);
    KovPluginFile* file = nullptr;
    ASSERT_EQ(plainClass->vtbl->Get(plainClass, KOV_DICT_OBJECT, &file, sizeof file, "_rt_ZorbRef"), KOV_OK);
    ASSERT_NE(file, nullptr);
    const KovPluginFileVtbl& slots = *file->vtbl;

    void* out = &out;
    EXPECT_EQ(slots.QueryInterface(file, &IID_IUnknown, &out), KOV_E_NO_INTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(slots.GetClassDict(file), plainClass);
    EXPECT_NE(slots.GetClassTable(file), nullptr);
    const KovClassInfo* info = nullptr;
    ASSERT_EQ(slots.GetClassInfo(file, nullptr, &info), KOV_OK);
    EXPECT_EQ(info[0].interfaceId, IID_IClassFactory);
    EXPECT_EQ(info[2].interfaceId, IID_KovTool);
    EXPECT_TRUE(isEndOfClassInfo(info[3]));
    const KovClassInfo* again = nullptr;
    EXPECT_EQ(slots.GetClassInfo(file, plainClass, &again), KOV_OK);
    EXPECT_EQ(again, info);
    int32_t size = 0;
    KovInstanceInit init = nullptr;
    KovInstanceTerm term = nullptr;
    EXPECT_EQ(slots.GetClassForm(file, &info[0].classId, &size, &init, &term), KOV_OK);
    EXPECT_GT(size, int32_t(sizeof(KovInstance)));
    EXPECT_EQ(slots.GetClassObject(file, &info[0].classId, &IID_IClassFactory, &out), KOV_E_UNKNOWN_CLASS);

    // The module object names the module by an address inside it.
    const Result<SharedLibrary> plain = SharedLibrary::load(folder.path("plain.z32"));
    ASSERT_TRUE(plain);
    void* module = nullptr;
    int32_t first = 0;
    int32_t second = -1;
    EXPECT_EQ(slots.GetModule(file, &module, &first, &second), KOV_OK);
    EXPECT_EQ(module, plain->find("DllGetClassObject"));
    EXPECT_EQ(first, 128);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(slots.Reserved(file), KOV_OK);

    // Marked unloaded, it stays in memory and binds again without loading twice; a lock keeps it.
    const int loads = kovLoadedModules(kovHostCore());
    EXPECT_EQ(slots.IsLoaded(file), KOV_OK);
    EXPECT_EQ(slots.MarkUnloaded(file), KOV_OK);
    EXPECT_EQ(slots.IsLoaded(file), KOV_E_NOT_LOADED);
    EXPECT_EQ(slots.CanUnloadNow(file), KOV_OK);
    EXPECT_EQ(slots.Lock(file), KOV_OK);
    EXPECT_EQ(slots.CanUnloadNow(file), KOV_E_CANNOT_UNLOAD);
    EXPECT_EQ(slots.Unlock(file), KOV_OK);
    EXPECT_EQ(slots.Unlock(file), KOV_E_WRONG_STATE);
    EXPECT_EQ(slots.Bind(file), KOV_OK);
    EXPECT_EQ(slots.IsLoaded(file), KOV_OK);
    EXPECT_EQ(kovLoadedModules(kovHostCore()), loads);
    EXPECT_EQ(slots.SetLoadOptions(file, 2), KOV_OK);
    EXPECT_EQ(slots.CanUnloadNow(file), KOV_E_CANNOT_UNLOAD);

    // Only the registry's own class dictionaries are taken.
    EXPECT_EQ(slots.SetClassDict(file, plainFile), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.SaveClassInfo(file, plainFile), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.GetClassInfo(file, plainFile, &info), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(info, nullptr);

    // The host's object comes first and has no module; the core's objects follow one another.
    static KovPluginFile* host;
    host = nullptr;
    const KovClassFn findHost = [](KovDictionary* classDict, void*) {
        KovPluginFile* each = nullptr;
        void* none = nullptr;
        int32_t a = 0;
        int32_t b = 0;
        if (classDict->vtbl->Get(classDict, KOV_DICT_OBJECT, &each, sizeof each, "_rt_ZorbRef") == KOV_OK &&
            each->vtbl->GetModule(each, &none, &a, &b) == KOV_E_NOT_FOUND)
            host = each;
        return KOV_OK;
    };
    EXPECT_EQ(registry->vtbl->ForEachClass(registry, findHost, nullptr), KOV_OK);
    ASSERT_NE(host, nullptr);
    bool reached = false;
    for (KovPluginFile* each = host->vtbl->Next(host); each; each = each->vtbl->Next(each))
        reached = reached || each == file;
    EXPECT_TRUE(reached);
    EXPECT_EQ(host->vtbl->Reserved(host), KOV_E_NOT_FOUND);
    EXPECT_EQ(host->vtbl->IsLoaded(host), KOV_OK);
    EXPECT_EQ(host->vtbl->Bind(host), KOV_OK);

    // A class added with the object: the object takes it, and it holds the object.
    KovDictionary* added = nullptr;
    ASSERT_EQ(registry->vtbl->AddClass(registry, plainFile, file, &added), KOV_OK);
    KovPluginFile* held = nullptr;
    EXPECT_EQ(added->vtbl->Get(added, KOV_DICT_OBJECT, &held, sizeof held, "_rt_ZorbRef"), KOV_OK);
    EXPECT_EQ(held, file);
    EXPECT_EQ(slots.GetClassDict(file), added);
    EXPECT_EQ(slots.SetClassDict(file, plainClass), KOV_OK);

    // The cache file keeps no object: read back, the classes hold none until the run gives them theirs.
    const std::string copy = folder.path("copy.mch");
    ASSERT_EQ(registry->vtbl->Write(registry, copy.c_str(), nullptr), KOV_OK);
    static int withObject;
    static int classes;
    withObject = classes = 0;
    const KovClassFn count = [](KovDictionary* classDict, void*) {
        ++classes;
        if (dictFind(classDict, "_rt_ZorbRef")) ++withObject;
        return KOV_OK;
    };
    ASSERT_EQ(registry->vtbl->Read(registry, copy.c_str(), nullptr), KOV_OK);
    EXPECT_EQ(slots.AddRef(file), 1);
    EXPECT_EQ(registry->vtbl->ForEachClass(registry, count, nullptr), KOV_OK);
    EXPECT_EQ(classes, 2);
    EXPECT_EQ(withObject, 0);
    // Once hosting stops, an object a plug-in kept answers as a dead one until its last release.
    kovHostShutdown();
    EXPECT_EQ(slots.IsLoaded(file), KOV_E_DEAD_OBJECT);
    EXPECT_EQ(slots.GetClassDict(file), nullptr);
    EXPECT_EQ(slots.Release(file), 0);
}

// An instance that a plug-in keeps past the end of hosting still answers as itself, but no interface of its
// class, whose module and class table are gone; the callback it was given answers as a dead object.
TEST_F(HostingTest, AnInstanceKeptPastHostingAnswersOnlyAsItself) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    const KovGuid plainTool = {0x5C0DE002, 0, 0x4000, {0x80, 'p', 'l', 'a', 'i', 'n', 0, 0}};
    KovPtr<KovUnknown> kept = kovMake<KovUnknown>(plainTool, IID_IUnknown);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept.query<KovTool>(IID_KovTool));
    kovHostShutdown();
    // Whatever the allocator gave back meanwhile.
    ASSERT_TRUE(kovHostStartup());
    kovHostShutdown();
    void* tool = nullptr;
    EXPECT_EQ(kovQuery(kept.get(), IID_KovTool, &tool), KOV_E_NO_INTERFACE);
    EXPECT_EQ(tool, nullptr);
    void* same = nullptr;
    ASSERT_EQ(kovQuery(kept.get(), IID_IUnknown, &same), KOV_OK);
    EXPECT_EQ(same, kept.get());
    kovRelease(same);
    KovCallback* callback = reinterpret_cast<KovInstance*>(kept.get())->callback;
    void* memory = nullptr;
    EXPECT_EQ(callback->vtbl->QueryInterface(callback, &IID_KovHandleMemory, &memory), KOV_E_DEAD_OBJECT);
}
}  // namespace
}  // namespace loom

namespace loom {
namespace {

struct IdleClientTest : HostingTest {
    InjectedClock clock;

    ProbeState& startWithIdleClient() {
        folder.add("Probe");
        ProbeState& probe = folder.probe();
        probe = {};
        EXPECT_TRUE(kovHostStartup());
        zorbToolSetMenuItem(1, kPlugInToolCommands.first);
        zorbToolInvoke(kPlugInToolCommands.first);  // "Probe Tool" adds the client.
        return probe;
    }
};

TEST_F(IdleClientTest, AClientOfInterval3IsCalledAtMostEvery48Ms) {
    ProbeState& probe = startWithIdleClient();
    EXPECT_EQ(kovNotifyIdle(), std::optional<uint32_t>(48));
    for (int ms = 0; ms < 200; ms += 4) {
        kovNotify(NotifyKind::Idle);
        clockSleep(4);
    }
    EXPECT_EQ(probe.idleCalls, 4);  // At 48, 96, 144 and 192 ms.
    EXPECT_EQ(probe.lastElapsed, 3);
    EXPECT_EQ(kovNotifyIdle(true), std::optional<uint32_t>(38));
}

// A client whose interval word can no longer be read is taken as one that gave none.
TEST_F(IdleClientTest, AClientWhoseIntervalCannotBeReadIsCalledAsOneWithout) {
    struct Client {
        KovNotifyClient face;
        int calls = 0;
    };
    static const KovNotifyClientVtbl methods = {[](KovNotifyClient*, const KovGuid*, void** out) {
                                                    *out = nullptr;
                                                    return KOV_E_NO_INTERFACE;
                                                },
                                                [](KovNotifyClient*) { return int32_t(1); },
                                                [](KovNotifyClient*) { return int32_t(1); },
                                                [](KovNotifyClient* self, const KovGuid*, void*, int32_t) {
                                                    ++reinterpret_cast<Client*>(self)->calls;
                                                    return KOV_OK;
                                                }};
    Client client{{&methods}};
    GuardedPages pages(1);
    ASSERT_TRUE(pages.made());
    ASSERT_TRUE(pages.protect(0, PROT_NONE));
    const auto* interval = pages.pageAs<const int32_t>(0);
    ASSERT_TRUE(kovHostStartup());
    ASSERT_EQ(kovNotifyAddClient(&client.face, &KOV_NOTIFY_IDLE, interval, 0), KOV_OK);
    EXPECT_EQ(kovNotifyIdle(), std::optional<uint32_t>(192));
    kovNotify(NotifyKind::Idle);
    EXPECT_EQ(client.calls, 1);
    EXPECT_EQ(kovNotifyRemoveClient(&client.face, &KOV_NOTIFY_IDLE, interval), KOV_OK);
}

TEST_F(IdleClientTest, AClientThatRemovesItselfDuringItsCallIsKeptUntilItReturns) {
    ProbeState& probe = startWithIdleClient();
    probe.removeOnIdle = 1;
    clockSleep(48);
    kovNotify(NotifyKind::Idle);
    EXPECT_EQ(probe.idleCalls, 1);
    EXPECT_EQ(probe.liveInstances, 0);
    EXPECT_EQ(kovNotifyIdle(), std::nullopt);
    clockSleep(48);
    kovNotify(NotifyKind::Idle);
    EXPECT_EQ(probe.idleCalls, 1);
}

// A client of the test's own, which may remove another while it is called.
struct CountingClient {
    KovNotifyClient face;
    int calls = 0;
    KovNotifyClient* removes = nullptr;
    void* data = nullptr;
    int32_t value = 0;
    const KovGuid* tells = nullptr;  ///< A kind that it broadcasts from inside its call.
    KovResult told = KOV_OK;

    static KovResult query(KovNotifyClient*, const KovGuid*, void** out) {
        *out = nullptr;
        return KOV_E_NO_INTERFACE;
    }
    static int32_t count(KovNotifyClient*) { return 1; }
    static KovResult notify(KovNotifyClient* self, const KovGuid* kind, void* data, int32_t value) {
        auto* client = reinterpret_cast<CountingClient*>(self);
        ++client->calls;
        client->data = data;
        client->value = value;
        if (client->removes) (void)kovNotifyRemoveClient(client->removes, kind, nullptr);
        // A bound on the calls, so that a broadcast without end stops.
        if (client->tells && client->calls < 20) client->told = kovNotifyKind(client->tells, nullptr);
        return KOV_OK;
    }
    static constexpr KovNotifyClientVtbl kMethods = {query, count, count, notify};
    CountingClient() : face{&kMethods} {}
};

// An interval too long for the clock's 32 bits is the longest wait, where it wrapped to a wait that was over,
// and the engine never slept though the client was not due.
TEST_F(IdleClientTest, AVastIntervalIsTheLongestWait) {
    struct Case {
        int32_t interval;
        uint32_t wait;
    };
    for (const Case& each : {Case{0x0FFFFFFF, 0xFFFFFFF0u}, Case{0x10000000, UINT32_MAX},
                             Case{0x10000001, UINT32_MAX}, Case{INT32_MAX, UINT32_MAX}}) {
        kovNotifyInit();
        CountingClient client;
        ASSERT_EQ(kovNotifyAddClient(&client.face, &KOV_NOTIFY_IDLE, &each.interval, 0), KOV_OK);
        EXPECT_EQ(kovNotifyIdle(), std::optional<uint32_t>(each.wait)) << each.interval;
        kovNotify(NotifyKind::Idle);
        EXPECT_EQ(client.calls, 0) << each.interval;
        kovNotifyTerm();
    }
}

// The clock's low 32 bits wrap after some 50 days: a client added just before is due as ever just after.
TEST(Notifications, AnIdleClientIsDueOnTimeAcrossTheClocksWrap) {
    InjectedClock clock((uint64_t(1) << 32) - 16);
    kovNotifyInit();
    CountingClient client;
    const int32_t interval = 3;
    ASSERT_EQ(kovNotifyAddClient(&client.face, &KOV_NOTIFY_IDLE, &interval, 0), KOV_OK);
    clock.advance(32);
    EXPECT_EQ(kovNotifyIdle(), std::optional<uint32_t>(16));
    clock.advance(16);
    EXPECT_EQ(kovNotifyIdle(), std::optional<uint32_t>(0));
    kovNotify(NotifyKind::Idle);
    EXPECT_EQ(client.calls, 1);
    kovNotifyTerm();
}

TEST(Notifications, AClientRemovedByAnotherDuringABroadcastIsNotCalledAndNoneIsCalledTwice) {
    kovNotifyInit();
    CountingClient first, second, third;
    second.removes = &first.face;
    for (CountingClient* client : {&first, &second, &third})
        ASSERT_EQ(kovNotifyAddClient(&client->face, &KOV_NOTIFY_PALETTE_CHANGED, nullptr, 0), KOV_OK);
    kovNotify(NotifyKind::PaletteChanged);
    EXPECT_EQ(std::tuple(first.calls, second.calls, third.calls), std::tuple(0, 1, 1));
    kovNotifyTerm();
}

// A client that broadcasts the kind it is hearing, from inside its call, is refused, where it was called
// again without end until the program fell; another kind may be told meanwhile.
TEST(Notifications, ABroadcastOfAKindBeingBroadcastIsRefused) {
    kovNotifyInit();
    CountingClient palette, timer;
    palette.tells = &KOV_NOTIFY_TIMER;
    timer.tells = &KOV_NOTIFY_PALETTE_CHANGED;
    ASSERT_EQ(kovNotifyAddClient(&palette.face, &KOV_NOTIFY_PALETTE_CHANGED, nullptr, 0), KOV_OK);
    ASSERT_EQ(kovNotifyAddClient(&timer.face, &KOV_NOTIFY_TIMER, nullptr, 0), KOV_OK);
    EXPECT_EQ(kovNotifyKind(&KOV_NOTIFY_PALETTE_CHANGED, nullptr), KOV_OK);
    EXPECT_EQ(std::tuple(palette.calls, palette.told), std::tuple(1, KOV_OK));
    EXPECT_EQ(std::tuple(timer.calls, timer.told), std::tuple(1, KOV_E_WRONG_STATE));
    // Once it is over, the kind is told again.
    kovNotify(NotifyKind::PaletteChanged);
    EXPECT_EQ(std::tuple(palette.calls, timer.calls), std::tuple(2, 2));
    kovNotifyTerm();
}

// What a plug-in meets when it adds, removes and notifies clients through the notifier.
TEST_F(HostingTest, TheNotifierTellsEachMistakeAndPassesDataAndValueOn) {
    ASSERT_TRUE(kovHostStartup());
    KovPtr<KovNotifier> notifier = kovMake<KovNotifier>(CLSID_KovHostServices, IID_KovNotifier);
    ASSERT_TRUE(notifier);
    CountingClient client;
    const KovGuid other = {0x5C0DE003, 0, 0, {}};
    const int32_t interval = 3;
    EXPECT_EQ(notifier->AddClient(notifier.get(), &client.face, nullptr, nullptr, 0), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(notifier->AddClient(notifier.get(), nullptr, &KOV_NOTIFY_TIMER, nullptr, 0),
              KOV_E_MISSING_INTERFACE);
    EXPECT_EQ(notifier->Notify(notifier.get(), nullptr, nullptr), KOV_E_BAD_ARGUMENT);
    // A kind or an interval that leads nowhere readable is refused as none is, and changes nothing.
    const auto* unreadable = reinterpret_cast<const KovGuid*>(16);
    EXPECT_EQ(notifier->AddClient(notifier.get(), &client.face, unreadable, nullptr, 0), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(notifier->AddClient(notifier.get(), &client.face, &KOV_NOTIFY_IDLE,
                                  reinterpret_cast<const int32_t*>(16), 0),
              KOV_E_BAD_ARGUMENT);
    EXPECT_FALSE(kovNotifyHasClients(NotifyKind::Idle));
    // So is a client that leads nowhere readable, or whose method table does not reach its Notify: it would
    // be counted at once and called at every idle slice.
    GuardedPages pages(2);
    ASSERT_TRUE(pages.made());
    auto* shortTable = reinterpret_cast<const void**>(pages.endOf(0, 3 * sizeof(void*)));
    shortTable[0] = reinterpret_cast<const void*>(&CountingClient::query);
    shortTable[1] = shortTable[2] = reinterpret_cast<const void*>(&CountingClient::count);
    auto* shortClient = pages.pageAs<KovNotifyClient>(0);
    shortClient->vtbl = reinterpret_cast<const KovNotifyClientVtbl*>(shortTable);
    ASSERT_TRUE(pages.protect(1, PROT_NONE));
    for (KovNotifyClient* damaged : {shortClient, reinterpret_cast<KovNotifyClient*>(pages.page(1))})
        EXPECT_EQ(notifier->AddClient(notifier.get(), damaged, &KOV_NOTIFY_IDLE, nullptr, 0),
                  KOV_E_BAD_ARGUMENT);
    EXPECT_FALSE(kovNotifyHasClients(NotifyKind::Idle));
    EXPECT_EQ(notifier->Notify(notifier.get(), unreadable, nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(notifier->RemoveClient(notifier.get(), &client.face, unreadable, nullptr), KOV_OK);
    // A kind of the plug-ins' own reaches the clients added for it, and no others.
    CountingClient own;
    ASSERT_EQ(notifier->AddClient(notifier.get(), &own.face, &other, nullptr, 9), KOV_OK);
    int ownData = 0;
    EXPECT_EQ(notifier->Notify(notifier.get(), &other, &ownData), KOV_OK);
    EXPECT_EQ(std::tuple(own.calls, own.data, own.value), std::tuple(1, (void*)&ownData, 9));
    EXPECT_EQ(notifier->RemoveClient(notifier.get(), &own.face, &other, nullptr), KOV_OK);
    EXPECT_EQ(notifier->RemoveClient(notifier.get(), &client.face, &KOV_NOTIFY_TIMER, nullptr), KOV_OK)
        << "nothing to remove";
    ASSERT_EQ(notifier->AddClient(notifier.get(), &client.face, &KOV_NOTIFY_TIMER, &interval, 5), KOV_OK);
    int data = 0;
    EXPECT_EQ(notifier->Notify(notifier.get(), &KOV_NOTIFY_TIMER, &data), KOV_OK);
    EXPECT_EQ(std::tuple(client.calls, client.data, client.value), std::tuple(1, (void*)&data, 5));
    // Removing needs the same interval word that adding gave.
    EXPECT_EQ(notifier->RemoveClient(notifier.get(), &client.face, &KOV_NOTIFY_TIMER, nullptr), KOV_OK);
    EXPECT_EQ(notifier->Notify(notifier.get(), &KOV_NOTIFY_TIMER, nullptr), KOV_OK);
    EXPECT_EQ(client.calls, 2);
    EXPECT_EQ(notifier->RemoveClient(notifier.get(), &client.face, &KOV_NOTIFY_TIMER, &interval), KOV_OK);
    EXPECT_EQ(notifier->Notify(notifier.get(), &KOV_NOTIFY_TIMER, nullptr), KOV_OK);
    EXPECT_EQ(client.calls, 2);
}

TEST_F(IdleClientTest, PaletteAndTimerClientsHearOfOtherColoursAndOfTheTimer) {
    ProbeState& probe = startWithIdleClient();
    colorSetPalette(colorBuiltInPalette(), {});
    const int afterFirst = probe.paletteCalls;
    colorSetPalette(colorBuiltInPalette(), {});
    EXPECT_EQ(probe.paletteCalls, afterFirst) << "the same colours again";
    colorSetPalette(Palette::standard(), {});
    EXPECT_EQ(probe.paletteCalls, afterFirst + 1);

    EXPECT_TRUE(kovNotifyHasClients(NotifyKind::Timer));
    EXPECT_FALSE(kovNotifyHasClients(NotifyKind::WindowShown));
    kovNotify(NotifyKind::Timer);
    EXPECT_EQ(probe.timerCalls, 1);
}

// A plug-in that empties the registry while it registers takes its own class and those of the others with it
// for this run, and the pass goes on without them.
TEST_F(HostingTest, APluginThatEmptiesTheRegistryWhileItRegistersLeavesThePassWhole) {
    folder.add("plain");
    folder.add("emptying_register");
    ASSERT_TRUE(kovHostStartup());
    restart();
    kovHostShutdown();
    folder.remove("emptying_register.z32");
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture plain"});
}

// A plug-in that asks the registry to register its class again, from inside its registration and from its
// interrogate call, is refused both times and keeps what it registered: before, the one registered it again
// without end and the program fell, the other dropped the registrations that the walk of the interrogate
// calls stood on.
TEST_F(HostingTest, APluginThatAsksToRegisterAgainKeepsWhatItRegistered) {
    folder.add("plain");
    folder.add("reentrant_register");
    ASSERT_TRUE(kovHostStartup());
    EXPECT_EQ(toolNames(), (std::vector<std::string>{"Fixture plain", "Fixture reentrant_register"}));
    EXPECT_EQ(kovRegistrationsOf(IID_KovInterrogate, PluginFolders::Both).size(), 1u);
    restart();
    EXPECT_EQ(toolNames(), (std::vector<std::string>{"Fixture plain", "Fixture reentrant_register"}));
}

// A path that a plug-in gives the registry is read only as far as memory can be read: one that leads nowhere
// readable is refused, where the program fell, and the registry stays as it was.
TEST_F(HostingTest, ARegistryPathThatLeadsNowhereReadableIsRefused) {
    folder.add("plain");
    ASSERT_TRUE(kovHostStartup());
    KovRegistry* registry = kovHostRegistry();
    const KovRegistryVtbl& slots = *registry->vtbl;
    const char* const nowhere = reinterpret_cast<const char*>(16);
    const KovScanFn goOn = [](KovDictionary*, const char*, uint32_t, uint32_t, int32_t, KovDictionary*,
                              KovDictionary*, const KovGuid*, const KovGuid*, void*) { return KOV_OK; };
    ASSERT_EQ(slots.RebuildIndex(registry), KOV_OK);
    KovDictionary* file = nullptr;
    EXPECT_EQ(slots.AddFile(registry, nowhere, 5, 0, 0, &file), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(slots.RemoveFile(registry, nowhere), KOV_E_NOT_FOUND);
    EXPECT_EQ(slots.ScanFolder(registry, nowhere, 5, goOn, nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.Read(registry, nowhere, nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.Write(registry, nowhere, nullptr), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture plain"});
    const KovFileFn count = [](KovDictionary*, const char*, uint32_t, uint32_t, int32_t, void* user) {
        ++*static_cast<int*>(user);
        return KOV_OK;
    };
    int files = 0;
    EXPECT_EQ(slots.ForEachFile(registry, count, &files), KOV_OK);
    EXPECT_EQ(files, 2) << "the plug-in and the host's entry";
}

// A dictionary or an object that a plug-in hands the registry, its dictionaries or a list, and that leads
// nowhere readable or has a method table that does, is refused and changes nothing.
TEST_F(HostingTest, ADictionaryOrObjectThatLeadsNowhereReadableIsRefused) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovRegistry* registry = kovHostRegistry();
    const void* noMethods = nullptr;
    const void* const nowheres[] = {reinterpret_cast<const void*>(16), &noMethods};
    KovList* registrations = nullptr;
    ASSERT_EQ(plainClass->vtbl->Get(plainClass, KOV_DICT_OBJECT, &registrations, sizeof registrations,
                                    "_rt_RegDictList"),
              KOV_OK);
    int32_t before = 0;
    ASSERT_EQ(plainClass->vtbl->Count(plainClass, &before), KOV_OK);
    for (const void* nowhere : nowheres) {
        EXPECT_EQ(plainClass->vtbl->Set(plainClass, KOV_DICT_DICTIONARY, &nowhere, 0, "nested"),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(plainClass->vtbl->Set(plainClass, KOV_DICT_OBJECT, &nowhere, 0, "object"),
                  KOV_E_BAD_ARGUMENT);
        auto* reg = static_cast<KovDictionary*>(const_cast<void*>(nowhere));
        EXPECT_EQ(registrations->vtbl->Add(registrations, reg), KOV_E_BAD_ARGUMENT);
        void* made = &made;
        EXPECT_EQ(registry->vtbl->CreateInstance(registry, reg, nullptr, &made), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(made, nullptr);
        made = &made;
        EXPECT_EQ(registry->vtbl->GetInstance(registry, reg, nullptr, &made), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(made, nullptr);
    }
    int32_t after = 0;
    ASSERT_EQ(plainClass->vtbl->Count(plainClass, &after), KOV_OK);
    EXPECT_EQ(after, before);
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture plain"});
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0) << "from the cache";
    EXPECT_EQ(toolNames(), std::vector<std::string>{"Fixture plain"});
}

// A plug-in that nests dictionaries deeper than the cache file keeps loses the deepest of them, not the
// cache: the next start still takes it from there.
TEST_F(HostingTest, DictionariesNestedDeeperThanTheCacheKeepsLeaveTheCacheReadable) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovDictionary* at = plainClass;
    for (int depth = 0; depth < 12; ++depth) {
        KovDictionary* nested = nullptr;
        ASSERT_EQ(at->vtbl->AddDictionary(at, &nested, "nested"), KOV_OK);
        at = nested;
    }
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0) << "from the cache";
    KovDictionary* const again = onlyFileAndClass(kovHostRegistry(), folder.path()).second;
    ASSERT_NE(again, nullptr);
    int kept = 0;
    for (KovDictionary* nested = nullptr; again->vtbl->Get(kept == 0 ? again : nested, KOV_DICT_DICTIONARY,
                                                           &nested, sizeof nested, "nested") == KOV_OK;)
        ++kept;
    EXPECT_EQ(kept, 8);
}

// A nested dictionary is held by one value at a time: the cache file writes a copy of it for each, so a chain
// of dictionaries each held under many keys made a file that the program never finished writing at its end.
TEST_F(HostingTest, ANestedDictionaryIsHeldByOneValueAtATime) {
    KovDictionary* plainClass = startWithPlain();
    ASSERT_NE(plainClass, nullptr);
    KovDictionary* at = plainClass;
    for (int depth = 0; depth < 8; ++depth) {
        KovDictionary* nested = nullptr;
        ASSERT_EQ(at->vtbl->AddDictionary(at, &nested, "k0"), KOV_OK);
        for (int copy = 1; copy < 64; ++copy) {
            const std::string key = "k" + std::to_string(copy);
            EXPECT_EQ(at->vtbl->Set(at, KOV_DICT_DICTIONARY, &nested, 0, key.c_str()), KOV_E_BAD_ARGUMENT);
        }
        // Held again under its own key it stays, and once let go it may be held elsewhere.
        EXPECT_EQ(at->vtbl->Set(at, KOV_DICT_DICTIONARY, &nested, 0, "k0"), KOV_OK);
        if (depth == 0) {
            KovDictionary* other = nullptr;
            ASSERT_EQ(at->vtbl->AddDictionary(at, &other, "other"), KOV_OK);
            EXPECT_EQ(other->vtbl->Set(other, KOV_DICT_DICTIONARY, &nested, 0, "moved"), KOV_E_BAD_ARGUMENT);
            nested->vtbl->AddRef(nested);
            ASSERT_EQ(at->vtbl->Remove(at, "k0"), KOV_OK);
            EXPECT_EQ(other->vtbl->Set(other, KOV_DICT_DICTIONARY, &nested, 0, "moved"), KOV_OK);
            ASSERT_EQ(at->vtbl->Remove(at, "other"), KOV_OK);
            EXPECT_EQ(at->vtbl->Set(at, KOV_DICT_DICTIONARY, &nested, 0, "k0"), KOV_OK);
            nested->vtbl->Release(nested);
        }
        at = nested;
    }
    // Nor does one lie deeper than the levels that a dictionary lets go of, each within the call above: a
    // chain a million deep made the program fall at its end.
    int levels = 8;
    for (KovDictionary* nested = nullptr;
         levels < 1000 && at->vtbl->AddDictionary(at, &nested, "k0") == KOV_OK; at = nested)
        ++levels;
    EXPECT_EQ(levels, kMaxNestedLevels);
    restart();
    EXPECT_EQ(kovLoadedModules(kovHostCore()), 0) << "from the cache";
}

}  // namespace
}  // namespace loom
