#pragma once

namespace loom {

/// Connects motion to the kernel, the presentation and dragging, after `presentationStartUp`.
void motionStartUp();
void motionShutDown();

}  // namespace loom
