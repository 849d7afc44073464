/*
 * Derives names, signatures, hashes and locations for the author's files, mostly from a `FileRef`
 * or a `FileKind` alone; only the search for a file consults the running engine.
 */
#include "storage/document/file_kinds.h"

#include <random>

#include "core/files/fs_paths.h"
#include "storage/document/host.h"

namespace loom {

std::string_view fileKindExtension(FileKind kind) {
    constexpr std::string_view kExtensions[] = {"c6p", "c6l", "c6d", "c6r", "c6e"};
    // The table follows the order of `FileKind`, so a new kind needs its extension at the same
    // position.
    return kExtensions[raw(kind)];
}

FileSignature fileSignatureOf(FileKind kind) {
    if (kind == FileKind::Library) return FileSignature::Library;
    return kind == FileKind::Model ? FileSignature::Model : FileSignature::Course;
}

std::string fileExtensionFor(const FileRef& ref, FileKind kind) {
    return fileRefGetBaseName(ref).append(".").append(fileKindExtension(kind));
}

uint32_t fileRefPathHash(const FileRef& ref) {
    const std::string parts = fileRefGetFolder(ref) + fileRefGetExtension(ref) + fileRefGetBaseName(ref);
    uint32_t hash = 0;
    // Each character is folded into one of four bytes in turn: "AB" gives 0x4241, and a fifth
    // character lands on the first again. Different paths can therefore share a hash.
    for (size_t i = 0; i < parts.size(); ++i) hash ^= uint32_t(uint8_t(parts[i])) << i % 4 * 8;
    return hash;
}

FileRef fileRefAbsolute(const FileRef& ref) {
    return ref.kind == FileRefKind::Path ? fileRefFromPath(fileRefGetAbsolutePath(ref)) : ref;
}

std::optional<FileRef> fileLocate(const FileRef& ref) {
    if (fsExists(ref)) return ref;
    if (CourseStateHost* engine = documentHosts().state) {
        if (std::optional<FileRef> found = fsFindInPathList(ref, engine->searchPath())) return found;
    }
    return fsFindStandard(ref);
}

std::string fileNewGuid() {
    // Not from the program's own seed: two courses must differ even when that is injected.
    std::random_device random;
    std::string guid = "{xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}";
    for (char& c : guid) {
        if (c == 'x') c = "0123456789ABCDEF"[random() % 16];
        // A digit just put in for an x is never a y, so the two tests cannot both apply.
        if (c == 'y') c = "89AB"[random() % 4];
    }
    return guid;
}

}  // namespace loom
