/*
 * Binds the script functions for saving records, syncing, time-outs, the beep and platform
 * queries, then runs the binders for windows, input and the network. Binding only registers the
 * bodies, which run when a script calls them. Saving goes through the runtime tasks, while a beep
 * either builds a tone in memory for sound playback or falls back to the system's one sound.
 */
#include "sysfuncs/environment/environment_functions.h"

#include <algorithm>

#include "core/alerts/beep.h"
#include "engine/input/time_out.h"
#include "engine/run/session.h"
#include "engine/sound/sound_playback.h"
#include "engine/state/runtime_tasks.h"
#include "lang/functions/binding.h"
#include "media/sound/stored_sound.h"
#include "platform/base/arithmetic.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

constexpr int64_t kMillisecondsPerMinute = 60'000;

void saveRecords(int everyMinutes) {
    constexpr IconId kRepeating = topIcon(kCourseFile);
    // Removed first, so that a new interval replaces the old one and zero or less ends the
    // repeating save.
    exTaskRemove(RuntimeTaskKind::SaveRecords, kRepeating, 0);
    if (everyMinutes > 0) {
        // The product is 64-bit and then clamped: 35,791 minutes give 2,147,460,000 ms, while
        // 35,792 are held at 2,147,483,647 instead of wrapping.
        exTaskAdd(RuntimeTaskKind::SaveRecords, kRepeating, 0,
                  saturate<int32_t>(everyMinutes * kMillisecondsPerMinute));
    } else {
        exTaskAdd(RuntimeTaskKind::SaveRecords, {}, 0, 1);
    }
}

void bindRunFunctions() {
    sysfnBind(SysFn::SaveRecords, saveRecords);
    sysfnBind(SysFn::SyncPoint, exSyncPoint);
    sysfnBind(SysFn::SyncWait, exSyncWait);
    sysfnBind(SysFn::TimeOutGoTo,
              [](IconId icon) { exTimeOutSetTarget(iconIsValid(icon) ? icon : IconId()); });
}

// The desktop lets no program drive its speaker, so a tone plays as a sound of the square waves that a
// speaker makes.
constexpr int kToneSampleRate = 44'100;
constexpr int kLowestTone = 37;
constexpr int kHighestTone = 32'767;
constexpr int kLongestToneMs = 60'000;
constexpr int16_t kToneLevel = 8'000;

/// False for a frequency that a speaker cannot sound.
bool playTone(int hertz, int milliseconds) {
    if (hertz < kLowestTone || hertz > kHighestTone) return false;
    // Counts as played, so the caller adds no fallback sound.
    if (milliseconds <= 0) return true;

    // Widened before multiplying, since 60,000 * 44,100 does not fit in a signed 32-bit integer.
    const int64_t samples = int64_t(std::min(milliseconds, kLongestToneMs)) * kToneSampleRate / 1000;
    ByteWriter wave;
    for (int64_t sample = 0; sample < samples; ++sample) {
        // Counts the half periods so far; even ones are high. At 441 Hz a half period is 50
        // samples: sample 49 gives 43,218 / 44,100 = 0, high, and sample 50 gives 1, low.
        const bool isHigh = sample * 2 * hertz / kToneSampleRate % 2 == 0;
        wave.i16(isHigh ? kToneLevel : int16_t(-kToneLevel));
    }
    StoredSound tone{.header = {.channels = 1,
                                .bitsPerSample = 16,
                                .storedRate = kToneSampleRate,
                                .blockAlign = 2,
                                .bytesPerSecond = 2 * kToneSampleRate},
                     .data = wave.take()};
    tone.header.dataSize = uint32_t(tone.data.size());
    exSoundPlayData(tone);
    return true;
}

/// The desktop has one sound for every kind of message, which also serves a frequency that fails.
void beep(std::optional<int> soundOrHertz, std::optional<int> milliseconds) {
    if (soundOrHertz) exSoundStop(true);
    if (soundOrHertz && milliseconds && playTone(*soundOrHertz, *milliseconds)) return;
    utilBeep();
}

void bindPlatformFunctions() {
    sysfnBind(SysFn::Beep, beep);
    sysfnBind(SysFn::Application, [] { return std::string("ZUL "); });
    sysfnBind(SysFn::TestPlatform, [](const Value& /*otherPlatform*/, const Value& ours) { return ours; });
    sysfnBind(SysFn::DisableCmdSpace, [] {});
}

}  // namespace

void bindEnvironmentFunctions() {
    bindRunFunctions();
    bindPlatformFunctions();
    bindWindowFunctions();
    bindInputFunctions();
    bindNetworkFunctions();
}

}  // namespace loom
