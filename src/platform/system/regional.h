#pragma once

#include <string>

namespace loom {

/// How the user wants numbers, dates and times written. They never come from the process locale, but
/// from the section [intl] of regional.ini in the settings folder, under the keys named here.
struct RegionalFormats {
    std::string decimal = ".";                    ///< sDecimal
    std::string thousand = ",";                   ///< sThousand
    std::string list = ",";                       ///< sList
    std::string shortDate = "M/d/yy";             ///< sShortDate
    std::string longDate = "dddd, MMMM d, yyyy";  ///< sLongDate
    std::string timeSeparator = ":";              ///< sTime
    std::string morning = "AM";                   ///< s1159
    std::string afternoon = "PM";                 ///< s2359
    bool twentyFourHours = false;                 ///< iTime
    bool leadingHourZero = false;                 ///< iTLzero
};

/// Read from the file at the first call.
const RegionalFormats& regionalFormats();

/// Uses other formats for the rest of the run; the file is not changed.
void setRegionalFormats(RegionalFormats formats);

}  // namespace loom
