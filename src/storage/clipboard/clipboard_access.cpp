/*
 * Picks a format from those present on the clipboard, and replaces the clipboard's contents with
 * text.
 */
#include "storage/clipboard/clipboard_access.h"

#include <algorithm>

namespace loom {

ClipboardFormat clipboardFindFormat(std::initializer_list<ClipboardFormat> wanted) {
    const std::vector<ClipboardFormat> present = clipboardFormats();
    const auto found = std::ranges::find_first_of(present, wanted);
    return found == present.end() ? ClipboardFormat::None : *found;
}

void clipboardPutText(Window owner, std::string_view text) {
    // Emptying comes first, so that no other format of the earlier contents stays beside the text.
    emptyClipboard(owner);
    setClipboardData(ClipboardFormat::Text, ByteWriter().text(text).take());
}

}  // namespace loom
