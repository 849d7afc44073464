#pragma once

#include "platform/windows/window_handle.h"
#include "text/styles/style_table.h"

namespace loom {

/// Define Styles. Its user value is the root icon of the file.
void defineStylesRegister();

/// Text Style References. The maps that it opens stay behind `owner`.
void styleReferencesDialog(TextStyleId style, Window owner);

}  // namespace loom
