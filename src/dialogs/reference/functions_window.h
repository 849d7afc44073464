#pragma once

#include "storage/libraries/open_files.h"

namespace loom {

/// The Functions window, where the author looks up what a calculation can call.
void functionsWindowRegister();
/// That library is closing: a window that showed its functions shows all system functions.
void functionsCategoryReset(LibraryIndex library);

}  // namespace loom
