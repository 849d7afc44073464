#pragma once

// Button lists of older versions (1 to 5), brought to the current one when a file is loaded, one
// version at a time. Each step marks the file modified; the file reaches disk when it is saved.

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// 1 for a two-byte header item, else the version that the header item holds; the current version for a
/// list without a readable header item.
int buttonListVersion(FileIndex file);

/// Converts an older list, then gives every button without its information record a rebuilt one. A list
/// of version 1 cannot be converted: the author is told, and the answer is `FileTooOld`.
Error buttonConvertFile(FileIndex file);

/// Gives every button of the file that has no information record one made from its record; the author is
/// told once that names were lost.
void buttonRebuildMissingInfo(FileIndex file);

}  // namespace loom
