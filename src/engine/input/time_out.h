#pragma once

// `TimeOutGoTo`: when the learner has done nothing for `TimeOutLimit` seconds, the flow goes to an icon. That
// uses up both the icon and the limit.

#include "core/ids.h"

namespace loom {

class RuntimeModule;

RuntimeModule& timeOutModule();

void exTimeOutSetTarget(IconId target);
void exTimeOutSetLimit(double seconds);
/// Both in seconds.
double exTimeOutLimit();
double exTimeOutRemaining();

/// Does nothing when it runs already, or lacks its target or its limit.
void exTimeOutClockStart();
/// The time counts from here.
void exTimeOutNoteInput();

/// The value of its runtime task, which is of the kind `Clock`, and that task's work.
inline constexpr int32_t kTimeOutTaskValue = 1;
bool exTimeOutPoll();

}  // namespace loom
