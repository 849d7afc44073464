// The piece's file, its user, the program and the machine.

#include <numbers>

#include "components/events/plugin_events.h"
#include "core/files/fs_paths.h"
#include "core/memory.h"
#include "core/program_info.h"
#include "core/search/words.h"
#include "core/settings/intl.h"
#include "core/settings/settings.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "engine/run/piece_paths.h"
#include "engine/variables/icon_values.h"
#include "engine/variables/variables.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "media/toolink/tool_link.h"
#include "platform/base/arithmetic.h"
#include "platform/text/code_page.h"
#include "storage/document/course.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_types.h"
#include "storage/records/file_indexes.h"
#include "storage/records/record_files.h"
#include "sysfuncs/variables/variable_values.h"

namespace loom {
namespace {

/// Pieces choose by these between the two kinds of machine that courses are made for, so they never change.
void bindPlatformConstants() {
    constexpr int kPersonalComputer = 3;
    constexpr int kThirtyTwoBitProgram = 2;
    sysvarBindConstant(SysVar::Machine, kPersonalComputer);
    sysvarBindConstant(SysVar::OSNumber, kPersonalComputer);
    sysvarBindConstant(SysVar::AppType, kThirtyTwoBitProgram);
    sysvarBindConstant(SysVar::MachineName, "IBM-PC or compatible");
    sysvarBindConstant(SysVar::OSName, "Microsoft Windows");
    sysvarBindConstant(SysVar::AppTypeName, "32-bit");
}

// Reads the value kept for the run itself, under no icon. It may come back cleared, which
// sysvarSearchPathText takes to mean that nothing was assigned.
Value stored(SysVar variable) { return exVarGetUser({}, variableId(variable)); }

// A course file without a reference gives a default one, so callers needn't test for it.
FileRef courseFile() { return rmFileRef(kCourseFile).value_or(FileRef()); }

/// The course's own folders, then those that the settings name for it, then those for all courses, cut to
/// `kSearchPathLimit` bytes.
std::string sysvarSearchPathText() {
    constexpr std::string_view kKey = "SearchPath";
    constexpr size_t kSearchPathLimit = 30000;
    // An assigned path replaces all the sources below and isn't cut. Its text is copied because
    // the value holding it ends with this statement.
    if (const Value assigned = stored(SysVar::SearchPath); !assigned.isCleared())
        return std::string(assigned.text());

    std::string path;
    for (const std::string& part :
         {iconPropGetString(topIcon(kCourseFile), PropertyTag::SearchPath),
          readSetting(fileRefGetName(courseFile()), kKey), readSetting("Directory", kKey)}) {
        // Empty sources leave no stray separator: "A", "" and "C" give "A;C".
        if (!part.empty()) path += (path.empty() ? "" : ";") + part;
    }
    // Cut by length, so the last folder of an overlong path may be incomplete.
    return path.substr(0, kSearchPathLimit);
}

/// "Ann" of both "ann lee" and "Lee, Ann".
void setUserName(IconId, const Value& name) {
    // Only FirstName is derived; UserName keeps the text as it was assigned. When there is a
    // comma, the word is looked for after it.
    std::string_view rest = name.text();
    if (const size_t comma = strChr(rest, ','); comma != kNotFound) rest.remove_prefix(comma + 1);
    std::string first(matchNextWord(rest).value_or(""));
    // The emptiness test comes first because front() needs a character. Text with multi-byte
    // characters is left alone, since changing one byte could spoil a character.
    if (!first.empty() && strIsSingleByte(first)) first.front() = charToUpper(first.front());

    // The reader bound to UserName takes the name from this same slot, so the writer has to store
    // it itself.
    exVarSetUser({}, variableId(SysVar::UserName), name);
    exVarSet(SysVar::FirstName, first);
}

void bindFileVariables() {
    sysvarBindPlain(SysVar::FileTitle, courseDisplayTitle);
    sysvarBindPlain(SysVar::FileName, exCourseFileName);
    sysvarBindPlain(SysVar::FileLocation, exCourseFileString);
    sysvarBindPlain(SysVar::RecordsLocation, exRecordsLocationText);
    sysvarBindPlain(SysVar::UserApplicationData, exUserAppDataText);
    sysvarBindPlain(SysVar::OrigWorkingDirectory, exOrigWorkingDirText);
    sysvarBindPlain(SysVar::PathType, exPathType);
    sysvarBindPlain(SysVar::FileNameType, exFileNameType);
    sysvarBindPlain(SysVar::SearchPath, sysvarSearchPathText);
    // A size that can't be read gives 0, and one too large for 32 bits stops at the maximum: a 3
    // GB file reads as 2,147,483,647.
    sysvarBindPlain(SysVar::FileSize,
                    [] { return saturate<int32_t>(fsSizeOfFile(courseFile()).valueOr(0)); });
    sysvarBindPlain(SysVar::DiskBytes, [] { return saturate<int32_t>(rmDiskFree(kCourseFile)); });
}

/// The plug-in event variables.
void bindMediaAndEventVariables() {
    sysvarBindPlain(SysVar::EventQueue, zevEventQueue);
    // Kept among the run's values, so that a saved run resumes with delivery as it left it.
    sysvarBindPlain(
        SysVar::EventsSuspended, [] { return zevSuspended() ? 1 : 0; },
        [](IconId, const Value& on) {
            // Both steps are needed: the first keeps the value with the run, the second switches
            // delivery now.
            exVarSetUser({}, variableId(SysVar::EventsSuspended), on);
            zevSetSuspended(on.integer() != 0);
        });
    // Gives the event code its own access to the stored value, so that a change made there shows
    // up in the run's values as well. Its write only stores and doesn't call zevSetSuspended, so
    // the two can't call each other in a circle.
    zevSetSuspendedVariable(
        {.read = [] { return valueToInteger(stored(SysVar::EventsSuspended)) != 0; },
         .write = [](bool on) { exVarSetUser({}, variableId(SysVar::EventsSuspended), on ? 1 : 0); }});
    // The file's own value is kept under its top icon, which is never a response.
    sysvarBind(SysVar::EventLastMatched, [](IconId icon) {
        // No icon stands for the file itself; a slot that holds nothing reads as a cleared value.
        return exVarSlotGet(icon ? icon : topIcon(kCourseFile)).value_or(Value());
    });
}

}  // namespace

// Variables bound with a function are worked out at each read, while those bound as constants keep
// the value given here.
void bindEnvironmentVariables() {
    bindPlatformConstants();
    bindFileVariables();
    bindMediaAndEventVariables();
    sysvarBindPlain(
        SysVar::UserName, [] { return stored(SysVar::UserName); }, setUserName);
    sysvarBindPlain(SysVar::Version, versionText);
    sysvarBindPlain(SysVar::OSVersion, [] { return osInfo().displayText; });
    // Clamped like the file size, so more than 2,147,483,647 bytes free reads as that number.
    sysvarBindPlain(SysVar::MemoryAvailable, [] { return saturate<int32_t>(memAvailable()); });
    sysvarBindPlain(SysVar::ListSeparator, [] { return std::string(1, intlCharacters().listChar); });
    sysvarBindPlain(SysVar::DecimalCharacter, [] { return std::string(1, intlCharacters().decimalChar); });
    sysvarBindPlain(SysVar::CreatorProgram, [] { return productName(); });
    sysvarBindPlain(SysVar::TargetIcon, [] { return int32_t(wizTarget().icon); });

    // Rounded to ten decimals and so slightly above std::numbers::pi, whereas E has full double
    // precision. An exact comparison with a computed pi therefore fails.
    sysvarBindConstant(SysVar::Pi, 3.1415926536);
    sysvarBindConstant(SysVar::E, std::numbers::e);
    sysvarBindConstant(SysVar::Tab, "\t");
    sysvarBindConstant(SysVar::Return, "\r");
}

}  // namespace loom
