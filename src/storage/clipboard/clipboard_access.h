#pragma once

// What the editors ask of the clipboard beyond the single steps of platform/windows/clipboard.h.

#include <initializer_list>
#include <string_view>

#include "platform/windows/clipboard.h"

namespace loom {

/// The first format, in the clipboard's own order, that is among `wanted`; None when there is none.
ClipboardFormat clipboardFindFormat(std::initializer_list<ClipboardFormat> wanted);

inline bool clipboardHasFormat(std::initializer_list<ClipboardFormat> wanted) {
    return clipboardFindFormat(wanted) != ClipboardFormat::None;
}

/// Makes the text all that the clipboard holds. The owner is the main window.
void clipboardPutText(Window owner, std::string_view text);

}  // namespace loom
