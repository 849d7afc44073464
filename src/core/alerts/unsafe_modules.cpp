#include "core/alerts/unsafe_modules.h"

#include "core/alerts/alerts.h"
#include "platform/system/shared_library.h"
#include "platform/text/code_page.h"

namespace loom {

void unsafeModuleAlertsStart() {
    // Modules are looked for while the program starts and in the middle of commands, so the alert waits
    // for the idle loop.
    setUnsafeModuleListener([](const std::string& hostFolder) {
        alertDefer(Alert::UnsafeModuleFolder, 0, fromUtf8(hostFolder));
    });
}

void unsafeModuleAlertsEnd() { setUnsafeModuleListener({}); }

}  // namespace loom
