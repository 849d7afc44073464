#pragma once

// Where a packaged file goes, for the Package commands and the packaging functions alike.

#include <optional>

#include "core/files/file_ref.h"
#include "storage/packaging/packager.h"

namespace loom {

/// The file with the extension of a packaged piece ("c6r", or "exe" with a player) or library ("c6e").
FileRef packDefaultTarget(const FileRef& file, FileIndex slot, bool withoutRuntime);

/// Starts from the default target; unless default names are used the author is asked, and may cancel.
std::optional<FileRef> sfAskPackageTarget(const FileRef& file, FileIndex slot, bool defaultNames,
                                          bool withoutRuntime);
/// The same, and the target may be neither the open file nor the engine's state file (alert 37), and an
/// existing one must take writing and be open nowhere else (reported as access denied). Nothing after an
/// alert or a cancel.
std::optional<FileRef> sfChoosePackageTarget(const FileRef& file, FileIndex slot, bool defaultNames,
                                             bool withoutRuntime);

}  // namespace loom
