/*
 * Listens to the engine at each icon and decides two things: what to write to the trace, and
 * whether a stepped run pauses there. An icon that is reached is not traced at once but kept as
 * pending; the next event, script call or trace text writes it first, which keeps the lines in the
 * order of the run. All of this rests on one record, which a reset run starts afresh and
 * debugSetStep prepares before a paused run goes on.
 */
#include "dialogs/control_panel/stepping.h"

#include <algorithm>

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "dialogs/control_panel/control_panel.h"
#include "engine/kernel/kernel.h"
#include "engine/run/host.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/knowledge_objects.h"

namespace loom {
namespace {

enum Text { kTypeCodesText = 9930, kEnterText, kExitText, kCalledText, kReturnedText, kBypassedText };

struct Stepping {
    StepKind kind = StepKind::None;
    IconId steppedIcon;  ///< Where the step began; none before the piece's first icon.
    IconId untraced;     ///< Reached, but perhaps not to be entered until the author says so.
    IconId lastLeft;
} stepping;

bool isTop(IconId icon) { return icon.number() == kTopIconNumber; }
bool isScript(IconId icon) {
    return iconType(icon) == IconType::Calc && iconGetInfo(icon, sel::kCalcIsFunction);
}

/// The icons that have others within them, and so are both entered and left.
bool debugIsStepIcon(IconId icon) {
    return iconIsContainer(icon) || iconType(icon) == IconType::Interaction ||
           iconType(icon) == IconType::Decision;
}

void controlPanelTraceIcon(IconId icon, std::string_view note) {
    if (!controlPanelIsTracing() || !iconIsValid(icon) || wizHidesIcon(icon)) return;
    const std::vector<std::string_view> codes = strSplit(strLoadText(kTypeCodesText), ' ');
    // Icon types count from 1, so type 1 takes the first code; script icons share the Calc type
    // and take the last code instead.
    const std::string_view code = isScript(icon) ? codes.back() : codes[size_t(raw(iconType(icon)) - 1)];
    // An icon with three ancestors is traced at level 2.
    const auto level = std::ranges::distance(iconAncestors(icon)) - 1;
    controlPanelTraceLine(fmtPrintf("%d:%s:%s %s", level, code, titleGet(icon), note));
}

[[gnu::noinline]] void traceEntryOf(IconId icon) {
    if (!controlPanelIsTracing()) return;
    if (isScript(icon)) return controlPanelTraceIcon(icon, strLoadText(kBypassedText));
    controlPanelTraceIcon(icon, debugIsStepIcon(icon) ? strLoadText(kEnterText) : "");
}

/// The icon that was reached last has begun its work. Mostly there is none: a script icon's call comes here
/// twice.
void traceEntry() {
    if (const IconId icon = std::exchange(stepping.untraced, {})) traceEntryOf(icon);
}

void traceExit(IconId icon) {
    // Both Done and Leave can report the same icon; remembering the last one left keeps its exit
    // to one line. Reaching any icon in debugAtIcon clears the memory, so a later pass is traced
    // again.
    if (debugIsStepIcon(icon) && std::exchange(stepping.lastLeft, icon) != icon)
        controlPanelTraceIcon(icon, strLoadText(kExitText));
}

[[gnu::noinline]] void traceScriptLine(IconId script, bool entering) {
    controlPanelTraceIcon(
        script, fmtPrintf(strLoadText(entering ? kCalledText : kReturnedText), titleGet(exprCurrentIcon())));
}

/// Called twice in every call of a script icon, which a loop can make many times.
void traceScriptCall(IconId script, bool entering) {
    traceEntry();
    if (controlPanelIsTracing()) traceScriptLine(script, entering);
}

bool stepEndsAt(IconId reached) {
    if (stepping.kind == StepKind::None) return false;
    // The step began before the first icon, so the first one reached becomes its start and does
    // not end it.
    if (!stepping.steppedIcon) {
        stepping.steppedIcon = reached;
        return false;
    }
    // For Over, the parent is tested: icons nested deeper in the stepped one run on, while the
    // stepped icon itself, reached again, ends the step.
    return stepping.kind == StepKind::Into || !iconIsWithin(iconParent(reached), stepping.steppedIcon);
}

bool debugAtIcon(IconId icon) {
    const KernelState state = exKernelState();
    // Entering the icon that is already pending, as after debugStartRun, must not trace it as
    // begun yet.
    if (state != KernelState::Enter || icon != stepping.untraced) traceEntry();
    if (exIsEnded()) return stepping.kind != StepKind::None;
    if (isTop(icon)) return false;
    if (state == KernelState::Done || state == KernelState::Leave) traceExit(icon);
    if (state != KernelState::Enter) return false;

    stepping.untraced = icon;
    stepping.lastLeft = {};
    controlPanelSetOutdated();
    return stepEndsAt(icon);
}

}  // namespace

void debugInit() {
    stepping = {};
    engineHooks().steppedRunStopsAt = debugAtIcon;
    engineHooks().traceScriptIcon = traceScriptCall;
    engineHooks().trackingTraceLine = controlPanelTraceLine;
    sysfnBind(SysFn::Trace, [](std::string_view text) {
        controlPanelTraceScript(text);
        return 0;
    });
}

void debugStartRun() {
    // A run about to enter an icon has that icon pending from the start, so its entry is not lost.
    stepping = {.untraced = exKernelState() == KernelState::Enter ? debugStartIcon() : IconId()};
    controlPanelSetOutdated();
}

void debugSetStep(StepKind kind) {
    stepping.kind = kind;
    stepping.steppedIcon = debugStartIcon();
}

IconId debugStartIcon() { return isTop(exContextIcon()) ? IconId() : exContextIcon(); }

void controlPanelTraceScript(std::string_view text) {
    // The pending icon is written first, so the text stands below the icon that produced it.
    traceEntry();
    controlPanelTraceLine("-- " + std::string(text));
}

}  // namespace loom
