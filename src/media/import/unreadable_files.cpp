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

constexpr std::string_view kMatroska = "\x1A\x45\xDF\xA3";

constexpr std::array kSignatures = {
    KindSignature{"rtf", 0, "{\\rtf"},   KindSignature{"flc", 4, "\x12\xAF"},
    KindSignature{"fli", 4, "\x11\xAF"}, KindSignature{"webm", 0, kMatroska},
    KindSignature{"mkv", 0, kMatroska},  KindSignature{"mp4", 4, "ftyp"},
    KindSignature{"m4v", 4, "ftyp"},     KindSignature{"avi", 0, "RIFF"},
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

}  // namespace

ImportFailedMessage impWrongContentsMessage(const FileRef& file) {
    const std::optional<Bytes> head = headOf(file);
    if (!head) return ImportFailedMessage::WrongContents;
    if (head->empty()) return ImportFailedMessage::Empty;
    const std::string extension = textToLower(fileRefGetWholeExtension(file));
    return startsAsItsKind(extension, asText(*head)) ? ImportFailedMessage::Damaged
                                                     : ImportFailedMessage::WrongContents;
}

ImportFailedMessage impFailureMessage(int32_t importerResult, const FileRef& file) {
    if (importerResult == IMPORTER_WRONG_CONTENTS) return impWrongContentsMessage(file);
    return ImportFailedMessage(importerResult);
}

}  // namespace loom
