#pragma once

// The computer's serial ports, numbered from 1 as the video settings name them: port n is the n-th serial
// device (/dev/ttyS0 for port 1).

#include <cstdint>
#include <string_view>

namespace loom {

enum class PortProbe : uint8_t {
    Opens,   ///< It exists and could be opened for reading and writing, exclusively.
    Busy,    ///< It exists, but another program holds it.
    Absent,  ///< No such device, or it cannot be opened.
};

/// Opens the port exclusively and closes it again.
PortProbe probeSerialPort(int number);

/// For tests: the folder whose ttyS0, ttyS1 ... stand for the ports; empty goes back to /dev.
void setSerialDeviceFolderForTesting(std::string_view folder);

}  // namespace loom
