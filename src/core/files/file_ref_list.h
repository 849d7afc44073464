#pragma once

#include <functional>
#include <vector>

#include "core/files/fs_paths.h"

namespace loom {

using FileRefList = std::vector<FileRef>;

/// A set of file types: `fileTypeBit(FileType::Folder) | fileTypeBit(FileType::Model)`.
using FileTypeMask = uint32_t;

constexpr FileTypeMask fileTypeBit(FileType type) {
    return type == FileType::Missing ? 0 : 1u << (int(type) - 1);
}

enum class DotFolders : uint8_t { Keep, Skip };

/// Below, at or above zero as `a` comes before, with or after `b`.
using FileRefComparison = std::function<int(const FileRef& a, const FileRef& b)>;

/// By type, folders first, then by name with regard to case.
int fileRefCompareForSort(const FileRef& a, const FileRef& b);

/// The entries of a folder that match the pattern and have one of the types. A shortcut is judged by its
/// target but listed as itself; a folder is listed in the form of `fileRefFolderToPath`.
Result<FileRefList> fileRefListScan(const FileRef& folder, std::string_view pattern, FileTypeMask types,
                                    DotFolders dotFolders = DotFolders::Skip,
                                    const FileRefComparison& compare = fileRefCompareForSort);

}  // namespace loom
