#include "platform/system/serial_ports.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace loom {
namespace {

constexpr std::string_view kDeviceFolder = "/dev/";
constexpr std::string_view kDevicePrefix = "ttyS";

std::string folderOverride;

std::string devicePath(int number) {
    std::string folder = folderOverride.empty() ? std::string(kDeviceFolder) : folderOverride;
    if (folder.back() != '/') folder += '/';
    return folder + std::string(kDevicePrefix) + std::to_string(number - 1);
}

bool heldElsewhere(int error) { return error == EBUSY || error == EWOULDBLOCK; }

}  // namespace

PortProbe probeSerialPort(int number) {
    if (number < 1) return PortProbe::Absent;
    // Non-blocking, so that a port without carrier does not hold the open; no controlling terminal.
    const int port = ::open(devicePath(number).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (port < 0) return heldElsewhere(errno) ? PortProbe::Busy : PortProbe::Absent;
    // Another program that holds the port holds its lock; a terminal also refuses further opens meanwhile.
    PortProbe result = PortProbe::Opens;
    if (::flock(port, LOCK_EX | LOCK_NB) != 0) {
        result = heldElsewhere(errno) ? PortProbe::Busy : PortProbe::Absent;
    } else if (::isatty(port) && ::ioctl(port, TIOCEXCL) != 0) {
        result = PortProbe::Absent;
    }
    if (result == PortProbe::Opens && ::isatty(port)) (void)::ioctl(port, TIOCNXCL);
    ::close(port);
    return result;
}

void setSerialDeviceFolderForTesting(std::string_view folder) { folderOverride = std::string(folder); }

}  // namespace loom
