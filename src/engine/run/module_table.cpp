/*
 * Lists the runtime modules with their identifiers and passes changes made while authoring on to
 * the modules of an active run. Newly inserted icons get their run-table entries before the
 * broadcast, since modules may look those up while handling it.
 */
#include "engine/run/module_table.h"

#include <algorithm>

#include "engine/erasing/display_sequence.h"
#include "engine/executors/sprite_media_state.h"
#include "engine/executors/video_host.h"
#include "engine/input/cursor_areas.h"
#include "engine/input/hot_keys.h"
#include "engine/input/time_out.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/flow_queue.h"
#include "engine/kernel/run_table.h"
#include "engine/navigation/found_pages.h"
#include "engine/navigation/page_history.h"
#include "engine/presentation/presentation_modules.h"
#include "engine/responses/judging.h"
#include "engine/responses/perpetual_responses.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/run/misc_state.h"
#include "engine/run/run.h"
#include "engine/run/session.h"
#include "engine/sound/sound_playback.h"
#include "engine/state/runtime_tasks.h"
#include "engine/state/score.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/variables.h"

namespace loom {

std::span<const ModuleEntry> runtimeModules() {
    // Static, so the span handed out stays valid after the call. It is built on the first call,
    // which also creates those modules that are static objects inside their own functions, as the
    // miscellany module is. A new module needs a line here to be part of the list.
    static const ModuleEntry table[] = {
        {ModuleId::Kernel, kernelModule()},
        {ModuleId::Session, sessionModule()},
        {ModuleId::Tasks, exModTasks()},
        {ModuleId::Tracking, exModTracking()},
        {ModuleId::Responses, responsesModule()},
        {ModuleId::Judging, judgingModule()},
        {ModuleId::RunTable, runTableModule()},
        {ModuleId::Branches, branchesModule()},
        {ModuleId::Variables, exModVariables()},
        {ModuleId::Sequence, sequenceModule()},
        {ModuleId::HotKeys, hotKeysModule()},
        {ModuleId::Sprites, exModSprites()},
        {ModuleId::Window, windowModule()},
        {ModuleId::MenuBar, menuBarModule()},
        {ModuleId::Video, exModVideo()},
        {ModuleId::Sound, exModSound()},
        {ModuleId::Scoring, exModScore()},
        {ModuleId::Cursors, cursorsModule()},
        {ModuleId::Clocks, timeOutModule()},
        {ModuleId::FlowQueue, flowQueueModule()},
        {ModuleId::History, historyModule()},
        {ModuleId::Hyperlinks, hyperlinksModule()},
        {ModuleId::Miscellany, miscellanyModule()},
        {ModuleId::Selection, selectionModule()},
    };
    return table;
}

bool AuthoringChange::removes(IconId candidate) const {
    // Only an exact entry counts: an icon inside a removed one is reported only if the list names
    // it too.
    return std::ranges::find(removed, candidate) != removed.end();
}

void exBroadcastEvent(const AuthoringChange& change) {
    // Without an active run there is no runtime state to adjust, so the change is dropped, not
    // kept for the next run.
    if (!exRunIsActive()) return;
    // Before any module sets up what has been added, such as a response of the waiting interaction.
    if (change.kind == AuthoringChange::Kind::IconsInserted) exRunEntriesInit(change.icon);
    // Reached for every kind of change, insertions included; each module's authoringChanged has to
    // sort out which kinds concern it.
    exBroadcast(&RuntimeModule::authoringChanged, change);
}

}  // namespace loom
