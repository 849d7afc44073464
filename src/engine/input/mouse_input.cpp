/*
 * Follows one press of the left button at a time: exMouseDown settles on a Tracking, exMouseMove
 * acts according to it, and exMouseUp ends it. A press is offered first to the object under it,
 * then, unless the run is paused, to the responses, and what is left becomes a drag or a plain
 * press. The shared state remembers the press, the highlighted match and the lent callbacks, and
 * track keeps the mouse capture in step with it. With no press followed, moves serve the cursor
 * and the objects that want to know of the mouse over them. The right and middle buttons concern
 * objects alone and have holders of their own.
 */
#include "engine/input/mouse_input.h"

#include "core/rectangles.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/input/cursor_areas.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_table.h"
#include "engine/motion/dragging.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/presentation/host.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/interaction.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_areas.h"
#include "engine/run/run.h"
#include "engine/state/runtime_tasks.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/variables.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/system/clock.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

constexpr uint32_t kShortestPressMs = 150;
// The square of 5, so a move by (3, 4) is exactly at the limit. An author's drag begins at the
// limit, but a plain press is given up only beyond it.
constexpr int64_t kDragDistanceSquared = 25;

enum class Tracking : uint8_t {
    None,
    ByObject,     ///< The pressed object has taken it.
    Highlight,    ///< A Hot Spot or Hot Object matches if it is released there.
    LearnerDrag,  ///< Of a movable object.
    AuthorPress,  ///< A plain press, which becomes the next when it moves.
    AuthorDrag,
    LentDrag,  ///< `exCaptureStart`.
    LentWait,  ///< `exCaptureForWait`.
    Plain,
};

struct MouseState {
    Tracking tracking = Tracking::None;
    // Stays after the release; drags and releases find their object and starting point here.
    LastClick click;
    /// What a press was on that the object left to the piece: it hears the release when nothing else does,
    /// after the press moved away or a response took it.
    IconObjectRef leftPress;
    // The object last found under the mouse, kept so that it can be told when the mouse leaves it.
    IconObjectRef hovered;
    JudgeResult match;  ///< That is being highlighted.
    bool highlighted = false;
    MouseCallback moved;
    MouseCallback released;
    std::function<void()> afterRelease;
    // The object that took a press of the right button and is owed its release.
    IconObjectRef rightHolder;
    IconObjectRef middleHolder;
} mouse;

// Keeps the capture while any button is followed, so that moves and the release arrive even from
// outside the window.
void updateCapture() {
    if (mouse.tracking != Tracking::None || mouse.rightHolder.icon || mouse.middleHolder.icon) {
        setMouseCapture(screenWindow());
    } else if (captureWindow() && captureWindow() == screenWindow()) {
        releaseMouseCapture();
    }
}

// Changes of tracking go through here so that the capture follows; exMouseReset, which replaces
// the whole state, updates the capture itself.
void track(Tracking tracking) {
    mouse.tracking = tracking;
    updateCapture();
}

/// What the object does may erase it.
DisplayObjectPtr holdObject(IconObjectRef ref) {
    DisplayObject* object = exFindObject(ref);
    return object ? object->shared_from_this() : nullptr;
}

IconObjectRef refAt(Point point) {
    const DisplayObject* object = exObjectAtPoint(point);
    return object ? exTrailer(*object)->ref() : IconObjectRef();
}

// An object that has gone since the press simply misses the message.
void tell(IconObjectRef ref, void (DisplayObject::*message)(const ObjectMouse&), const ObjectMouse& what) {
    if (const DisplayObjectPtr object = holdObject(ref)) ((*object).*message)(what);
}

bool takesPress(IconObjectRef ref, const ObjectMouse& press) {
    const DisplayObjectPtr object = holdObject(ref);
    return object && object->mouseDown(press);
}

void setIconVariables(SysVar title, SysVar id, IconId icon) {
    exVarSet(title, icon ? iconGetTitle(icon) : "");
    exVarSet(id, Value(icon));
}

void noteClickedObject(IconId icon) {
    for (const SysVar part : {SysVar::WordClicked, SysVar::LineClicked, SysVar::ParagraphClicked})
        exVarSet(part, {});
    // A press on no object empties ObjectClicked, while LastObjectClicked keeps the object before
    // it.
    setIconVariables(SysVar::ObjectClicked, SysVar::ObjectClickedID, icon);
    if (icon) setIconVariables(SysVar::LastObjectClicked, SysVar::LastObjectClickedID, icon);
}

