#include "components/media/media_ref.h"

#include "core/text/format.h"

#include "components/media/kept_files.h"
#include "components/services/download_table.h"
#include "components/services/viewer_component.h"
#include "components/services/viewer_service.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "platform/media/wave_file.h"
#include "storage/document/file_kinds.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

constexpr Error kUnusable = Error::LibraryNotFound;
constexpr std::string_view kTemporaryName = "TemporaryXMediaRef";
/// A download of media gives up after this long without data.
constexpr uint32_t kMediaSilenceMs = 10000;

/// The format of media by their bytes.
Result<std::string> formatOfBytes(const Result<Bytes>& bytes) {
    if (!bytes) return bytes.error();
    const Result<const ViewerReader*> reader = viewerIdentify(*bytes);
    if (!reader) return reader.error();
    return std::string((*reader)->format);
}

/// The format that a URL's whole extension names: that of the last part of its path, before any query or
/// fragment.
Result<std::string> formatOfUrl(std::string_view url) {
    const std::string name = mediaUrlFileName(url);
    if (name.empty()) return Error::WrongKind;
    // The viewer service's readers tell the format, as they do for every file of theirs.
    const Result<std::vector<ViewerListing>> readers = viewerListReaders();
    if (!readers) return readers.error();
    for (const ViewerListing& reader : *readers) {
        if (viewerReadsFile(reader, name)) return reader.format;
    }
    return kUnusable;
}

/// The format under which the started viewer opens a file whose bytes the program's own readers do not
/// tell, a plug-in's.
Result<std::string> formatOfPluginFile(const FileRef& file, Error otherwise) {
    const Result<KovPtr<KovDataObject>> data = viewerOpenFile(fileLocate(file).value_or(file));
    if (!data) return otherwise;
    std::string format = viewerDataFormat(data->get());
    if (format.empty()) return otherwise;
    return format;
}

/// A file linked by an icon's media link.
class LinkedFileRef : public MediaRef {
public:
    MediaRefKind kind() const override { return MediaRefKind::LinkedFile; }

    Result<Bytes> media() const override {
        const std::optional<FileRef> named = file();
        if (!named) return Error::FileNotFound;
        return mediaFileBytes(*named);
    }

    Result<std::string> formatName() const override {
        const std::optional<FileRef> named = file();
        if (!named) return Error::WrongKind;
        const Result<std::string> format =
            fileRefIsUrl(*named) ? formatOfUrl(fileRefGetPath(*named)) : formatOfBytes(media());
        return format ? format : formatOfPluginFile(*named, format.error());
    }

    Error setFormatName(std::string_view) override { return kUnusable; }
    std::string displayName() const override { return link_.sourceText(); }
};

/// A file outside any piece, which the reference holds itself; it stores nothing.
class TemporaryRef : public MediaRef {
public:
    explicit TemporaryRef(FileRef file = {}) : file_(std::move(file)) {}

    MediaRefKind kind() const override { return MediaRefKind::Temporary; }
    size_t storedSize(bool) const override { return 0; }
    Error write(ByteWriter&, bool) const override { return kUnusable; }
    Error read(ByteView) override { return Error::FileNotFound; }

    Result<Bytes> media() const override {
        if (file_.empty()) return Error::FileNotFound;
        return mediaFileBytes(file_);
    }
    Result<std::string> formatName() const override {
        if (fileRefIsUrl(file_)) return formatOfUrl(fileRefGetPath(file_));
        const Result<std::string> format = formatOfBytes(media());
        return format ? format : formatOfPluginFile(file_, format.error());
    }
    Error setFormatName(std::string_view) override { return kUnusable; }
    std::string displayName() const override { return std::string(kTemporaryName); }
    std::optional<FileRef> file() const override {
        return file_.empty() ? std::nullopt : std::optional(file_);
    }
    Error setFile(const FileRef& file) override {
        file_ = file;
        return Error::None;
    }

private:
    FileRef file_;
};

/// Numbers that tell references apart in their display names.
uint32_t nextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

/// A block that a caller handed over; it stores nothing.
class SoundDataRef : public MediaRef {
public:
    MediaRefKind kind() const override { return MediaRefKind::SoundData; }
    size_t storedSize(bool) const override { return 0; }
    Error write(ByteWriter&, bool) const override { return Error::None; }
    Error read(ByteView) override { return Error::FileNotFound; }

    Result<Bytes> media() const override { return block_; }
    std::string displayName() const override { return fmtPrintf("%lx", serial_); }

    void setBlock(Bytes block) {
        reset();
        block_ = std::move(block);
    }

protected:
    void reset() override {
        format_.clear();
        block_.clear();
    }

private:
    Bytes block_;
    uint32_t serial_ = nextSerial();
};

/// Bytes that a media plug-in gave, kept in memory and stored whole.
class PluginReadRef : public MediaRef {
public:
    MediaRefKind kind() const override { return MediaRefKind::PluginRead; }

