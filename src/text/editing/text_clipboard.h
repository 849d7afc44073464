#pragma once

#include <functional>
#include <string_view>

#include "platform/windows/clipboard.h"
#include "text/object/text_object.h"

namespace loom {

ClipboardFormat packedTextClipboardFormat();
ClipboardFormat richTextClipboardFormat();

/// What became of rich text from another program, pasted into a text object.
enum class RichTextPaste : uint8_t {
    Pasted,
    Refused,   ///< Nothing more is pasted: the author cancelled, or a failure has been told.
    NotTaken,  ///< The text comes in another form.
};
/// Brings the whole document in: its first page at the insertion point, and what the display editor makes of
/// the pages after it. Without one only the first page is pasted.
using RichTextImporter = std::function<RichTextPaste(TextObject& object, std::string_view rtf)>;
void setRichTextImporter(RichTextImporter importer);

/// Offers the selection as plain, packed and rich text. False, with the clipboard as it was, when it is
/// empty.
bool textObjCopy(TextObject& object);
/// Replaces the selection; formatting comes along only in the display editor. False, with the text as it
/// was, when the clipboard holds no text.
bool textObjPaste(TextObject& object);

}  // namespace loom
