#pragma once

#include <string>

#include "platform/base/error.h"

namespace loom {

/// The words for an error code, such as "disk is full"; "unknown error (9999)" for one without any.
std::string fileErrorText(Error error);

}  // namespace loom
