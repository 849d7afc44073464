#pragma once

// The author hears, once for each folder, that modules there are not loaded because other users may
// change them.

namespace loom {

void unsafeModuleAlertsStart();
void unsafeModuleAlertsEnd();

}  // namespace loom
