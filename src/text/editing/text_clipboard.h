#pragma once

#include "platform/windows/clipboard.h"
#include "text/object/text_object.h"

namespace loom {

ClipboardFormat packedTextClipboardFormat();
ClipboardFormat richTextClipboardFormat();

/// Offers the selection as plain, packed and rich text. False, with the clipboard as it was, when it is
/// empty.
bool textObjCopy(TextObject& object);
/// Replaces the selection; formatting comes along only in the display editor. False, with the text as it
/// was, when the clipboard holds no text.
bool textObjPaste(TextObject& object);

}  // namespace loom