    size_t storedSize(bool wholeLink) const override {
        return linkSize(wholeLink) + kHeadSize + data_.size();
    }

    Error write(ByteWriter& out, bool wholeLink) const override {
        if (const Error error = link_.write(out, wholeLink); failed(error)) return error;
        out.u32(0).fixedText(format_, kMediaFormatNameSize).u32(uint32_t(data_.size())).bytes(data_);
        return Error::None;
    }

    Error read(ByteView stored) override {
        ByteReader in(stored);
        if (const Error error = link_.read(in); failed(error)) return error;
        in.skip(sizeof(uint32_t));
        const std::string_view format = in.fixedText(kMediaFormatNameSize);
        const uint32_t size = in.u32();
        if (!in.ok() || in.remaining() != size) return Error::DamagedFile;
        reset();
        format_ = format;
        data_ = copyOf(in.rest());
        return Error::None;
    }

    Result<Bytes> media() const override { return data_; }
    std::optional<ByteView> heldMedia() const override { return ByteView(data_); }
    std::string displayName() const override { return fmtPrintf("%ld [%s]", serial_, format_); }

    Error load(ByteView media, std::string_view format) override {
        data_ = copyOf(media);
        return setFormatName(format);
    }

protected:
    void reset() override {
        format_.clear();
        data_.clear();
    }

private:
    static constexpr size_t kHeadSize = sizeof(uint32_t) + kMediaFormatNameSize + sizeof(uint32_t);

    Bytes data_;
    uint32_t serial_ = nextSerial();
};

}  // namespace

std::unique_ptr<MediaRef> mediaRefStoredKind(MediaRefKind kind);  // media_ref_stored.cpp

Error MediaRef::open(IconId icon, PropertyTag tag) {
    reset();
    // A linked icon's media lie in its library icon's file, with the rest of its content.
    icon_ = libResolveIcon(icon);
    link_ = MediaLink(icon, tag);
    return Error::None;
}

size_t MediaRef::storedSize(bool wholeLink) const { return linkSize(wholeLink); }

Error MediaRef::write(ByteWriter& out, bool wholeLink) const { return link_.write(out, wholeLink); }

Error MediaRef::read(ByteView stored) {
    if (MediaLink::storedSizeOf(stored) != stored.size()) return Error::DamagedFile;
    ByteReader in(stored);
    return link_.read(in);
}

Result<KovPtr<KovDataObject>> MediaRef::viewerData() const {
    const bool filed = kind() == MediaRefKind::LinkedFile || kind() == MediaRefKind::Temporary;
    const std::optional<FileRef> named = filed ? file() : std::nullopt;
    // A file gone from where the link points is opened where a run finds it, as its bytes are read.
    if (named && !fileRefIsUrl(*named) && !mediaKeptFile(*named))
        return viewerOpenFile(fileLocate(*named).value_or(*named));
    // What was fetched, or is kept in memory, goes to them under the format that its name or its bytes tell.
    const Result<Bytes> bytes = media();
    if (!bytes) return bytes.error();
    const Result<std::string> format = formatName();
    if (!format) return format.error();
    return viewerDataOf(*bytes, *format);
}

Result<Bytes> MediaRef::playingMedia() const {
    Result<Bytes> bytes = media();
    if (!bytes || viewerIdentify(*bytes)) return bytes;
    const Result<KovPtr<KovDataObject>> data = viewerData();
    Result<Bytes> played = data ? viewerSoundOf(data->get()) : Result<Bytes>(data.error());
    return played ? std::move(played) : std::move(bytes);
}

Result<int32_t> MediaRef::mediaSize() const {
    const Result<Bytes> bytes = media();
    if (!bytes) return bytes.error();
    return int32_t(std::min<size_t>(bytes->size(), INT32_MAX));
}

Error MediaRef::setFormatName(std::string_view name) {
    format_ = name.substr(0, std::min(name.size(), kMediaFormatNameSize - 1));
    return Error::None;
}

Error MediaRef::setFile(const FileRef& file) { return link_.storeFile(file); }

Error MediaRef::load(ByteView, std::string_view) { return kUnusable; }

Error MediaRef::loadFrom(const MediaRef& other) {
    if (other.icon() == icon_ && other.link().exists()) {
        Result<MediaLink> copy = other.link().duplicate();
        if (!copy) return copy.error();
        link_ = *copy;
    }
    const Result<Bytes> bytes = other.media();
    if (!bytes) return bytes.error();
    const Result<std::string> format = other.formatName();
    return load(*bytes, format.valueOr({}));
}

Error MediaRef::copyForIcon() {
    Result<MediaLink> copy = link_.duplicate();
    if (!copy) {
        link_ = MediaLink(icon_, PropertyTag{});
        return copy.error();
    }
    link_ = *copy;
    return Error::None;
}

