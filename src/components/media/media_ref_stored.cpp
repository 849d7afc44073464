// The references whose media lie in records of the course: imported data in one record, sounds in the
// icon's chain of sound records.

#include "core/text/format.h"
#include "core/text/string_table.h"

#include "components/media/media_ref.h"
#include "components/services/viewer_service.h"
#include "storage/container/record_type.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

constexpr Error kUnusable = Error::LibraryNotFound;

/// Written by a much older version for what is now this name.
constexpr std::string_view kOldVoxName = "VOX";
constexpr std::string_view kVoxName = "kKovCfFormat_VOX";

/// A sound of more bytes than this shows its progress while its records are made.
constexpr size_t kQuietlyStoredSize = 16384;
constexpr std::string_view kProgressSubject = "Recording";
constexpr std::string_view kProgressLine = "Processing sound data";

class ImportedDataRef : public MediaRef {
public:
    MediaRefKind kind() const override { return MediaRefKind::ImportedData; }

    size_t storedSize(bool wholeLink) const override { return linkSize(wholeLink) + kOwnSize; }

    Error write(ByteWriter& out, bool wholeLink) const override {
        if (const Error error = link_.write(out, wholeLink); failed(error)) return error;
        // The file slot belongs to one run; only the record number is kept.
        out.fixedText(format_, kMediaFormatNameSize).u32(record_.number());
        return Error::None;
    }

    Error read(ByteView stored) override {
        ByteReader in(stored);
        if (const Error error = link_.read(in); failed(error)) return error;
        const std::string_view format = in.fixedText(kMediaFormatNameSize);
        const uint32_t record = in.u32();
        if (!in.ok() || !in.atEnd()) return Error::DamagedFile;
        reset();
        format_ = format;
        record_ = RecordId(icon_.file(), uint16_t(record));
        return Error::None;
    }

    Result<Bytes> media() const override {
        if (!hasData()) return Error::FileNotFound;
        return rmCopyRecord(record_);
    }

    std::string displayName() const override { return fmtPrintf("%ld [%s]", record_.bits(), format_); }

    Error load(ByteView media, std::string_view format) override {
        Result<RecordId> record = rmNewRecord(icon_.file(), kImportedMediaRecord, copyOf(media));
        if (!record) return record.error();
        reset();
        record_ = *record;
        return setFormatName(format);
    }

    Error copyForIcon() override {
        if (const Error error = MediaRef::copyForIcon(); failed(error)) return error;
        if (const Error error = copyDataInto(icon_.file()); failed(error)) {
            static_cast<void>(link_.deleteStored());
            record_ = {};
            return error;
        }
        return Error::None;
    }

    Error deleteStored() override {
        if (hasData()) rmDeleteRecord(record_);
        record_ = {};
        return MediaRef::deleteStored();
    }

    /// Only a record of imported media is theirs (of the sprites' type in files of earlier versions): a
    /// number that names another kind of record, as a damaged or reused number may, binds nothing, so that
    /// its bytes are neither shown nor deleted. A record of a directory too old to tell types is taken at its
    /// word.
    bool hasData() const override {
        if (record_.number() == 0) return false;
        const RecordType type = rmRecordType(record_);
        return isImportedMediaType(type) || (type == RecordType::Unknown && rmRecordExists(record_));
    }

    int32_t dataSize(bool loaded) const override {
        if (!hasData()) return 0;
        return int32_t(loaded ? rmRecordSize(record_) : rmStoredRecordSize(record_));
    }

    Error copyDataInto(FileIndex file) override {
        if (!hasData()) return Error::None;
        Result<Bytes> bytes = rmCopyRecord(record_);
        if (!bytes) return bytes.error();
        Result<RecordId> copy = rmNewRecord(file, kImportedMediaRecord, std::move(*bytes));
        if (!copy) return copy.error();
        record_ = *copy;
        return Error::None;
    }

    std::optional<ByteView> heldMedia() const override {
        if (!hasData()) return std::nullopt;
        return rmPeekRecord(record_);
    }

    RecordId heldRecord() const override { return hasData() ? record_ : RecordId(); }

    Error check() const override { return !hasData() || rmRecordIsIntact(record_) ? Error::None : kUnusable; }

    RecordId record() const { return record_; }

protected:
    void reset() override {
        format_.clear();
        record_ = {};
    }

private:
    static constexpr size_t kOwnSize = kMediaFormatNameSize + sizeof(uint32_t);

    RecordId record_;
};

/// A sound in the icon's chain of records, listed in its data-record list.
class SoundRef : public MediaRef {
public:
    MediaRefKind kind() const override { return MediaRefKind::Sound; }

    size_t storedSize(bool wholeLink) const override { return linkSize(wholeLink) + kMediaFormatNameSize; }

