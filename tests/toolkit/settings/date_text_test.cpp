/*
 * Checks how dates and times become text from a picture or the regional formats, starting from
 * Sunday, 4 March 2001. Locale and regional formats are shared settings, so tests that change them
 * put them back through scope objects.
 */
#include "toolkit/settings/date_text.h"

#include <gtest/gtest.h>

#include "platform/base/scope.h"
#include "platform/system/regional.h"
#include "support/locale_scope.h"

namespace loom {
namespace {

Seconds sundayAt(int hour, int minute) { return intlMakeDate(4, 3, 2001) + (hour * 60 + minute) * 60; }

TEST(DateText, FollowsThePicture) {
    const Seconds day = sundayAt(0, 0);
    EXPECT_EQ(formatLongDate(day), "Sunday, March 4, 2001");
    EXPECT_EQ(formatShortDate(day), "3/4/01");
    // A lone y still gives the full year, quoted text loses its quotes, and an unclosed quote runs
    // to the end. The n stays a letter here but gives the era year under the Japanese locale,
    // where 2001 is Heisei 13.
    EXPECT_EQ(formatDatePicture(day, "ddd dd.MM. MMM y 'day' n \"open"), "Sun 04.03. Mar 2001 day n open");
    const JapaneseLocale japanese;
    EXPECT_EQ(formatDatePicture(day, "nn"), "13");
}

TEST(DateText, TimesFollowTheRegionalFormats) {
    EXPECT_EQ(formatTime(sundayAt(0, 5), false), "12:05 AM");
    EXPECT_EQ(formatTime(sundayAt(13, 5) + 9, true), "1:05:09 PM");
    const ScopeExit reset([] { setRegionalFormats({}); });
    setRegionalFormats({.timeSeparator = ".", .twentyFourHours = true, .leadingHourZero = true});
    EXPECT_EQ(formatTime(sundayAt(0, 5), false), "00.05");
}

TEST(DateText, OnlyTheFirstPartOfAnOverlongRegionalValueCounts) {
    const ScopeExit reset([] { setRegionalFormats({}); });
    setRegionalFormats({.longDate = std::string(99, '-') + "yyyy",
                        .timeSeparator = " h and ",
                        .morning = "in the morning",
                        .afternoon = "afternoon"});
    // The picture is cut after 99 characters, so nothing of the year is printed.
    EXPECT_EQ(formatLongDate(sundayAt(0, 0)), std::string(99, '-'));
    // The words for the halves of the day are cut to six characters, while all seven of the
    // separator survive.
    EXPECT_EQ(formatTime(sundayAt(13, 5) + 9, true), "1 h and 05 h and 09 aftern");
    EXPECT_EQ(formatTime(sundayAt(0, 5), false), "12 h and 05 in the");
}

}  // namespace
}  // namespace loom
