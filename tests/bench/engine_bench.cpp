// The engine in the real program: how fast the flow runs, and how little a waiting piece costs.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "drive/flowline_builder.h"
#include "engine/kernel/kernel.h"
#include "engine/run/idle_loop.h"
#include "lang/variables/user_variables.h"
#include "platform/windows/message_queue.h"
#include "shell/app/application.h"
#include "shell/app/main_loop.h"
#include "storage/records/file_indexes.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kIcons = 1'000'000;
constexpr int kWaitMs = 3000;
constexpr int kBenchTimer = 99;

struct RunningPiece {
    explicit RunningPiece(const std::string& flowline) {
        cmdExecute(Command::NewFile);
        (void)varCreate(fileHolder(kCourseFile), "n");
        buildFlowline(flowline);
        cmdExecute(Command::Restart);
    }

    Application application;
};

void runUntilIdle() {
    do {
        dispatchPendingMessages();
        exIdleLoop();
    } while (exIsBusy());
}

double peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss);
}

/// Only the Calculation icon counts, not the Decision that comes between any two.
void decisionOverCalculation(benchmark::State& state) {
    isolateTestEnvironment();
    const RunningPiece piece("wait Ready click\ndecision Loop repeat=times times=" + std::to_string(kIcons) +
                             "\n calc Count: n := n + 1");
    const auto run = [] {
        do {
            dispatchPendingMessages();
            exIdleLoop();
        } while (exIsBusy() || exCurrentIcon() == iconTitled("Loop"));
    };
    run();
    const double before = peakKilobytes();
    for (auto _ : state) {
        exSendClick({});
        run();
    }
    if (!exIsEnded()) state.SkipWithError("the piece did not reach its end");
    state.SetItemsProcessed(kIcons);
    state.counters["grown_KB"] = peakKilobytes() - before;
}
BENCHMARK(decisionOverCalculation)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The time must grow with the number of lines, not with its square.
void linesInOneIcon(benchmark::State& state) {
    isolateTestEnvironment();
    const RunningPiece piece(
        "wait Ready click\ncalc Plot: repeat with n := 1 to " + std::to_string(state.range()) +
        R"(\r Line(1, Mod(n, 600), Mod(n, 397), Mod(n, 600) + 20, Mod(n, 397) + 9)\r end repeat)");
    runUntilIdle();
    for (auto _ : state) {
        exSendClick({});
        runUntilIdle();
    }
    if (!exIsEnded()) state.SkipWithError("the piece did not reach its end");
    state.SetItemsProcessed(state.range());
}
BENCHMARK(linesInOneIcon)->Arg(5'000)->Arg(50'000)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Its CPU time over its real time is the share of a core that it takes.
void waitingPiece(benchmark::State& state) {
    isolateTestEnvironment();
    const RunningPiece piece("display Sky box=0,0,200,100\nwait Here click");
    const auto runFor = [](int milliseconds) {
        setWindowTimer(wndMainWindow(), kBenchTimer, milliseconds, [] { postQuitMessage(0); });
        runMainLoop();
    };
    runFor(kWaitMs / 10);
    for (auto _ : state) runFor(kWaitMs);
}
BENCHMARK(waitingPiece)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
