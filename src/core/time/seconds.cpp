/*
 * Converts between wall-clock seconds and script time by removing or restoring the time zone bias
 * and a fixed shift.
 */
#include "core/time/seconds.h"

namespace loom {
namespace {

constexpr uint32_t kEpochShift = 2085892096;

Seconds fromWallSeconds(int64_t wallSeconds) { return Seconds(wallSeconds - timeZoneBias() - kEpochShift); }

}  // namespace

Seconds secondsNow() { return fromWallSeconds(wallClockSeconds()); }

Seconds intlMakeDate(int day, int month, int year) {
    const std::optional<int64_t> midnight = fromLocalTime({year, month, day});
    // A date that cannot be converted gives 0, which is also a valid time.
    return midnight ? fromWallSeconds(*midnight) : 0;
}

std::optional<LocalTime> intlSplitDate(Seconds seconds) {
    // The cast wraps modulo 2^32, which undoes the wrap in `fromWallSeconds`.
    return toLocalTime(uint32_t(seconds + timeZoneBias() + kEpochShift));
}

int intlDatePart(Seconds seconds, DatePart part) {
    const LocalTime time = intlSplitDate(seconds).value_or(LocalTime());
    switch (part) {
    case DatePart::Day: return time.day;
    case DatePart::Month: return time.month;
    case DatePart::Year: return time.year;
    }
    return 0;
}

}  // namespace loom
