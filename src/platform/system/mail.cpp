/*
 * Starts the desktop's mail command with a file attached, after turning the path into the host's
 * form.
 */
#include "platform/system/mail.h"

#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr std::string_view kMailStarter = "xdg-email";
constexpr std::string_view kAttachOption = "--attach";

}  // namespace

bool mailProgramAvailable() { return isProgramOnPath(kMailStarter); }

Result<ProcessId> composeMailWithAttachment(std::string_view path) {
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return Error::PathNotFound;
    const Result<ProcessId> started = startProgram(kMailStarter, {std::string(kAttachOption), *hostPath});
    // Only a missing command is renamed; other failures and the process itself pass through.
    return started.error() == Error::FileNotFound ? Error::NoApplication : started;
}

}  // namespace loom
