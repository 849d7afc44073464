/*
 * Rewrites a stored frame movie into a fresh chunk list, entry by entry: image bytes are copied as
 * they lie, while mattes are dropped or made from the decoded frames. The player and the piece
 * reader work on the former list throughout, and only a copy of the header receives the new
 * places. The icon is touched last, its property first and then its list, so a failure before that
 * leaves its property and list as they were.
 */
#include "graphics/movies/frame_mattes.h"

#include <courseloom/importer.h>

#include "graphics/movies/frame_coding.h"
#include "graphics/movies/frame_playback.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/records/record_cache.h"

namespace loom {
namespace {

using Stream = FrameChunkWriter::Stream;

/// The stored pieces of the former list, one chunk held at a time.
class StoredPieces {
public:
    explicit StoredPieces(ChunkList list) : list_(std::move(list)) {}

    /// The piece's bytes; nothing when its chunk cannot be read or it lies outside it.
    std::optional<ByteView> read(const FramePlace& place) {
        // Chunk 0 stands for no piece, which gives an empty view and not a failure.
        if (place.chunk == 0) return ByteView();
        // Pieces in the chunk already held need no second read. A view handed out earlier becomes
        // invalid once another chunk is loaded.
        if (chunk_ != place.chunk) {
            Result<Bytes> stored = rmCopyRecord(chunkRecordId(list_, place.chunk));
            if (!stored) return std::nullopt;
            data_ = std::move(*stored);
            chunk_ = place.chunk;
        }
        // Subtracting after the offset test avoids an overflowing sum: in a chunk of 100 bytes,
        // offset 90 with length 20 is refused because only 10 remain.
        if (place.offset > data_.size() || place.length > data_.size() - place.offset) return std::nullopt;
        return ByteView(data_).subspan(place.offset, place.length);
    }

private:
    ChunkList list_;
    uint16_t chunk_ = 0;
    Bytes data_;
};

/// Makes the matte of the player's held frame and codes it against the one before, as an import does.
class MatteMaker {
public:
    explicit MatteMaker(Color transparent) : transparent_(transparent) {}

    std::optional<Bytes> next(const FrameMoviePlayer& player, bool difference, FrameEntry& entry) {
        Result<Bytes> matte = fmovieMakeMatte(player.frameDib(), transparent_);
        if (!matte) return std::nullopt;
        // The last matte moves to previous_ even when this frame is coded whole, so that the two
        // always belong to neighbouring frames.
        previous_ = std::exchange(current_, std::move(*matte));
        Bytes coded = fmovieCodeRows(player.header().frameHeader, current_,
                                     difference ? ByteView(previous_) : ByteView());
        // An empty coding result means the plain rows are stored; the cleared flag makes the
        // player copy them instead of decoding runs.
        entry.flags.set(FrameFlag::MatteCoded, !coded.empty());
        return coded.empty() ? current_ : coded;
    }

private:
    Color transparent_;
    Bytes current_, previous_;
};

}  // namespace

int32_t fmovieUpdateMattes(IconId icon, const std::function<void(int, int)>& progress) {
    rmPurgeAll();
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(icon);
    const std::optional<ChunkList> former = iconRecordListGet(icon);
    if (!player || !former) return IMPORTER_OUT_OF_MEMORY;
    const bool matted = iconGetInfo(icon, sel::kMovieMode) == MovieMode::Matted;
    MatteMaker mattes(iconGetInfo(icon, sel::kMovieBlackIsTransparent) ? kBlack : kWhite);
    StoredPieces pieces(*former);
    FrameMovieHeader header = player->header();
    FrameChunkWriter out(icon.file());
    const int32_t count = int32_t(header.frames.size());

    for (int32_t i = 0; i < count; ++i) {
        // With 10 frames and a loop entry, the eleventh step reports frame 10 again.
        if (progress) progress(std::min(i + 1, player->frameCount()), player->frameCount());
        FrameEntry& entry = header.frames[size_t(i)];
        const std::optional<ByteView> image = pieces.read(entry.image);
        if (!image) return IMPORTER_OUT_OF_MEMORY;
        if (!out.put(Stream::Images, *image, entry.image)) return IMPORTER_DISK_FULL;
        entry.matte = {};
        entry.flags.clear(FrameFlag::MatteCoded);
        if (!matted) continue;
        // The loop frame after the last holds the first frame again.
        if (!player->decode(i < player->frameCount() ? i : 0)) return IMPORTER_OUT_OF_MEMORY;
        // Playback may start at a frame with a new palette, so its matte must be whole; the first
        // entry has none before it.
        const bool difference = i > 0 && !header.keyFramesOnly && !entry.flags.has(FrameFlag::NewPalette);
        const std::optional<Bytes> matte = mattes.next(*player, difference, entry);
        if (!matte) return IMPORTER_OUT_OF_MEMORY;
        if (!out.put(Stream::Mattes, *matte, entry.matte)) return IMPORTER_DISK_FULL;
    }

    ChunkList list;
    if (!out.finish(header, list)) return IMPORTER_DISK_FULL;
    FrameMovieProperty property = player->property();
    property.records = int16_t(chunkListCount(list));
    const Bytes formerProperty = iconPropGet(icon, PropertyTag::InternalMovie);
    if (failed(iconPropSet(icon, PropertyTag::InternalMovie, property.encode()))) {
        chunkListDeleteAll(list);
        return IMPORTER_DISK_FULL;
    }
    if (failed(iconRecordListAttach(icon, list))) {
        chunkListDeleteAll(list);
        // The new list was not attached, so the property must describe the former one again, whose
        // record count may differ.
        static_cast<void>(iconPropSet(icon, PropertyTag::InternalMovie, formerProperty));
        return IMPORTER_DISK_FULL;
    }
    return IMPORTER_OK;
}

}  // namespace loom
