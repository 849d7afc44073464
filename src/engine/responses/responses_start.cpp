// Answers what the kernel, the presentation window and the buttons ask of the responses.

#include "buttons/host.h"
#include "engine/controls/clocks.h"
#include "engine/controls/entry_field.h"
#include "engine/controls/match_marks.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/input/cursor_areas.h"
#include "engine/input/key_input.h"
#include "engine/input/mouse_input.h"
#include "engine/input/time_out.h"
#include "engine/kernel/host.h"
#include "engine/motion/dragging.h"
#include "engine/presentation/host.h"
#include "engine/responses/host.h"
#include "engine/responses/interaction.h"
#include "engine/responses/judging.h"
#include "engine/responses/perpetual_responses.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/responses/types/response_types.h"
#include "engine/run/misc_state.h"
#include "engine/run/run.h"
#include "engine/state/runtime_tasks.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/host.h"
#include "engine/variables/variables.h"
#include "lang/values/conversion.h"
#include "lang/variables/system_variable_access.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "text/object/host.h"

namespace loom {
namespace {

// Forwards each request to the module that does the work and keeps no state of its own. One static
// instance is therefore enough; `responsesStartUp` registers its address and `responsesShutDown`
// withdraws it.
class Responses : public ResponseHost {
public:
    bool keysAreQueued() override { return exKeysAreQueued(); }
    bool handOnQueuedKey() override { return exTakeKey(); }
    bool isTrackingMouse() override { return !exMouseIsIdle(); }
    void startTimeOutClock() override { exTimeOutClockStart(); }

    void refreshButtons() override { exButtonsApplyPendingHides(); }
    void createContinueButton(IconId icon) override {
        exButtonCreate(icon, ObjectNumber::ContinueButton, true);
        setContinueButtonActive(icon, true);  // a properties dialog may have left it there, disabled
    }
    void setContinueButtonActive(IconId icon, bool active) override {
        exButtonEnable(icon, ObjectNumber::ContinueButton, active);
    }
    void startClock(IconId icon, uint32_t milliseconds, bool visible) override {
        exClockCreate(icon, {.limitMs = milliseconds, .visible = visible});
    }
    void removeMenu(IconId icon) override { exMenuRemoveIcon(icon); }
    // Both are told whatever the type of the response, since its title may serve as a button's
    // label or as a menu item.
    void responseTitleChanged(IconId response) override {
        exButtonRefresh(response);
        exMenuRefreshItem(response);
    }

