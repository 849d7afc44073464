/*
 * Keeps a response's menu item in step with its caption and its activity, and matches when the
 * item's own response is named in the input. Setting up starts the tracking that later leads to
 * activeChanged.
 */
#include "engine/kernel/run_table.h"
#include "engine/responses/judging.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/responses/types/response_types.h"

namespace loom {
namespace {

/// The interaction builds the menu; a response keeps its own item up to date.
class MenuResponse : public ResponseType {
public:
    void setUp(IconId response) override {
        // Enabled even when "Active If" is false at present; only the menu item shows the
        // difference.
        exRunEntry(response).enabled = true;
        respTrackCaption(response);
        exMenuEnableItem(response, respTrackActive(response));
    }

    void leave(IconId response) override { respUntrack(response); }
    // Unlike leave, this keeps the tracking and only disables the item; showAgain then sets
    // everything up anew.
    void leaveKeeping(IconId response) override { exMenuEnableItem(response, false); }
    void showAgain(IconId response) override { setUp(response); }
    void activeChanged(IconId response, bool) override { exMenuRefreshItem(response); }
    bool matches(IconId response, const JudgeRecord& input) override { return input.response == response; }
};

}  // namespace

ResponseType& respMenu() {
    static MenuResponse type;
    return type;
}

}  // namespace loom
