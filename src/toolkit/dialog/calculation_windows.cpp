#include "toolkit/dialog/calculation_windows.h"

#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {

bool applyCalculationWindows(std::optional<FileIndex> file, CalcApply how) {
    for (const WindowEntry& entry : wndEntries()) {
        if (entry.type != WindowType::Calculation || (file && IconId(entry.id).file() != file)) continue;
        const bool refused = how == CalcApply::Asking
                                 ? dlgDispatch(entry.window, {DlgEventCode::AskToApply}) != 0
                                 : dlgDispatch(entry.window, {DlgEventCode::ApplyWithoutAsking}) == 0;
        if (refused) return false;
    }
    return true;
}

}  // namespace loom
