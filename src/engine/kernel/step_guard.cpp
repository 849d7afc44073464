#include "engine/kernel/step_guard.h"

#include "engine/kernel/host.h"
#include "engine/kernel/kernel_data.h"
#include "engine/kernel/run_table.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/run/host.h"
#include "engine/run/run.h"
#include "platform/base/not_built.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

bool isAtStopFlag(IconId icon) {
    const StopFlag flag = engineHooks().stopFlag();
    return flag.icon == icon && exKernelState() == (flag.behind ? KernelState::Done : KernelState::Enter);
}

/// The icon itself or one of its responses, if the next step would need content that is not there.
IconId emptyContentAt(IconId icon) {
    const IconType type = iconType(icon);
    const bool worksOnEntry = type == IconType::Calc || type == IconType::Sound || type == IconType::Movie;
    if (exKernelState() != (worksOnEntry ? KernelState::Enter : KernelState::Execute)) return {};
    if (type == IconType::Interaction) return responseHost().firstEmptyResponse(icon);
    return simIconIsEmpty(icon) ? icon : IconId();
}

void openWindow(WindowType type, IconId icon) {
    if (windCanOpen(type)) {
        windOpen(type, icon.bits());
    } else {
        notBuilt("the dialogs of media icons");
    }
}

void openEditorOf(IconId empty, IconId context) {
    if (empty != context) {
        exRunEntry(empty).choosingTarget = true;
        openWindow(windowTypeOf(DialogId::ResponseProperties), empty);
        return;
    }
    if (iconType(empty) == IconType::Calc) exPauseOrResume(false);
    if (const IconId content = libResolveIcon(empty)) openWindow(windTypeForIconOpen(content), content);
}

/// Nothing may take the mouse from the learner in mid-drag.
bool mustWaitForMouse() {
    kernelData().pausePending = responseHost().isTrackingMouse();
    return kernelData().pausePending;
}

}  // namespace

bool exStepGuard() {
    KernelData& kernel = kernelData();
    const IconId icon = kernel.context;
    kernel.pausePending = false;

    if (engineHooks().steppedRunStopsAt(icon) || isAtStopFlag(icon)) {
        if (!mustWaitForMouse()) exPauseOrResume(false);
        return true;
    }
    if (const IconId empty = emptyContentAt(icon); empty && empty != kernel.lastEmptyIcon) {
        if (mustWaitForMouse()) return true;
        kernel.lastEmptyIcon = empty;
        openEditorOf(empty, icon);
        return true;
    }
    if (kernel.lastEmptyIcon != icon) kernel.lastEmptyIcon = {};
    return false;
}

bool exPauseIsPending() { return kernelData().pausePending; }

void exContinueAtCalc(IconId icon) {
    if (icon == kernelData().lastEmptyIcon && iconType(icon) == IconType::Calc) exContinueAtIcon(icon);
}

void exContinueAtIcon(IconId icon) {
    if (icon != exContextIcon() || !iconIsValid(icon)) return;
    exMoveTo(icon, KernelState::Enter);
    exPauseOrResume(true);
}

}  // namespace loom
