#pragma once

// Leaving the course for another one. These close the course: call them only from a pending action.

#include "engine/jumps/jump_stack.h"
#include "platform/base/enums.h"

namespace loom {

enum class FileJumpFlag : uint8_t {
    Restart = 1,     ///< The file that is left begins afresh the next time.
    Resume = 2,      ///< The target resumes, whatever its option says.
    CarryState = 4,  ///< The state of the file that is left is saved for a return.
    ExactName = 8,   ///< No extension is tried.
};

struct JumpRequest {
    FileRef target;
    FileRef recordsFolder;
    std::string variables{};  ///< Names with wildcards, separated by commas.
    Flags<FileJumpFlag> flags{};
};

/// Answers the way back. After a failure the piece goes on in the file that it was in.
std::optional<ReturnPoint> jumpToFile(const JumpRequest& request);

/// For a piece that quits: goes back to the file that waits for it. False when none does.
bool jumpReturn(bool restart);

/// Goes to the file on top of a saved stack. Only a jump that succeeds uses the resume file up.
void jumpResume(const FileRef& resumeFile);

/// For a piece that quits for good: writes the resume file, or deletes it when there is nothing to resume.
void jumpSaveResume();

}  // namespace loom
