#pragma once

namespace loom {

/// Keeps a test program away from the user's display and files: windows go offscreen unless
/// QT_QPA_PLATFORM is set, and each XDG folder that is not set becomes a throw-away folder that is
/// removed when the program ends. Printing goes into a file there. Call it before the platform layer starts;
/// later calls do nothing.
void isolateTestEnvironment();

}  // namespace loom
