#pragma once

// Dates and times as the user wants them written. A time that cannot be converted gives an empty text.

#include <string>
#include <string_view>

#include "core/time/seconds.h"

namespace loom {

std::string formatShortDate(Seconds seconds);
std::string formatLongDate(Seconds seconds);
std::string formatTime(Seconds seconds, bool withSeconds);

/// In a picture, d and dd are the day, ddd and dddd the short and long name of the weekday; M to MMMM
/// the same for the month; yy the year within its century and any other run of y the whole year. The
/// Japanese program also knows G (era), n and nn (year of the era), W and WW (weekday). Quoted text and
/// all other characters are copied.
std::string formatDatePicture(Seconds seconds, std::string_view picture);

enum class DateName : uint8_t { Weekday, Month };

/// The long name.
std::string intlDayMonthName(Seconds seconds, DateName which);

}  // namespace loom
