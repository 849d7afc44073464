/*
 * Takes plug-in events off their queue one at a time and matches them against waiting Event
 * responses. Setting up, leaving and a change of activity keep a response's enabled flag and the
 * watch on its senders in step. Delivery turns the raw value into sender, icon and name, has that
 * judged, and on a match stores the event before the response is followed.
 */
#include "components/events/plugin_events.h"
#include "engine/kernel/run_table.h"
#include "engine/responses/interaction.h"
#include "engine/responses/judging.h"
#include "engine/responses/types/response_types.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/icon_values.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_types.h"

namespace loom {
namespace {

/// Waits for the events that its properties name, from senders named by display name or by Sprite icon.
class EventResponse : public ResponseType {
public:
    void setUp(IconId response) override {
        exRunEntry(response).enabled = respTrackActive(response);
        zevWatchIcon(response);
    }

    void leave(IconId response) override {
        respUntrack(response);
        exRunEntry(response).enabled = false;
        zevUnwatchIcon(response);
    }

    void eraseOnMatch(IconId response) override { leave(response); }

    /// Its events are awaited while it is active.
    void activeChanged(IconId response, bool active) override {
        exRunEntry(response).enabled = active;
        if (active)
            zevWatchIcon(response);
        else
            zevUnwatchIcon(response);
    }

    bool matches(IconId response, const JudgeRecord& input) override {
        return zevMatchEvent({input.eventSender, input.eventIcon, input.eventName}, response);
    }
};

}  // namespace

ResponseType& respEvent() {
    static EventResponse type;
    return type;
}

void exDeliverPluginEvent() {
    // The event is off the queue before it is judged, so one that matches nothing is not offered
    // again.
    const std::optional<Value> event = zevTakeEvent();
    if (!event) return;
    // Sender and name are moved out of this below, so it must not be read after the record is
    // built; the event itself stays whole for the slots.
    EventIdentity identity = zevIdentityOf(*event);
    const JudgeRecord input{.kind = AttachKind::Event,
                            .eventSender = std::move(identity.sender),
                            .eventIcon = identity.icon,
                            .eventName = std::move(identity.name)};
    const JudgeResult judged = exJudgeClick(input);
    if (!judged.response) return;
    // Stored before the match is carried out, so that whatever the match runs can already read the
    // event.
    exVarSlotPut(topIcon(judged.response.file()), *event);
    exVarSlotPut(judged.response, *event);
    if (iconType(iconParent(judged.response)) == IconType::Interaction)
        exVarSlotPut(iconParent(judged.response), *event);
    exRaiseEvent(SysVar::EventLastMatched);
    exMatchResponse(judged.response, true);
}

}  // namespace loom
