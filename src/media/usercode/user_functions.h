#pragma once

// The user-code functions loaded into a file: a number in the file's list, the name that calculations
// call, the entry in the library, the letters of result and arguments, a description and the library's
// path. They are stored with the file.

#include <optional>
#include <string>
#include <vector>

#include "core/ids.h"
#include "lang/functions/function_ids.h"
#include "platform/base/error.h"

namespace loom {

struct UserFunction {
    std::string name;
    std::string entry;      ///< the exported name, "@N" for an ordinal; empty: the name
    std::string result;     ///< one letter
    std::string arguments;  ///< "V" for none; a leading 'A' asks for the host record
    std::string description;
    /// The full path of the library, in the drive form. The file keeps it also from the course's folder.
    std::string library;
};

inline constexpr size_t kMaxUserFunctionName = 40;

/// Whether a call may be made with these letters: every one known, 'A' only first and 'V' only alone.
bool ucdLettersValid(std::string_view result, std::string_view arguments);
/// The letters of the values that a call passes: none for "V", and without the host record's 'A'.
std::string_view ucdValueLetters(std::string_view arguments);
/// Whether the entry is given the host record before the values.
bool ucdTakesHostRecord(std::string_view arguments);

FunctionId ucdFindFunction(FileIndex file, std::string_view name);
std::optional<UserFunction> ucdGetFunction(FileIndex file, FunctionId function);
std::vector<FunctionId> ucdFunctions(FileIndex file);

/// A new number (a removed entry's first) for the function. `OutOfMemory` when no number is free; a
/// function that cannot be stored whole leaves nothing of it behind.
Result<FunctionId> ucdAddFunction(FileIndex file, const UserFunction& function);
Error ucdSetFunction(FileIndex file, FunctionId function, const UserFunction& with);
/// Gives another file the function: the number of its function of that name, which stays as it is, or a
/// new entry copied from this one.
Result<FunctionId> ucdCopyFunction(FileIndex from, FunctionId function, FileIndex to);

/// Stores the places of every function's library again, as the file is saved: spelt from the folder that
/// the course is saved into.
Error ucdStoreLibrariesAnew(FileIndex file);

/// Whether a function of the file is called in the library.
bool ucdLibraryInUse(FileIndex file, std::string_view library);

/// Names the function anew in the call at the head of its description: the first place where the old
/// name stands just before "(". False when there is none.
bool ucdRenameCall(std::string& description, std::string_view from, std::string_view to);

/// Frees the number for reuse, and lets the function's library go when no other function of the file
/// needs it.
void ucdClearFunction(FileIndex file, FunctionId function);

}  // namespace loom
