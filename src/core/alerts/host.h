#pragma once

// What an alert box needs of the folders above.

#include "platform/windows/window_handle.h"

namespace loom {

class AlertHost {
public:
    virtual ~AlertHost() = default;

    /// The main window.
    virtual Window alertOwner() = 0;

    /// Hides the floating palettes, and after the box shows again those it hid. An alert that comes up
    /// during another calls neither.
    virtual void hidePalettesForAlert() = 0;
    virtual void restorePalettesAfterAlert() = 0;

    /// Brings the box before the windows of a linked tool.
    virtual void alertBoxOpened(Window /*box*/) {}

    /// Silences what the presentation is playing.
    virtual void stopSoundForBeep() {}
};

/// The host is not owned; null removes it.
void setAlertHost(AlertHost* host);
AlertHost* alertHost();

}  // namespace loom
