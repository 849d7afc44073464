#pragma once

// Files of the previous generation, which the record manager refuses as too old. They are never opened
// themselves: a converter above copies one into a new file that the author chooses, and opens that.

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// The author cancelled the choice of the file to convert into. The code is that of the file dialog.
inline constexpr Error kNameNotChosen = Error(100);

enum class OldFileKind : uint8_t { Course, Library, Model };

class OldFileConverter {
public:
    virtual ~OldFileConverter() = default;

    /// Copies the file to a new one, converts the copy and leaves it open and loaded in the slot, which
    /// must be closed. `file` becomes the new file's reference. The original is only read.
    virtual Error convertOldFile(FileRef& file, FileIndex slot, OldFileKind kind) = 0;
};

/// Null while nobody converts; such files are then refused.
OldFileConverter* oldFileConverter();
void setOldFileConverter(OldFileConverter* converter);

/// False when the author cancelled the choice of the new file, or the conversion.
inline bool oldFileErrorIsReported(Error error) {
    return error != kNameNotChosen && error != Error::Cancelled && error != Error::SaveCancelled;
}

}  // namespace loom
