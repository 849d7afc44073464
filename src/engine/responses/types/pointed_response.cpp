/*
 * Ties a pointed response's area, cursor area and "Active If" tracking together, and filters
 * clicks before the derived class sees them. Setting up adds the three, leaving removes them.
 */
#include "engine/input/cursor_areas.h"
#include "engine/kernel/run_table.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/types/response_types.h"
#include "storage/icons/icon_info.h"

namespace loom {

void PointedResponse::setUp(IconId response) {
    respAreaTrack(response);
    exCursorAreaAdd(response);
    // Adding may leave the response without a cursor area; then "Active If" is not tracked from
    // here either.
    if (exCursorAreaHas(response)) exCursorAreaActive(response, respTrackActive(response));
}

void PointedResponse::leave(IconId response) {
    exCursorAreaRemove(response);
    respAreaUntrack(response);
    respUntrack(response);
    exRunEntry(response).choosingTarget = false;
}

void PointedResponse::leaveKeeping(IconId response) { exCursorAreaEnable(response, false); }

void PointedResponse::activeChanged(IconId response, bool active) {
    exCursorAreaActive(response, active);
    exCursorRecompute();
}

bool PointedResponse::matches(IconId response, const JudgeRecord& input) {
    const bool enoughClicks = input.doubleClick || !iconGetInfo(response, sel::kMatchDoubleClick);
    // A single click fails where a double click is required, while a double click passes either
    // way. The derived test comes last, so it is asked only about clicks that count.
    return enoughClicks && !exMatchesByCursor(response) && isClicked(response, input);
}

}  // namespace loom
