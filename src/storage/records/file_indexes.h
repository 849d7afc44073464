#pragma once

// The slots in which container files are open. Those without a name here go to libraries.

#include "core/ids.h"
#include "platform/base/enums.h"

namespace loom {

inline constexpr FileIndex kCourseFile{1};
inline constexpr FileIndex kLastLibraryFile{21};
inline constexpr FileIndex kDownloadFile{22};
inline constexpr FileIndex kStateFile{23};
inline constexpr FileIndex kClipFile{24};  ///< The icon clipboard's image, or a model.
inline constexpr FileIndex kPackagingFile{25};
inline constexpr FileIndex kLastFile = kPackagingFile;

constexpr bool isValidFileIndex(FileIndex file) { return file >= kCourseFile && file <= kLastFile; }

}  // namespace loom
