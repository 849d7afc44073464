#pragma once

// The calendar time that scripts and files know.

#include <cstdint>
#include <optional>

#include "platform/system/clock.h"

namespace loom {

/// Seconds of local standard time since the end of 1899, modulo 2^32.
using Seconds = uint32_t;

inline constexpr Seconds kSecondsPerMinute = 60;
inline constexpr Seconds kSecondsPerHour = 60 * kSecondsPerMinute;
inline constexpr Seconds kSecondsPerDay = 24 * kSecondsPerHour;

Seconds secondsNow();

/// The start of that day.
Seconds intlMakeDate(int day, int month, int year);

/// Nothing when the time cannot be converted.
std::optional<LocalTime> intlSplitDate(Seconds seconds);

enum class DatePart : uint8_t { Day, Month, Year };

/// 0 when the time cannot be converted.
int intlDatePart(Seconds seconds, DatePart part);

}  // namespace loom
