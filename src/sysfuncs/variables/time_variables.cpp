// The calendar, the clock and the learner's sessions.

#include "core/text/format.h"
#include "core/time/seconds.h"
#include "core/time/stopwatch.h"
#include "engine/run/session.h"
#include "sysfuncs/variables/variable_values.h"
#include "toolkit/settings/date_text.h"

namespace loom {
namespace {

// Pairs each variable with the member of LocalTime that answers it, so that one loop can bind them
// all.
constexpr std::pair<SysVar, int LocalTime::*> kClockParts[] = {
    {SysVar::Year, &LocalTime::year}, {SysVar::Month, &LocalTime::month},   {SysVar::Day, &LocalTime::day},
    {SysVar::Hour, &LocalTime::hour}, {SysVar::Minute, &LocalTime::minute}, {SysVar::Sec, &LocalTime::second},
};

// Gives hours and minutes and drops the odd seconds: 3725 becomes "1:02". Hours don't roll over
// into days, so 90000 becomes "25:00".
std::string sysvarFormatDuration(uint32_t seconds) {
    return fmtPrintf("%d:%02d", seconds / kSecondsPerHour, seconds % kSecondsPerHour / kSecondsPerMinute);
}

double sessionSeconds() { return secondsOf(clockNowMs() - exSessionGet().startedAt); }

// Without an earlier session, or when the clock was set back so that this session isn't later than
// the previous one, the answer is 0 and never negative.
double elapsedDays() {
    const SessionRecord& session = exSessionGet();
    return session.previousDate != 0 && session.date > session.previousDate
               ? (session.date - session.previousDate) / kSecondsPerDay
               : 0;
}

}  // namespace

void bindTimeVariables() {
    for (const auto& part : kClockParts) {
        // Each getter keeps its own member pointer and reads the clock anew on every call, so
        // Minute and Sec asked one after the other can fall on either side of a change of minute.
        // If the conversion fails, a default LocalTime answers.
        sysvarBindPlain(part.first, [field = part.second] {
            return toLocalTime(wallClockSeconds()).value_or(LocalTime()).*field;
        });
    }
    sysvarBindPlain(SysVar::Date, [] { return formatShortDate(secondsNow()); });
    sysvarBindPlain(SysVar::FullDate, [] { return formatLongDate(secondsNow()); });
    sysvarBindPlain(SysVar::Time, [] { return formatTime(secondsNow(), false); });
    sysvarBindPlain(SysVar::FullTime, [] { return formatTime(secondsNow(), true); });
    sysvarBindPlain(SysVar::DayName, [] { return intlDayMonthName(secondsNow(), DateName::Weekday); });
    sysvarBindPlain(SysVar::MonthName, [] { return intlDayMonthName(secondsNow(), DateName::Month); });
    sysvarBindPlain(SysVar::SystemSeconds, [] { return secondsOf(clockNowMs()); });

    sysvarBindPlain(SysVar::Sessions, [] { return exSessionGet().sessions; });
    sysvarBindPlain(SysVar::FirstDate, [] { return formatShortDate(exSessionGet().firstDate); });
    // Comes from the session's date, whereas SessionTime and SessionHours count from `startedAt`
    // on the millisecond clock.
    sysvarBindPlain(SysVar::StartTime, [] { return formatTime(exSessionGet().date, false); });
    sysvarBindPlain(SysVar::ElapsedDays, elapsedDays);
    // The cast cuts off the fraction before formatting: 119.9 seconds count as 119 and show as
    // "0:01".
    sysvarBindPlain(SysVar::SessionTime, [] { return sysvarFormatDuration(uint32_t(sessionSeconds())); });
    sysvarBindPlain(SysVar::SessionHours, [] { return sessionSeconds() / kSecondsPerHour; });
    sysvarBindPlain(SysVar::TotalTime, [] { return sysvarFormatDuration(exTotalTimeSeconds()); });
    // Converted to double before the division, or the part of an hour would be lost: 5400 seconds
    // give 1.5.
    sysvarBindPlain(SysVar::TotalHours, [] { return double(exTotalTimeSeconds()) / kSecondsPerHour; });
}

}  // namespace loom
