#pragma once

// The desktop's clipboard. Other programs see `Text` as UTF-8 with LF line ends, `Dib` and `Bitmap` as an
// image, and a registered format under its name. `MetafilePicture` stays inside the program.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/windows/message.h"

namespace loom {

/// The same name gives the same format for as long as the program runs. `None` once every number from
/// 0xC000 up has a name: a new one is not registered.
ClipboardFormat registerClipboardFormat(std::string_view name);

/// Empties the clipboard and makes `owner` its owner. The previous owner is sent `Msg::DestroyClipboard`,
/// as it is when another program takes the clipboard.
void emptyClipboard(Window owner);
/// None when the contents are another program's.
Window clipboardOwner();

/// Adds a format after `emptyClipboard`, or supplies one that was promised. `Text` is in the program's code
/// page with CR LF line ends, and ends at a NUL if it has one. `Dib` and `Bitmap` are both a packed DIB.
/// `MetafilePicture` is the 16 bytes of a `MetafilePicture`; the clipboard then owns its metafile, and
/// deletes it with the contents.
void setClipboardData(ClipboardFormat format, Bytes data);
/// Adds a format without its data. The owner is sent `Msg::RenderFormat` when they are first wanted, and
/// `Msg::RenderAllFormats` before it is destroyed.
void promiseClipboardData(ClipboardFormat format);

/// In the order in which they were put there, or in which another program offers them.
std::vector<ClipboardFormat> clipboardFormats();
bool isClipboardFormatAvailable(ClipboardFormat format);
/// `Text` comes with a NUL at its end.
std::optional<Bytes> clipboardData(ClipboardFormat format);

}  // namespace loom
