#pragma once

// The files that wait for a `JumpFileReturn` to come back. Saved as the resume file, the stack lets a
// later session take up where the learner quit.

#include <optional>
#include <string>
#include <vector>

#include "core/files/file_ref.h"

namespace loom {

struct ReturnPoint {
    FileRef file;
    FileRef recordsFolder;
    std::string variables{};  ///< The names of those that were passed, and come back.
};

/// False, after an alert, when the stack is full.
bool jumpStackPush(const ReturnPoint& point);
std::optional<ReturnPoint> jumpStackPop();
bool jumpStackEmpty();
void jumpStackClear();

/// From the bottom up.
using JumpStack = std::vector<ReturnPoint>;
JumpStack jumpStackContents();
void jumpStackReplace(JumpStack points);

/// The resume file of a records folder.
FileRef jumpResumeFile(const FileRef& recordsFolder);

/// A failure leaves the file as it was.
Error jumpStackSave(const FileRef& resumeFile);
/// False, and no change, when the file is missing or malformed.
bool jumpStackLoad(const FileRef& resumeFile);
/// The file on top of a saved stack.
std::optional<FileRef> jumpReturnTarget(const FileRef& resumeFile);

}  // namespace loom