void enterClicked(IconId response) {
    // Noted before the response is entered, so that what the response runs can already read it.
    if (iconAttachKind(response) == AttachKind::HotObject)
        exNoteObjectMatched(response, mouse.click.object.icon);
    exMatchResponse(response, true);
}

void showHighlight(bool shown) {
    // Inverting is its own undoing, so it must happen only on a change; a second call with the
    // same value would remove the highlight.
    if (std::exchange(mouse.highlighted, shown) != shown) respInvertHighlight(mouse.match.highlight);
}

bool isOnHighlight(Point point) {
    // If the response no longer has an area, the empty rectangle makes the release count as
    // outside.
    return respAreaGet(mouse.match.highlight).value_or(Rect()).contains(point);
}

// Answers whether a response took the press. Without a highlight the response is entered at once;
// with one it has to wait for a release inside its area.
bool judgeClick(const LastClick& click) {
    mouse.match = exJudgeClick({.kind = AttachKind::HotSpot,
                                .click = click.point,
                                .doubleClick = click.doubleClick,
                                .object = click.object});
    if (!mouse.match) return false;
    if (!mouse.match.highlight) {
        enterClicked(mouse.match.response);
        return true;
    }
    // Brings the picture up to date first, because the highlight inverts what is on the screen.
    exUpdateScreen();
    showHighlight(true);
    // Tasks stand still while the highlight is held; releaseHighlight lets them go on unless the
    // run is paused.
    exTasksSuspend();
    track(Tracking::Highlight);
    return true;
}

void releaseHighlight(Point point) {
    // The highlight is taken off before the response is entered, as the response may change the
    // picture that the second inversion has to restore. A release outside enters nothing.
    const bool inside = isOnHighlight(point);
    if (inside) exLetPressBeSeen(mouse.click.time);
    showHighlight(false);
    if (!exIsPaused()) exTasksResume();
    if (inside) enterClicked(mouse.match.response);
    // The cursor is not chosen while a press is followed, so it has to catch up here.
    exCursorRecompute();
}

void startDrag(DisplayObject& object, Tracking tracking) {
    const Point grab = mouse.click.point;
    // An author's drag has no bounds and keeps just the distance from the grab to the center: a
    // center at (100, 80) grabbed at (90, 75) gives (10, 5), so the object does not jump to the
    // mouse.
    exDragStart(object, tracking == Tracking::LearnerDrag
                            ? exMovableConstraint(object, grab)
                            : DragConstraint{.offset = rectCenter(object.bounds()) - grab});
    // Paired with the call in endDrag that passes false.
    exButtonsLift(mouse.click.object.icon, true);
    track(tracking);
}

/// Gives the object if it has ended up elsewhere.
DisplayObjectPtr endDrag(Point point) {
    exDragEndAll();
    exButtonsLift(mouse.click.object.icon, false);
    tell(mouse.click.object, &DisplayObject::dropped, {point});
    // Looked up again, because the object may have gone in its own dropped handler. A drag that
    // ends where it began gives null.
    const DisplayObjectPtr object = holdObject(mouse.click.object);
    return object && object->bounds() != object->savedBounds() ? object : nullptr;
}

void releaseLearnerDrag(Point point) {
    const IconObjectRef dragged = mouse.click.object;
    const bool hasMoved = endDrag(point) != nullptr;
    if (exIsPaused()) return;
    if (hasMoved) setIconVariables(SysVar::ObjectMoved, SysVar::ObjectMovedID, dragged.icon);
    // The center of the object is judged, not the mouse point. This happens even if the object has
    // not moved; only the variables above depend on that.
    const std::optional<Point> center = exObjectCenter(dragged.icon, ObjectNumber(dragged.object));
    if (!center) return;
    if (const JudgeResult match =
            exJudgeClick({.kind = AttachKind::TargetArea, .drop = *center, .object = dragged})) {
        exNoteObjectMatched(match.response, dragged.icon);
        exMatchResponse(match.response, true);
    }
}

void releaseAuthorDrag(Point point) {
    const DisplayObjectPtr object = endDrag(point);
    // An object put back in its place leaves the editor's undo and the icon untouched.
    if (!object) return;
    presentationHooks().discardEditorUndo();
    simRememberMovedObject(*object);
    object->changeEnded();
    iconChanged(mouse.click.object.icon);
}

void releasePlainPress(Point point) {
    // The object pressed hears the release whatever the piece makes of the click.
    tell(mouse.click.object, &DisplayObject::dropped, {point});
    // The first taker ends the chain: the icon that waits, then a pause before an exit, then a
    // repeat by click.
    if (exSendClick(point) || exEndPauseBeforeExit(false) || exTakeClickRepeat()) return;
}

