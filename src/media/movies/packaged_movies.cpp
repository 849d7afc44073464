#include "media/movies/packaged_movies.h"

#include <algorithm>
#include <map>
#include <string>

#include "components/media/media_link.h"
#include "components/media/media_ref.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "media/movies/movie_drivers.h"
#include "platform/base/bytes.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "storage/document/host.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"

namespace loom {
namespace {

// Chunk 1 is the head: the mark and the movie file's extension, by which drivers know its kind. The file's
// bytes follow from chunk 2 on.
constexpr std::string_view kHeadMark = "MVIN";
constexpr size_t kHeadChunk = 1;
constexpr size_t kFirstDataChunk = 2;
constexpr size_t kMoviePieceSize = 262144;
constexpr size_t kLongestExtension = 8;
constexpr std::string_view kRunFolderPrefix = "movies-";
constexpr std::string_view kMovieFilePrefix = "movie";

/// The extension as a file name may carry it here: letters and digits only, at most eight of them.
std::string safeExtension(std::string_view extension) {
    std::string safe;
    for (const char c : extension) {
        if (safe.size() == kLongestExtension) break;
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) safe += c;
    }
    return safe;
}

Bytes headOf(std::string_view extension) {
    ByteWriter out;
    out.bytes(asBytes(kHeadMark));
    const std::string safe = safeExtension(extension);
    out.u16(uint16_t(safe.size())).bytes(asBytes(safe));
    return out.take();
}

/// The extension that the head names; none when the records are not a movie carried inside.
std::optional<std::string> extensionOf(const ChunkList& list) {
    const Result<Bytes> head = rmCopyRecord(chunkRecordId(list, kHeadChunk));
    if (!head) return std::nullopt;
    ByteReader in(*head);
    const ByteView mark = in.bytes(kHeadMark.size());
    const uint16_t length = in.u16();
    const ByteView extension = in.bytes(length);
    if (!in.ok() || asText(mark) != kHeadMark) return std::nullopt;
    return safeExtension(asText(extension));
}

struct MoviesInside {
    std::string folder;  ///< The run's own; empty until a movie is written.
    std::map<IconId, FileRef> written;

    void remove(const FileRef& file) { static_cast<void>(fsDelete(file)); }

    /// Removes the files of the icons that `goes` picks, and the folder once it is empty.
    template <typename Goes>
    void removeWhere(Goes goes) {
        std::erase_if(written, [&](const auto& entry) {
            if (!goes(entry.first)) return false;
            remove(entry.second);
            return true;
        });
        if (written.empty() && !folder.empty()) {
            static_cast<void>(removePath(folder));
            folder.clear();
        }
    }

    Result<std::string> runFolder() {
        if (!folder.empty()) return folder;
        const std::string cache = userFolder(UserFolder::Cache);
        if (const Error error = createFolders(cache); failed(error)) return error;
        Result<std::string> made = createPrivateFolder(cache, kRunFolderPrefix);
        if (made) folder = *made;
        return made;
    }
};

MoviesInside inside;

struct MoviesInsideFiles final : DocumentObserver {
    void fileReleased(FileIndex file) override {
        inside.removeWhere([file](IconId icon) { return icon.file() == file; });
    }
} moviesInsideFiles;

std::optional<ChunkList> movieRecords(IconId holder) {
    if (!iconPropHas(holder, PropertyTag::ExternalMovie) || iconHasMediaLink(holder)) return std::nullopt;
    std::optional<ChunkList> list = iconRecordListGet(holder);
    if (!list || !extensionOf(*list)) return std::nullopt;
    return list;
}

}  // namespace

Error xmoStoreMovieInside(IconId icon) {
    // A movie linked to a web address goes inside as the address sends it.
    const MediaLink link(libResolveIcon(icon), PropertyTag::MediaFile);
    const std::optional<FileRef> file = link.isUrl() ? link.file() : xmoGetMovieFileRef(icon);
    if (!file) return Error::FileNotFound;
    const Result<Bytes> bytes = link.isUrl() ? mediaFileBytes(*file) : fsReadFile(*file);
    if (!bytes) return bytes.error();
    Result<ChunkList> list =
        chunkListFromData(icon.file(), RecordType::RawData, *bytes, kMoviePieceSize, kFirstDataChunk);
    if (!list) return list.error();
    Error error = chunkPut(*list, kHeadChunk, RecordType::RawData, headOf(fileRefGetWholeExtension(*file)));
    if (!failed(error)) error = iconRecordListAttach(icon, *list);
    if (failed(error)) {
        chunkListDeleteAll(*list);
        return error;
    }
    return iconSetMediaLinked(icon, false);
}

bool xmoHoldsMovieInside(IconId icon) { return movieRecords(libResolveIcon(icon)).has_value(); }

std::optional<FileRef> xmoMovieInsideFile(IconId icon) {
    const IconId holder = libResolveIcon(icon);
    if (const auto found = inside.written.find(holder); found != inside.written.end()) return found->second;
    const std::optional<ChunkList> list = movieRecords(holder);
    if (!list) return std::nullopt;
    const Result<Bytes> bytes = chunkListJoin(*list, kFirstDataChunk);
    const Result<std::string> folder = inside.runFolder();
    if (!bytes || !folder) return std::nullopt;
    // The name is made here; of the package only the extension, cut to letters and digits, goes into it.
    std::string name = std::string(kMovieFilePrefix) + std::to_string(raw(holder.file())) + "-" +
                       std::to_string(holder.number());
    if (const std::string extension = extensionOf(*list).value_or(""); !extension.empty())
        name += "." + extension;
    const FileRef file = fileRefFromPath(*folder + "\\" + name);
    if (failed(fsWriteFile(file, *bytes))) {
        inside.remove(file);
        return std::nullopt;
    }
    inside.written[holder] = file;
    return file;
}

void xmoMoviesInsideStartUp() {
    addDocumentObserver(moviesInsideFiles);
    // A run that crashed could not remove its folder.
    removeLeftBehindFolders(userFolder(UserFolder::Cache), kRunFolderPrefix);
}

void xmoMoviesInsideShutDown() {
    removeDocumentObserver(moviesInsideFiles);
    inside.removeWhere([](IconId) { return true; });
}

}  // namespace loom
