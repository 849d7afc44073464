/*
 * Answers questions about ticks, wall time and random seeds from the innermost living
 * `InjectedClock`, or from the system when there is none. Constructors and destructors switch that
 * one shared pointer, and each reading looks at it anew. `machineMicroseconds` and the calendar
 * conversions pass it by.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <ctime>
#include <random>
#include <thread>
#include <utility>

#include "platform/qt/application.h"

namespace loom {
namespace {

constexpr int kFirstCalendarYear = 1900;

// The top of a stack linked through `outer_`; nested clocks must end in reverse order of their
// creation, or this would point to a dead one.
InjectedClock* injected = nullptr;

}  // namespace

InjectedClock::InjectedClock(uint64_t ticks, int64_t wallSeconds)
    : ticks_(ticks),
      wallMilliseconds_(wallSeconds * kMillisecondsPerSecond),
      outer_(std::exchange(injected, this)) {
    // Comes after the switch, so that `clockIsInjected` already gives the new answer.
    qtFollowClockInjection();
}

InjectedClock::~InjectedClock() {
    injected = outer_;
    qtFollowClockInjection();
}

bool clockIsInjected() { return injected != nullptr; }

uint64_t tickCount64() {
    if (injected) return injected->ticks();
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count();
}

uint64_t machineMicroseconds() {
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceBoot).count();
}

// Injected wall time is kept in milliseconds, so short sleeps add up: from a full second, two of
// 600 ms move this on by one.
int64_t wallClockSeconds() { return injected ? injected->wallSeconds() : std::time(nullptr); }

void clockSleep(uint32_t milliseconds) {
    if (injected) {
        injected->advance(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

uint32_t randomSeed() { return injected ? injected->seed() : std::random_device()(); }

std::optional<LocalTime> toLocalTime(int64_t wallSeconds) {
    const std::time_t moment = wallSeconds;
    std::tm parts{};
    // `localtime_r` need not read the time zone setting itself.
    tzset();
    if (!localtime_r(&moment, &parts)) return std::nullopt;
    return LocalTime{.year = parts.tm_year + kFirstCalendarYear,
                     .month = parts.tm_mon + 1,
                     .day = parts.tm_mday,
                     .hour = parts.tm_hour,
                     .minute = parts.tm_min,
                     .second = parts.tm_sec,
                     .weekday = parts.tm_wday};
}

// The year 2001 goes in as 101 and March as 2; `mktime` finds out whether daylight saving holds.
std::optional<int64_t> fromLocalTime(const LocalTime& time) {
    constexpr int kUnknown = -1;
    std::tm parts{.tm_sec = time.second,
                  .tm_min = time.minute,
                  .tm_hour = time.hour,
                  .tm_mday = time.day,
                  .tm_mon = int(int64_t(time.month) - 1),
                  .tm_year = int(int64_t(time.year) - kFirstCalendarYear),
                  .tm_wday = kUnknown,
                  .tm_isdst = kUnknown};
    const std::time_t moment = std::mktime(&parts);
    // Its failure value is also a real moment, but only a success sets the weekday.
    if (parts.tm_wday == kUnknown) return std::nullopt;
    return moment;
}

// One hour east of UTC gives -3600.
int32_t timeZoneBias() {
    tzset();
    return int32_t(timezone);
}

}  // namespace loom
