#pragma once

// Starting other programs. No shell is ever involved, so an argument is only ever an argument.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"

namespace loom {

enum class ProcessId : int32_t {};

/// The desktop's opener of documents and web pages.
inline constexpr std::string_view kDesktopOpener = "xdg-open";

/// Starts a program and does not wait for it. A name without a folder is looked for along PATH. The
/// arguments are host text (UTF-8): see `pathToHost`. It runs in `folder`, or in the current folder.
/// Fails with `Error::FileNotFound`, `Error::AccessDenied` or `Error::BadExecutable`.
Result<ProcessId> startProgram(std::string_view program, const std::vector<std::string>& arguments = {},
                               std::string_view folder = {});

/// Whether a program of that name lies in a folder of PATH, where `startProgram` would find it.
bool isProgramOnPath(std::string_view name);

/// Of a program that `startProgram` started.
bool isProcessRunning(ProcessId process);

/// How a program that `startProgram` started has ended: its exit status, or -1 when a signal ended it;
/// nothing while it runs. It is told once.
std::optional<int> processExitStatus(ProcessId process);

ProcessId currentProcessId();

/// Opens a file or folder with the desktop's program for it; `Error::NoApplication` without a desktop
/// opener.
Result<ProcessId> openDocument(std::string_view path);

/// True for a file that the user may run.
bool isProgramFile(std::string_view path);

/// Splits a line of arguments at blanks; double quotes keep blanks together and are dropped.
std::vector<std::string> splitArguments(std::string_view line);

}  // namespace loom
