#pragma once

// The destination of hot text, which is edited in the Navigate dialog through an icon made for the purpose.

namespace loom {

void textLinkDialogRegister();

/// For the hot text in the middle of the selection of the text in edit.
void textLinkEdit();

}  // namespace loom
