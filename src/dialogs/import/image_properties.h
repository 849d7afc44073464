#pragma once

// "Properties: Image": the one selected image of the display being edited. Every change shows at once; OK
// keeps them, any other way of closing puts the image back as it was when the dialog opened.

namespace loom {

/// Opens the dialog for the selected image; false when no image alone is selected. For an image just
/// inserted, what OK keeps belongs to the insertion, so that one Undo takes the new image away.
bool imagePropertiesOpen(bool justInserted = false);

}  // namespace loom
