/*
 * Keeps a running piece in step with the author's edits by sorting each change by its kind and
 * redoing as little as that kind allows. Removed responses are taken down, while an inserted one,
 * one with new options or a retitled Conditional is taken down completely and built again from its
 * stored settings. Other changes only refit a button, the hot keys or a frame. What is rebuilt
 * depends on whether the response's interaction is the one waiting and whether a perpetual
 * response is in force, so both are read before anything is taken down.
 */
#include "engine/responses/response_edits.h"

#include "components/events/plugin_events.h"
#include "engine/controls/entry_fields.h"
#include "engine/controls/match_marks.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/input/cursor_areas.h"
#include "engine/input/hot_keys.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/responses/host.h"
#include "engine/responses/interaction.h"
#include "engine/responses/perpetual_responses.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/responses/response_type.h"
#include "engine/run/run.h"
#include "engine/run/runtime_module.h"
#include "engine/tracking/live_expressions.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

bool areasAreShown() { return exShownAreas().mode == ShownAreas::Mode::Shown; }

/// Its type may have been another, whose things it must lose as well.
void takeDownAsAnyType(IconId response) {
    exTakeDownResponse(response);
    // Goes through the kinds by number from TextEntry to Event, so these must stay consecutive.
    // Each type's leave is also called for responses that never were of that type and has to put
    // up with it.
    for (int type = raw(AttachKind::TextEntry); type <= raw(AttachKind::Event); ++type) {
        responseTypeFor(AttachKind(type)).leave(response);
    }
}

// The field belongs to the interaction, not to one Text Entry, so callers first find out whether
// any such response is left.
void fitEntryField(IconId interaction, bool wanted) {
    if (!wanted) return exObjectErase(interaction, ObjectNumber::EntryField);
    exEntryFieldShow(interaction);
    exEntryFieldSetState(interaction, !exIsPaused());
    exEntryFieldSetFrame(interaction, areasAreShown());
}

void showForEditing(IconId response) {
    respDispatch(response, &ResponseType::showArea);
    if (DisplayObject* area = exFindObject(response, ObjectNumber::Button)) area->setSelected(true);
}

void setUpAgain(IconId response) {
    const IconId interaction = iconParent(response);
    const bool waits = interaction == exWaitingInteraction();
    // Perpetual is judged by the new option, being in force by the state before the edit. A
    // response that has just lost the option, in an interaction that is not waiting, is therefore
    // taken down and not set up again.
    const bool staysInForce = respIsPerpetual(response) && (waits || exIsPerpetualInForce(response));
    const bool wasShown = exObjectExists(response, ObjectNumber::Button);
    takeDownAsAnyType(response);
    // The run table has its own copy of the branching, which would otherwise still send the piece
    // the old way.
    exRunEntry(response).branching = iconGetInfo(response, sel::kResponseBranching);

    if (staysInForce) exAddPerpetual(response);
    if (waits || staysInForce) {
        respDispatch(response, &ResponseType::setUp);
        // An interaction that is not waiting may show only its perpetual responses in the menu.
        exMenuAddIcon(interaction, waits ? MenuItems::All : MenuItems::PerpetualOnly);
        exHotKeysRebuild(interaction);
        if (!waits) exHotKeysRebuild(exWaitingInteraction());
    }
    if (waits) {
        fitEntryField(interaction, respHasKind(interaction, AttachKind::TextEntry));
        exMarksShow(interaction);
        exMarkInvalidate(response);
    }
    const IconId shown = exShownAreas().interaction;
    // The take-down also removed what was shown for editing, so it is put back if it was there
    // before or if the areas of this response or its interaction are on view.
    if (areasAreShown() && (wasShown || shown == interaction || shown == response)) showForEditing(response);
    responseHooks().refreshToolbox(interaction);
}

/// A copy of a response would lie exactly on top of it.
void giveOwnArea(IconId response) {
    const AttachKind type = iconAttachKind(response);
    if (!attachKindHasArea(type) || type == AttachKind::HotObject) return;
    const Rect area = iconGetResponseRect(response);
    // Compared with the sibling just before it only. An empty rectangle also counts as having no
    // place yet.
    if (area.empty() || area == iconGetResponseRect(iconPrevSibling(response))) {
        exButtonFitArea(response, type == AttachKind::Button);
    }
}

void followRemoval(const AuthoringChange& change) {
    const IconId waiting = exWaitingInteraction();
    for (const IconId icon : change.removed) {
        if (!iconIsResponse(icon)) continue;
        exMarkRemoveFor(icon);
        exTakeDownResponse(icon);
    }
    bool keepsField = false;
    for (const IconId response : iconChildren(waiting)) {
        // A removed response may still be among the children, so it is left out here. Of two Text
        // Entries with one removed, the other keeps the field; with both removed, the field is
        // erased.
        keepsField |= iconAttachKind(response) == AttachKind::TextEntry && !change.removes(response);
    }
    if (waiting && !keepsField) fitEntryField(waiting, false);
}

// Each type uses its title differently: a Button is refitted, a Keypress changes the waiting
// interaction's keys, and a Conditional is set up anew. An area frame is made again only if one is
// on display.
void followTitle(IconId response) {
    const AttachKind type = iconAttachKind(response);
    if (type == AttachKind::Button) exButtonRefit(response);
    if (type == AttachKind::Keypress) exHotKeysRebuild(exWaitingInteraction());
    if (type == AttachKind::Conditional) setUpAgain(response);
    if (type == AttachKind::HotSpot || type == AttachKind::TargetArea) {
        if (exObjectExists(response, ObjectNumber::Button)) exAreaObjectCreate(response);
    }
}

}  // namespace

void respFollowEdit(const AuthoringChange& change) {
    using enum AuthoringChange::Kind;
    // A response that comes or goes, or whose options change, may await other events than before, and the
    // number of one that went may be given to a new one: events are judged afresh.
    if (change.kind == IconsRemoved || change.kind == IconsInserted || change.kind == OptionsChanged)
        zevForgetMatches();
    // Comes before the test of `change.icon`, because a removal names its icons in
    // `change.removed`.
    if (change.kind == IconsRemoved) return followRemoval(change);
    if (!iconIsResponse(change.icon)) return;
    switch (change.kind) {
    // The area is settled first, so that the response is set up where it will stay.
    case IconsInserted: giveOwnArea(change.icon); return setUpAgain(change.icon);
    case OptionsChanged: return setUpAgain(change.icon);
    case TitleChanged: return followTitle(change.icon);
    case PropertiesChanged: return exButtonRefit(change.icon);
    default: return;
    }
}

}  // namespace loom
