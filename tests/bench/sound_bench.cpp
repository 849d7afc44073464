// Sound output: the time from entering a Sound icon to its first buffer at the sink (the worst of 100
// starts at most 20 ms), and the share of a core that eight sounds take while they play together (under 5%).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "drive/flowline_builder.h"
#include "engine/kernel/pending_action.h"
#include "engine/run/idle_loop.h"
#include "engine/sound/sound_playback.h"
#include "media/sound/stored_sound.h"
#include "platform/media/media_capture.h"
#include "platform/media/sound_output.h"
#include "platform/windows/message_queue.h"
#include "shell/app/application.h"
#include "support/sound_writer.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kRate = 22050;
constexpr int kStarts = 100;
constexpr int kTogether = 8;
constexpr auto kPlayingTime = std::chrono::seconds(2);
/// How long after start-up the piece first reaches the sound, as when the author restarts a piece that has
/// just been opened.
constexpr auto kSettling = std::chrono::seconds(1);

StoredSound sampleSound(size_t frames) {
    std::vector<int16_t> samples(frames * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i * 37) % 20000 - 10000);
    return *storedSoundFromFile(test::wavFile(kRate, 2, samples));
}

/// From the flow's entering a Sound icon, through the real main loop's steps, to the first buffer at the
/// sink.
void firstBufferAtTheSink(benchmark::State& state) {
    isolateTestEnvironment();
    Application application;
    cmdExecute(Command::NewFile);
    buildFlowline("wait Ready click\nsound Beep timing=concurrent\nwait Stay click");
    const IconId beep = iconTitled("Beep");
    if (failed(iconStoreSound(beep, sampleSound(kRate)))) state.SkipWithError("no sound");
    cmdExecute(Command::Restart);
    for (const auto settled = Clock::now() + kSettling; Clock::now() < settled;) {
        dispatchPendingMessages();
        exIdleLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (auto _ : state) {
        std::vector<double> waits;
        for (int start = 0; start < kStarts; ++start) {
            mediaCaptureAudio(true);
            const auto began = Clock::now();
            exPendGoTo(beep);
            while (mediaCapturedBuffers() == 0 && Clock::now() - began < std::chrono::seconds(2)) {
                dispatchPendingMessages();
                exIdleLoop();
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
            if (!exSoundIsPlaying() && mediaCapturedBuffers() == 0)
                state.SkipWithError("the sound did not play");
        }
        state.counters["first_ms"] = waits.front();
        std::ranges::sort(waits);
        state.counters["median_ms"] = waits[waits.size() / 2];
        state.counters["worst_ms"] = waits.back();
    }
    exSoundStop(true);
    mediaCaptureAudio(false);
}

void eightSoundsTogether(benchmark::State& state) {
    const StoredSound sound = sampleSound(kRate * 4);
    for (auto _ : state) {
        std::vector<std::unique_ptr<SoundOutput>> outputs;
        for (int i = 0; i < kTogether; ++i) {
            outputs.push_back(std::make_unique<SoundOutput>());
            if (failed(outputs.back()->play(soundWaveFile(sound.header, sound.data))))
                state.SkipWithError("no start");
        }
        const std::clock_t cpuBefore = std::clock();
        const auto began = Clock::now();
        while (Clock::now() - began < kPlayingTime) {
            for (auto& output : outputs) output->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
        const double wall = std::chrono::duration<double>(Clock::now() - began).count();
        state.counters["core_percent"] = 100 * cpu / wall;
        state.counters["devices"] = soundOutputDeviceCount();
    }
}

BENCHMARK(firstBufferAtTheSink)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(eightSoundsTogether)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
