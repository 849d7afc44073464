#pragma once

// What the system's loader reads of a shared object before any of its code runs.

#include <string>

namespace loom {

/// Whether the tables that the loader follows while it loads the object lie where the object maps them, in
/// memory that may be read: its program header table and property notes, its dynamic section with the size
/// of each table it names, the strings and symbols it names, the hash tables and their chains, the version
/// tables, which no relocation may write over, the places that relocations write to, and the code that
/// runs as it loads and unloads, which the file must hold. The loader trusts them, and a damaged one sends
/// it outside the object or round a chain for ever. A file that is not an ELF object of this machine is left
/// for the loader to refuse.
bool elfTablesInPlace(const std::string& hostPath);

}  // namespace loom
