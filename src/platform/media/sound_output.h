#pragma once

// The program's sound output: plays one WAVE file (PCM or MS ADPCM) from memory at a rate and for a number
// of plays. It is driven from the main thread: `poll` reads what the player reported and never waits.
// Without a sound device it plays into a silent sink that keeps time, so that a sound lasts as long.

#include <cstdint>
#include <memory>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// Speeds are 16.16 fixed point: this is normal speed.
inline constexpr int32_t kNormalSoundRate = 0x10000;
/// A play count that repeats the sound until it is stopped.
inline constexpr int32_t kPlayUntilStopped = 0;

/// Starts the media library, loads what a player of sounds is made of and plays a moment of silence through
/// it unheard, on a thread of its own, so that the first sound need not wait for any of that;
/// `soundOutputEnd` waits for it to be done.
void soundOutputStart();
void soundOutputEnd();

/// 1 when a sound device plays, 0 when sounds go to the silent sink.
int32_t soundOutputDeviceCount();

/// True once in the program's run, when a sound starts without a device to hear it on, so that the author
/// can be told that sounds cannot be heard.
bool soundTakeSilenceNotice();
/// For tests, which play without a device: whether that notice is still to be given.
void soundSetSilenceNoticeDue(bool due);

class SoundOutput {
public:
    SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;
    ~SoundOutput();

    /// Stops what plays and starts `wave`, which reaches the output without waiting for a poll; a sound that
    /// starts at another rate or repeats waits up to 50 ms here for its preroll. Fails with
    /// `UnsupportedFormat` for bytes that are no WAVE file of a kind it plays, and with `OpenFailed` when the
    /// player cannot be made.
    Error play(Bytes wave, int32_t rate = kNormalSoundRate, int32_t plays = 1);
    void stop();

    /// Reads what the player reported since the last call.
    void poll();
    /// The first samples are on their way to the output.
    bool started() const;
    /// From `play` until the last play is over, it fails or it is stopped; also while paused.
    bool playing() const;
    bool paused() const;
    /// Why the last sound ended early; `None` when it did not.
    Error failure() const;

    Error pause(bool pause);
    /// A position in the bytes of the sound's data, converted through its data rate.
    Error seek(int64_t byte);
    Result<int64_t> position() const;
    /// Takes effect at once on a sound that plays, and for the rest of it.
    void setRate(int32_t rate);
    int32_t rate() const;

private:
    struct Player;
    std::unique_ptr<Player> player_;
};

}  // namespace loom
