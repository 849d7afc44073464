#include "engine/kernel/step_guard.h"

#include <vector>

#include "engine/kernel/host.h"
#include "engine/kernel/kernel_data.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/run/host.h"
#include "engine/run/run.h"
#include "graphics/display/display_object.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/record_files.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

bool isAtStopFlag(IconId icon) {
    const StopFlag flag = engineHooks().stopFlag();
    return flag.icon == icon && exKernelState() == (flag.behind ? KernelState::Done : KernelState::Enter);
}

/// A packaged piece is only played: what it lacks cannot be filled in, so its run goes on as the learner's
/// would, and a missing movie is asked for as it plays.
bool isPlayedOnly(IconId icon) {
    const IconId content = libResolveIcon(icon);
    return rmFileIsPackaged(icon.file()) || (content && rmFileIsPackaged(content.file()));
}

/// The icon itself or one of its responses, if the next step would need content that is not there.
IconId emptyContentAt(IconId icon) {
    if (isPlayedOnly(icon)) return {};
    const IconType type = iconType(icon);
    const bool worksOnEntry = type == IconType::Calc || type == IconType::Sound || type == IconType::Movie;
    if (exKernelState() != (worksOnEntry ? KernelState::Enter : KernelState::Execute)) return {};
    if (type == IconType::Interaction) return responseHost().firstEmptyResponse(icon);
    // An icon that works on entry is looked at before its own calculation runs.
    const bool empty = worksOnEntry ? simIconIsEmptyBeforeCalc(icon) : simIconIsEmpty(icon);
    return empty ? icon : IconId();
}

/// Whether the editor asks the author to click or drag an object in the presentation window.
enum class PicksOnStage : bool { No, Yes };

/// What the piece shows, in the main window's client area.
std::vector<Rect> shownObjectRects(Window stage) {
    std::vector<Rect> rects;
    exForEachObjectUp([&](DisplayObject& object, EngineTrailer&) {
        const Rect logical = object.visualBounds();
        if (logical.empty()) return;
        const Rect client = logical.moved(-screenGetScrollOrigin());
        rects.push_back(mapWindowRect(stage, wndMainWindow(), client));
    });
    return rects;
}

/// The object that the author is to pick is not known yet, so the editor keeps clear of the whole
/// presentation, or where that leaves no room, of all the piece shows.
void keepClearOfStage(Window editor) {
    const Window stage = screenWindow();
    if (!editor || !stage) return;
    const Rect content = mapWindowRect(stage, wndMainWindow(), clientRect(stage));
    if (!dlgMoveClearOf(editor, std::span(&content, 1))) dlgMoveClearOf(editor, shownObjectRects(stage));
}

/// An editor that was open already stays where the author has put it.
void openWindow(WindowType type, IconId icon, PicksOnStage picks) {
    // Every icon has its editor in the program; an engine run without the dialogs has none to open.
    if (!windCanOpen(type)) return;
    const bool wasOpen = bool(wndFindByTypeId(type, icon.bits()));
    const Window opened = windOpen(type, icon.bits());
    if (picks == PicksOnStage::Yes && !wasOpen) keepClearOfStage(opened);
}

void openEditorOf(IconId empty, IconId context) {
    if (empty != context) {
        exRunEntry(empty).choosingTarget = true;
        openWindow(windowTypeOf(DialogId::ResponseProperties), empty, PicksOnStage::Yes);
        return;
    }
    const IconType type = iconType(empty);
    if (type == IconType::Calc) exPauseOrResume(false);
    const bool picks = type == IconType::Erase || type == IconType::Motion;
    if (const IconId content = libResolveIcon(empty))
        openWindow(windTypeForIconOpen(content), content, picks ? PicksOnStage::Yes : PicksOnStage::No);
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