bool learnerMayDrag(const EngineTrailer& trailer) {
    using enum ObjectKind;
    const bool draggable = trailer.kind == Graphic || trailer.kind == Content || trailer.kind == Drawing ||
                           trailer.kind == Movie || trailer.kind == Sprite;
    return draggable && exRunEntry(trailer.icon).movable;
}

/// The second press of a double click that nothing has taken starts nothing: its first press has done the
/// work, so that it does not also end the next wait.
void takeDoubleClick(const LastClick& click, DisplayObject* object) {
    exDragEndAll();
    exButtonsLift(click.object.icon, false);
    // With nothing tracked, the release of this press does not reach releasePlainPress and so
    // sends no click.
    track(Tracking::None);
    if (object && exIsPaused()) simOpenObjectEditor(object->id());
}

// Tries the cases from the most particular to the plainest. The order matters: a double click
// never starts a drag, and the learner's right to move an object comes before the author's.
void beginUnclaimedPress(const LastClick& click) {
    DisplayObject* object = exFindObject(click.object);
    if (click.doubleClick) return takeDoubleClick(click, object);
    if (!object) return track(Tracking::Plain);
    const EngineTrailer& trailer = *exTrailer(*object);
    // A button that did not take the press is not followed, so its release is no plain click
    // either.
    if (trailer.number == ObjectNumber::Button) return;
    if (learnerMayDrag(trailer)) return startDrag(*object, Tracking::LearnerDrag);
    // The author repositions objects only while the run is paused.
    const bool authorMoves = exIsPaused() && exRunEntry(trailer.icon).authorMayMove;
    track(authorMoves ? Tracking::AuthorPress : Tracking::Plain);
}

void tellMouseOver(IconObjectRef ref, MouseOver what, Point point) {
    const DisplayObjectPtr object = holdObject(ref);
    if (object && object->flags.has(ObjectFlag::WantsMouseOver)) object->mouseOver(what, point);
}

void hover(Point point) {
    // A move that matched a response ends here. The object under the mouse is not even looked up
    // when no object wants to hear of it.
    if (exCursorUpdate(point) || !exAnyMouseOverObject()) return;
    const IconObjectRef before = std::exchange(mouse.hovered, refAt(point));
    // Going from A to B tells A that the mouse left and then B that it entered; a further move on
    // B reports Still.
    if (before != mouse.hovered) tellMouseOver(before, MouseOver::Left, point);
    tellMouseOver(mouse.hovered, before == mouse.hovered ? MouseOver::Still : MouseOver::Entered, point);
}

}  // namespace

void exMouseDown(Point point, bool doubleClick) {
    mouse.afterRelease = {};
    // A press whose release never came is ended first, or its drag or highlight would be left
    // standing when the new press replaces it.
    if (mouse.tracking != Tracking::None) exMouseUp(point);
    mouse.leftPress = {};
    // The copy keeps the press as it began, even if the object's handler changes the shared one
    // through exCaptureStart.
    const LastClick click = mouse.click = {point, tickCount(), doubleClick, refAt(point)};
    // Comes before the press is offered, so that handlers and responses find the variables already
    // set.
    noteClickedObject(click.object.icon);
    if (takesPress(click.object, {point, doubleClick})) {
        // The object may have started a drag of its own.
        if (mouse.tracking == Tracking::None) track(Tracking::ByObject);
    } else if (exIsPaused() || !judgeClick(click)) {
        // While paused no response is judged, and each press that the object leaves comes straight
        // here.
        beginUnclaimedPress(click);
    } else if (mouse.tracking == Tracking::None) {
        mouse.leftPress = click.object;
    }
}

void exMouseMove(Point point) {
    const int64_t distance = distanceSquared(point, mouse.click.point);
    switch (mouse.tracking) {
    case Tracking::None: return hover(point);
    case Tracking::ByObject: return tell(mouse.click.object, &DisplayObject::mouseMoved, {point});
    // The highlight goes off when the mouse leaves the area and comes back when it returns, with
    // the button still down.
    case Tracking::Highlight: return showHighlight(isOnHighlight(point));
    case Tracking::AuthorPress:
        if (distance < kDragDistanceSquared || !exFindObject(mouse.click.object)) return;
        // The move that starts the drag also carries the object along, by falling through to the
        // drag cases.
        startDrag(*exFindObject(mouse.click.object), Tracking::AuthorDrag);
        [[fallthrough]];
    case Tracking::LearnerDrag:
    case Tracking::AuthorDrag:
    case Tracking::LentDrag: exDragMoveTo(point); return exUpdateScreen();
    case Tracking::LentWait:
        // Calls a copy, since the callback may replace or clear the stored one while it runs.
        if (const MouseCallback moved = mouse.moved) moved(point);
        return;
    case Tracking::Plain:
        if (distance <= kDragDistanceSquared) return;
        // Too far for a click: the press is no longer followed, but its object is remembered so
        // that it still hears the release.
        mouse.leftPress = mouse.click.object;
        return track(Tracking::None);
    }
}

