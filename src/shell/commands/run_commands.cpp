// The Control menu, and the windows of a run.
#include "dialogs/control_panel/control_panel.h"
#include "dialogs/control_panel/stepping.h"
#include "engine/controls/entry_fields.h"
#include "engine/jumps/jump_stack.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/presentation/host.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/module_table.h"
#include "engine/run/run.h"
#include "graphics/display/display_list.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/screen/presentation_screen.h"
#include "mapwin/map/marks.h"
#include "platform/base/scope.h"
#include "shell/app/course_host.h"
#include "shell/commands/command_table.h"
#include "storage/records/record_cache.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/full_screen.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

bool canRunFromFlag(Now now) { return freeCourseHasIcons(now) && now.flowline.startFlagPlaced; }
bool canStop(Now now) { return freeCourseHasIcons(now) && now.run.presentationOpen; }

/// Does `start` once everything that is being edited has been stored.
void startRunning(const std::function<void()>& start) {
    // The starting flag stays set while edits are stored and the run is started. The scope guard
    // clears it on each way out, also when an edit is not stored or start returns early.
    cmdSetRunStarting(true);
    const ScopeExit done([] { cmdSetRunStarting(false); });
    // The order matters: when closeEditedIcon gives false, applyCalculationWindows is not called.
    // If either gives false, the toolbox stays open and start is not called.
    if (presentationHooks().closeEditedIcon() && applyCalculationWindows()) {
        presentationHooks().closeToolbox();
        start();
    }
}

/// A presentation that fills the screen has the menu bar over it only while it is paused.
void followWithMenuBar(bool paused) {
    if (!wndMainIsMaximized() || !wndptNeedsFullScreen()) return;
    if (wndptCaptionHidden() != paused) wndptSetMenuBarShown(paused);
}

// Unlike continueRun, this gives up the place where the run stands and begins at from. A plain
// restart passes StepKind::None, which replaces a step kind set earlier.
void cmdRestart(RunStart from, StepKind step = StepKind::None) {
    startRunning([from, step] {
        menuCloseToolWindow(WindowType::AlignPalette);
        // The caches and the jump stack are emptied before the reset, so that the new run does not
        // begin with what the last one left in them.
        rmPurgeAll();
        cacheFlush();
        jumpStackClear();
        // simShow is not reached when the reset fails. If either fails, no module is resumed, but
        // the caches and the jump stack are already empty by then.
        if (!exRunReset(from) || !simShow()) return;
        debugStartRun();
        // The step kind has to be set before the modules resume, or they would go on under the
        // previous one.
        debugSetStep(step);
        exBroadcast(&RuntimeModule::resume);
        followWithMenuBar(false);
        exInvalidateAll();
        exUpdateScreen();
    });
}

/// The top of the course while the flag is not placed.
RunStart startFlagPosition() {
    const MarkedIcon flag = mapMarkIcon(MapMark::StartFlag);
    return {flag.icon, flag.after};
}

void restartFromTop() { cmdRestart({}); }
void restartFromFlag() { cmdRestart(startFlagPosition()); }

// This pauses and does not end the run, so continueRun can go on from the same place. The Stop
// command runs simCloseAll instead.
void cmdStopPresentation() {
    simShow();
    exPauseOrResume(false);
    presentationHooks().showAreas({ShownAreas::Mode::Shown, exCurrentInteraction()});
    followWithMenuBar(true);
}

// Goes on from where the run stands, without exRunReset. The step kind is set and the marks of
// editing are taken away before the run resumes, and the closing exStepOnce moves it on at once.
void continueRun(StepKind step) {
    startRunning([step] {
        if (!simShow()) return;
        debugSetStep(step);
        presentationHooks().showAreas({});
        presentationHooks().deselectEditedObjects();
        exPauseOrResume(true);
        followWithMenuBar(false);
        exStepOnce();
    });
}

