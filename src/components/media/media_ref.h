#pragma once

// Media references: where the media of one media element lie. A linked file names its file through a media
// link; imported data keep the bytes in a record of the course; a sound keeps them in the icon's chain of
// sound records; sound data and media read through a plug-in hold them in memory; a temporary reference
// holds a file outside any piece, for previews. Each kind stores itself inside the element's stored form,
// behind its media link, and answers for its media the same way.
//
//     std::unique_ptr<MediaRef> linked = mediaRefNew(MediaRefKind::LinkedFile);
//     linked->open(icon, PropertyTag{});
//     linked->setFile(file);                       // the icon's first free media tag names the file
//     Result<Bytes> bytes = linked->media();        // FileNotFound once the file is gone
//     auto copy = mediaRefFromFile(*linked, icon);  // imported data: the bytes in a record

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "components/core/kov_core.h"
#include "components/media/media_link.h"
#include "core/files/file_ref.h"
#include "storage/groups/chunk_list.h"
#include "storage/records/records.h"

namespace loom {

/// Told how much of the media has been written, in percent; answers whether to go on.
using MediaWriteProgress = std::function<bool(int32_t percent)>;

/// The codes that stored forms hold.
enum class MediaRefKind : uint16_t {
    None = 0,
    LinkedFile = 1,
    ImportedData = 2,
    Sound = 3,
    SoundData = 4,
    Temporary = 5,
    PluginRead = 6,
};

/// Format names are stored in fields of this size with their NUL.
inline constexpr size_t kMediaFormatNameSize = 256;
/// The records in which imported data and sounds lie, and the largest piece of a sound.
inline constexpr RecordType kImportedMediaRecord = RecordType::ImportedMedia;
inline constexpr RecordType kSoundMediaRecord = RecordType::MediaPiece;
inline constexpr size_t kSoundPieceLimit = 4096;

class MediaRef {
public:
    MediaRef(const MediaRef&) = delete;
    MediaRef& operator=(const MediaRef&) = delete;
    virtual ~MediaRef() = default;

    virtual MediaRefKind kind() const = 0;

    /// Binds the reference to the icon (through its library link) and the tag of its media link; tag 0 lets
    /// the first file stored take a free tag. The kinds that hold media let go of them first.
    Error open(IconId icon, PropertyTag tag);
    IconId icon() const { return icon_; }
    const MediaLink& link() const { return link_; }
    PropertyTag tag() const { return link_.tag(); }

    // ---- The stored form: the media link, then what the kind keeps

    /// What writing needs; `wholeLink` stores the link's expression rather than its tag.
    virtual size_t storedSize(bool wholeLink) const;
    /// `LibraryNotFound` for a kind that cannot be stored.
    virtual Error write(ByteWriter& out, bool wholeLink) const;
    /// Reads a stored form that fills all of `stored`. `DamagedFile` when the size is not what the link and
    /// the kind make; `FileNotFound` for the kinds that store nothing.
    virtual Error read(ByteView stored);

    // ---- The media

    /// All their bytes. The file's error for a linked file that is gone, `FileNotFound` with nothing stored.
    virtual Result<Bytes> media() const = 0;
    /// The media as the viewer services take them: a local file that is linked, or held, as they open it;
    /// else the media under the reference's format.
    Result<KovPtr<KovDataObject>> viewerData() const;
    /// The media as they play: themselves when the program's own readers read them, else the stream that
    /// the viewer services make to play the sound of a plug-in's format that they are in. Media that neither
    /// reads, or that no viewer runs for, stay as they are, for the sound's reader to refuse.
    Result<Bytes> playingMedia() const;
    Result<int32_t> mediaSize() const;
    /// The format's name ("PNG"). A linked file tells it by its content, a URL by its whole extension
    /// (`LibraryNotFound` when no reader takes it, `WrongKind` when it names no file).
    virtual Result<std::string> formatName() const { return format_; }
    /// The kinds that keep a name take at most the field's size less its NUL.
    virtual Error setFormatName(std::string_view name);
    /// For lists and messages.
    virtual std::string displayName() const = 0;
    bool isUrl() const { return link_.isUrl(); }
    /// The file that the media link names, without regard to the kind.
    virtual std::optional<FileRef> file() const { return link_.file(); }
    /// Makes the media link name the file.
    virtual Error setFile(const FileRef& file);
    /// Takes the media, replacing what the reference held; a failure keeps what it held. `LibraryNotFound`
    /// for the kinds that take none.
    virtual Error load(ByteView media, std::string_view format);
    /// The media of another reference, with a copy of its media link under a free tag.
    Error loadFrom(const MediaRef& other);

