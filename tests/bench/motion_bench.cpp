// How smoothly objects move in the real program, on the real clock.

#include <benchmark/benchmark.h>

#include <chrono>

#include "drive/flowline_builder.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/runtime_object.h"
#include "platform/windows/message_queue.h"
#include "shell/app/application.h"
#include "shell/app/main_loop.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 1000.0 / 60;
// Both motions have time=3, so the extra 200 ms lets them end before the timer quits the loop;
// exIsEnded is checked after that.
constexpr int kRunMs = 3200;
constexpr int kBenchTimer = 99;

/// Notes when the screen is painted with the object at a new place.
class FrameWatch : public DisplayObject {
public:
    explicit FrameWatch(IconId watched) : watched_(watched) {}

    std::vector<double> gaps;

    // Adds nothing to the paint pass; it only uses the call as a sign that a paint is happening. A
    // gap runs from one change of place to the next, so repaints that leave the object where it
    // was lengthen the gap instead of splitting it.
    void gatherUpdates(PaintPass&) override {
        const std::optional<Point> center = exObjectCenter(watched_);
        // The exchange stores the new center and hands back the old one, so a repaint caused by
        // the other object alone ends here.
        if (std::exchange(center_, center) == center) return;
        const Clock::time_point now = Clock::now();
        // The first place seen only starts the clock, so n places give n - 1 gaps.
        if (last_) gaps.push_back(std::chrono::duration<double, std::milli>(now - *last_).count());
        last_ = now;
    }

private:
    IconId watched_;
    std::optional<Point> center_;
    std::optional<Clock::time_point> last_;
};

void twoMotionsOverABackground(benchmark::State& state) {
    isolateTestEnvironment();
    const Application application;
    cmdExecute(Command::NewFile);
    buildFlowline(
        "display Sky box=0,0,640,480 color=8080FF\n"
        "display Ball box=0,0,150,150 color=FF0000\n"
        "display Card box=0,200,200,350 color=FFFFFF text=Moving_words\n"
        "motion Slide moves=Card x=540 y=100 time=3 concurrency=concurrent\n"
        "motion Roll moves=Ball x=560 y=400 time=3");
    cmdExecute(Command::Restart);
    const auto watch = std::make_shared<FrameWatch>(iconTitled("Ball"));
    exObjectCreate(watch, ObjectKind::Graphic, iconTitled("Roll"), ObjectNumber::Content, ScreenLayer::Middle,
                   1);
    // Set before the loop is entered, because runMainLoop returns only once the quit message is
    // posted.
    setWindowTimer(wndMainWindow(), kBenchTimer, kRunMs, [] { postQuitMessage(0); });
    for (auto _ : state) runMainLoop();

    std::vector<double>& gaps = watch->gaps;
    // This check has to come before the counters, as taking the maximum of an empty range is
    // undefined.
    if (gaps.empty() || !exIsEnded()) return state.SkipWithError("the motions did not run to their end");
    state.counters["frames"] = double(gaps.size());
    state.counters["late_frames"] =
        double(std::ranges::count_if(gaps, [](double gap) { return gap > kFrameMs; }));
    state.counters["longest_gap_ms"] = std::ranges::max(gaps);
}
// One iteration only: the timer is set and the piece restarted once, outside the measured loop.
BENCHMARK(twoMotionsOverABackground)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
