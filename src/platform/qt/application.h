#pragma once

namespace loom {

/// Creates the Qt application unless there is one. Fonts, artwork and the style's colours need it even
/// where no window is ever shown. It stays until the process ends.
void ensureQtApplication();

}  // namespace loom
