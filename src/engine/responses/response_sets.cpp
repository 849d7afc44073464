/*
 * Takes the responses of one interaction, and what they share, through being set up, left, kept
 * during a pause and shown again. Each entry point messages the responses first and only then
 * turns to the hot keys, entry field, menu and cursor, so these are dealt with once the responses
 * have their new state. Perpetual responses get a message from here only during the set-up; the
 * other paths skip them.
 */
#include "engine/responses/response_sets.h"

#include "engine/controls/entry_fields.h"
#include "engine/input/cursor_areas.h"
#include "engine/input/hot_keys.h"
#include "engine/objects/runtime_object.h"
#include "engine/responses/judging.h"
#include "engine/responses/perpetual_responses.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/responses/response_options.h"
#include "engine/run/misc_state.h"
#include "engine/variables/icon_values.h"
#include "engine/variables/variables.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

void fillInPresetEntry(IconId interaction) {
    const std::string preset = valueToText(exVarGet(SysVar::PresetEntry));
    exEntryFieldSetText(interaction, preset);
    if (!preset.empty()) exEntryTextSet(interaction, preset);
}

void showEntryFieldAgain(IconId interaction) {
    // A field that `respLeaveAllKeeping` only deactivated still exists and skips this block, so
    // its text is not loaded a second time.
    if (!exObjectExists(interaction, ObjectNumber::EntryField)) {
        exEntryFieldShow(interaction);
        exEntryFieldLoadText(interaction);
    }
    // Assigning `PresetEntry` clears this mark, so a preset set while the interaction was paused
    // still reaches the field, and one already used does not replace the user's entry.
    if (!exPresetEntryIsUsed()) fillInPresetEntry(interaction);
}

void offerKeysMenuAndCursor(IconId interaction) {
    exHotKeysRebuild(interaction);
    if (respHasKind(interaction, AttachKind::Menu)) exMenuAddIcon(interaction);
    exCursorRecompute();
}

}  // namespace

void respSendAll(IconId interaction, ResponseMessage message) {
    for (const IconId response : iconChildren(interaction)) {
        if (!respIsPerpetual(response)) respDispatch(response, message);
    }
}

void respSetUpAll(IconId interaction) {
    for (const IconId response : iconChildren(interaction)) {
        // Entered before the set-up message, and in the same pass, so both follow flowline order.
        if (respIsPerpetual(response)) exAddPerpetual(response);
        respDispatch(response, &ResponseType::setUp);
    }
    if (respHasKind(interaction, AttachKind::TextEntry)) {
        exEntryFieldShow(interaction);
        fillInPresetEntry(interaction);
    }
    offerKeysMenuAndCursor(interaction);
}

void respLeaveAll(IconId interaction) {
    respSendAll(interaction, &ResponseType::leave);
    exHotKeysClear();
    exForgetInput(interaction);
    exForgetMatchedWords(interaction);
    exEntryFieldLeave(interaction);
    // The menu is built again and not removed, because the items of perpetual responses must
    // outlast the interaction.
    if (exMenuHasIcon(interaction)) exMenuAddIcon(interaction, MenuItems::PerpetualOnly);
}

// The input, the matched words and the menu are not touched, unlike in `respLeaveAll`, so that
// `respShowAllAgain` can carry on from them.
void respLeaveAllKeeping(IconId interaction) {
    respSendAll(interaction, &ResponseType::leaveKeeping);
    exHotKeysClear();
    exEntryFieldDeactivate(interaction);
}

void respShowAllAgain(IconId interaction, ResponseMessage message) {
    respSendAll(interaction, message);
    if (respHasKind(interaction, AttachKind::TextEntry)) showEntryFieldAgain(interaction);
    offerKeysMenuAndCursor(interaction);
}

}  // namespace loom
