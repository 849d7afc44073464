#pragma once

// Paste Special: the author chooses the form in which the clipboard comes into the display being edited.

namespace loom {

/// Lists the forms that the clipboard holds, the one that Paste takes first selected, and pastes in the
/// form chosen. With none, it tells so as Paste does.
void pasteSpecialCommand();

}  // namespace loom
