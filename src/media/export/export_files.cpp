/*
 * Turns icon titles into file and folder names that are not taken yet, and writes pictures as BMP
 * files. Titles are cut to length and then cleaned character by character; the extension is added
 * afterwards, since cleaning replaces dots too. The naming functions only look for a free name and
 * create nothing, so a name counts as taken only once the caller has written to it. The caller
 * keeps the counter between calls.
 */
#include "media/export/export_files.h"

#include <algorithm>

#include "components/services/media_formats.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/text/char_width.h"
#include "core/text/format.h"
#include "core/text/strings.h"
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

// Digits and spaces are replaced only on request; the listed characters and control characters are
// replaced in every case.
bool isReplaced(char c, bool digits, bool spaces) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (kUnsafeCharacters.find(c) != std::string_view::npos || u < ' ') return true;
    if (digits && c >= '0' && c <= '9') return true;
    return spaces && c == ' ';
}

/// A character that cannot stand in a file name becomes "_", each of its bytes; a wide character is judged by
/// its half-width form, and the second byte of a two-byte character is never taken for one of its own.
std::string sanitized(std::string_view name, bool digits, bool spaces) {
    std::string safe;
    for (size_t at = 0; at < name.size();) {
        const std::string_view character = strCharAt(name, at);
        const CharCode narrow = strNarrowChar(character, kWidthAll);
        const bool replaced = narrow <= 0xFF && isReplaced(static_cast<char>(narrow), digits, spaces);
        safe += replaced ? std::string(character.size(), kReplacement) : std::string(character);
        at += character.size();
    }
    return safe;
}

std::string extensionPart(std::string_view extension) {
    // Accepted with or without its dot, then cut to four bytes: ".html5" gives "html".
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    return std::string(extension.substr(0, kMaxExtensionLength));
}

FileRef nameIn(const FileRef& folder, const std::string& base, const std::string& extension) {
    return fileRefWithName(folder, extension.empty() ? base : base + '.' + extension);
}

}  // namespace

std::string expFileBase(std::string_view title, bool numbered, bool replaceSpaces) {
    // A named local, because `base` is only a view and has to outlast the statement that sets it.
    const std::string untitled = title.empty() ? reservedTitle(ReservedTitle::Untitled) : std::string();
    std::string_view base =
        title.empty() ? std::string_view(untitled) : title.substr(0, strFitBytes(title, kMaxBaseLength));
    // Cut before cleaning, so replaced characters count among the four: "A1 bc" gives "A__b" when
    // spaces are replaced too.
    if (numbered) base = base.substr(0, strCharToByteOffset(base, kNumberedBaseLength));
    return sanitized(base, numbered, replaceSpaces);
}

Result<FileRef> expWriteNumbered(const FileRef& folder, std::string_view title, std::string_view extension,
                                 bool numbered, int32_t& counter) {
    const std::string base = expFileBase(title, numbered);
    const std::string ext = extensionPart(extension);
    // Reads the counter at each call: at 7 it gives "Walk0007" when numbered and "Intro7" when
    // not.
    const auto name = [&] {
        return numbered ? fmtPrintf("%s%04ld", base, int64_t(counter))
                        : fmtPrintf("%s%ld", base, int64_t(counter));
    };
    int32_t tries = 0;
    if (!numbered) {
        // The title alone comes first; the numbers after it go on from the counter, from 1.
        const FileRef file = nameIn(folder, base, ext);
        // The bare title counts as one of the 1000 tries.
        ++tries;
        if (!fsExists(file)) {
            ++counter;
            return file;
        }
        // Without numbering, 0 is never appended, so the name after "Intro" is "Intro1".
        counter = std::max(counter, 1);
    }
    for (; tries < kMaxNameTries; ++tries) {
        const FileRef file = nameIn(folder, name(), ext);
        // Moved on before the test, so that after a success the counter is already past the
        // returned name.
        ++counter;
        if (!fsExists(file)) return file;
    }
    return Error::LibraryNotFound;
}

Result<FileRef> expFileForFormat(const FileRef& folder, std::string_view title, std::string_view format,
                                 bool numbered, int32_t& counter) {
    const std::string extension = mediaFormatExtension(format);
    // An unknown format ends here, with the counter untouched.
    if (extension.empty()) return Error::ZorbNotFound;
    return expWriteNumbered(folder, title, extension, numbered, counter);
}

Result<FileRef> expMakeFolder(const FileRef& folder, std::string_view title) {
    if (title.empty()) return Error::LibraryNotFound;
    // Separators and the other characters that file names refuse go too, so that the frames stay inside.
    const std::string base = sanitized(title.substr(0, strFitBytes(title, kMaxBaseLength)), true, true);
    // The title alone, then with a number appended, at most that many times.
    for (int32_t suffix = 0; suffix <= kMaxFolderTries; ++suffix) {
        const std::string name = suffix == 0 ? base : fmtPrintf("%s%ld", base, int64_t(suffix));
        const FileRef candidate = fileRefFromFolder(fileRefGetFolder(folder) + name);
        // The digits of the title were replaced, so a number at the end is always the suffix:
        // "Unit 7" gives "Unit__", then "Unit__1".
        if (!fsExists(candidate)) return candidate;
    }
    return Error::LibraryNotFound;
}

Error expWriteBmp(const DibView& image, const FileRef& file) {
    const Bytes bytes = dibFileBytes(image);
    // Asked before writing, because afterwards a file left by a failed write could not be told
    // from one that was there before, which is not deleted.
    const bool existed = fsExists(file);
    Error error = fsMakeFolders(file);
    if (!failed(error)) error = fsWriteFile(file, bytes);
    if (failed(error) && !existed) static_cast<void>(fsDelete(file));
    return error;
}

}  // namespace loom
