#pragma once

// Inside this folder only: what the video host holds and what its two halves share. The player's calls,
// the overlay and what scripts ask are in video_host.cpp; the icon in the run, its conditions, erasing and
// polling, and the runtime module in video_run.cpp.

#include <cstdint>
#include <vector>

#include "core/ids.h"
#include "core/time/timer_tasks.h"
#include "media/video/video_drivers.h"

namespace loom::video_host {

struct VideoHost {
    IconId current;
    IconId waiting;  ///< The icon that the flow waits for.
    /// Icons erased while the player still played, erased for the player once it stops.
    std::vector<IconId> pendingErases;
    TaskId poll = TaskId::None;
    int32_t speed = VDO_SPEED_NORMAL;
    int32_t audio = VDO_AUDIO_CHANNEL_1 | VDO_AUDIO_CHANNEL_2;
};

VideoHost& host();

/// The highest frame that the player tells, within the frames that a disc can have.
int32_t highestFrame();

/// Both ends lie on the disc; an end frame below the start frame plays backwards.
struct PlannedPlay {
    int32_t start = 0;
    int32_t target = VDO_LOWEST_FRAME;
};

PlannedPlay planned(IconId icon);
void hideOverlay();

/// The icon's until and stop conditions are watched while it plays, and forgotten when it lets go.
void watchConditions(IconId icon);
void forgetConditions(IconId icon);
/// An icon that plays again takes its new place in the sequence of what is shown.
void showOnScreen(IconId icon);
/// Asks the player where it stands while anything waits for it.
void startPolling();

}  // namespace loom::video_host
