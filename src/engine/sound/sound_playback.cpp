#include "engine/sound/sound_playback.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buttons/host.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/text/string_table.h"
#include "core/time/timer_tasks.h"
#include "engine/executors/media_sync.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/run/session.h"
#include "engine/sound/sound_source.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/icon_values.h"
#include "engine/variables/variables.h"
#include "graphics/screen/host.h"
#include "lang/values/conversion.h"
#include "media/sound/stored_sound.h"
#include "platform/media/sound_output.h"
#include "platform/media/wave_file.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

constexpr uint32_t kEndCheckIntervalMs = 100;
constexpr int32_t kDefaultPercent = 100;
constexpr double kRatePerPercent = 655.36;
constexpr int32_t kPlayUntilTrue = -1;
constexpr int kRateNotAboveZeroText = 6994;

struct SoundState {
    std::unique_ptr<SoundOutput> output;
    bool errorsSilenced = false;
    bool playing = false;
    bool started = false;
    bool flowWaits = false;
    bool preview = false;
    IconId icon;
    IconId continueIcon;
    /// The Sound icons that wait for this sound to finish: one where the flow stands, and one in each call
    /// made from there meanwhile.
    std::vector<IconId> deferredIcons;
    int32_t playsLeft = 1;
    bool perpetual = false;
    TaskId endCheck = TaskId::None;
    uint64_t lastPollAt = 0;
    /// The data rates of the sound as its header tells it and as it plays: an expanded sound plays more
    /// bytes than it keeps.
    uint32_t keptBytesPerSecond = 0;
    uint32_t playedBytesPerSecond = 0;
};

SoundState*& soundState() {
    static SoundState* state = nullptr;
    return state;
}

/// At least the slowest rate there is, and at most the fastest a rate can hold, whatever the author wrote.
int32_t percentToRate(double percent) {
    const double rate = percent * kRatePerPercent;
    if (!(rate >= 1)) return 1;
    return rate >= double(INT32_MAX) ? INT32_MAX : int32_t(rate);
}

Concurrency concurrencyOf(IconId icon) { return iconGetInfo(icon, sel::kSoundConcurrency); }

void complete();

void showError(IconId icon, const std::string& why) {
    SoundState& state = *soundState();
    if (state.errorsSilenced) return;
    const std::string title = icon ? titleGet(icon) : std::string();
    // The numbers of the messages come first, in the order of their places in the text.
    const AlertAnswer answer = alertShow(Alert::SoundPlayFailed, SoundPlayFailedMessage::Report,
                                         SoundPlayFailedMessage::InternalDriver, title, why);
    if (answer == AlertAnswer::Second) state.errorsSilenced = true;
}

void showError(IconId icon, Error error) { showError(icon, fileErrorText(error)); }

/// The rate that the icon's sound starts at. A rate of 0 or less plays nothing and would never end, so
/// it is none.
std::optional<int32_t> startRate(IconId icon) {
    if (!icon) return kNormalSoundRate;
    const double percent = exEvalIconReal(icon, PropertyTag::SoundRate, kDefaultPercent);
    if (!(percent > 0)) return std::nullopt;
    return percentToRate(percent);
}

void soundStarted() {
    SoundState& state = *soundState();
    if (state.started) return;
    state.started = true;
    if (state.icon) {
        exSyncPointReached(SyncMode::Start, IconType::Sound, state.icon);
        exRaiseEvent(RuntimeEvent::MediaRate, state.icon);
    }
    exRaiseEvent(SysVar::SoundPlaying);
}

/// Between the steps of a long drawing, such as a transition, in which no task runs: notices that the sound
/// has become audible, as often as the end check does.
void pollWhileDrawing() {
    SoundState& state = *soundState();
    const uint64_t now = tickCount64();
    if (!state.playing || now - state.lastPollAt < kEndCheckIntervalMs) return;
    state.lastPollAt = now;
    state.output->poll();
    if (state.output->started()) soundStarted();
}

TaskResult checkEnd(TimerTask&) {
    SoundState& state = *soundState();
    SoundOutput& output = *state.output;
    output.poll();
    if (output.started()) soundStarted();
    if (state.icon) exRaiseEvent(RuntimeEvent::MediaPosition, state.icon);
    if (output.playing()) return TaskResult::Keep;
    const Error failure = output.failure();
    const IconId icon = state.icon;
    state.endCheck = TaskId::None;
    output.stop();
    complete();
    if (failed(failure)) showError(icon, failure);
    return TaskResult::Finish;
}

