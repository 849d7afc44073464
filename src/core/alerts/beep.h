#pragma once

#include "core/alerts/host.h"
#include "platform/windows/screen.h"

namespace loom {

/// Stops the presentation's sound and beeps. The desktop has one sound for all kinds of warning.
inline void utilBeep() {
    if (AlertHost* host = alertHost()) host->stopSoundForBeep();
    systemBeep();
}

}  // namespace loom
