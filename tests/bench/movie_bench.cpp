// A driver movie of 1280 x 720 at 30 frames a second plays for 10 s through a Movie icon in the real
// program: no frame is to be shown more than one frame after its time, and the process is to take at most
// 1.2 times the processor time that the media library alone takes to decode the same file to a fake sink at
// the movie's own pace. The ratio to decoding as fast as it can is reported too.
//
// The machine's load moves either side from one play to the next, so the two sides play in turn, in
// MOVIE_BENCH_ROUNDS rounds (3 unless it says otherwise) of the presentation and then the library alone.
// Each time is the median of its rounds, and the ratio the median of the rounds' own ratios; the frames
// shown and their lateness are of the worst round. One round is a run as it was before rounds.
//
// To time each side as a whole process instead, one run against another: MOVIE_BENCH_FILE names where the
// movie is kept from one run to the next (it is written there when missing), and MOVIE_BENCH_ONLY is
// "presentation" or "library" for the one side alone.

#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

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

int rounds() {
    const std::string given = environment("MOVIE_BENCH_ROUNDS");
    const int count = given.empty() ? 3 : std::atoi(given.c_str());
    return std::max(count, 1);
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

/// One play of the movie through its icon in the program.
struct PresentationPlay {
    double processSeconds = 0;
    double mainThreadSeconds = 0;
    double playedSeconds = 0;
    std::vector<double> lateness;  ///< Of each frame shown, in milliseconds.
    int32_t lastFrame = -1;

    int32_t lateFrames() const {
        return int32_t(std::ranges::count_if(lateness, [](double ms) { return ms > kFrameMs; }));
    }
};

/// Plays the piece from its start, through the movie to the icon after it, where it waits.
PresentationPlay playThroughTheIcon(IconId movie) {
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
    PresentationPlay play;
    const double cpuBefore = processorSeconds();
    const double mainBefore = processorSeconds(RUSAGE_THREAD);
    runMainLoop();
    play.processSeconds = processorSeconds() - cpuBefore;
    play.mainThreadSeconds = processorSeconds(RUSAGE_THREAD) - mainBefore;
    killWindowTimer(wndMainWindow(), kBenchTimer);
    play.playedSeconds = std::chrono::duration<double>(Clock::now() - began).count();
    if (!watch->offsets.empty()) play.lateness = watch->lateness();
    play.lastFrame = watch->lastFrame;
    return play;
}

/// What each side took in every round, in processor seconds.
struct Rounds {
    std::vector<PresentationPlay> plays;
    std::vector<double> alone;

    /// The frames of the worst round: the fewest shown, the most late, the latest.
    void countFrames(benchmark::State& state) const {
        const auto fewest =
            std::ranges::min_element(plays, [](const PresentationPlay& a, const PresentationPlay& b) {
                return a.lateness.size() < b.lateness.size();
            });
        double latest = 0;
        int32_t late = 0;
        for (const PresentationPlay& play : plays) {
            if (!play.lateness.empty()) latest = std::max(latest, std::ranges::max(play.lateness));
            late = std::max(late, play.lateFrames());
        }
        state.counters["frames_shown"] = double(fewest->lateness.size());
        state.counters["last_frame"] = fewest->lastFrame;
        state.counters["late_frames"] = late;
        state.counters["latest_ms"] = latest;
    }

    double medianOfPlays(double PresentationPlay::*field) const {
        std::vector<double> values;
        for (const PresentationPlay& play : plays) values.push_back(play.*field);
        return median(values);
    }

    void countPresentation(benchmark::State& state) const {
        state.counters["played_s"] = medianOfPlays(&PresentationPlay::playedSeconds);
        state.counters["presentation_cpu_s"] = medianOfPlays(&PresentationPlay::processSeconds);
        state.counters["main_thread_cpu_s"] = medianOfPlays(&PresentationPlay::mainThreadSeconds);
    }

    /// On the error stream, so that the spread between rounds can be seen beside the medians.
    void printRound(size_t round) const {
        const PresentationPlay& play = plays[round];
        std::fprintf(stderr, "round %zu: presentation %.3f s, main thread %.3f s", round + 1,
                     play.processSeconds, play.mainThreadSeconds);
        if (round < alone.size())
            std::fprintf(stderr, ", library alone %.3f s, ratio %.3f", alone[round],
                         play.processSeconds / alone[round]);
        std::fprintf(stderr, ", %zu frames shown, %d late\n", play.lateness.size(), play.lateFrames());
    }

    double ratio() const {
        std::vector<double> ratios;
        for (size_t round = 0; round < plays.size(); ++round)
            ratios.push_back(plays[round].processSeconds / alone[round]);
        return median(ratios);
    }
};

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
    const int count = rounds();
    Rounds measured;
    if (only == "library") {
        gst_init(nullptr, nullptr);
        for (auto _ : state) {
            for (int round = 0; round < count; ++round) {
                measured.alone.push_back(decodeToFakeSink(folder.hostPath(name), Pace::Movie));
                std::fprintf(stderr, "round %d: library alone %.3f s\n", round + 1, measured.alone.back());
            }
        }
        if (std::ranges::min(measured.alone) <= 0)
            return state.SkipWithError("the media library alone did not play the movie");
        state.counters["library_alone_cpu_s"] = median(measured.alone);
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

    for (auto _ : state) {
        for (int round = 0; round < count; ++round) {
            measured.plays.push_back(playThroughTheIcon(movie));
            if (only != "presentation")
                measured.alone.push_back(decodeToFakeSink(folder.hostPath(name), Pace::Movie));
            measured.printRound(round);
        }
    }
    if (std::ranges::any_of(measured.plays,
                            [](const PresentationPlay& play) { return play.lateness.empty(); }))
        return state.SkipWithError("no frame was shown");
    measured.countPresentation(state);
    measured.countFrames(state);
    if (only == "presentation") return;

    const double aloneFastest = decodeToFakeSink(folder.hostPath(name), Pace::Fastest);
    if (std::ranges::min(measured.alone) <= 0 || aloneFastest <= 0)
        return state.SkipWithError("the media library alone did not play the movie");
    const double presentation = measured.medianOfPlays(&PresentationPlay::processSeconds);
    state.counters["library_alone_cpu_s"] = median(measured.alone);
    state.counters["cpu_ratio"] = measured.ratio();
    state.counters["library_fastest_cpu_s"] = aloneFastest;
    state.counters["cpu_ratio_to_fastest"] = presentation / aloneFastest;
}
BENCHMARK(aMovieOfTenSecondsAgainstTheMediaLibraryAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
