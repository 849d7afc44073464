#pragma once

// What the system's loader reads of a shared object before any of its code runs.

#include <string>

namespace loom {

/// Whether the tables that the loader follows while it loads the object lie where the object maps them:
/// its dynamic section, the strings and symbols it names, the hash tables and their chains, the version
/// tables, and the places that relocations write to. The loader trusts them, and a damaged one sends it
/// outside the object or round a chain for ever. A file that is not an ELF object of this machine is left for
/// the loader to refuse.
bool elfTablesInPlace(const std::string& hostPath);

}  // namespace loom
