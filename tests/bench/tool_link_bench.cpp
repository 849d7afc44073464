// A tool's call through the link: the round trip of 10,000 calls from another process, and the memory
// that the program holds before and after them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "lang/variables/user_variables.h"
#include "media/toolink/tool_link.h"
#include "platform/system/local_link.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/windows/message_queue.h"
#include "shell/app/application.h"
#include "storage/records/file_indexes.h"
#include "support/temp_folder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

constexpr int kCalls = 10'000;

// The second number in statm counts resident pages, and the page size divided by 1024 turns pages
// into kilobytes: with pages of 4096 bytes, 500 pages give 2000. If the file can't be read, the
// result is 0.
long residentKilobytes() {
    std::ifstream status("/proc/self/statm");
    long pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Hands the client the link's path and the output path ahead of the given steps, then returns what
// the client wrote. The loop keeps this program's own messages moving while the client runs; if
// the client did not start, the loop is skipped and the file is read at once.
std::string runClient(const TempFolder& folder, std::vector<std::string> steps) {
    const std::string output = folder.hostPath("bench.txt");
    steps.insert(steps.begin(), {*linkFolder() + '/' + std::to_string(wizMainWindowNumber()), output});
    const std::string client = pathFromHost(pathToHost(programPath()).value() + "/../link_client");
    const Result<ProcessId> process = startProgram(client, steps);
    while (process && isProcessRunning(*process)) {
        waitMessage(1);
        // Takes at most one message a pass, so the end of the client is noticed soon after it
        // comes.
        if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    }
    std::ifstream in(output);
    return {std::istreambuf_iterator<char>(in), {}};
}

void callTargetRoundTrip(benchmark::State& state) {
    isolateTestEnvironment();
    Application application;
    cmdExecute(Command::NewFile);
    (void)varCreate(fileHolder(kCourseFile), "score");
    TempFolder folder;
    const std::string getVariable = std::to_string(uint32_t(SysFn::GetVariable));
    for (auto _ : state) {
        // The first run warms the program up; the memory is compared over the second.
        runClient(folder, {"register", "5", "bench", "5", "1000", getVariable, "t:score"});
        const long before = residentKilobytes();
        const std::string printed = runClient(
            folder, {"register", "5", "bench", "5", std::to_string(kCalls), getVariable, "t:score"});
        const long after = residentKilobytes();
        // The word and its space are 7 characters, so "median 85.2" yields 85.2. A run that
        // printed no median shows as -1.
        const size_t median = printed.find("median ");
        state.counters["median_us"] =
            median == std::string::npos ? -1 : std::stod(printed.substr(median + 7));
        state.counters["memory_growth_kb"] = double(after - before);
    }
}
// One iteration is enough, as the client repeats the calls itself. The benchmark's own time covers
// both client runs, so the figures to read are the counters.
BENCHMARK(callTargetRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
