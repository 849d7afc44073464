// Day numbers and the calendar. Day 1 is 1 January 1900.

#include <tuple>

#include "core/text/strings.h"
#include "core/time/seconds.h"
#include "lang/functions/binding.h"
#include "sysfuncs/general/general_functions.h"
#include "toolkit/settings/date_text.h"

namespace loom {
namespace {

constexpr uint32_t kFirstDay = 25568;  ///< 1 January 1970.
constexpr int kFirstYear = 1970;
constexpr uint32_t kLastDay = 49709;  ///< 5 February 2036, the last whose seconds fit 32 bits.
constexpr std::tuple<int, int, int> kLastDate{2036, 2, 5};

/// A year written with two digits from this one on is of the twentieth century.
constexpr int kFirstTwoDigitYear = 70;
constexpr int kLastTwoDigitYear = 99;
constexpr int kTwentiethCentury = 1900;

/// A short date is written into a field of this many bytes, its end included.
constexpr size_t kShortDateField = 64;

/// The start of the nearest day that can be shown. A negative number counts as beyond the last.
Seconds startOfDay(int day) { return std::clamp(uint32_t(day), kFirstDay, kLastDay) * kSecondsPerDay; }

uint32_t dateToNum(int day, int month, int year) {
    if (year >= kFirstTwoDigitYear && year <= kLastTwoDigitYear) year += kTwentiethCentury;
    if (year < kFirstYear) return kFirstDay;
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, 31);
    if (std::tuple(year, month, day) > kLastDate) return kLastDay;
    return intlMakeDate(day, month, year) / kSecondsPerDay;
}

}  // namespace

void bindDateFunctions() {
    sysfnBind(SysFn::DateToNum, dateToNum);
    sysfnBind(SysFn::Date,
              [](int day) { return strCopyN(formatShortDate(startOfDay(day)), kShortDateField); });
    sysfnBind(SysFn::FullDate, [](int day) { return formatLongDate(startOfDay(day)); });
    sysfnBind(SysFn::Day, [](int day) { return intlDatePart(startOfDay(day), DatePart::Day); });
    sysfnBind(SysFn::Month, [](int day) { return intlDatePart(startOfDay(day), DatePart::Month); });
    sysfnBind(SysFn::Year, [](int day) { return intlDatePart(startOfDay(day), DatePart::Year); });
    sysfnBind(SysFn::DayName, [](int day) { return intlDayMonthName(startOfDay(day), DateName::Weekday); });
    sysfnBind(SysFn::MonthName, [](int day) { return intlDayMonthName(startOfDay(day), DateName::Month); });
}

}  // namespace loom
