#include "components/events/plugin_events.h"
#include "core/containers/tag_list.h"
#include "engine/kernel/run_table.h"
#include "engine/responses/interaction.h"
#include "engine/responses/judging.h"
#include "engine/responses/types/response_types.h"
#include "engine/variables/icon_values.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

constexpr uint16_t kSenderTag = 1;
constexpr std::string_view kSenderNameKey = "__SenderZorbName";
constexpr std::string_view kSenderIconKey = "__SenderIconId";
constexpr std::string_view kEventNameKey = "__EventName";

/// Whether one of the response's senders, as `sameSender` tells, awaits the event of that name.
template <typename SameSender>
bool awaits(IconId response, PropertyTag tag, std::string_view event, SameSender sameSender) {
    const Bytes senders = iconPropGet(response, tag);
    for (const TagItem& entry : TagListView(senders)) {
        const TagListView awaited(entry.data);
        if (!sameSender(awaited.find(kSenderTag))) continue;
        for (const TagItem& item : awaited) {
            if (item.tag != kSenderTag &&
                textToLower(asText(item.data).substr(0, asText(item.data).find('\0'))) == textToLower(event))
                return true;
        }
    }
    return false;
}

/// Waits for the events that its properties name, from senders named by display name or by Sprite icon.
class EventResponse : public ResponseType {
public:
    void setUp(IconId response) override {
        activeChanged(response, respTrackActive(response));
        zevWatchIcon(response);
    }

    void leave(IconId response) override {
        respUntrack(response);
        activeChanged(response, false);
        zevUnwatchIcon(response);
    }

    void eraseOnMatch(IconId response) override { leave(response); }
    void activeChanged(IconId response, bool active) override { exRunEntry(response).enabled = active; }

    bool matches(IconId response, const JudgeRecord& input) override {
        const std::string sender = textToLower(input.eventSender);
        if (awaits(response, PropertyTag::EventNamedSenders, input.eventName, [&](ByteView name) {
                return textToLower(asText(name).substr(0, asText(name).find('\0'))) == sender;
            }))
            return true;
        return input.eventIcon != 0 &&
               awaits(response, PropertyTag::EventSpriteSenders, input.eventName, [&](ByteView icon) {
                   return icon.size() >= sizeof(uint16_t) && ByteReader(icon).u16() == input.eventIcon;
               });
    }
};

Value property(const Value& event, std::string_view name) {
    const ComplexObject* list = event.object();
    const Value* found = list ? list->property(Value(symIntern(name))) : nullptr;
    return found ? *found : Value();
}

}  // namespace

ResponseType& respEvent() {
    static EventResponse type;
    return type;
}

void exDeliverPluginEvent() {
    const std::optional<Value> event = zevTakeEvent();
    if (!event) return;
    std::string name = valueToText(property(*event, kEventNameKey));
    if (name.starts_with('#')) name.erase(0, 1);
    const JudgeRecord input{.kind = AttachKind::Event,
                            .eventSender = valueToText(property(*event, kSenderNameKey)),
                            .eventIcon = uint16_t(valueToInteger(property(*event, kSenderIconKey))),
                            .eventName = name};
    const JudgeResult judged = exJudgeClick(input);
    if (!judged.response) return;
    exVarSlotPut(IconId(), *event);
    exVarSlotPut(judged.response, *event);
    if (iconType(iconParent(judged.response)) == IconType::Interaction)
        exVarSlotPut(iconParent(judged.response), *event);
    exMatchResponse(judged.response, true);
}

}  // namespace loom