// With no presentation open, playing is false, so this goes to continueRun, which opens the
// window. That is how a run left paused by reset gets going.
void cmdPlayPause(const CommandCall& call) {
    call.now.run.playing ? cmdStopPresentation() : continueRun(StepKind::None);
}

// There are three cases. A playing run only gets the new step kind, a run that stands in an open
// presentation is continued, and otherwise the course restarts from the top with the step kind
// already set.
void cmdStep(const CommandCall& call) {
    const StepKind step = call.command == Command::StepInto ? StepKind::Into : StepKind::Over;
    if (call.now.run.playing) return debugSetStep(step);
    // A step goes on from where the run stands only while its presentation is open.
    const bool standing = debugStartIcon() || exIsEnded();
    if (standing && call.now.run.presentationOpen) return continueRun(step);
    cmdRestart({}, step);
}

/// Takes the run to a start, and leaves it paused there.
void reset(RunStart from) {
    // In contrast to cmdRestart, this neither shows the window nor empties the caches. The trace
    // is cleared only after a successful reset, so a failed one leaves it readable.
    startRunning([from] {
        if (!exRunReset(from)) return;
        exPauseOrResume(false);
        debugStartRun();
        controlPanelClearTrace();
    });
}

// Gives the one icon that owns all selected and shown objects, or current when there is none or
// more than one. Two selected objects of icon 7 give 7, while one of icon 7 and one of icon 9 give
// current.
IconId menuSelectedDisplayIcon(IconId current) {
    IconId selected;
    for (const DisplayObject& object : screenList().backToFront()) {
        const EngineTrailer* trailer = exTrailer(object);
        if (!trailer || !object.isSelected() || !object.isShown()) continue;
        if (selected && selected != trailer->icon) return current;
        selected = trailer->icon;
    }
    return selected ? selected : current;
}

}  // namespace

RunState readRunState() {
    RunState run;
    run.presentationOpen = bool(simGetWindow());
    // A closed presentation counts as not playing, whatever exIsPaused says.
    run.playing = run.presentationOpen && !exIsPaused();
    run.ended = exIsEnded();
    // At the top icon currentIcon stays empty. It has to be set before selectedIcon, which falls
    // back on it.
    if (exCurrentIcon().number() != kTopIconNumber) run.currentIcon = exCurrentIcon();
    if (run.presentationOpen) run.selectedIcon = menuSelectedDisplayIcon(run.currentIcon);
    run.canUndoMove = simSelectedObjectValid();
    // The pointer refers to the engine's own text target, so it is taken only while there is an
    // entry field for commands to go to.
    if (exEntryCommandTarget()) run.entryField = &exEntryTextTarget();
    return run;
}

CommandTable runCommands() {
    using enum Command;
    // A row holds its commands, the rule for offering them, the action and, in some rows, the rule
    // for the check mark.
    static const CommandDef table[] = {
        {Restart, freeCourseHasIcons, restartFromTop},
        {PanelRestart, freeCourseHasIcons, restartFromTop},
        {RestartFromFlag, canRunFromFlag, restartFromFlag},
        {PlayPause, freeCourseHasIcons, cmdPlayPause},
        {PanelPlayPause, freeCourseHasIcons, cmdPlayPause},
        {Stop, canStop, simCloseAll},
        {Presentation, courseIsFree, toggling(WindowType::Presentation), whileOpen<WindowType::Presentation>},

        {Reset, freeCourseHasIcons, [] { reset({}); }},
        {ResetToFlag, canRunFromFlag, [] { reset(startFlagPosition()); }},
        {{StepInto, StepOver}, freeCourseHasIcons, cmdStep},
        {ControlPanel, freeCourseHasIcons, toggling(DialogId::ControlPanel),
         whileOpen<DialogId::ControlPanel>},
        {ShowControlPanel, freeCourseHasIcons, toggling(DialogId::ControlPanel)},
    };
    return table;
}

}  // namespace loom
