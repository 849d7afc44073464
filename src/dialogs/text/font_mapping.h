#pragma once

// Font Mapping: in which texts characters are translated between the platforms, and the font map file.

namespace loom {

void fontMappingRegister();

/// After the translation of titles or calculations changed: every window that shows such text shows it anew.
void fontMapRefreshWindows();

}  // namespace loom
