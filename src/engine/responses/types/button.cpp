/*
 * Runs a response that is a button on the screen, with its caption, area and "Active If" kept
 * live. Setting up and displaying both end in `showAgain`, while leaving and a match that erases
 * take down the button and its tracking. A pause merely hides the button, and the expressions stay
 * tracked. `activeChanged` keeps the run table and the button in step.
 */
#include "engine/controls/runtime_buttons.h"
#include "engine/input/cursor_areas.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/types/response_types.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

class ButtonResponse : public ResponseType {
public:
    void setUp(IconId response) override {
        // A perpetual button is still there, perhaps behind what has been shown since.
        exObjectApplyLayer(response, ObjectNumber::Button);
        showAgain(response);
    }

    void showAgain(IconId response) override {
        const bool active = respTrackActive(response);
        respAreaTrack(response);
        respTrackCaption(response);
        exButtonCreate(response, ObjectNumber::Button, active);
        exButtonShow(response, true);
        // Creating the button does not touch the run table, so this sets the entry as well, also
        // for a button that was only hidden.
        activeChanged(response, active);
    }

    void leave(IconId response) override {
        erase(response);
        respAreaUntrack(response);
        respUntrack(response);
        // The entry outlasts the button, so it must not go on saying that the response is enabled.
        exRunEntry(response).enabled = false;
    }

    void leaveKeeping(IconId response) override { exButtonShow(response, false); }
    void eraseOnMatch(IconId response) override { leave(response); }

    void activeChanged(IconId response, bool active) override {
        exRunEntry(response).enabled = active;
        exButtonEnable(response, ObjectNumber::Button, active);
    }

    // The input already names the response it was meant for, so comparing the ids is enough.
    bool matches(IconId response, const JudgeRecord& input) override { return input.response == response; }

    void showArea(IconId response) override { exButtonCreate(response, ObjectNumber::Button, true); }
    void display(IconId response) override { showAgain(response); }

    void erase(IconId response) override {
        // Leaving may follow an earlier erase, and then there is no object and no cursor to put
        // right.
        if (!exObjectExists(response, ObjectNumber::Button)) return;
        exObjectErase(response, ObjectNumber::Button);
        // The pointer may be resting on the button that has just gone, and would keep its cursor
        // until something else recomputed it. A button without a cursor of its own needs no such
        // step.
        if (cursIconCursor(response) != CursorRef()) exCursorRecompute();
    }
};

}  // namespace

ResponseType& respButton() {
    static ButtonResponse type;
    return type;
}

}  // namespace loom
