#pragma once

// The seam through which tests make the disk fail. Tests use it by way of support/file_faults.h.

#include <cstdint>
#include <functional>

#include "platform/base/error.h"

namespace loom {

/// Everything that changes what is on the disk.
enum class FileChange : uint8_t { Create, Write, SetSize, Flush, Rename, Remove };

struct FileFault {
    Error error = Error::None;  ///< Anything else keeps the change from being made, and is its result.
    bool torn = false;          ///< A failing write still stores the first half of its bytes.
};

using FileFaultSource = std::function<FileFault(FileChange)>;

/// Sets who is asked before every change, and returns the previous source.
FileFaultSource setFileFaultSource(FileFaultSource source);

/// Asks the source, if there is one.
FileFault nextFileFault(FileChange change);

}  // namespace loom
