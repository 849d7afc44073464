#pragma once

namespace loom {

/// Gives the framework the handlers of this folder's dialogs, and the lower folders their hooks.
void dialogsStartUp();
void dialogsShutDown();

}  // namespace loom