/// The sound is over, or stopped: the flow that waited for it goes on.
void complete() {
    SoundState& state = *soundState();
    if (!state.playing) return;
    const IconId icon = state.icon;
    // One that ends before it was heard, stopped or failed in its preroll, will never start either.
    if (icon && !state.started) exSyncPointReached(SyncMode::Start, IconType::Sound, icon);
    if (icon && exSyncMode() == SyncMode::Completion)
        exSyncPointReached(SyncMode::Completion, IconType::Sound, icon);
    state.playing = false;
    if (state.flowWaits && icon && icon == state.continueIcon) exStopWaiting(icon);
    // Also when the flow waited for this sound too: a deferred icon may stand in a branch called meanwhile.
    for (const IconId deferred : std::exchange(state.deferredIcons, {})) exEndSoundWait(deferred);
    if (icon) {
        exRaiseEvent(RuntimeEvent::MediaPlaying, icon);
        exRaiseEvent(RuntimeEvent::MediaRate, icon);
    }
    state.icon = {};
    state.continueIcon = {};
    state.started = false;
    state.preview = false;
    exRaiseEvent(SysVar::SoundPlaying);
}

void endEarly(IconId icon) {
    if (icon) exSyncPassed(icon);
    complete();
}

struct StartRequest {
    IconId icon;
    const StoredSound* sound = nullptr;  ///< In place of the icon's own.
    bool flow = false;
    bool preview = false;
    bool begin = true;
    Concurrency concurrency = Concurrency::Concurrent;
    SoundPlay play = SoundPlay::Once;
};

Error openAndPlay(const StartRequest& request, int32_t rate, int32_t plays) {
    SoundState& state = *soundState();
    Result<StoredSound> own = request.sound ? Result<StoredSound>(Error::None) : exSoundOfIcon(request.icon);
    if (!request.sound && !own) return own.error();
    const StoredSound& sound = request.sound ? *request.sound : *own;
    // An expanded sound whose data cannot be expanded has no samples to play.
    if (!soundCanBeExpanded(sound.header, sound.data)) return Error::BadData;
    Bytes wave = soundWaveFile(sound.header, sound.data);
    const Result<WaveFile> played = waveFileRead(wave);
    state.keptBytesPerSecond = sound.header.bytesPerSecond;
    state.playedBytesPerSecond = played ? played->bytesPerSecond : sound.header.bytesPerSecond;
    const Error error = state.output->play(std::move(wave), rate, plays);
    if (!failed(error) && soundTakeSilenceNotice()) alertShow(Alert::SoundsNotHeard);
    return error;
}

/// The icon's own `Preroll`, else `GlobalPreroll`.
int32_t prerollOf(IconId icon) {
    const std::optional<Value> own = icon ? exArrayGet(icon) : std::nullopt;
    return valueToInteger(own ? *own : exVarGet(SysVar::GlobalPreroll));
}

void begin(const StartRequest& request, int32_t plays) {
    SoundState& state = *soundState();
    state.playing = true;
    state.started = false;
    state.icon = request.icon;
    state.flowWaits = request.flow;
    state.preview = request.preview;
    state.playsLeft = plays;
    // With branches the flow always waits, for the branches and then for the end of the sound; only when it
    // stands at the icon, as it does when it enters it. A perpetual sound that its condition starts later,
    // while the flow is elsewhere, leaves the flow where it is.
    if (request.flow && request.icon && request.icon == exCurrentIcon() &&
        (request.concurrency == Concurrency::WaitUntilDone || exSyncHasChildren(request.icon))) {
        exStartWaiting();
        state.continueIcon = exCurrentIcon();
    }
    if (request.icon) exRaiseEvent(RuntimeEvent::MediaPlaying, request.icon);

    const std::optional<int32_t> rate = startRate(request.icon);
    if (!rate) {
        if (request.icon) exSyncPassed(request.icon);
        complete();
        showError(request.icon, strLoadText(kRateNotAboveZeroText));
        return;
    }
    const Error error = openAndPlay(request, *rate, plays == kPlayUntilTrue ? kPlayUntilStopped : plays);
    if (failed(error)) {
        // What waits for a sound that cannot be played to start, or to end, waits no longer.
        if (request.icon) exSyncPassed(request.icon);
        complete();
        showError(request.icon, error);
        return;
    }
    // Without a preroll the sound counts as started at once; with one, once the output says it is audible.
    if (prerollOf(request.icon) <= 0) soundStarted();
    if (state.endCheck == TaskId::None) {
        state.endCheck =
            taskAdd({.callback = checkEnd, .interval = kEndCheckIntervalMs, .mask = kRuntimeTaskMask});
    }
}

