#pragma once

// Each version added system variables and functions. A file written by an older one may have user
// variables or loaded functions under names that are now taken; they get "_xv_" in front, and a number
// where that name is taken too. Compiled code keeps working, since it refers to them by number.

#include <string>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

inline constexpr std::string_view kReservedNamePrefix = "_xv_";

/// Renames every clashing user variable, then every clashing loaded function, of names that became
/// reserved after `fileVersion` (a program version such as 600). With `tellAuthor` an alert says so once.
/// A failed rename ends it with its error; what was renamed before stays renamed.
Error exprConvertReservedNames(FileIndex file, int fileVersion, bool tellAuthor);

/// The first of "_xv_NAME", "_xv_1NAME", "_xv_2NAME" ... (each cut to 39 characters) that no user
/// variable or loaded function of the file has; empty when all are taken.
std::string exprFreeReservedName(FileIndex file, std::string_view name);

// The stored names of the functions that were loaded into a file from user code.

/// The function's number in the file's tables, or 0.
uint16_t ucdFindStoredFunction(FileIndex file, std::string_view name);
/// The name shown in calculations; when it differs from the old one in more than case, the old one is
/// kept as the name under which the library defines the function.
Error ucdRenameStoredFunction(FileIndex file, uint16_t function, std::string_view name);

}  // namespace loom
