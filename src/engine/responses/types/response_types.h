#pragma once

// The eleven types, and what several of them share.

#include "engine/responses/response_type.h"

namespace loom {

ResponseType& respTextEntry();
ResponseType& respHotSpot();
ResponseType& respTargetArea();
ResponseType& respMenu();
ResponseType& respKeypress();
ResponseType& respButton();
ResponseType& respConditional();
ResponseType& respTimeLimit();
ResponseType& respTriesLimit();
ResponseType& respHotObject();
ResponseType& respEvent();
/// Takes the first queued event of a plug-in and matches the Event response that awaits it, if any.
void exDeliverPluginEvent();

/// Has `activeChanged` called when "Active If" changes, and answers its present value.
bool respTrackActive(IconId response);
/// Has a label or a menu item follow its expression.
void respTrackCaption(IconId response);
void respUntrack(IconId response);

/// What Hot Spots and Hot Objects have in common.
class PointedResponse : public ResponseType {
public:
    void setUp(IconId response) override;
    void leave(IconId response) override;
    void leaveKeeping(IconId response) override;
    void showAgain(IconId response) override { setUp(response); }
    void activeChanged(IconId response, bool active) override;
    bool matches(IconId response, const JudgeRecord& input) override;

protected:
    virtual bool isClicked(IconId response, const JudgeRecord& click) = 0;
};

/// The work of the runtime tasks of Conditional responses.
bool respPollCondition(IconId response, int32_t task);

}  // namespace loom
