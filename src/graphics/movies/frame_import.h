#pragma once

// Storing a movie frame by frame: the frames that a source delivers are coded into a new chunk list of the
// course, against the frame before them where that is smaller. A failed import leaves no record behind.

#include <courseloom/importer.h>

#include <functional>
#include <optional>
#include <string>

#include "graphics/movies/frame_movie.h"
#include "storage/groups/chunk_list.h"

namespace loom {

/// What delivers the frames: an importer module, or a stored movie read back. Each call acts as the
/// module's function of the same name.
class MovieFrameSource {
public:
    virtual ~MovieFrameSource() = default;
    virtual bool open(ImportMovieRecord& record) = 0;
    virtual bool next(ImportMovieRecord& record) = 0;
    virtual void close(ImportMovieRecord& record) = 0;
};

struct FrameImportOptions {
    MovieMode mode = MovieMode::Opaque;
    bool blackTransparent = false;  ///< Else white is the transparent colour.
    bool fullFrames = false;        ///< No frame is stored as a difference.
    /// Told of each frame (from 1) before it is read; false cancels the import.
    std::function<bool(int frame, int count)> progress;
};

struct FrameImport {
    FrameMovieProperty property;
    ChunkList list;
    double framesPerSecond = FrameMovieProperty::kDefaultRate;  ///< As the source gave it.
    MovieMode mode = MovieMode::Opaque;
    /// Bit 12 (0x1000) of the flags that the source left at its close, which the import only hands on.
    bool flaggedAtClose = false;
};

/// The frames' header that an importer's description gives, of the rows as they are kept, bottom-up; nothing
/// for frames that a movie cannot keep: not of 8 bits, without pixels, larger than frames may be, or with a
/// side beyond the 16 bits of the movie's property.
std::optional<DibHeader> fmovieFrameHeader(const ImporterBitmapInfo& info);

/// The bits of the frame that a source delivered last, copied from where it put them, which is trusted no
/// further than memory can be read: `frameSize` bytes of an uncompressed frame, or as much of a run-length
/// stream as such a frame can need. None when the source gave no bits, fewer than a whole frame, or bits
/// that lie where they cannot be read.
std::optional<Bytes> fmovieTakeBits(const ImportMovieRecord& record, size_t frameSize, int32_t rows);

/// Import results beyond the importer's own codes.
inline constexpr int32_t kFrameImportCancelled = IMPORTER_CANCELLED;

/// Reads every frame of the source into a new list of the file. Returns IMPORTER_OK, the cancel code, 2
/// for a frame of the wrong size or depth (only frames of 8 bits are taken), 3, 12 when a record cannot be
/// written, or the source's own error.
int32_t fmovieImport(MovieFrameSource& source, const std::string& hostPath, FileIndex file,
                     const FrameImportOptions& options, FrameImport& result);

/// Codes the icon's own movie again in another mode and transparent colour; the new list replaces the
/// former (whose records are deleted when asked), and the icon's movie property and mode are set, its rate
/// kept. The same results.
int32_t fmovieReimport(IconId icon, MovieMode mode, bool blackTransparent,
                       const std::function<bool(int, int)>& progress, bool deleteOld);

/// Brings the index tables of a copied movie up to date with the course's palette.
bool fmovieConvertIcon(IconId icon);

}  // namespace loom
