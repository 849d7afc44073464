#include "platform/system/regional.h"

#include "platform/system/ini_file.h"
#include "platform/system/machine.h"

namespace loom {
namespace {

constexpr std::string_view kSection = "intl";

std::optional<RegionalFormats> current;

RegionalFormats readFormats() {
    const std::string path = userFolder(UserFolder::Settings) + "regional.ini";
    const auto read = [&path](std::string_view key, std::string& text) {
        text = iniRead(path, kSection, key).value_or(text);
    };
    RegionalFormats formats;
    read("sDecimal", formats.decimal);
    read("sThousand", formats.thousand);
    read("sList", formats.list);
    read("sShortDate", formats.shortDate);
    read("sLongDate", formats.longDate);
    read("sTime", formats.timeSeparator);
    read("s1159", formats.morning);
    read("s2359", formats.afternoon);
    formats.twentyFourHours = iniReadInt(path, kSection, "iTime", 0) != 0;
    formats.leadingHourZero = iniReadInt(path, kSection, "iTLzero", 0) != 0;
    return formats;
}

}  // namespace

const RegionalFormats& regionalFormats() {
    if (!current) current = readFormats();
    return *current;
}

void setRegionalFormats(RegionalFormats formats) { current = std::move(formats); }

}  // namespace loom
