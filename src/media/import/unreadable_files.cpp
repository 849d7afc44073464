#include "media/import/unreadable_files.h"

#include <courseloom/importer.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/files/fs_file.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

/// Bytes that every file of a kind has at the same place. A kind with several rows has all of them.
struct KindSignature {
    std::string_view extension;
    size_t at;
    std::string_view bytes;
};

constexpr std::string_view kRtfExtension = "rtf";
constexpr std::string_view kMatroska = "\x1A\x45\xDF\xA3";

constexpr std::array kSignatures = {
    KindSignature{kRtfExtension, 0, "{\\rtf"}, KindSignature{"flc", 4, "\x12\xAF"},
    KindSignature{"fli", 4, "\x11\xAF"},       KindSignature{"webm", 0, kMatroska},
    KindSignature{"mkv", 0, kMatroska},        KindSignature{"mp4", 4, "ftyp"},
    KindSignature{"m4v", 4, "ftyp"},           KindSignature{"avi", 0, "RIFF"},
    KindSignature{"avi", 8, "AVI "},
};

/// Enough for every signature above.
constexpr size_t kHeadSize = 16;

std::optional<Bytes> headOf(const FileRef& file) {
    Result<FsFile> open = fsOpen(file);
    if (!open) return std::nullopt;
    Bytes head(kHeadSize);
    const Result<size_t> read = fsRead(*open, head, 0);
    if (!read) return std::nullopt;
    head.resize(*read);
    return head;
}

bool startsAsItsKind(std::string_view extension, std::string_view head) {
    bool known = false;
    for (const KindSignature& signature : kSignatures) {
        if (signature.extension != extension) continue;
        known = true;
        if (head.substr(std::min(signature.at, head.size()), signature.bytes.size()) != signature.bytes)
            return false;
    }
    return known;
}

/// Every group that the document opens is closed again; a character after a backslash is never a brace.
bool rtfGroupsClose(std::string_view rtf) {
    int64_t depth = 0;
    for (size_t at = 0; at < rtf.size(); ++at) {
        if (rtf[at] == '\\') {
            ++at;
        } else if (rtf[at] == '{') {
            ++depth;
        } else if (rtf[at] == '}' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

/// A whole RTF document that the importer found nothing in has no characters: it is empty, not damaged.
bool isWholeRtf(const FileRef& file) {
    const Result<Bytes> bytes = fsReadFile(file);
    return bytes && rtfGroupsClose(asText(*bytes));
}

}  // namespace

ImportFailedMessage impWrongContentsMessage(const ImportSource& source) {
    const std::optional<Bytes> head = headOf(source.file);
    if (!head) return ImportFailedMessage::WrongContents;
    if (head->empty()) return ImportFailedMessage::Empty;
    const std::string extension = textToLower(source.extension);
    if (!startsAsItsKind(extension, asText(*head))) return ImportFailedMessage::WrongContents;
    return extension == kRtfExtension && isWholeRtf(source.file) ? ImportFailedMessage::Empty
                                                                 : ImportFailedMessage::Damaged;
}

ImportFailedMessage impFailureMessage(int32_t importerResult, const ImportSource& source) {
    if (importerResult == IMPORTER_WRONG_CONTENTS) return impWrongContentsMessage(source);
    return ImportFailedMessage(importerResult);
}

}  // namespace loom
