#pragma once

namespace loom {

/// Tells storage how to walk and convert compiled code and how to keep variables. Comes after the symbol
/// dictionary in the start-up order, and before anything binds a function or opens a file.
void languageInit();

/// Unbinds all functions and variables. Comes after the last file is closed.
void languageTerm();

}  // namespace loom
