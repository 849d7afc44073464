#include "toolkit/dialog/calculation_windows.h"

#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {

bool applyCalculationWindows() {
    for (const WindowEntry& entry : wndEntries()) {
        if (entry.type != WindowType::Calculation) continue;
        const bool refused = dlgDispatch(entry.window, {DlgEventCode::AskToApply}) != 0;
        if (refused) return false;
    }
    return true;
}

}  // namespace loom
