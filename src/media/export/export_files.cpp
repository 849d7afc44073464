#include "media/export/export_files.h"

#include <algorithm>

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/text/format.h"
#include "storage/icons/icon_titles.h"

namespace loom {
namespace {

constexpr std::string_view kUnsafeCharacters = "\t\n\r\"@`\\!#%&'()*+,/:;<=>?[]{|}~.";
constexpr char kReplacement = '_';
constexpr size_t kNumberedBaseLength = 4;
constexpr size_t kMaxBaseLength = 258;
constexpr size_t kMaxExtensionLength = 4;
constexpr int32_t kMaxNameTries = 1000;
constexpr int32_t kMaxFolderTries = 999;

bool isReplaced(char c, bool digits, bool spaces) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (kUnsafeCharacters.find(c) != std::string_view::npos || u < ' ') return true;
    if (digits && c >= '0' && c <= '9') return true;
    return spaces && c == ' ';
}

std::string sanitized(std::string name, bool digits, bool spaces) {
    std::ranges::replace_if(
        name, [&](char c) { return isReplaced(c, digits, spaces); }, kReplacement);
    return name;
}

std::string extensionPart(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    return std::string(extension.substr(0, kMaxExtensionLength));
}

FileRef nameIn(const FileRef& folder, const std::string& base, const std::string& extension) {
    return fileRefWithName(folder, extension.empty() ? base : base + '.' + extension);
}

}  // namespace

std::string expFileBase(std::string_view title, bool numbered, bool replaceSpaces) {
    std::string base(title.empty() ? reservedTitle(ReservedTitle::Untitled)
                                   : title.substr(0, kMaxBaseLength));
    if (numbered) base.resize(std::min(base.size(), kNumberedBaseLength));
    return sanitized(std::move(base), numbered, replaceSpaces);
}

Result<FileRef> expWriteNumbered(const FileRef& folder, std::string_view title, std::string_view extension,
                                 bool numbered, int32_t& counter) {
    const std::string base = expFileBase(title, numbered);
    const std::string ext = extensionPart(extension);
    const auto name = [&] {
        return numbered ? fmtPrintf("%s%04ld", base, int64_t(counter))
                        : fmtPrintf("%s%ld", base, int64_t(counter));
    };
    int32_t tries = 0;
    if (!numbered) {
        // The title alone comes first; the numbers after it go on from the counter, from 1.
        const FileRef file = nameIn(folder, base, ext);
        ++tries;
        if (!fsExists(file)) {
            ++counter;
            return file;
        }
        counter = std::max(counter, 1);
    }
    for (; tries < kMaxNameTries; ++tries) {
        const FileRef file = nameIn(folder, name(), ext);
        ++counter;
        if (!fsExists(file)) return file;
    }
    return Error::LibraryNotFound;
}

Result<FileRef> expMakeFolder(const FileRef& folder, std::string_view title) {
    if (title.empty()) return Error::LibraryNotFound;
    // Separators and the other characters that file names refuse go too, so that the frames stay inside.
    const std::string base = sanitized(std::string(title.substr(0, kMaxBaseLength)), true, true);
    // The title alone, then with a number appended, at most that many times.
    for (int32_t suffix = 0; suffix <= kMaxFolderTries; ++suffix) {
        const std::string name = suffix == 0 ? base : fmtPrintf("%s%ld", base, int64_t(suffix));
        const FileRef candidate = fileRefFromFolder(fileRefGetFolder(folder) + name);
        if (!fsExists(candidate)) return candidate;
    }
    return Error::LibraryNotFound;
}

Error expWriteBmp(const DibView& image, const FileRef& file) {
    const Bytes bytes = dibFileBytes(image);
    const bool existed = fsExists(file);
    Error error = fsMakeFolders(file);
    if (!failed(error)) error = fsWriteFile(file, bytes);
    if (failed(error) && !existed) static_cast<void>(fsDelete(file));
    return error;
}

}  // namespace loom