    // ---- What the icon keeps for it

    /// After its icon was copied: the link's expression moves to a free tag of its own, and imported data
    /// to a record of their own.
    virtual Error copyForIcon();
    /// Deletes the media link's expression, and the records that the kind keeps.
    virtual Error deleteStored();
    virtual bool hasData() const { return false; }
    /// Of imported data: the size of its record in the file, or loaded.
    virtual int32_t dataSize(bool loaded) const;
    /// Of imported data: copies them to a new record of the file and binds that.
    virtual Error copyDataInto(FileIndex file);
    /// The media that the course or memory holds, where they lie, for reading at once (until a record is next
    /// loaded, stored or dropped); none for media in a file.
    virtual std::optional<ByteView> heldMedia() const { return std::nullopt; }
    /// The record of the course that holds the media; the null id for media held in memory or in a file.
    virtual RecordId heldRecord() const { return {}; }
    /// `LibraryNotFound` when stored data are damaged.
    virtual Error check() const { return Error::None; }

    /// Writes the media into a file, created with its folders unless appending, a piece at a time. Before
    /// each piece `progress` hears the percentage done, and 100 once all are written; when it answers false
    /// before a piece, the write stops with `SaveCancelled`. A failure or a cancel leaves no file that was
    /// made here.
    Error writeToFile(const FileRef& file, bool append, const MediaWriteProgress& progress = {}) const;

protected:
    MediaRef() = default;
    /// Lets go of the media held.
    virtual void reset() {}
    size_t linkSize(bool wholeLink) const { return link_.storedSize(wholeLink); }

    IconId icon_;
    MediaLink link_;
    std::string format_;
};

/// A new, unopened reference; null for `None`.
std::unique_ptr<MediaRef> mediaRefNew(MediaRefKind kind);

/// Whether a stored kind code is one that a stored form can name.
bool mediaRefKindIsStored(uint16_t code);

/// A temporary reference that holds a file outside any piece.
std::unique_ptr<MediaRef> mediaRefTemporary(const FileRef& file);
/// Sound data over a block that the reference keeps.
std::unique_ptr<MediaRef> mediaRefSoundData(Bytes block, std::string_view format);

/// A sound's bytes cut into records of at most `kSoundPieceLimit` bytes, the first of which is chunk
/// `firstChunk`, which nothing lists yet. More than 16384 bytes show the progress, whose Cancel ends with
/// `SaveCancelled`. A failure or a cancel leaves no record behind.
Result<ChunkList> mediaSoundPieces(FileIndex file, RecordType type, ByteView data, size_t firstChunk = 1);

/// The bytes of a file, or of what a URL names; those of a kept file from memory. A file that is not where
/// it is named is looked for as a run looks for linked media: along the piece's search path, beside the
/// course and in the standard places.
Result<Bytes> mediaFileBytes(const FileRef& file);

/// The last part of an address's path, without the query or fragment that may follow it: the name by whose
/// extension the media it sends are known.
std::string mediaUrlFileName(std::string_view url);

/// Imported data for the icon made from the media of another reference (usually a linked file), whose
/// link's tag and file they take.
Result<std::unique_ptr<MediaRef>> mediaRefFromFile(const MediaRef& linked, IconId icon);
/// The same as a sound of the icon.
Result<std::unique_ptr<MediaRef>> mediaRefFromData(const MediaRef& linked, IconId icon);

}  // namespace loom
