#pragma once

// A text file of internal errors and missing features. It is written only while the setting ShowErrors
// of the section Debug begins with Y, T or 1.

#include <string_view>

#include "core/files/file_ref.h"

namespace loom {

/// Between these calls, every `notBuilt` is an entry.
void traceLogInit();
void traceLogTerm();

/// Appends an entry, with the time, the versions and the files in use. False when the log is off.
bool sysTraceWrite(std::string_view label, std::string_view text);

FileRef traceLogFile();

}  // namespace loom
