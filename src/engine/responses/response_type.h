#pragma once

// What a response does depends on its type. Each of the eleven is one class in types/, and keeps its state
// in the run table, in runtime objects and in live expressions.

#include "core/ids.h"
#include "storage/icons/icon_types.h"

namespace loom {

struct JudgeRecord;

class ResponseType {
public:
    virtual ~ResponseType() = default;

    /// Its interaction is entered. Of those up to `resumeAfterCall`, a perpetual response gets only this.
    virtual void setUp(IconId) {}
    /// Its interaction is left: nothing of it may remain.
    virtual void leave(IconId) {}
    /// Its interaction stops waiting for a while.
    virtual void leaveKeeping(IconId) {}
    /// Its interaction waits again. If a jump led there, the response may not have been set up.
    virtual void showAgain(IconId) {}
    virtual void showAfterCall(IconId response) { showAgain(response); }
    /// Its interaction's display is erased for a match.
    virtual void eraseOnMatch(IconId) {}
    virtual void pauseForCall(IconId) {}
    virtual void resumeAfterCall(IconId) {}

    // One of its live expressions has a new value.
    virtual void activeChanged(IconId, bool /*active*/) {}
    virtual void conditionChanged(IconId, bool /*holds*/) {}

    /// Whether it takes an input of its own kind.
    virtual bool matches(IconId, const JudgeRecord&) { return false; }
    virtual void matched(IconId) {}

    // For the author.
    virtual void showArea(IconId) {}
    /// Whether its object is yet to be chosen.
    virtual bool lacksObject(IconId) { return false; }
    /// `DisplayResponse` and `EraseResponse`.
    virtual void display(IconId) {}
    virtual void erase(IconId) {}
};

using ResponseMessage = void (ResponseType::*)(IconId);

/// A kind that is no response type has one that does nothing.
ResponseType& responseTypeFor(AttachKind kind);
ResponseType& responseTypeOf(IconId response);

/// `respDispatch(response, &ResponseType::display)`.
inline void respDispatch(IconId response, ResponseMessage message) {
    (responseTypeOf(response).*message)(response);
}

/// Connects the responses, their input and their objects to the engine; after `presentationStartUp`.
void responsesStartUp();
void responsesShutDown();

}  // namespace loom
