/*
 * Finds the object that handles a kind of response, and holds the tracking steps that several of
 * them share. Each handler is one static object for all responses of its kind, so methods are
 * given the response's icon and keep per-response state elsewhere.
 */
#include "engine/responses/types/response_types.h"
#include "engine/responses/response_options.h"
#include "engine/tracking/live_expressions.h"
#include "storage/icons/icon_tree.h"

namespace loom {

ResponseType& responseTypeFor(AttachKind kind) {
    // Stands in for kinds without a handler, so callers get a usable reference and need no null
    // test.
    static ResponseType nothingToDo;
    switch (kind) {
    case AttachKind::TextEntry: return respTextEntry();
    case AttachKind::HotSpot: return respHotSpot();
    case AttachKind::TargetArea: return respTargetArea();
    case AttachKind::Menu: return respMenu();
    case AttachKind::Keypress: return respKeypress();
    case AttachKind::Button: return respButton();
    case AttachKind::Conditional: return respConditional();
    case AttachKind::TimeLimit: return respTimeLimit();
    case AttachKind::TriesLimit: return respTriesLimit();
    case AttachKind::HotObject: return respHotObject();
    case AttachKind::Event: return respEvent();
    default: return nothingToDo;
    }
}

ResponseType& responseTypeOf(IconId response) {
    // An icon that is not a response becomes None, which the switch sends to the default handler.
    return responseTypeFor(iconIsResponse(response) ? iconAttachKind(response) : AttachKind::None);
}

bool respTrackActive(IconId response) {
    const bool active = respIsActive(response);
    exTrackAddFromProperty(TriggerKind::Response, response, PropertyTag::ActiveIf, LiveFlag::Condition);
    // Records the value just read, as 1 or 0, so that the tracker and the caller start from the
    // same answer.
    exTrackValueSet(response, PropertyTag::ActiveIf, int32_t(active));
    return active;
}

void respTrackCaption(IconId response) {
    exTrackAddFromProperty(TriggerKind::Text, response, PropertyTag::TitleExpression);
}

// Ends both kinds of tracking, though a type may have started only one of them.
void respUntrack(IconId response) {
    exTrackInvalidate(response, TriggerKind::Response);
    // Not by kind: the texts that the response's own icon shows are of that kind too.
    exTrackReset(response, PropertyTag::TitleExpression);
}

}  // namespace loom
