#pragma once

// The dialog in which the author gives the functions of a user-code library that does not describe them:
// a name (and "=entry" when the library's symbol is another), the argument and result types, a description.

#include <string>

#include "core/ids.h"

namespace loom {

/// Loads as many as the author gives until Done. True when at least one was added to the file.
bool ucdDescribeByHandDialog(FileIndex file, const std::string& library);

void undescribedLibraryRegister();

}  // namespace loom
