#pragma once

// Printing the properties of icons as their property dialogs show them: for each icon a heading, then a line
// for every option of the dialog that is set and every field that holds something, in the dialog's own words.

#include <span>

#include "core/ids.h"

namespace loom {

/// On the current print job.
void printIconProperties(std::span<const IconId> icons);

}  // namespace loom
