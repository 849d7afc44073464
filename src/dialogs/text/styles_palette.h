#pragma once

namespace loom {

/// The palette that shows which named styles the selected text uses, and applies or removes them.
void stylesPaletteRegister();

}  // namespace loom
