#pragma once

// What the file layer and the trace log ask of the folders above.

#include <functional>
#include <optional>

#include "core/files/file_ref.h"

namespace loom {

using FileRefQuery = std::function<std::optional<FileRef>()>;

/// Storage tells which course file is open. Relative references start at its folder.
void setCourseFileQuery(FileRefQuery query);
std::optional<FileRef> currentCourseFileRef();

/// The engine tells which records file the presentation is using.
void setRecordsFileQuery(FileRefQuery query);
std::optional<FileRef> currentRecordsFileRef();

}  // namespace loom