void exMouseUp(Point point) {
    const Tracking tracking = mouse.tracking;
    // Cleared before anything is handled, so that a handler can start a new capture and have it
    // last.
    track(Tracking::None);
    switch (tracking) {
    // Taken out as it is told, so that the object hears this release once.
    case Tracking::None: return tell(std::exchange(mouse.leftPress, {}), &DisplayObject::dropped, {point});
    case Tracking::ByObject:
        tell(mouse.click.object, &DisplayObject::mouseUp, {point});
        if (const auto callback = std::exchange(mouse.afterRelease, {})) callback();
        return;
    case Tracking::Highlight: return releaseHighlight(point);
    case Tracking::LearnerDrag: return releaseLearnerDrag(point);
    case Tracking::AuthorDrag: return releaseAuthorDrag(point);
    case Tracking::LentDrag:
        // Ends the drag before the callback below, which then finds the objects at rest.
        exDragEndAll();
        exButtonsLift(mouse.click.object.icon, false);
        [[fallthrough]];
    case Tracking::LentWait:
        mouse.moved = {};
        // Emptied before the call, so that the callback can lend the mouse again without its new
        // callbacks being wiped.
        if (const MouseCallback released = std::exchange(mouse.released, {})) released(point);
        return;
    case Tracking::AuthorPress:
    case Tracking::Plain: return releasePlainPress(point);
    }
}

bool exMouseWheel(Point point, int wheelDelta) {
    const DisplayObjectPtr object = holdObject(refAt(point));
    return object && object->mouseWheel(point, wheelDelta);
}

void exOtherMouseButton(const Message& message) {
    const bool isRight =
        message.id == Msg::RightDown || message.id == Msg::RightUp || message.id == Msg::RightDoubleClick;
    const ObjectMouse what{message.point,
                           message.id == Msg::RightDoubleClick || message.id == Msg::MiddleDoubleClick,
                           isRight ? ObjectMouse::Button::Right : ObjectMouse::Button::Middle};
    IconObjectRef& holder = isRight ? mouse.rightHolder : mouse.middleHolder;
    if (message.id == Msg::RightUp || message.id == Msg::MiddleUp) {
        // The release goes to the object that took the press, wherever the mouse is by now.
        tell(std::exchange(holder, {}), &DisplayObject::mouseUp, what);
    } else if (what.doubleClick || message.id == Msg::RightDown || message.id == Msg::MiddleDown) {
        const IconObjectRef pressed = refAt(message.point);
        // Windows sends a double click in place of the second down message, so it too counts as a
        // press that an object can take.
        holder = takesPress(pressed, what) ? pressed : IconObjectRef();
    }
    updateCapture();
}

bool exMouseIsIdle() { return mouse.tracking == Tracking::None; }

void exMouseReset() {
    mouse = {};
    exDragForgetAll();
    // Needed because the assignment above bypasses track and would leave the window holding the
    // mouse.
    updateCapture();
}

const LastClick& exLastClick() { return mouse.click; }

void exLetPressBeSeen(uint32_t pressedAt) {
    // The unsigned difference stays right when the tick count wraps. A press 40 ms old leaves 110
    // ms to wait; one older than 150 ms leaves none.
    const uint32_t elapsed = tickCount() - pressedAt;
    if (elapsed < kShortestPressMs) sleepPresenting(int(kShortestPressMs - elapsed));
}

void exCaptureForWait(MouseCallback moved, MouseCallback released) {
    mouse.moved = std::move(moved);
    mouse.released = std::move(released);
    track(Tracking::LentWait);
}

void exCaptureStart(Point point, std::function<void()> released) {
    // Makes this the point that the drag is measured from; the object of the last click stays, and
    // exMouseUp sets its buttons down again.
    mouse.click.point = point;
    // Wrapped to take a point, so that both kinds of lent capture end through the same callback.
    mouse.released = [released = std::move(released)](Point) { released(); };
    track(Tracking::LentDrag);
}

void exSetAfterRelease(std::function<void()> callback) { mouse.afterRelease = std::move(callback); }

}  // namespace loom
