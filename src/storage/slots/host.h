#pragma once

// What the higher folders keep for each open file, told of the steps in a slot's life.

#include <cstdint>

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

}  // namespace loom
