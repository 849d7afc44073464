#pragma once

#include "core/files/file_ref_disk.h"

namespace loom {

/// The first step of the file layer's operations: the absolute path of a reference to something on disk.
inline Result<std::string> localPathOf(const FileRef& ref) {
    if (ref.kind != FileRefKind::Path || !fileRefIsUsable(ref)) return Error::BadFileName;
    if (ref.empty()) return Error::FileNotFound;
    return fileRefGetAbsolutePath(ref);
}

/// The absolute form of a path reference's folder part.
inline std::string localFolderOf(const FileRef& ref) {
    return fileRefGetAbsolutePath(fileRefFromPath(fileRefWithName(ref, "").path.append(".\\")));
}

}  // namespace loom
