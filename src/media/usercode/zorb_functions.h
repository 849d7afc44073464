#pragma once

// Functions of scripting Zorbs in a file's list of loaded functions: a global method that a calculation
// calls by name is entered under that name, and its calls go to the Zorb.

#include <optional>
#include <span>
#include <string_view>

#include "core/ids.h"
#include "lang/functions/function_ids.h"
#include "lang/values/value.h"

namespace loom {

struct UserFunction;

/// Enters the global method as a function of the file, which then has unsaved changes; the scripting alert
/// tells why it could not be.
bool mmzLoadFunction(FileIndex file, std::string_view method);
bool mmzIsZorbFunction(const UserFunction& function);
/// The Zorb whose method the function calls; empty for another function.
std::string_view mmzFnZorbName(const UserFunction& function);
/// The number of arguments the method declares before any "*" one; none when it is not a Zorb function.
std::optional<int> mmzFnArgCount(const UserFunction& function);
/// Calls the function's method; none when it is not a Zorb function, integer 0 after a failure that the
/// scripting alert told.
std::optional<Value> mmzCallFunction(const UserFunction& function, std::span<const Value> arguments);

}  // namespace loom
