#pragma once

// What the target functions share: their arguments, their results and their reports.

#include <string_view>
#include <vector>

#include "core/files/file_ref.h"
#include "lang/expr_error.h"
#include "lang/values/value.h"
#include "storage/libraries/open_files.h"
#include "sysfuncs/reporting.h"

namespace loom {

/// Ignores case.
bool symbolIs(SymbolId symbol, std::string_view name);

/// The file that a script names; a relative name starts at the course's folder, and ":Media:Pict" names
/// ".\Media\Pict" as a media link does. `InvalidArgument` for a name that is too long.
Result<FileRef> sfFileArgument(std::string_view name);

/// A script names a library by the low half of its number.
inline LibraryIndex sfLibraryArgument(int number) { return LibraryIndex(int16_t(number)); }

/// Two codes of the language that also appear in `IOStatus`.
inline constexpr Error kBadParameterStatus = Error(raw(ExprError::BadParameter));
inline constexpr Error kNoToolWindowStatus = Error(raw(ExprError::UnknownCommand));

/// A body that also puts its result into `IOStatus`.
template <typename... Parameters>
auto reportingIoStatus(Error (*body)(Parameters...)) {
    return [body](Parameters... arguments) { return reportIoStatus(body(arguments...)); };
}

/// Reports the status and gives its number. The message names the icon of code 23, and the name for codes 22
/// and 26; no other.
int sfSetEvalStatus(ExprError status, IconId icon = {}, std::string_view name = {});

/// A property list with these symbols as its names.
using NamedValues = std::vector<std::pair<std::string_view, Value>>;
Value sfPropertyList(const NamedValues& properties);

}  // namespace loom
