// Damages the records of a saved run, restores it and lets it go on. The input is a list of edits: a
// record, a place in it, and a byte to put there or the order to cut it there.

#include "components/events/plugin_events.h"
#include "components/scripting/scripting.h"
#include "core/alerts/alert_presenter.h"
#include "core/checksum.h"
#include "core/containers/tag_list.h"
#include "drive/flowline_builder.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_settings.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/idle_loop.h"
#include "engine/run/run.h"
#include "engine/run/saved_run.h"
#include "engine/state/state_file.h"
#include "engine/state/state_slots.h"
#include "fuzz/record_edits.h"
#include "fuzz_application.h"
#include "lang/variables/user_variables.h"
#include "platform/system/clock.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "shell/app/application.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"
#include "support/temp_folder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

using Records = std::vector<std::pair<StateSlot, Bytes>>;

// The counter Zorb of the test plug-ins keeps its objects' counts, and its class-level instance, with the
// run; a perpetual Event response goes on waiting.
constexpr std::string_view kPiece = R"(
calc Start: items := [1, #two, [#three: "text"], Point(4, 5)]\r ArraySet(1, items)\r counter := NewObject("Counter", 7)\r CallObject(counter, #bump, 2)\r other := NewObject("Counter", 40)\r CallParentObject("Counter", #made)
interaction Listen
  map Heard on=event perpetual=1
display Sky box=20,20,90,90 color=0000FF layer=2 text={items}
decision Loop repeat=times times=3
  display Kept box=0,0,9,9 erase=exit
  map Calling erase=before
    wait Caller click
framework Book
  entry display Panel box=5,5,30,30
  display Page box=40,40,60,60
  exit wait Midway click
  exit mark Out
)";

constexpr uint16_t kIdentityTag = 10000;
constexpr size_t kChecksumOffset = 4;

void runOn() {
    for (int steps = 0; steps < 60 && !exIdleSlice(); ++steps) {
    }
}

/// In a Decision, in a call, and in the middle of a jump.
Records savedRun() {
    cmdExecute(Command::NewFile);
    for (const std::string_view name : {"items", "counter", "other"})
        (void)varCreate(fileHolder(kCourseFile), name);
    buildFlowline(kPiece);
    cmdExecute(Command::Restart);
    exSetIconLogSize(5);
    runOn();
    exFrameworkCallPage(iconTitled("Page"));
    runOn();
    exFrameworkExit(iconTitled("Book"));
    runOn();
    if (exCurrentIcon() != iconTitled("Midway") || mmzLiveObjectCount() != 2 || zevWatchedCount() != 1 ||
        failed(exStateSave(true)))
        std::abort();

    Records records;
    for (const RecordId id : rmRecordIds(kStateFile))
        records.emplace_back(StateSlot(id.number()), *rmCopyRecord(id));
    return records;
}

void applyEdits(Records& records, ByteView edits) {
    ByteReader in(edits);
    applyRecordEdits(records, in, [](auto& record) -> Bytes& { return record.second; });
}

/// So that the damage gets past the identity and reaches the kernel.
void mendChecksum(Bytes& descriptors) {
    Result<TagList> list = TagList::fromBytes(descriptors);
    if (!list) return;
    writeAt(list->edit(kIdentityTag), kChecksumOffset).u32(checksumDwords(list->find(ModuleId::Kernel)));
    descriptors = copyOf(list->bytes());
}

/// The counter Zorb of the test plug-ins, alone in a plug-in folder of the run's own: the fixtures beside the
/// program's plug-in folder hold faults too, one of which fails the registration of every plug-in.
struct CounterPlugin {
    const TempFolder& folder = fuzzSessionFolder();

    CounterPlugin() {
        const std::string plugins = moduleFolder(ModuleFolder::Plugins);
        const std::string fixtures =
            plugins.substr(0, findLastPathSeparator(plugins.substr(0, plugins.size() - 1)) + 1) +
            "fixtures\\";
        const Result<Bytes> counter = readWholeFile(fixtures + "counter.z32");
        if (!counter) std::abort();
        folder.write("plugins/counter.z32", asText(*counter));
        setModuleFolderForTesting(ModuleFolder::Plugins, folder.path("plugins/"));
    }
};

struct Session {
    CounterPlugin plugins;
    InjectedClock clock;
    AlertRecorder alerts;
    Application application;
    Records saved = savedRun();
};

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();

    Records records = session.saved;
    applyEdits(records, {data, size});
    mendChecksum(records.front().second);
    exEndRun();
    if (failed(exStateFileOpen(std::nullopt))) std::abort();
    for (const auto& [slot, bytes] : records) (void)exSlotPut(slot, bytes);

    if (failed(exStateResume())) {
        if (size == 0 || exRunIsActive()) std::abort();
        return 0;
    }
    exInvalidateAll();
    for (int waits = 0; waits < 3; ++waits) {
        runOn();
        exSendClick({});
    }
    (void)exStateSave(true);
    return 0;
}
