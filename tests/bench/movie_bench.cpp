// A driver movie of 1280 x 720 at 30 frames a second plays for 10 s through a Movie icon in the real
// program: no frame is to be shown more than one frame after its time, and the process is to take at most
// 1.2 times the processor time that the media library alone takes to decode the same file to a fake sink at
// the movie's own pace, measured in the same run. The ratio to decoding as fast as it can is reported too.
//
// To time each side as a whole process instead, one run against another: MOVIE_BENCH_FILE names where the
// movie is kept from one run to the next (it is written there when missing), and MOVIE_BENCH_ONLY is
// "presentation" or "library" for the one side alone.

#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "core/text/quoting.h"
#include "drive/flowline_builder.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/runtime_object.h"
#include "engine/tracking/stored_expression.h"
#include "media/movies/movie_drivers.h"
#include "platform/windows/message_queue.h"
#include "shell/app/application.h"
#include "shell/app/main_loop.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "support/movie_writer.h"
#include "support/temp_folder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kFramesPerSecond = 30;
constexpr int32_t kSeconds = 10;
constexpr int32_t kFrames = kFramesPerSecond * kSeconds;
constexpr double kFrameMs = 1000.0 / kFramesPerSecond;
constexpr int kLongestRunMs = (kSeconds + 5) * 1000;
constexpr int kBenchTimer = 98;
// Seldom, so that the bench itself wakes the program as little as it can.
constexpr auto kPollEvery = std::chrono::milliseconds(200);

/// Of the whole process, or of the calling thread alone.
double processorSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// Notes, at each paint, the first time each frame of the movie is on the screen, as milliseconds from the
/// start of the run less the frame's own time in the movie.
class FrameWatch : public DisplayObject {
public:
    explicit FrameWatch(IconId movie) : movie_(movie) {}

    std::vector<double> offsets;
    int32_t lastFrame = -1;

    void gatherUpdates(PaintPass&) override {
        auto* shown = dynamic_cast<MovieObject*>(exFindObject(movie_));
        if (!shown) return;
        const int32_t frame = shown->currentFrame();
        if (frame < 0 || frame == lastFrame) return;
        offsets.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began_).count() -
                          frame * kFrameMs);
        lastFrame = frame;
    }

    /// How late each frame came against the schedule that the earliest frame set: the time the movie took
    /// to start counts against none.
    std::vector<double> lateness() const {
        std::vector<double> late = offsets;
        const double earliest = std::ranges::min(offsets);
        for (double& ms : late) ms -= earliest;
        return late;
    }

private:
    IconId movie_;
    Clock::time_point began_ = Clock::now();
};

/// How the media library alone plays the file.
enum class Pace : bool {
    Fastest,  ///< every frame as soon as it is decoded
    Movie,    ///< each frame at its time, as a presentation plays it
};

