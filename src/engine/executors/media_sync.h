#pragma once

// The branches of a Movie or Sound icon that the flow enters while the media keep playing: a "Seconds"
// branch when its time has passed, a "Position" branch when its condition becomes true. The media
// executors drive them much as an interaction drives its responses.

#include <string_view>

#include "core/ids.h"
#include "engine/erasing/erase_options.h"
#include "engine/kernel/icon_executor.h"
#include "lang/values/value.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// A "Position" branch keeps its position as the condition that its medium has passed it: this text, then
/// the position as the author gave it.
inline constexpr std::string_view kSyncPositionPrefix = "MediaPosition@(IconParent(IconID)) > ";

/// The position that the author gave in a stored condition; empty when the condition holds none.
inline std::string_view exSyncPositionOf(std::string_view condition) {
    return condition.size() > kSyncPositionPrefix.size() ? condition.substr(kSyncPositionPrefix.size()) : "";
}

/// What a media executor tells the branches of its icon.
enum class SyncMessage : uint8_t {
    SetUp,         ///< The media icon is entered.
    Leave,         ///< The media icon is left, also in a jump.
    HoldForEntry,  ///< One branch is entered, or the flow leaves the media icon for a while.
    ResumeEntry,   ///< The branch has finished, or the flow is back.
    HoldForCall,   ///< The waiting media icon is suspended for a call.
    ResumeCall,    ///< It is back from that call.
    TimeUp,        ///< The clock of a "Seconds" branch.
    PositionRose,  ///< The condition of a "Position" branch became true.
};

/// Empties the nesting of media icons; when a run starts.
void exSyncNestingReset();
/// Starts a level for a media icon inside other ones; false beyond ten levels.
bool exSyncPush();
bool exSyncPop();
void exSyncRestart();
/// The next branch of the media icon at the current level, none after the last.
IconId exSyncNextChild(IconId media);

/// To every branch of the media icon.
void exSyncSend(IconId media, SyncMessage message);
void exSyncChildMessage(IconId child, SyncMessage message);
bool exSyncHasChildren(IconId media);
/// The flow goes into the branch under its media icon, when the branch is active and the icon holds the flow.
void exSyncEnterChild(IconId child);
/// What the tracker tells of a branch's condition.
void exSyncTrackerChanged(IconId child, PropertyTag tag, Value& value, int32_t object);

// What the Movie and Sound executors share.

/// Its branches start to watch; before the media start.
void exSyncMediaEntered(IconId media);
void exSyncMediaLeft(IconId media);
/// Every branch holds while one runs.
void exSyncBranchEntered(IconId media);
/// After a branch, once the media icon holds the flow again: the others watch again, and one that rose
/// meanwhile is entered now. True when the icon has branches.
bool exSyncCarryOn(IconId media);
/// The icon that waits is suspended for a call, or is back.
void exSyncSuspend(IconId media);
void exSyncResume(IconId media);

/// What a Movie or Sound executor does for its branches, besides entering and carrying on.
class MediaSyncExecutor : public IconExecutor {
public:
    /// Entered, or back from a branch: what a branch showed until the next entry goes now.
    void execute(IconId icon) override { exEraseChildren(icon, EraseWhen::BeforeNextEntry); }
    void leave(IconId icon) override { exSyncMediaLeft(icon); }
    void leftByJump(IconId icon) override { exSyncMediaLeft(icon); }
    void childEntered(IconId icon, IconId, FlowFlags) override { exSyncBranchEntered(icon); }
    void suspend(IconId icon) override { exSyncSuspend(icon); }
    void resume(IconId icon) override { exSyncResume(icon); }
    void leftForCall(IconId icon) override { exSyncSend(icon, SyncMessage::HoldForCall); }
    void enteredForCall(IconId icon) override { exSyncSend(icon, SyncMessage::ResumeCall); }
};

/// For start-up: the condition of a "Position" branch is tracked.
void exSyncStartUp();

}  // namespace loom
