#include "core/files/file_ref_list.h"

#include <algorithm>

#include "core/text/strings.h"

namespace loom {

int fileRefCompareForSort(const FileRef& a, const FileRef& b) {
    const FileType type = fsFileType(a);
    if (const int order = int(type) - int(fsFileType(b)); order != 0) return order;
    const auto nameOf = type == FileType::Folder ? fileRefFolderName : fileRefGetName;
    return strCompare(nameOf(a), nameOf(b));
}

Result<FileRefList> fileRefListScan(const FileRef& folder, std::string_view pattern, FileTypeMask types,
                                    DotFolders dotFolders, const FileRefComparison& compare) {
    Result<std::vector<FsMatch>> matches = fsFind(folder, pattern);
    if (!matches) return matches.error();

    FileRefList list;
    for (FsMatch& match : *matches) {
        FileRef target = match.ref;
        // A shortcut that cannot be followed is no reason to hide the rest of the folder.
        if (failed(fileRefResolveShortcut(target))) continue;
        if (!(types & fileTypeBit(fsFileType(target)))) continue;
        if (dotFolders == DotFolders::Skip && fileRefIsDotFolder(match.ref)) continue;
        if (match.isFolder && !fileRefIsShortcut(match.ref)) {
            if (const Error error = fileRefFolderToPath(match.ref); failed(error)) return error;
        }
        list.push_back(std::move(match.ref));
    }
    if (compare) {
        std::stable_sort(list.begin(), list.end(),
                         [&compare](const FileRef& a, const FileRef& b) { return compare(a, b) < 0; });
    }
    return list;
}

}  // namespace loom