/// Processor seconds that the media library takes to play the file to fake sinks. Decoding at the movie's
/// own pace costs more than decoding as fast as it can: the decoder's threads sleep and wake for each frame.
double decodeToFakeSink(const std::string& hostPath, Pace pace) {
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) return -1;
    gchar* uri = gst_filename_to_uri(hostPath.c_str(), nullptr);
    const gboolean sync = pace == Pace::Movie;
    GstElement* videoSink = gst_element_factory_make("fakesink", nullptr);
    GstElement* audioSink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(videoSink, "sync", sync, nullptr);
    g_object_set(audioSink, "sync", sync, nullptr);
    g_object_set(playbin, "uri", uri, "video-sink", videoSink, "audio-sink", audioSink, nullptr);
    g_free(uri);
    const double before = processorSeconds();
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(playbin);
    GstMessage* message = gst_bus_timed_pop_filtered(bus, GstClockTime(kLongestRunMs) * GST_MSECOND,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool played = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    const double used = processorSeconds() - before;
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return played ? used : -1;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void aMovieOfTenSecondsAgainstTheMediaLibraryAlone(benchmark::State& state) {
    isolateTestEnvironment();
    const TempFolder folder;
    const std::string name = "clip.webm";
    const std::string only = environment("MOVIE_BENCH_ONLY");
    const std::string given = environment("MOVIE_BENCH_FILE");
    const std::string written = given.empty() ? folder.hostPath(name) : given;
    const test::MovieSpec spec{.width = 1280,
                               .height = 720,
                               .framesPerSecond = kFramesPerSecond,
                               .frames = kFrames,
                               .withSound = false};
    if (!std::filesystem::exists(written) && !test::writeMovie(written, spec))
        return state.SkipWithError("no movie written");
    if (written != folder.hostPath(name)) std::filesystem::copy_file(written, folder.hostPath(name));
    if (only == "library") {
        gst_init(nullptr, nullptr);
        for (auto _ : state)
            state.counters["library_alone_cpu_s"] = decodeToFakeSink(folder.hostPath(name), Pace::Movie);
        return;
    }

    const Application application;
    cmdExecute(Command::NewFile);
    buildFlowline("movie Clip\nmark After");
    const IconId movie = iconTitled("Clip");
    const std::optional<MovieProbe> probe = xmoProbeMovie(folder.ref(name));
    if (!probe) return state.SkipWithError("the movie driver cannot read the movie");
    iconSetInfo(movie, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
    iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::WaitUntilDone);
    if (failed(iconPropSet(movie, PropertyTag::ExternalMovie, probe->header.encode())) ||
        failed(exStoreExpression(movie, PropertyTag::MediaFile, strQuote(folder.path(name)))) ||
        failed(exStoreExpression(movie, PropertyTag::MovieTimes, "1")))
        return state.SkipWithError("the Movie icon cannot be set up");

    cmdExecute(Command::Restart);
    const auto watch = std::make_shared<FrameWatch>(movie);
    exObjectCreate(watch, ObjectKind::Graphic, iconTitled("After"), ObjectNumber::Content,
                   ScreenLayer::Middle, 1);
    const Clock::time_point began = Clock::now();
    setWindowTimer(wndMainWindow(), kBenchTimer, int(std::chrono::milliseconds(kPollEvery).count()), [&] {
        auto* shown = dynamic_cast<MovieObject*>(exFindObject(movie));
        if ((shown && shown->isFinished()) || Clock::now() - began > std::chrono::milliseconds(kLongestRunMs))
            postQuitMessage(0);
    });
    const double cpuBefore = processorSeconds();
    const double mainBefore = processorSeconds(RUSAGE_THREAD);
    for (auto _ : state) runMainLoop();
    const double presentation = processorSeconds() - cpuBefore;
    const double mainThread = processorSeconds(RUSAGE_THREAD) - mainBefore;
    killWindowTimer(wndMainWindow(), kBenchTimer);
    const double playedFor = std::chrono::duration<double>(Clock::now() - began).count();
    if (only == "presentation") {
        state.counters["presentation_cpu_s"] = presentation;
        state.counters["main_thread_cpu_s"] = mainThread;
        state.counters["late_frames"] =
            double(std::ranges::count_if(watch->lateness(), [](double ms) { return ms > kFrameMs; }));
        state.counters["frames_shown"] = double(watch->offsets.size());
        return;
    }

    const double alone = decodeToFakeSink(folder.hostPath(name), Pace::Movie);
    const double aloneFastest = decodeToFakeSink(folder.hostPath(name), Pace::Fastest);
    if (alone <= 0 || aloneFastest <= 0)
        return state.SkipWithError("the media library alone did not play the movie");
    if (watch->offsets.empty()) return state.SkipWithError("no frame was shown");

    const std::vector<double> late = watch->lateness();
    state.counters["frames_shown"] = double(late.size());
    state.counters["last_frame"] = watch->lastFrame;
    state.counters["late_frames"] =
        double(std::ranges::count_if(late, [](double ms) { return ms > kFrameMs; }));
    state.counters["latest_ms"] = std::ranges::max(late);
    state.counters["played_s"] = playedFor;
    state.counters["presentation_cpu_s"] = presentation;
    state.counters["main_thread_cpu_s"] = mainThread;
    state.counters["library_alone_cpu_s"] = alone;
    state.counters["cpu_ratio"] = presentation / alone;
    state.counters["library_fastest_cpu_s"] = aloneFastest;
    state.counters["cpu_ratio_to_fastest"] = presentation / aloneFastest;
}
BENCHMARK(aMovieOfTenSecondsAgainstTheMediaLibraryAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