void start(const StartRequest& request) {
    exSoundStop(true);
    SoundState* state = soundState();
    if (!state) return;
    state->perpetual = request.concurrency == Concurrency::Perpetual;
    if (request.icon && state->perpetual) {
        exTrackAddFromProperty(TriggerKind::Sound, request.icon, PropertyTag::SoundBegin,
                               LiveFlag::Condition);
        exTrackValueSet(request.icon, PropertyTag::SoundBegin, int32_t(request.begin));
        exTrackAddFromProperty(TriggerKind::Sound, request.icon, PropertyTag::SoundRate);
    }
    if (!request.begin) return endEarly(request.icon);

    int32_t plays = 1;
    if (request.play == SoundPlay::FixedNumberOfTimes) {
        plays = exEvalIconInt(request.icon, PropertyTag::SoundTimes, 1);
        if (plays < 1) return endEarly(request.icon);
    } else if (request.play == SoundPlay::UntilTrue) {
        const bool untilNow = exEvalIconBool(request.icon, PropertyTag::SoundUntil, false);
        if (!state->perpetual && untilNow) return endEarly(request.icon);
        exTrackAddFromProperty(TriggerKind::Sound, request.icon, PropertyTag::SoundUntil,
                               LiveFlag::Condition);
        exTrackValueSet(request.icon, PropertyTag::SoundUntil, int32_t(untilNow));
        // A perpetual sound whose condition holds already plays once: there is nothing to repeat it until.
        plays = untilNow ? 1 : kPlayUntilTrue;
    }
    begin(request, plays);
}

void triggerChanged(IconId icon, PropertyTag tag, const Value& value) {
    SoundState* state = soundState();
    if (!state) return;
    const bool isPlaying = state->playing && state->icon == icon;
    switch (tag) {
    case PropertyTag::SoundRate:
        if (isPlaying) {
            state->output->setRate(percentToRate(valueToReal(value)));
            exRaiseEvent(RuntimeEvent::MediaRate, icon);
        }
        return;
    case PropertyTag::SoundBegin:
        if (!isPlaying && valueIsTrue(value)) exSoundPlay(icon, state->flowWaits);
        return;
    case PropertyTag::SoundUntil:
        if (isPlaying) {
            if (valueIsTrue(value)) exSoundStop(true);
        } else if (concurrencyOf(icon) != Concurrency::Perpetual) {
            exTrackReset(icon, tag);
        }
        return;
    default: exSoundPlay(icon, state->flowWaits);
    }
}

// A Sound icon has branches, so the kernel runs its `execute` after `enter`: the wait begins in `carryOn`.
class SoundExecutor : public MediaSyncExecutor {
public:
    /// The flow stands before the icon until the sound that plays, the flow's or a script's, has finished;
    /// then it enters the icon, which runs its calculation only then.
    bool entryDeferred(IconId icon) override {
        SoundState* state = soundState();
        if (!state || !state->playing || !iconGetInfo(icon, sel::kSoundWaitPrevious)) return false;
        if (std::ranges::find(state->deferredIcons, icon) == state->deferredIcons.end())
            state->deferredIcons.push_back(icon);
        exStartSoundWait();
        return true;
    }

    void enter(IconId icon) override {
        if (iconHasChildLists(icon)) exRunIconCalc(icon);
        exSyncMediaEntered(icon);
        exSoundPlay(icon, true);
    }

    void carryOn(IconId icon) override {
        if (const SoundState* state = soundState();
            state && state->playing && state->flowWaits && state->continueIcon == icon) {
            exStartWaiting();
        }
        exSyncCarryOn(icon);
    }
};

class SoundModule : public RuntimeModule {
public:
    Error initialise(bool) override { return Error::None; }
    void release() override { stopAll(); }
    void pause() override { stopAll(); }
    void windowDestroyed() override { stopAll(); }
    Error save(ByteWriter&) override {
        stopAll();
        return Error::None;
    }
    /// The sound of an icon that changes or goes stops.
    void authoringChanged(const AuthoringChange& change) override {
        const IconId playing = exSoundPlayingIcon();
        if (!playing) return;
        if ((change.kind == AuthoringChange::Kind::OptionsChanged && change.icon == playing) ||
            (change.kind == AuthoringChange::Kind::IconsRemoved && change.removes(playing))) {
            exSoundStop(true);
        }
    }

private:
    static void stopAll() {
        if (SoundState* state = soundState(); state && state->playing) {
            state->perpetual = false;
            exSoundStop(true);
        }
    }
};

}  // namespace

