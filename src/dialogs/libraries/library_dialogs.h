#pragma once

// Library Links, and the windows that tell about the links of one icon.

namespace loom {

void libraryDialogsRegister();

}  // namespace loom
