#pragma once

namespace loom {

/// Gives the main window its toolbar.
bool toolbarInit();

}  // namespace loom