void soundStartUp() {
    soundOutputStart();
    soundState() = new SoundState{.output = std::make_unique<SoundOutput>()};
    setTriggerHandler(TriggerKind::Sound, [](IconId icon, PropertyTag tag, Value& value, int32_t) {
        triggerChanged(icon, tag, value);
    });
    buttonHooks().playSound = [](const ButtonSound& sound) {
        const Result<StoredSound> stored = storedSoundOfButton(sound);
        if (stored) return exSoundPlayData(*stored);
        // As a sound that cannot be opened: the one that played stops, and the author is told why.
        exSoundStop(true);
        showError(IconId(), stored.error());
    };
    buttonHooks().stopSound = [] { exSoundStop(false); };
    screenHooks().pollSound = pollWhileDrawing;
}

void soundShutDown() {
    if (!soundState()) return;
    exSoundStop(true);
    buttonHooks().playSound = [](const ButtonSound&) {};
    buttonHooks().stopSound = [] {};
    screenHooks().pollSound = {};
    delete std::exchange(soundState(), nullptr);
    soundOutputEnd();
}

namespace {

void playIcon(IconId icon, bool flow, bool preview) {
    if (!libResolveIcon(icon)) return;
    StartRequest request{.icon = icon, .flow = flow, .preview = preview};
    request.begin = !flow || exEvalIconBool(icon, PropertyTag::SoundBegin, true);
    request.concurrency = concurrencyOf(icon);
    request.play = iconGetInfo(icon, sel::kSoundPlay);
    start(request);
}

}  // namespace

void exSoundPlay(IconId icon, bool flow) { playIcon(icon, flow, false); }

void exSoundPreview(IconId icon) { playIcon(icon, false, true); }

bool exSoundPreviewPlays() { return exSoundIsPlaying() && soundState()->preview; }

void exSoundPlayData(const StoredSound& sound) { start({.sound = &sound}); }

void exSoundStop(bool force) {
    SoundState* state = soundState();
    if (!state || (!force && !state->playing)) return;
    state->output->stop();
    if (state->endCheck != TaskId::None) taskRemove(std::exchange(state->endCheck, TaskId::None));
    complete();
}

IconId exSoundPlayingIcon() { return soundState() && soundState()->playing ? soundState()->icon : IconId(); }
bool exSoundIsPlaying() { return soundState() && soundState()->playing; }
bool exSoundConcurrentDone() {
    return exSoundIsPlaying() && soundState()->started && !soundState()->output->paused();
}

Error exSoundPause(bool pause) {
    if (!exSoundIsPlaying()) return Error::LibraryNotFound;
    const Error error = soundState()->output->pause(pause);
    exRaiseEvent(SysVar::SoundPlaying);
    return error;
}

namespace {

/// A place in the bytes that one data rate counts, in those of the other.
int64_t rescaled(int64_t byte, uint32_t from, uint32_t to) {
    if (from == 0 || to == 0 || from == to) return byte;
    return int64_t(double(byte) * to / from);
}

}  // namespace

Error exSoundSeek(int64_t byte) {
    if (!exSoundIsPlaying()) return Error::LibraryNotFound;
    const SoundState& state = *soundState();
    return state.output->seek(rescaled(byte, state.keptBytesPerSecond, state.playedBytesPerSecond));
}

Result<int64_t> exSoundPosition() {
    if (!exSoundIsPlaying()) return Error::LibraryNotFound;
    const SoundState& state = *soundState();
    const Result<int64_t> played = state.output->position();
    if (!played) return played.error();
    return rescaled(*played, state.playedBytesPerSecond, state.keptBytesPerSecond);
}

std::optional<int32_t> exSoundPercent(IconId icon) {
    if (!exSoundIsPlaying() || soundState()->icon != icon) return std::nullopt;
    return int32_t(int64_t(soundState()->output->rate()) * 100 / kNormalSoundRate);
}

IconExecutor& soundExecutor() {
    static SoundExecutor executor;
    return executor;
}

RuntimeModule& exModSound() {
    static SoundModule module;
    return module;
}

}  // namespace loom
