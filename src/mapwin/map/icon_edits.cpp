/*
 * Applies small edits to icons where they stand. The functions that take an EditOp work as swaps:
 * on success the former value goes into `op`, so that running the same operation again restores
 * it, and a refused edit leaves `op` unchanged. The two cycling functions keep no former value;
 * they finish in `optionsChanged`, which also clears the undo state.
 */
#include "mapwin/map/icon_edits.h"

#include "engine/run/module_table.h"
#include "graphics/colors/course_colors.h"
#include "mapwin/map/painting.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// Such a response matches again and again, so it is neither judged nor a way out.
bool matchesOnHover(IconId icon) {
    return (iconIsResponse(icon, AttachKind::HotSpot) || iconIsResponse(icon, AttachKind::HotObject)) &&
           iconGetInfo(icon, sel::kMatchCursorInArea);
}

// A value at or beyond `last` goes back to zero. With a last value of 2 the cycle is 0, 1, 2, 0,
// and a stray 3 also gives 0.
template <typename E>
E nextInCycle(E value, E last) {
    return value >= last ? E() : E(raw(value) + 1);
}

void optionsChanged(IconId icon) {
    fileSetModified(icon.file());
    mapRedrawIcon(icon);
    exBroadcastEvent({.kind = AuthoringChange::Kind::OptionsChanged, .icon = icon});
    undoClear();
}

}  // namespace

std::string mapOwnTitle(IconId icon) { return iconHasGeneratedTitle(icon) ? "" : titleGet(icon); }

bool mapRenameIcon(EditOp& op) {
    std::string former = mapOwnTitle(op.icon);
    // `op.text` still holds the new title at this point, and is replaced only after the title has
    // been accepted.
    if (!iconIsValid(op.icon) || titleSet(op.icon, op.text) != TitleError::None) return false;
    op.text = std::move(former);
    iconChanged(op.icon);
    titleRefreshWindows(op.icon);
    return true;
}

bool mapDescribeIcon(EditOp& op) {
    std::string former = iconGetDescription(op.icon);
    if (!iconSetDescription(op.icon, op.text)) return false;
    op.text = std::move(former);
    iconChanged(op.icon);
    return true;
}

bool mapColorIcons(EditOp& op) {
    using Colors = std::map<int16_t, IconColor>;
    if (!op.selection) return false;
    const Colors* undone = op.isUndo() ? std::any_cast<Colors>(&op.data) : nullptr;
    Colors former;
    for (int16_t number : *op.selection) {
        const IconId icon = op.mapIcon.withNumber(number);
        former[number] = iconGetInfo(icon, sel::kIconColor);
        // On Undo the colour comes from the map that the first run filled for this same selection,
        // so `at` finds every number.
        colorSetIconColor(icon, undone ? undone->at(number) : IconColor(op.value));
        mapRedrawIcon(icon);
    }
    // Must wait until after the loop, because `undone` points into `op.data`.
    op.data = std::move(former);
    fileSetModified(op.mapIcon.file());
    return true;
}

void mapCycleBranching(IconId attached) {
    using enum ResponseBranching;
    // Under a Movie or a Sound these bits say what the branch is synchronised on.
    if (iconIsMediaSync(attached)) return;
    const ResponseBranching last = !iconIsResponse(attached)                ? ExitInteraction
                                   : iconGetInfo(attached, sel::kPerpetual) ? Return
                                                                            : Continue;
    ResponseBranching next = nextInCycle(iconGetInfo(attached, sel::kResponseBranching), last);
    // A response that matches on hover must not get ExitInteraction, so the step that would land
    // there goes on to Continue.
    if (next == ExitInteraction && matchesOnHover(attached)) next = Continue;
    iconSetInfo(attached, sel::kResponseBranching, next);
    optionsChanged(attached);
}

void mapCycleResponseStatus(IconId response) {
    if (!iconIsResponse(response)) return;
    // The cycle is shorter for a response that matches on hover. A later status that it still has
    // from before goes back to the first one.
    const JudgeStatus last = matchesOnHover(response) ? JudgeStatus::NotJudged : JudgeStatus::Wrong;
    iconSetInfo(response, sel::kJudgeStatus, nextInCycle(iconGetInfo(response, sel::kJudgeStatus), last));
    optionsChanged(response);
}

}  // namespace loom
