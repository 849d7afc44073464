/*
 * Writes dates and times by the user's regional settings. The short date, the long date and the
 * name of a weekday or month all go through formatDatePicture, which splits a picture into runs of
 * one letter, quoted parts and single characters, and has element turn the runs into numbers or
 * names. Times are put together directly from the separator, the hour style and the words for the
 * halves of the day.
 */
#include "toolkit/settings/date_text.h"

#include "core/text/format.h"
#include "core/text/locale.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/system/regional.h"

namespace loom {
namespace {

/// Where the short and the long names begin in the string table.
struct NameTexts {
    int shortNames;
    int longNames;
};

// The index is added to these starts: March is index 2, so its short name is text 34 and its long
// one 1186. The Japanese weekdays follow directly on the seven others.
constexpr NameTexts kWeekdays = {16, 1200};
constexpr NameTexts kJapaneseWeekdays = {23, 1207};
constexpr NameTexts kMonths = {32, 1184};
constexpr int kEraText = 44;
constexpr int kYearBeforeEra = 1988;
constexpr int kNoon = 12;

/// The most of each regional value that counts; the rest of a longer one is left out.
constexpr size_t kPictureLength = 99;
constexpr size_t kTimeSeparatorLength = 7;
constexpr size_t kDayHalfLength = 6;

// The result is a view into `text` and must not outlive it.
std::string_view cut(std::string_view text, size_t length) {
    return text.substr(0, strFitBytes(text, length));
}

std::string numberText(int number, bool twoDigits) { return fmtPrintf(twoDigits ? "%02d" : "%d", number); }

// The length of the run picks the form. For the fifth of a month, d gives 5 and dd gives 05, while
// ddd and longer runs give the weekday's name and leave the number out.
std::string numberOrName(size_t runLength, int number, NameTexts names, int nameIndex) {
    constexpr size_t kShortNameRun = 3;
    if (runLength < kShortNameRun) return numberText(number, runLength > 1);
    return strLoadText(runLength == kShortNameRun ? names.shortNames : names.longNames, nameIndex);
}

std::string japaneseElement(std::string_view run, const LocalTime& time) {
    const bool doubled = run.size() > 1;
    switch (run.front()) {
    case 'G': return strLoadText(kEraText);
    case 'W':
        return strLoadText(doubled ? kJapaneseWeekdays.longNames : kJapaneseWeekdays.shortNames,
                           time.weekday);
    // The year 1990 is year 2 of the era: n gives 2 and nn gives 02.
    case 'n': return numberText(time.year - kYearBeforeEra, doubled);
    default: return std::string(run);
    }
}

/// What a run of one character stands for.
std::string element(std::string_view run, const LocalTime& time) {
    switch (run.front()) {
    case 'd': return numberOrName(run.size(), time.day, kWeekdays, time.weekday);
    // Months count from 1 but their names from 0, hence the separate index.
    case 'M': return numberOrName(run.size(), time.month, kMonths, time.month - 1);
    case 'y': return run.size() == 2 ? numberText(time.year % 100, true) : fmtPrintf("%04d", time.year);
    // Characters other than letters end up here too and come back unchanged.
    default: return localeIsJapanese() ? japaneseElement(run, time) : std::string(run);
    }
}

}  // namespace

std::string formatDatePicture(Seconds seconds, std::string_view picture) {
    const std::optional<LocalTime> time = intlSplitDate(seconds);
    std::string text;
    // A time that could not be split skips the loop, which leaves the text empty.
    while (time && !picture.empty()) {
        const char first = picture.front();
        size_t used = 0;
        if (first == '"' || first == '\'') {
            // Without a closing quote, `find` gives npos and the rest of the picture counts as
            // quoted. Two quotes in a row give no text.
            const std::string_view quoted = picture.substr(1, picture.find(first, 1) - 1);
            text += quoted;
            used = quoted.size() + 2;
        } else {
            used = isAsciiLetter(first) ? picture.find_first_not_of(first) : charSizeAt(picture);
            text += element(picture.substr(0, used), *time);
        }
        // `used` can reach past the end, after an unclosed quote or when a run of letters closes
        // the picture and its end is npos. The limit keeps remove_prefix within the view.
        picture.remove_prefix(std::min(used, picture.size()));
    }
    return text;
}

std::string formatShortDate(Seconds seconds) {
    return formatDatePicture(seconds, cut(regionalFormats().shortDate, kPictureLength));
}
std::string formatLongDate(Seconds seconds) {
    return formatDatePicture(seconds, cut(regionalFormats().longDate, kPictureLength));
}

std::string formatTime(Seconds seconds, bool withSeconds) {
    const std::optional<LocalTime> time = intlSplitDate(seconds);
    if (!time) return {};
    const RegionalFormats& formats = regionalFormats();

    const std::string_view separator = cut(formats.timeSeparator, kTimeSeparatorLength);

    // On a dial of twelve hours, 0 and 12 both show as 12, and 13 shows as 1.
    const int hourOnDial = time->hour % kNoon == 0 ? kNoon : time->hour % kNoon;
    std::string text = numberText(formats.twentyFourHours ? time->hour : hourOnDial, formats.leadingHourZero);
    text += std::string(separator) + numberText(time->minute, true);
    if (withSeconds) text += std::string(separator) + numberText(time->second, true);
    if (!formats.twentyFourHours)
        text +=
            ' ' + std::string(cut(time->hour < kNoon ? formats.morning : formats.afternoon, kDayHalfLength));
    return text;
}

std::string intlDayMonthName(Seconds seconds, DateName which) {
    return formatDatePicture(seconds, which == DateName::Weekday ? "dddd" : "MMMM");
}

}  // namespace loom
