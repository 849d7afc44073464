#pragma once

// A text as one block of bytes, for pictures, icon properties and the clipboard. See docs/file-format.md.

#include "storage/byteorder/swapper.h"
#include "storage/icons/host.h"
#include "text/object/text_object.h"

namespace loom {

struct TextPackOptions {
    /// The styles travel with the text, so that any file can take it; references to icons do not.
    bool withStyles = false;
    TextPlatform charset = TextPlatform::Own;  ///< Whose characters the text is declared to hold.
};

/// Lays the text out first. Only the whole text keeps its lines.
Bytes textObjPack(TextObject& object, TextRange range = kWholeText, TextPackOptions options = {});

/// Null for a block that is damaged or of an unknown version.
OwnedText textObjUnpack(ByteView packed, FileIndex file, Window owner = {});
/// Replaces the selection by as much as fits. False, with nothing changed, for such a block.
bool textObjInsertPacked(ByteView packed, TextObject& object);

/// The characters where they lie; nothing for such a block.
std::optional<std::string_view> textPackCharsOf(ByteView packed);
/// Brings a block of the former version up to date, noting whether its characters need mapping.
void textPackCheckHighChars(ByteSpan packed);
/// Offers every style and icon that the text names, and stores what `visit` changes. False when `visit`
/// stopped it or the block is damaged.
bool textPackForEachRef(ByteSpan packed, FileIndex file, const IconTextHost::Visitor& visit);
Error textPackSwap(Swapper& packed);

}  // namespace loom
