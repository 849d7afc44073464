#include "components/media/kept_files.h"

#include <map>
#include <string>

#include "components/services/download_table.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "storage/document/file_kinds.h"

namespace loom {
namespace {

struct KeptFiles {
    std::map<std::string, Bytes> files;  ///< By path.
    int64_t bytes = 0;
};

KeptFiles kept;

}  // namespace

bool mediaKeepFile(const FileRef& file, int64_t& budget) {
    if (file.kind != FileRefKind::Path || kept.files.contains(fileRefGetPath(file))) return true;
    // Kept under the name that the link gives, from wherever a run finds the file. One larger than the
    // budget is not read at all.
    const FileRef found = fileLocate(file).value_or(file);
    if (const Result<int64_t> known = fsSizeOfFile(found); known && *known > budget) return false;
    Result<Bytes> bytes = fsReadFile(found);
    if (!bytes) return true;
    const auto size = int64_t(bytes->size());
    if (size > budget) return false;
    budget -= size;
    kept.bytes += size;
    kept.files.emplace(fileRefGetPath(file), std::move(*bytes));
    return true;
}

std::optional<Bytes> mediaKeptFile(const FileRef& file) {
    if (file.kind != FileRefKind::Path) return std::nullopt;
    const auto found = kept.files.find(fileRefGetPath(file));
    if (found == kept.files.end()) return std::nullopt;
    return found->second;
}

void mediaForgetFile(const FileRef& file) {
    // What an address sent is kept with the downloads of the run, not here.
    if (fileRefIsUrl(file)) {
        static_cast<void>(inetDownloadDrop(fileRefGetPath(file)));
        return;
    }
    const auto found = kept.files.find(fileRefGetPath(file));
    if (found == kept.files.end()) return;
    kept.bytes -= int64_t(found->second.size());
    kept.files.erase(found);
}

void mediaForgetAllFiles() { kept = {}; }

int64_t mediaKeptBytes() { return kept.bytes; }

}  // namespace loom
