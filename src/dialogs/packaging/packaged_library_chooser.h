#pragma once

// Find Packaged Library: asks which packaged file a piece is to read one of its libraries from, while the
// piece is packaged and the library stays in a package of its own.

#include <functional>
#include <optional>

#include "core/files/file_ref.h"
#include "storage/libraries/open_files.h"

namespace loom {

/// Packages the library at the file, reports what went wrong, and tells whether it was written.
using PackageLibraryAt = std::function<bool(const FileRef& target)>;

/// Starts in the Packages folder with the name of `preset`. OK takes a file that exists as it is; Package
/// first packages the library at the typed name, after asking before it replaces a file, and takes that
/// name once it is written, while a failure keeps the question open. Nothing when the author cancels.
std::optional<FileRef> askForPackagedLibrary(LibraryIndex library, const FileRef& preset,
                                             const PackageLibraryAt& package);

}  // namespace loom
