#pragma once

// "Properties: Image": the one selected image of the display being edited. Every change shows at once; OK
// keeps them, any other way of closing puts the image back as it was when the dialog opened.

namespace loom {

/// Opens the dialog for the selected image; false when no image alone is selected.
bool imagePropertiesOpen();

}  // namespace loom
