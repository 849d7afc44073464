/*
 * Composes a text entry and appends it to a log file in the user's state folder, provided that a
 * setting, read anew for each entry, allows it. sysTraceWrite stops re-entry, checks the setting
 * and passes what entryText builds to appendToLog. Between traceLogInit and traceLogTerm, the
 * listener for features that are not built feeds the same path.
 */
#include "core/alerts/trace_log.h"

#include "core/files/file_ref_disk.h"
#include "core/files/host.h"
#include "core/program_info.h"
#include "core/settings/settings.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/base/not_built.h"
#include "platform/base/scope.h"
#include "platform/system/clock.h"
#include "platform/system/host_file.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr int kLogNameText = 49;
constexpr int kDebugSectionText = 6898;
constexpr int kShowErrorsKeyText = 6899;
constexpr size_t kLabelFieldSize = 21;

// Set while sysTraceWrite works, so that a trace raised from inside it, for instance by the
// not-built listener, does not recurse.
bool writingEntry = false;

bool isSwitchedOn() {
    const std::string value = readSetting(strLoadText(kDebugSectionText), strLoadText(kShowErrorsKeyText));
    return strCharInSet(textToUpper(value), "YT1");
}

std::string entryText(std::string_view label, std::string_view text) {
    // If the time cannot be converted, the entry carries a default LocalTime and is still written.
    const LocalTime now = toLocalTime(wallClockSeconds()).value_or(LocalTime());
    const SystemVersion system = systemVersion();

    std::string entry = fmtPrintf("+++ %s: %s\n", strCopyN(label, kLabelFieldSize), text);
    entry += fmtPrintf("%02d/%02d/%02d %02d:%02d:%02d\n", now.month, now.day, now.year % 100, now.hour,
                       now.minute, now.second);
    entry += fmtPrintf("%s %s\n", pathForPeople(programPath()), versionText());
    entry += fmtPrintf("%s %d.%d\n", system.name, system.major, system.minor);
    if (const std::optional<FileRef> course = currentCourseFileRef()) {
        entry += fmtPrintf("Course: %s\n", fileRefForPeople(*course));
    }
    if (const std::optional<FileRef> records = currentRecordsFileRef()) {
        entry += fmtPrintf("Records: %s\n", fileRefForPeople(*records));
    }
    return entry + '\n';
}

Error appendToLog(std::string_view entry) {
    Result<HostFile> log = HostFile::open(traceLogFile().path, FileAccess::Write, FileCreation::OpenOrCreate);
    // A failure to open is carried into `status`, so the next line's one check covers both steps.
    const Result<FileStatus> status = log ? log->status() : log.error();
    // Writing at the file's present size is what makes this an append.
    return status ? log->write(status->size, asBytes(toHostText(entry))) : status.error();
}

}  // namespace

void traceLogInit() {
    setNotBuiltListener([](std::string_view feature) { sysTraceWrite("Not Built", feature); });
}

void traceLogTerm() { setNotBuiltListener({}); }

bool sysTraceWrite(std::string_view label, std::string_view text) {
    if (writingEntry) return true;
    // Set before the setting is read, so that a trace raised by that reading is stopped too.
    const ScopedValue guard(writingEntry, true);
    if (!isSwitchedOn()) return false;
    // There is nowhere to report that the log itself cannot be written.
    (void)appendToLog(entryText(label, text));
    return true;
}

FileRef traceLogFile() { return fileRefFromPath(userFolder(UserFolder::State) + strLoadText(kLogNameText)); }

}  // namespace loom
