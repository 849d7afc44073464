/*
 * Reads and changes the kernel's run settings, which live in the shared kernelData() record, and
 * runs the Calc icons chosen for resuming and exiting. It also keeps the icon log, a ring buffer
 * that exLogIcon advances and exIconLogGet reads backwards from the newest entry.
 */
#include "engine/kernel/run_settings.h"

#include <algorithm>

#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel_data.h"
#include "engine/kernel/pending_action.h"
#include "engine/tracking/live_expressions.h"
#include "platform/base/scope.h"
#include "platform/windows/keys.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

// Step 0 is the newest entry, so looking back 100 steps takes 101 slots.
constexpr int kLogEntries = kMaxIconLogSize + 1;

// The choice changes only for a Calc outside the library; otherwise the earlier choice stays.
IconType chooseCalcIcon(IconId& chosen, IconId icon) {
    if (icon.file() != kCourseFile || iconIsWithin(icon, libraryRoot(kCourseFile))) return IconType::Free;
    if (iconType(icon) == IconType::Calc) chosen = icon;
    return iconType(icon);
}

void runIfCalc(IconId icon) {
    if (iconType(icon) == IconType::Calc) exRunIconCalc(icon);
}

void raiseLogChanged() {
    exRaiseEvent(SysFn::IconLogTitle);
    exRaiseEvent(SysFn::IconLogID);
}

}  // namespace

bool exFileResumes() { return iconGetInfo(topIcon(kCourseFile), sel::kResumeOnReturn); }

bool exIsResumeOn() { return kernelData().resume && exFileResumes(); }

void exSetResume(bool on) {
    // The exchange answers the old value, so a state save is pended only when the setting really
    // goes from on to off.
    if (!exFileResumes() || std::exchange(kernelData().resume, on) == on) return;
    if (!on) exPendStateSave();
}

bool exIsTrackingAll() { return kernelData().trackAll; }
void exSetTrackingAll(bool on) { kernelData().trackAll = on; }

IconId exGetResumeIcon() { return kernelData().resumeIcon; }
IconType exSetResumeIcon(IconId icon) { return chooseCalcIcon(kernelData().resumeIcon, icon); }
void exRunResumeIcon() { runIfCalc(exGetResumeIcon()); }

IconId exExitIcon() { return kernelData().exitIcon; }
IconType exSetExitIcon(IconId icon) { return chooseCalcIcon(kernelData().exitIcon, icon); }

void exRunExitIcon() {
    static bool isRunning = false;  // It may close the window itself.
    if (isRunning || isKeyDown(VirtualKey::Control)) return;
    const ScopedValue running(isRunning, true);
    runIfCalc(exExitIcon());
}

int exIconLogSize() { return kernelData().log.size; }

void exSetIconLogSize(int size) {
    IconLog& log = kernelData().log;
    size = std::clamp(size, 0, kMaxIconLogSize);
    if (size == log.size) return;
    // The slot must go first, because the assignment below forgets it.
    if (size == 0) exSlotDelete(log.slot);
    // Starting or ending seeds the log with the current icon; going from one nonzero size to
    // another keeps the entries.
    if (size == 0 || log.size == 0) log = {.entries = {exContextIcon()}};
    log.size = size;
    raiseLogChanged();
}

void exLogIcon(IconId icon) {
    IconLog& log = kernelData().log;
    if (log.size == 0) return;
    log.position = (log.position + 1) % kLogEntries;
    log.wrapped = log.wrapped || log.position == 0;
    log.entries[log.position] = icon;
    raiseLogChanged();
}

IconId exIconLogGet(int stepsBack) {
    const IconLog& log = kernelData().log;
    if (log.size == 0 || stepsBack < 0 || stepsBack > log.size) return {};
    // Before the first wrap, slots above the position are unwritten. At position 2, 3 steps back
    // is refused; once wrapped, it reads (2 - 3 + 101) % 101 = 100.
    if (stepsBack > log.position && !log.wrapped) return {};
    return log.entries[(log.position - stepsBack + kLogEntries) % kLogEntries];
}

}  // namespace loom
