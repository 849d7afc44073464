#pragma once

#include <filesystem>

namespace loom {

/// Keeps a test program away from the user's display and files: windows go offscreen unless
/// QT_QPA_PLATFORM is set, and each XDG folder that is not set becomes a throw-away folder that is
/// removed when the program ends. Printing goes into a file there. Call it before the platform layer starts;
/// later calls do nothing.
void isolateTestEnvironment();

/// The serial ports that the isolated environment offers at first.
inline constexpr int kTestSerialPorts = 4;

/// The serial ports are that many files ttyS0, ttyS1 ... of a folder of the throw-away home, which the
/// answer names; 0 leaves none.
std::filesystem::path setTestSerialPorts(int count);

}  // namespace loom