Error MediaRef::deleteStored() { return link_.deleteStored(); }

int32_t MediaRef::dataSize(bool) const { return 0; }

Error MediaRef::copyDataInto(FileIndex) { return Error::None; }

namespace {

/// A long write goes a piece at a time, so that it can tell how far it got and be cancelled between pieces.
constexpr size_t kTransferPiece = 262144;

Error writePieces(const FileRef& file, ByteView media, const MediaWriteProgress& progress) {
    Result<FsFile> open = fsOpen(file, FileAccess::ReadWrite);
    if (!open) return open.error();
    const auto percent = [&](size_t done) {
        return int32_t(media.empty() ? 100 : done * 100 / media.size());
    };
    for (size_t done = 0; done < media.size();) {
        // A cancel, also one made while an earlier file was written, stops the write before its next piece.
        if (progress && !progress(percent(done))) return Error::SaveCancelled;
        const size_t piece = std::min(kTransferPiece, media.size() - done);
        if (const Error error = fsWrite(*open, media.subspan(done, piece), 0, SeekOrigin::End); failed(error))
            return error;
        done += piece;
    }
    // The last piece is written: a cancel now comes too late for this file.
    if (progress) static_cast<void>(progress(100));
    return Error::None;
}

}  // namespace

Error MediaRef::writeToFile(const FileRef& file, bool append, const MediaWriteProgress& progress) const {
    const Result<Bytes> bytes = media();
    if (!bytes) return bytes.error();
    if (!append) {
        if (const Error error = fsMakeFolders(file); failed(error)) return error;
        if (const Error error = fsCreate(file); failed(error)) return error;
    }
    const Error error = writePieces(file, *bytes, progress);
    if (failed(error) && !append) static_cast<void>(fsDelete(file));
    return error;
}

std::unique_ptr<MediaRef> mediaRefNew(MediaRefKind kind) {
    switch (kind) {
    case MediaRefKind::LinkedFile: return std::make_unique<LinkedFileRef>();
    case MediaRefKind::SoundData: return std::make_unique<SoundDataRef>();
    case MediaRefKind::Temporary: return std::make_unique<TemporaryRef>();
    case MediaRefKind::PluginRead: return std::make_unique<PluginReadRef>();
    default: return mediaRefStoredKind(kind);
    }
}

bool mediaRefKindIsStored(uint16_t code) {
    switch (MediaRefKind(code)) {
    case MediaRefKind::None:
    case MediaRefKind::LinkedFile:
    case MediaRefKind::ImportedData:
    case MediaRefKind::Sound:
    case MediaRefKind::SoundData:
    case MediaRefKind::PluginRead: return true;
    default: return false;
    }
}

namespace {

/// A local file's bytes. Of a WAVE file only those that its form and data chunk reach: what lies beyond is
/// no part of the sound, and may be as large as a file can be.
Result<Bytes> localFileBytes(const FileRef& file) {
    constexpr size_t kWaveHeadSize = 4096;
    Result<FsFile> opened = fsOpen(file);
    if (!opened || !opened->host) return fsReadFile(file);
    // The look at the head is no read of the media, which the network profiler counts once.
    Bytes head(kWaveHeadSize);
    const Result<size_t> headRead = opened->host->read(0, head);
    const Result<int64_t> size = fsSize(*opened);
    if (!headRead || !size) return fsReadFile(file);
    head.resize(*headRead);
    const std::optional<size_t> extent = waveFileExtent(head);
    if (!extent || *extent >= uint64_t(*size)) return fsReadFile(file);
    Bytes wave(*extent);
    const Result<size_t> count = fsRead(*opened, wave, 0);
    if (!count) return count.error();
    wave.resize(*count);
    return wave;
}

}  // namespace

Result<Bytes> mediaFileBytes(const FileRef& file) {
    if (std::optional<Bytes> kept = mediaKeptFile(file)) return std::move(*kept);
    if (!fileRefIsUrl(file)) return localFileBytes(fileLocate(file).value_or(file));
    KeptFetch fetched = inetFetchKept({.url = fileRefGetPath(file), .silenceLimitMs = kMediaSilenceMs});
    if (failed(fetched.error)) return fetched.error;
    return std::move(fetched.data);
}

std::string mediaUrlFileName(std::string_view url) {
    return inetFilePart(url.substr(0, url.find_first_of("?#")));
}

std::unique_ptr<MediaRef> mediaRefTemporary(const FileRef& file) {
    return std::make_unique<TemporaryRef>(file);
}

std::unique_ptr<MediaRef> mediaRefSoundData(Bytes block, std::string_view format) {
    auto ref = std::make_unique<SoundDataRef>();
    ref->setBlock(std::move(block));
    static_cast<void>(ref->setFormatName(format));
    return ref;
}

}  // namespace loom
