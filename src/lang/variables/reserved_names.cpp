/*
 * Finds user variables and loaded functions whose names have since become system names, and
 * renames them. exprConvertReservedNames picks the tail of each name table by file version,
 * convertNameList tests those names against the file, and renameReserved takes a name from
 * exprFreeReservedName and passes it to varSetName or ucdRenameStoredFunction. Variables are done
 * before functions, so the search for a function's new name sees the names that variables have
 * just received. A loaded function has one number in two groups, its shown name and its entry
 * name.
 */
#include "lang/variables/reserved_names.h"

#include <span>

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "lang/variables/user_variables.h"
#include "storage/groups/file_group.h"
#include "storage/slots/header_record.h"

namespace loom {
namespace {

// Addressed by position through kVersionStarts. A name inserted or removed shifts the groups after
// it, so their starts have to move too; a name added at the very end shifts nothing.
constexpr std::string_view kVariableNames[] = {
    // Reserved since the version after 300 (entry 0 on).
    "ScreenWidth",
    "OSVersion",
    "AppType",
    "AppTypeName",
    "ScreenHeight",
    "PathType",
    "FileNameType",
    "NetConnected",
    "NetLocation",
    // Reserved since the version after 350 (entry 9 on).
    "TimeOutRemaining",
    "GlobalTempo",
    "MediaRate",
    "KeyboardFocus",
    "EventQueue",
    "EventLastMatched",
    "EventsSuspended",
    // Reserved since the version after 400 (entry 16 on).
    "Preroll",
    "NetBrowserName",
    "NetBrowserVersion",
    "NetBrowserVendor",
    "SoundAvailable",
    "GlobalPreroll",
    // Reserved since the version after 500 (entry 22 on).
    "SoundBytes",
    "TargetIcon",
    "TotalScore",
    "CMITrackAllInteractions",
    "CMITrackInteraction",
    "CMIAttemptCount",
    "CMICompleted",
    "CMIConfig",
    "CMICourseID",
    "CMIData",
    "CMIFailed",
    "CMILoggedOut",
    "CMIMasteryScore",
    "CMIObjCount",
    "CMIPassed",
    "CMIPath",
    "CMIReadComplete",
    "CMIScore",
    "CMIStarted",
    "CMIStatus",
    "CMITime",
    "CMITimedOut",
    "CMIUserID",
    "CMIUserName",
    "CMIAttempts",
    "CMIObjectives",
    "KnowledgeObjectID",
    "ParagraphClicked",
    "LastParagraphClicked",
    "ListSeparator",
    "DecimalCharacter",
    "ObjectClickedID",
    "LastObjectClickedID",
    "ObjectMovedID",
    // Reserved since the version after 600 (entry 56 on).
    "ExitIcon",
    "ObjectMatchedID",
    "ObjectOver",
    "ObjectOverID",
    "UserApplicationData",
};

// Same layout, with starts of its own: a file of version 500 is compared from entry 142,
// "OpenLibrary", to the end.
constexpr std::string_view kFunctionNames[] = {
    // Reserved since the version after 300 (entry 0 on).
    "ShowTaskBar",
    "GoToNetPage",
    "NetDownload",
    "OldStyleScrollBars",
    "NetPreload",
    // Reserved since the version after 350 (entry 5 on).
    "MapChars",
    "SetPalette",
    "TestPlatform",
    "NewObject",
    "DeleteObject",
    "CallObject",
    "CallParentObject",
    "SetIconProperty",
    "GetIconProperty",
    "SetSpriteProperty",
    "GetSpriteProperty",
    "CallIcon",
    "CallSprite",
    "AddLinear",
    "AddProperty",
    "Array",
    "ListCount",
    "DeleteAtIndex",
    "DeleteAtProperty",
    "PropertyAtIndex",
    "FindValue",
    "FindProperty",
    "SetAtIndex",
    "SortByValue",
    "SortByProperty",
    "ValueAtIndex",
    "CopyList",
    "Min",
    "Max",
    "Rect",
    "Point",
    "InflateRect",
    "PointInRect",
    "Intersect",
    "OffsetRect",
    "UnionRect",
    "Sum",
    "Average",
    "Fraction",
    "Symbol",
    "String",
    "Real",
    "Number",
    "TypeOf",
    "SetKeyboardFocus",
    "SendEventReply",
    "FlushEventQueue",
    // Reserved since the version after 400 (entry 52 on).
    "CallTarget",
    "PasteModel",
    "GetVariable",
    "SetVariable",
    "GetInitialValue",
    "SetInitialValue",
    "SetIconTitle",
    "SelectIcon",
    "CutIcons",
    "CopyIcons",
    "PasteIcons",
    "ClearIcons",
    "SetPasteHand",
    "GetCalc",
    "SetCalc",
    "ImportMedia",
    "SetEmpty",
    "ShowWindow",
    "IconID",
    "DisplayResponse",
    "EraseResponse",
    "CMIGetUserID",
    "CMIGetUserName",
    "CMIGetLocation",
    "CMIGetStatus",
    "CMIGetScore",
    "CMIGetAttempt",
    "CMIGetData",
    "CMIGetConfig",
    "CMIGetPath",
    "CMIGetTime",
    "CMIIsCompleted",
    "CMIIsStarted",
    "CMISetLocation",
    "CMISetStatus",
    "CMISetScore",
    "CMISetData",
    "CMISetTime",
    "CMISetCompleted",
    "CMISetStarted",
    "CMIReadComplete",
    "CMIIsPassed",
    "CMIIsFailed",
    "CMIGetCourseID",
    "CMIGetObjCount",
    "CMIGetObjID",
    "CMIGetObjScore",
    "CMIGetObjStatus",
    "CMIIsObjCompleted",
    "CMIIsObjStarted",
    "CMIIsObjPassed",
    "CMIIsObjFailed",
    "CMIGetAttemptScore",
    "CMIGetAttemptStatus",
    "CMIIsAttemptCompleted",
    "CMIIsAttemptStarted",
    "CMIIsAttemptPassed",
    "CMIIsAttemptFailed",
    "CMIGetMasteryScore",
    "CMIGetCustomField",
    "CMIGetDemographics",
    "CMISetPassed",
    "CMISetFailed",
    "CMISetTimedOut",
    "CMISetLoggedOut",
    "CMISetObj",
    "CMIAddComment",
    "CMIAddInteraction",
    "CMIAddInteractionEx",
    "CMISetCustomField",
    "CMINewLesson",
    "GetPostPoint",
    "SetPostPoint",
    "GetPostSize",
    "SetPostSize",
    "CMIInitialize",
    "CMIFinish",
    "CMIFlush",
    "CMILogin",
    "CMILogout",
    "CMIGetLastError",
    "NewVariable",
    "GetFileProperty",
    "SetFileProperty",
    "SaveFile",
    "GetDispText",
    "SetDispText",
    "CMIShowErrors",
    "GetIconContents",
    "OpenFile",
    // Reserved since the version after 500 (entry 142 on).
    "OpenLibrary",
    "SaveLibrary",
    "PackageFile",
    "PackageLibrary",
    "GetLibraryInfo",
    "GetFunctionList",
    "GetVariableList",
    "GroupIcons",
    "UngroupIcons",
    "GetExternalMedia",
    "IsCourseChanged",
    "IsLibraryChanged",
    "CMISetAICCVersion",
    "CMIGetAICCVersion",
    "GetSelectedIcons",
    "GetPasteHand",
    "SetHotObject",
    "SetTargetObject",
    "SetMotionObject",
    "InsertIcon",
    "CommandRefresh",
    "KORefresh",
    "OpenIcon",
    // Reserved since the version after 600 (entry 165 on).
    "CallScriptIcon",
    "URLEncode",
    "URLDecode",
    "LaunchCommand",
    "CallScriptFile",
    "CallScriptString",
    "MoveCursor",
    "SystemMessageBox",
};

/// Where the names of each version begin.
struct VersionStart {
    int version;
    // The first entry that this version had not reserved yet. Names before it were already taken
    // when the file was written, so they are not compared.
    size_t firstVariable;
    size_t firstFunction;
};
// A file of version 600 is compared with the last 5 variable names and the last 8 function names.
// A version without a row here starts at entry 0 in both tables.
constexpr VersionStart kVersionStarts[] = {{350, 9, 5}, {400, 16, 52}, {500, 22, 142}, {600, 56, 165}};

// Table names are cut to this length before they are looked up; those listed above are all
// shorter.
constexpr size_t kMaxReadName = 40;
// Holds for the whole new name: prefix, number and old name together.
constexpr size_t kMaxNewName = 39;
// This is 12288, so with the unnumbered form there are 12289 candidates.
constexpr int kLastCandidate = 0x3000;

enum class NameKind : bool { Variable, Function };

/// Calculations call a loaded function by the name in this group; its library defines it under the entry
/// in the other, which is empty when the two are the same.
RecordId shownNames(FileIndex file) { return fileRecordOf(file, HeaderWord::FunctionNames); }
RecordId entryNames(FileIndex file) { return fileRecordOf(file, HeaderWord::UserCode13); }

// The lookup can also find a variable of another kind, which does not count.
bool isUserVariableName(FileIndex file, std::string_view name) {
    const VariableId id = varLookupInFile(file, name);
    return id != VariableId::None && varKind(id) == VariableKind::User;
}

// Looks at both kinds whichever is being renamed, so that a variable does not get the name of a
// loaded function, or the reverse.
bool nameInUse(FileIndex file, std::string_view name) {
    return isUserVariableName(file, name) || ucdFindStoredFunction(file, name) != 0;
}

/// Renames one, when a free name is left; `renamed` becomes true when it was.
Error renameReserved(FileIndex file, NameKind kind, std::string_view name, bool& renamed) {
    const std::string newName = exprFreeReservedName(file, name);
    // Running out of names is no error: the clash stays, `renamed` keeps its value and the
    // conversion goes on with the next name.
    if (newName.empty()) return Error::None;
    const Error error = kind == NameKind::Variable
                            ? varSetName(file, varLookupInFile(file, name), newName)
                            : ucdRenameStoredFunction(file, ucdFindStoredFunction(file, name), newName);
    // Keeps a true that an earlier name has set.
    renamed = renamed || !failed(error);
    return error;
}

/// Renames every clashing name of one part of a table; `renamed` becomes true when any was.
Error convertNameList(FileIndex file, std::span<const std::string_view> names, NameKind kind, bool& renamed) {
    for (std::string_view reserved : names) {
        const std::string_view name = reserved.substr(0, kMaxReadName);
        // Tests one kind only: a loaded function under a reserved variable name is no clash.
        const bool clashes = kind == NameKind::Variable ? isUserVariableName(file, name)
                                                        : ucdFindStoredFunction(file, name) != 0;
        if (!clashes) continue;
        if (const Error error = renameReserved(file, kind, name, renamed); failed(error)) return error;
    }
    return Error::None;
}

}  // namespace

std::string exprFreeReservedName(FileIndex file, std::string_view name) {
    for (int number = 0; number <= kLastCandidate; ++number) {
        std::string candidate(kReservedNamePrefix);
        if (number > 0) candidate += std::to_string(number);
        // The number stands before the name, so the cut below takes the end of the name and leaves
        // the number, which keeps candidates distinct. A 36-character name with number 1 makes 4 +
        // 1 + 36 = 41 characters and loses its last two.
        candidate += name;
        if (candidate.size() > kMaxNewName) candidate.resize(kMaxNewName);
        if (!nameInUse(file, candidate)) return candidate;
    }
    return {};
}

Error exprConvertReservedNames(FileIndex file, int fileVersion, bool tellAuthor) {
    size_t firstVariable = 0;
    size_t firstFunction = 0;
    for (const VersionStart& start : kVersionStarts) {
        if (start.version == fileVersion) {
            firstVariable = start.firstVariable;
            firstFunction = start.firstFunction;
        }
    }
    const std::pair<std::span<const std::string_view>, NameKind> parts[] = {
        {std::span(kVariableNames).subspan(firstVariable), NameKind::Variable},
        {std::span(kFunctionNames).subspan(firstFunction), NameKind::Function},
    };
    for (const auto& [names, kind] : parts) {
        bool renamed = false;
        // An error returns before the alert for this part, even if some of its names were already
        // changed.
        if (const Error error = convertNameList(file, names, kind, renamed); failed(error)) return error;
        if (renamed && tellAuthor) {
            alertShow(Alert::UserNamesRenamed, kReservedNamePrefix);
            // Changes the local copy only, so that renamed functions raise no second alert after
            // renamed variables.
            tellAuthor = false;
        }
    }
    return Error::None;
}

uint16_t ucdFindStoredFunction(FileIndex file, std::string_view name) {
    // An empty name would otherwise match an entry whose text is empty.
    if (name.empty()) return 0;
    // The callback returns false at a match, which ends the walk and makes that entry's number the
    // result. The comparison ignores case.
    return fg_for_each(shownNames(file), [name](uint16_t, ByteView data) {
        return !strEqualNoCase(textBeforeNul(data), name);
    });
}

Error ucdRenameStoredFunction(FileIndex file, uint16_t function, std::string_view name) {
    const std::string old = fg_get_str(shownNames(file), function);
    // Without a shown name under this number there is no function to rename.
    if (old.empty()) return Error::InvalidArgument;
    // A change of case alone needs no entry name, and one that is already kept must not be
    // overwritten: once "Min" has become "_xv_Min", a further rename to "Low" still leaves "Min"
    // as the name that the library defines.
    if (!strEqualNoCase(old, name) && fg_get_str(entryNames(file), function).empty()) {
        const Result<RecordId> entries = fileEnsureRecord(file, HeaderWord::UserCode13);
        if (!entries) return entries.error();
        // Stored before the shown name changes, so a failure here leaves the function under its
        // old name.
        const Error error = fg_put_str(*entries, RecordType::UserFunctionInternalNames, function, old);
        fileForgetMissingRecord(file, HeaderWord::UserCode13);
        if (failed(error)) return error;
    }
    return fg_put_str(shownNames(file), RecordType::UserFunctionNames, function, name);
}

}  // namespace loom
