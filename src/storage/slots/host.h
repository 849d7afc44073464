#pragma once

// What the higher folders keep for each open file, told of the steps in a slot's life; and who converts the
// files of the previous generation, which the record manager refuses as too old. Those are never opened
// themselves: the converter copies one into a new file that the author chooses, and opens that.

#include <cstdint>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

class FileSlotPart {
public:
    virtual ~FileSlotPart() = default;

    /// From `fileSlotCreate`, once icons 1 to 3 exist.
    virtual void fileCreated(FileIndex) {}
    /// From `fileSlotAfterLoad`. An error ends the opening.
    virtual Error fileLoaded(FileIndex) { return Error::None; }
    /// From `fileSlotFlush`, after the icons are written and before the header record is: records and
    /// header words may still be changed. An error ends the flush.
    virtual Error fileFlushing(FileIndex) { return Error::None; }
    /// From `fileSlotFree`, also when the opening failed before `fileLoaded` came.
    virtual void fileFreeing(FileIndex) {}
};

/// The parts are told in this order.
enum class FilePartRole : uint8_t {
    FontMap,     ///< Writes the font map of the current course.
    TextStyles,  ///< Sets up, loads, writes and frees the text-style table.
    Cursors,     ///< Creates the handles of the custom cursors.
    Buttons,     ///< Builds the standard buttons.
    UserCode,    ///< Clears header words `UserCode13` to `UserCode16` of a file without user-code functions.
    Upgrade,     ///< Loads only files of an older version; without it they are refused as too old.
    Variables,   ///< Loads, writes and drops the variable name index of the current course.
    Count,
};

/// `part` must live until it is replaced; null removes it.
void installFileSlotPart(FilePartRole role, FileSlotPart* part);

/// The author cancelled the choice of the file to convert into. The code is that of the file dialog.
inline constexpr Error kNameNotChosen = Error(100);

enum class OldFileKind : uint8_t { Course, Library, Model };

class OldFileConverter {
public:
    virtual ~OldFileConverter() = default;

    /// Copies the file to a new one, converts the copy and leaves it open and loaded in the slot, which
    /// must be closed. `file` becomes the new file's reference. The original is only read. On a failure
    /// after the copy, the copy is closed and deleted again.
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