    void eraseInteractionDisplay(IconId interaction) override { exEraseInteractionDisplay(interaction); }
    void releaseHeldInteraction() override { exReleaseHeldInteraction(); }
    void resetJudging(IconId interaction) override { exForgetInput(interaction); }
    void takeDownPerpetualsWithin(IconId container) override { exTakeDownPerpetualsWithin(container); }
    // Goes in flowline order and asks each type whether it still waits for its object. The result
    // is a null id when none does, which includes an interaction without responses.
    IconId firstEmptyResponse(IconId interaction) override {
        for (const IconId response : iconChildren(interaction)) {
            if (responseTypeOf(response).lacksObject(response)) return response;
        }
        return {};
    }
    bool allResponsesPerpetual(IconId interaction) override { return ansAllPerpetual(interaction); }
} responses;

// Receives every change of a live expression tracked under `TriggerKind::Response` and passes it
// to the type that the response has at that moment. Both messages carry the truth of the value,
// not the value itself.
void expressionChanged(IconId response, PropertyTag tag, Value& value, int32_t) {
    if (tag == PropertyTag::ActiveIf) {
        responseTypeOf(response).activeChanged(response, valueIsTrue(value));
    } else if (tag == PropertyTag::TitleExpression) {
        responseTypeOf(response).conditionChanged(response, valueIsTrue(value));
    } else {
        // Whatever is neither `ActiveIf` nor the title is taken as part of the area, such as
        // `AreaX`. Another property tracked under this trigger kind needs its own branch above, or
        // its changes would merely recompute the area.
        respAreaRecompute(response);
    }
}

// The time-out and the clocks of icons share one kind of task. Only the task's value tells them
// apart, so no icon's clock may use `kTimeOutTaskValue`.
bool pollClock(IconId icon, int32_t value) {
    return value == kTimeOutTaskValue ? exTimeOutPoll() : exClockPoll(icon);
}

void answerPresentation() {
    PresentationHooks& hooks = presentationHooks();
    hooks.mouseDown = exMouseDown;
    hooks.mouseWheel = exMouseWheel;
    hooks.mouseMoved = exMouseMove;
    hooks.mouseUp = exMouseUp;
    hooks.otherButton = exOtherMouseButton;
    hooks.key = [](const Message& message) {
        // Composed text arrives in a message of its own and is handed over whole, before the
        // attempt to read the message as a single key.
        if (message.id == Msg::ImeComposition) return exAcceptComposedText(message.text());
        // A message that is no key event is reported as not taken. Otherwise `exKeyEvent` gets the
        // key in any case, and a combination with Alt needs a second yes: if it accepts both F4
        // and Alt+F4, the first is reported as taken, the second only if `exPieceWantsKey` agrees.
        const std::optional<KeyEvent> event = keyEventFromMessage(message);
        // Alt+F4 and the like still belong to the windows.
        return event && exKeyEvent(*event) && (!(event->code & kKeyAlt) || exPieceWantsKey(*event));
    };
    hooks.shownAreas = exShownAreas;
    hooks.showAreas = [](ShownAreas areas) { exShowResponseAreas(areas.mode, areas.interaction); };

    // Registers a maker of blank objects for each kind the responses put on the screen. A blank
    // one knows nothing of its icon yet; `AreaObject`, for instance, learns its response in
    // `restoreState`.
    exSetObjectKind(ObjectKind::Button, makeBlankButton);
    exSetObjectKind(ObjectKind::ButtonArea, makeBlankAreaObject);
    exSetObjectKind(ObjectKind::EntryField, [] { return std::make_shared<EntryField>(); });
    exSetObjectKind(ObjectKind::Clock, makeBlankClock);
    exSetObjectKind(ObjectKind::MatchMarks, makeBlankMatchMarks);
}

void bindVariables() {
    using enum SysVar;
    // These need nothing beyond being stored, whereas `PresetEntry` below has a side effect when
    // it is assigned.
    for (const SysVar variable : {JudgeString, ObjectClicked, ObjectClickedID, LastObjectClicked,
                                  LastObjectClickedID, ObjectMoved, ObjectMovedID}) {
        sysvarBindStored(variable);
    }
    // Getter and setter ignore the icon they are given and use the null one, so all interactions
    // share a single preset. An assignment also marks the preset as unused, which is what lets
    // `showEntryFieldAgain` put it into a field that is already there.
    sysvarBind(
        PresetEntry, [](IconId) { return exVarGetUser({}, variableId(PresetEntry)); },
        [](IconId, const Value& text) {
            exPresetEntryUsed(false);
            exVarSetUser({}, variableId(PresetEntry), text);
        });
}

void answerButtons() {
    buttonHooks().responseLabel = respCaption;
    buttonHooks().refreshResponse = [](IconId response) { exButtonRefresh(response); };
    buttonHooks().defaultButtonChanged = [](int grow) { exContinuePlacesInflate(kCourseFile, grow); };
}

}  // namespace

ResponseHooks& responseHooks() {
    // Made on the first call, so other code may set hooks during its own static initialisation,
    // whatever order that runs in.
    static ResponseHooks hooks;
    return hooks;
}

// Joins the responses to the other parts by registering functions with them, so it has to run
// before a piece does.
void responsesStartUp() {
    setResponseHost(&responses);
    setTriggerHandler(TriggerKind::Response, expressionChanged);
    // Tasks name only a kind, an icon and a value, so each kind needs its handler here.
    // `AutoMatch` tasks are the ones added by conditional responses.
    setRuntimeTaskHandler(RuntimeTaskKind::Clock, pollClock);
    setRuntimeTaskHandler(RuntimeTaskKind::AutoMatch, respPollCondition);
    variableResetHooks().clearTimeOutTarget = [] { exTimeOutSetTarget({}); };
    textObjectHosts().resetCustomCursor = exCursorReset;
    answerPresentation();
    answerButtons();
    bindVariables();
}

void responsesShutDown() {
    setResponseHost(nullptr);
    // Assigning an empty set drops whatever functions other parts had put in.
    responseHooks() = {};
}

}  // namespace loom
