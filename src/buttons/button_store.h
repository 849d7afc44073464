#pragma once

// Buttons by their ids: the built-in ones, and those of each open file. An id without a file names a button
// of the course.

#include <vector>

#include "buttons/built_in_buttons.h"
#include "platform/base/error.h"

namespace loom {

inline constexpr uint16_t kFirstFileButton = 100;
inline constexpr uint16_t kLastFileButton = 65534;
/// Where the lists of older versions began to number custom buttons.
inline constexpr uint16_t kOldFirstFileButton = 39;
/// This item of a file's button list holds the version, and the number that was given out last.
inline constexpr uint16_t kButtonListHeaderItem = 1;
inline constexpr uint16_t kButtonListVersion = 6;

/// The file whose records and text styles the button uses.
FileIndex buttonFileOf(ButtonId id);

bool buttonExists(ButtonId id);
std::optional<ButtonRecord> buttonGetRecord(ButtonId id);
/// Empty for a button that has none.
ButtonInfo buttonGetInfo(ButtonId id);
std::optional<ButtonDefinition> buttonGet(ButtonId id);
/// In stored order.
std::vector<ButtonId> buttonsOfFile(FileIndex file);

/// Stores a button under a fresh number, as yet unused. A failure is reported to the user and stores nothing.
std::optional<ButtonId> buttonAdd(const ButtonDefinition& button);
/// Keeps the use count, and frees the picture and sounds that the button no longer has.
Error buttonReplace(ButtonId id, const ButtonDefinition& button);
/// With its picture and sounds.
void buttonDelete(ButtonId id);

/// How many Button responses show it. Built-in buttons are not counted.
inline int buttonUseCountOf(ButtonId id) { return buttonGetInfo(id).useCount; }
void buttonChangeUseCount(ButtonId id, int by);

/// The bytes that it takes in its file.
size_t buttonDataSize(ButtonId id);

/// Marks exactly the text styles that labels use, so that the file keeps them.
void buttonMarkLabelStyles(FileIndex file);
/// The buttons whose labels use a text style, each once for every such state.
std::vector<ButtonId> buttonStyleUsers(FileIndex file, uint16_t styleNumber);

}  // namespace loom
