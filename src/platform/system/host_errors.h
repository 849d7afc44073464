#pragma once

// For the sources of this folder: the host's error numbers as the program's own.

#include <string>

#include "platform/base/error.h"

namespace loom {

Error errorFromHost(int number);

/// The error of the system call that has just failed.
Error lastHostError();

/// The same for a call on a path; tells a missing file from a missing folder.
Error lastHostError(const std::string& hostPath);

}  // namespace loom
