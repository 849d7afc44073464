#pragma once

// The program's only source of time and chance. A test or the driver can take over both.

#include <cstdint>
#include <optional>

namespace loom {

/// Ticks and sleeps count milliseconds; authors and scripts give seconds.
inline constexpr uint32_t kMillisecondsPerSecond = 1000;

/// Milliseconds since some moment before the program started. Never goes back.
uint64_t tickCount64();

/// The low 32 bits of `tickCount64`; compare two of them by their unsigned difference.
inline uint32_t tickCount() { return uint32_t(tickCount64()); }

/// Seconds since 1970-01-01 00:00 UTC.
int64_t wallClockSeconds();

/// Microseconds of the machine's own steady clock, which no test injects: for measuring how long work took.
uint64_t machineMicroseconds();

/// Blocks the thread without looking at any input. On an injected clock it only moves the time on.
void clockSleep(uint32_t milliseconds);

/// A start value for a random generator: new at every call, unless the clock is injected.
uint32_t randomSeed();

/// While this holds, time passes only through `clockSleep`, so whoever waits for a deadline calls that
/// in place of a timed wait of the system.
bool clockIsInjected();

/// Stands in for the system's clock and random seed as long as it lives. They may nest.
class InjectedClock {
public:
    static constexpr uint64_t kDefaultTicks = 1'000'000;
    static constexpr int64_t kDefaultWallSeconds = 983'714'709;  // 2001-03-04 14:05:09 UTC

    explicit InjectedClock(uint64_t ticks = kDefaultTicks, int64_t wallSeconds = kDefaultWallSeconds);
    InjectedClock(const InjectedClock&) = delete;
    InjectedClock& operator=(const InjectedClock&) = delete;
    ~InjectedClock();

    /// Moves ticks and wall time on together.
    void advance(uint64_t milliseconds) {
        ticks_ += milliseconds;
        wallMilliseconds_ += int64_t(milliseconds);
    }
    void setWallSeconds(int64_t seconds) { wallMilliseconds_ = seconds * kMillisecondsPerSecond; }
    void setSeed(uint32_t seed) { seed_ = seed; }

    uint64_t ticks() const { return ticks_; }
    int64_t wallSeconds() const { return wallMilliseconds_ / kMillisecondsPerSecond; }
    uint32_t seed() const { return seed_; }

private:
    uint64_t ticks_;
    int64_t wallMilliseconds_;
    uint32_t seed_ = 1;
    InjectedClock* outer_;
};

/// A moment on the user's calendar and clock.
struct LocalTime {
    int year = 0;   ///< With its century.
    int month = 0;  ///< 1 to 12.
    int day = 0;    ///< 1 to 31.
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  ///< 0 is Sunday.
};

std::optional<LocalTime> toLocalTime(int64_t wallSeconds);

/// The weekday is ignored; a field beyond its range carries into the next larger one.
std::optional<int64_t> fromLocalTime(const LocalTime& time);

/// Seconds that the user's standard time lies west of UTC; daylight saving is not counted.
int32_t timeZoneBias();

}  // namespace loom
