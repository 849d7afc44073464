/*
 * Puts together the texts about the program and the system from numbered string table entries and
 * from what the platform reports.
 */
#include "core/program_info.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/system/machine.h"

namespace loom {
namespace {

constexpr int kProductNameText = 0;
constexpr int kVersionNumberText = 1;
constexpr int kVersionFormatText = 2;
constexpr int kProgramNameText = 3;
constexpr int kDoubleByteEditionText = 9;
constexpr int kProcessorText = 7810;
constexpr int kSystemFormatText = 7816;

OsInfo readOsInfo() {
    const SystemVersion system = systemVersion();
    return {system.major, system.minor,
            fmtPrintf(strLoadText(kSystemFormatText), system.name, system.major, system.minor)};
}

}  // namespace

std::string versionText() {
    // Name and number are joined before trimming, so blanks between them stay and only those at
    // the outer ends go.
    const std::string version = strLoadText(kProgramNameText) + strLoadText(kVersionNumberText);
    return fmtPrintf(strLoadText(kVersionFormatText), strTrim(version), strLoadText(kProcessorText),
                     isDoubleByteMode() ? strLoadText(kDoubleByteEditionText) : "");
}

const std::string& productName() { return strLoadText(kProductNameText); }

const OsInfo& osInfo() {
    // Read at the first call and kept for the run, so the reference stays valid; `versionText`
    // builds its text anew each time.
    static const OsInfo info = readOsInfo();
    return info;
}

}  // namespace loom