    Error write(ByteWriter& out, bool wholeLink) const override {
        if (const Error error = link_.write(out, wholeLink); failed(error)) return error;
        out.fixedText(format_, kMediaFormatNameSize);
        return Error::None;
    }

    Error read(ByteView stored) override {
        ByteReader in(stored);
        if (const Error error = link_.read(in); failed(error)) return error;
        const std::string_view format = in.fixedText(kMediaFormatNameSize);
        if (!in.ok() || !in.atEnd()) return Error::DamagedFile;
        reset();
        format_ = format == kOldVoxName ? kVoxName : format;
        return Error::None;
    }

    Result<Bytes> media() const override {
        if (!icon_) return kUnusable;
        const std::optional<ChunkList> list = iconRecordListGet(icon_);
        if (!list || chunkListCount(*list) == 0) return Error::FileNotFound;
        return chunkListJoin(*list);
    }

    std::string displayName() const override { return fmtPrintf("NODE_CHUNKS: %ld", icon_.bits()); }

    /// A sound stored without the name of its format, as an MP3 was before its format could be told, is
    /// named by what its bytes are; what is stored stays as it is.
    Result<std::string> formatName() const override {
        if (!format_.empty()) return format_;
        const Result<Bytes> bytes = media();
        if (!bytes) return bytes.error();
        const Result<const ViewerReader*> reader = viewerIdentify(*bytes);
        if (!reader) return reader.error();
        return std::string((*reader)->format);
    }

    /// The new records replace the icon's list only once all are written; until then, and after a
    /// failure, the icon keeps the sound it had.
    Error load(ByteView media, std::string_view format) override {
        if (!icon_) return kUnusable;
        Result<ChunkList> list = mediaSoundPieces(icon_.file(), kSoundMediaRecord, media);
        if (!list) return list.error();
        if (const Error error = iconRecordListAttach(icon_, *list); failed(error)) {
            chunkListDeleteAll(*list);
            return error;
        }
        return setFormatName(format);
    }

    Error deleteStored() override {
        if (icon_) static_cast<void>(iconRecordsDelete(icon_));
        return MediaRef::deleteStored();
    }

protected:
    void reset() override { format_.clear(); }
};

Result<std::unique_ptr<MediaRef>> copyOfLinked(MediaRefKind kind, const MediaRef& linked, IconId icon) {
    const Result<Bytes> bytes = linked.media();
    if (!bytes) return bytes.error();
    Result<std::string> format = linked.formatName();
    // What an address whose path names no format sent is named by its bytes, as a file's content names it,
    // so that the copy keeps a format by which it can be shown and exported.
    if (!format) {
        if (const Result<const ViewerReader*> reader = viewerIdentify(*bytes))
            format = std::string((*reader)->format);
    }
    std::unique_ptr<MediaRef> copy = mediaRefNew(kind);
    static_cast<void>(copy->open(icon, linked.tag()));
    if (const std::optional<FileRef> file = linked.file()) {
        if (!linked.link().exists() || linked.link().icon() != copy->link().icon()) {
            if (const Error error = copy->setFile(*file); failed(error)) return error;
        }
    }
    if (const Error error = copy->load(*bytes, format.valueOr({})); failed(error)) return error;
    return copy;
}

}  // namespace

Result<ChunkList> mediaSoundPieces(FileIndex file, RecordType type, ByteView data, size_t firstChunk) {
    if (data.size() <= kQuietlyStoredSize)
        return chunkListFromData(file, type, data, kSoundPieceLimit, firstChunk);
    const ProgressScope progress(fmtPrintf(strLoadText(kImportingFileTitle), kProgressSubject), 0,
                                 int(data.size() / kSoundPieceLimit));
    thermSetText(kProgressLine);
    return chunkListFromData(file, type, data, kSoundPieceLimit, firstChunk, [] {
        thermAdvance();
        return thermPump() ? Error::SaveCancelled : Error::None;
    });
}

std::unique_ptr<MediaRef> mediaRefStoredKind(MediaRefKind kind) {
    switch (kind) {
    case MediaRefKind::ImportedData: return std::make_unique<ImportedDataRef>();
    case MediaRefKind::Sound: return std::make_unique<SoundRef>();
    default: return nullptr;
    }
}

Result<std::unique_ptr<MediaRef>> mediaRefFromFile(const MediaRef& linked, IconId icon) {
    return copyOfLinked(MediaRefKind::ImportedData, linked, icon);
}

Result<std::unique_ptr<MediaRef>> mediaRefFromData(const MediaRef& linked, IconId icon) {
    return copyOfLinked(MediaRefKind::Sound, linked, icon);
}

}  // namespace loom
