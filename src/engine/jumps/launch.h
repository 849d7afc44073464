#pragma once

// `JumpOut`, `JumpOutReturn` and `JumpPrintReturn`: starting another program, or opening a document.

#include <string_view>

#include "core/files/file_ref.h"

namespace loom {

enum class LaunchKind : uint8_t { AndExit, AndReturn, PrintAndReturn };

/// The body of the three functions: ends the calculation, and launches at the kernel's next step. Either
/// name may be empty.
void jumpOut(LaunchKind kind, std::string_view program, std::string_view document);

/// Whether it can be started: it has a program's extension or none, or may be executed.
bool jumpIsProgram(const FileRef& ref);

}  // namespace loom
