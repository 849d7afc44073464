/*
 * Turns frames from a MovieFrameSource into the chunk list of a frame movie, and codes an icon's
 * stored movie again by the same path. fmovieImport opens the source, lets readFrames pass each
 * frame to a FrameWriter, closes the source, may add a loop frame and then finishes the list. The
 * source and the host talk through one ImportMovieRecord, whose flags field is reused for the
 * movie and for each frame, so the movie's flags are set aside while frames are read. An import
 * that fails leaves no list, because the writer deletes what it wrote.
 */
#include "graphics/movies/frame_import.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/time/wait_cursor.h"
#include "graphics/dib/dib_masks.h"
#include "graphics/dib/run_length.h"
#include "graphics/movies/frame_coding.h"
#include "graphics/movies/frame_playback.h"
#include "platform/system/module_blocks.h"
#include "platform/system/shared_library.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/records/record_cache.h"

namespace loom {
namespace {

// The flags of the movie record, beyond those of the public header.
constexpr uint16_t kRecordLoopFrame = 0x4000;
// Offered to the source before it opens, unless full frames are wanted. Both are dropped again if
// the source does not keep the deltas flag.
constexpr uint16_t kRecordKeptFlags = IMPORTER_MOVIE_DELTAS | IMPORTER_MOVIE_LOOP_FRAME;
// Looked for in the record only after the source is closed, and passed on in the result.
constexpr uint16_t kRecordFlaggedAtClose = 0x1000;

constexpr int32_t kWrongFrame = IMPORTER_WRONG_CONTENTS;
constexpr int32_t kWriteFailed = IMPORTER_DISK_FULL;
constexpr double kDefaultRate = FrameMovieProperty::kDefaultRate;

using Stream = FrameChunkWriter::Stream;

// Holds the movie while it is being built. The order is begin once, add for each frame,
// addLoopFrame at most once and only after a frame was added, then finish. All rows are kept
// bottom-up, whatever order the source delivers.
class FrameWriter {
public:
    FrameWriter(FileIndex file, const FrameImportOptions& options)
        : options_(options), transparent_(options.blackTransparent ? kBlack : kWhite), chunks_(file) {}

    int32_t begin(const ImportMovieRecord& record) {
        const std::optional<DibHeader> info = fmovieFrameHeader(record.info);
        if (!info) return kWrongFrame;
        // The sign of the height is lost in the DibHeader, so the row order has to be noted here.
        topDown_ = record.info.height < 0;
        header_.frameHeader = *info;
        frameSize_ = dibRowsSize(*info);
        // The buffers get their full size once; later frames are swapped and copied into them
        // without resizing.
        current_.assign(frameSize_, 0);
        previous_.assign(frameSize_, 0);
        if (options_.mode == MovieMode::Matted) {
            currentMatte_.assign(frameSize_, 0);
            previousMatte_.assign(frameSize_, 0);
        }
        return IMPORTER_OK;
    }

    /// Codes the frame that the record holds. `loop` marks the frame after the last.
    int32_t add(ImportMovieRecord& record, bool deltas, bool loop) {
        if (header_.frames.size() == kMostFrameEntries) return kWrongFrame;
        // The last frame becomes the previous one before its buffer is reused. takeBits must then
        // fill all of current_, which now holds the frame before the last. A failure is not
        // undone, as it ends the import.
        std::swap(current_, previous_);
        if (const int32_t error = takeBits(record); error != IMPORTER_OK) return error;
        // The first frame brings a palette whether or not its flag says so, so later code can rely
        // on there being at least one.
        const bool newPalette = header_.frames.empty() || (record.flags & IMPORTER_FRAME_NEW_PALETTE) != 0;
        if (newPalette) addPalette(record);
        if (options_.mode == MovieMode::Matted) {
            std::swap(currentMatte_, previousMatte_);
            // Must come after addPalette, since the matte is found with the newest palette.
            if (const Error error = makeMatte(); failed(error)) return IMPORTER_OUT_OF_MEMORY;
        }
        // Under a new palette, equal pixel values can mean different colours, so such a frame is
        // coded without reference to the one before.
        const bool difference = !header_.frames.empty() && deltas && !newPalette;

        FrameEntry entry;
        const Bytes image = code(current_, previous_, difference);
        const Bytes matte =
            options_.mode == MovieMode::Matted ? code(currentMatte_, previousMatte_, difference) : Bytes();
        if (header_.frames.empty()) entry.flags = FrameFlag::NewPalette | FrameFlag::KeyFrame;
        if (loop) entry.flags |= FrameFlag::LoopFrame;
        if (!deltas) entry.flags |= FrameFlag::KeyFrame;
        if (newPalette) entry.flags |= FrameFlag::NewPalette;
        if (!image.empty()) entry.flags |= FrameFlag::ImageCoded;
        if (!matte.empty()) entry.flags |= FrameFlag::MatteCoded;
        // Frames without a new palette share the latest one. If frames 0 and 5 bring palettes,
        // frames 0 to 4 refer to palette 0 and the following ones to palette 1.
        entry.palette = uint16_t(header_.palettes.size() - 1);
        // Raw rows and a new palette affect the whole picture; otherwise only the box that the
        // coded stream touches is marked.
        entry.changed = newPalette || image.empty() ? header_.frameHeader.bounds() : codedBounds(image);
        // An empty coding means that the rows are stored raw. The missing ImageCoded flag is what
        // tells the two apart when the movie is read.
        if (!chunks_.put(Stream::Images, image.empty() ? ByteView(current_) : ByteView(image), entry.image))
            return kWriteFailed;
        if (options_.mode == MovieMode::Matted &&
            !chunks_.put(Stream::Mattes, matte.empty() ? ByteView(currentMatte_) : ByteView(matte),
                         entry.matte))
            return kWriteFailed;
        // Added only once both pieces are placed, so until here an empty list still means that
        // this is the first frame.
        header_.frames.push_back(entry);
        // Kept for addLoopFrame, which runs when the source is already closed.
        if (header_.frames.size() == 1) {
            firstFrame_ = current_;
            firstPalette_ = header_.palettes.front();
        }
        return IMPORTER_OK;
    }

    /// The frame after the last, which leads back to the first.
    int32_t addLoopFrame(ImportMovieRecord& record, bool deltas) {
        // Compares the first palette with the last one in use. If they are equal, the loop frame
        // can be coded as a difference from the last frame.
        const bool samePalette =
            std::equal(firstPalette_.begin(), firstPalette_.end(), header_.palettes.back().begin());
        // Assigning the flags also clears the run-length and own-block flags of the last frame, so
        // the rows below are taken as raw and are not freed.
        record.flags = samePalette ? 0 : IMPORTER_FRAME_NEW_PALETTE;
        // The record keeps its colours as blue, green, red and a zero byte, the order in which
        // addPalette reads them back.
        for (size_t i = 0; i < firstPalette_.size(); ++i) {
            record.palette[i][0] = firstPalette_[i].blue();
            record.palette[i][1] = firstPalette_[i].green();
            record.palette[i][2] = firstPalette_[i].red();
            record.palette[i][3] = 0;
        }
        const Bytes first = firstFrame_;
        // The record will point into this member, so the rows outlive this call.
        loopBits_ = first;
        // The kept rows are bottom-up already.
        const bool wasTopDown = std::exchange(topDown_, false);
        record.bits = loopBits_.data();
        record.bitsSize = uint32_t(loopBits_.size());
        const int32_t result = add(record, deltas, true);
        topDown_ = wasTopDown;
        return result;
    }

    /// Writes what is left and the header, and hands the list over.
    int32_t finish(ChunkList& list) {
        // Notes which palette the index tables were made for; fmovieConvertIcon compares it to see
        // whether they still fit.
        header_.paletteHash = colorPaletteKind();
        return chunks_.finish(header_, list) ? IMPORTER_OK : kWriteFailed;
    }

    FrameMovieHeader& header() { return header_; }

private:
    int32_t takeBits(const ImportMovieRecord& record) {
        const std::optional<Bytes> taken = fmovieTakeBits(record, frameSize_, header_.frameHeader.height);
        if (!taken) return kWrongFrame;
        const ByteView bits(*taken);
        if (record.flags & IMPORTER_FRAME_RLE8) {
            // The stream may skip pixels, which then keep their values from the previous frame, so
            // decoding starts from a copy of it.
            current_ = previous_;
            return dibDecodeRle(bits, current_, header_.frameHeader) ? IMPORTER_OK : kWrongFrame;
        }
        if (bits.size() != frameSize_) return kWrongFrame;
        if (!topDown_) {
            std::memcpy(current_.data(), bits.data(), frameSize_);
            return IMPORTER_OK;
        }
        // Turns top-down rows round. With 3 rows of 8 bytes, source row 0 goes to offset 16 and
        // row 2 to offset 0.
        const size_t stride = frameSize_ / size_t(header_.frameHeader.height);
        for (size_t y = 0, rows = size_t(header_.frameHeader.height); y < rows; ++y)
            std::memcpy(current_.data() + (rows - 1 - y) * stride, bits.data() + y * stride, stride);
        return IMPORTER_OK;
    }

    Rect codedBounds(ByteView stream) const {
        DibHeader coded = header_.frameHeader;
        // The movie's header describes raw rows, so a copy is marked as run-length coded before
        // the stream is measured. When no bounds are found, the result is an empty rectangle.
        coded.compression = DibCompression::Rle8;
        return dibRleBounds(coded, stream).value_or(Rect{});
    }

    void addPalette(const ImportMovieRecord& record) {
        std::vector<Color>& colors = header_.palettes.emplace_back(kFramePaletteEntries);
        for (size_t i = 0; i < colors.size(); ++i)
            colors[i] = Color::rgb(record.palette[i][2], record.palette[i][1], record.palette[i][0]);
        // Each palette has its index table at the same position, which fmovieConvertIcon relies
        // on.
        header_.indexTables.push_back(fmovieIndexTable(colors, colorPalette()));
    }

    Error makeMatte() {
        Result<Bytes> matte =
            fmovieMakeMatte(DibView{{header_.frameHeader, header_.palettes.back()}, current_}, transparent_);
        if (!matte) return matte.error();
        currentMatte_ = std::move(*matte);
        return Error::None;
    }

    // An empty previous view is how fmovieCodeRows is told to code the frame whole. Mattes go
    // through the same header because they too have one byte a pixel in the frame's rows.
    Bytes code(const Bytes& rows, const Bytes& previous, bool difference) const {
        return fmovieCodeRows(header_.frameHeader, rows, difference ? ByteView(previous) : ByteView());
    }

    FrameImportOptions options_;
    Color transparent_;
    FrameMovieHeader header_;
    FrameChunkWriter chunks_;
    bool topDown_ = false;
    size_t frameSize_ = 0;
    Bytes current_, previous_, currentMatte_, previousMatte_;
    Bytes firstFrame_, loopBits_;
    std::vector<Color> firstPalette_;
};

}  // namespace

// Accepts a size only if both sides fit in 16 bits and the rows suit run-length coding. The height
// comes out positive: 320 by -240 gives a header 240 high, and the caller must keep the sign
// itself. A height of -32768 is refused.
std::optional<DibHeader> fmovieFrameHeader(const ImporterBitmapInfo& info) {
    // The movie's property keeps its size in 16 bits; a top-down height is checked before it is turned
    // round, so that no count of rows is too large to turn.
    constexpr int32_t kLargestSide = std::numeric_limits<int16_t>::max();
    if (info.bitsPerPixel != kFrameBits || info.width <= 0 || info.width > kLargestSide || info.height == 0 ||
        info.height < -kLargestSide || info.height > kLargestSide)
        return std::nullopt;
    DibHeader header;
    header.width = info.width;
    header.height = std::abs(info.height);
    header.bitCount = kFrameBits;
    if (!dibSuitsRle(header) || dibRowsSize(header) > kLargestFrameBytes) return std::nullopt;
    return header;
}

// Copies the bits, so the source's block can be freed or reused afterwards. Raw rows must have
// exactly the frame's size, while a run-length stream is only cut to its limit: a frame of 32
// bytes in 4 rows reads at most 64 + 8 + 2 = 74 bytes.
std::optional<Bytes> fmovieTakeBits(const ImportMovieRecord& record, size_t frameSize, int32_t rows) {
    if (!record.bits) return std::nullopt;
    size_t size = record.bitsSize;
    if (record.flags & IMPORTER_FRAME_RLE8) {
        // A run-length stream never needs more than two bytes for each pixel, an end of each row and an end
        // of the frame; what lies beyond is not read.
        size = std::min(size, 2 * frameSize + 2 * size_t(std::abs(rows)) + 2);
    } else if (size != frameSize) {
        return std::nullopt;
    }
    Bytes bits(size);
    if (!readModuleBytes(record.bits, bits.data(), size)) return std::nullopt;
    return bits;
}

namespace {

/// Frees the bits that the source handed over as its own block.
void releaseBits(ImportMovieRecord& record) {
    // Without the flag the bits still belong to the source. Both pointers are cleared after
    // freeing, so the record does not keep an address that is gone.
    if ((record.flags & IMPORTER_FRAME_OWN_BLOCK) == 0) return;
    moduleBlockFree(record.bitsBlock ? record.bitsBlock : record.bits);
    record.bits = record.bitsBlock = nullptr;
}

// Reads until the source says that there is no further frame. The answer is then the record's
// error, which is IMPORTER_OK at the plain end of the movie.
int32_t readFrames(MovieFrameSource& source, ImportMovieRecord& record, FrameWriter& writer, uint16_t& kept,
                   const FrameImportOptions& options) {
    const bool deltas = (kept & IMPORTER_MOVIE_DELTAS) != 0;
    for (int frame = 0;; ++frame) {
        // The frame count is only what the source announced, so the number shown is held to it: a
        // source that announced 10 frames still reports 10 of 10 at its twelfth. This also runs
        // once before the call that finds the end.
        if (options.progress &&
            !options.progress(std::min(frame + 1, int(record.frameCount)), int(record.frameCount)))
            return kFrameImportCancelled;
        // Cleared for each frame, since a source may only add flags; a leftover own-block flag
        // would make releaseBits free bits that are not the host's.
        record.flags = 0;
        record.bitsBlock = nullptr;
        if (!source.next(record)) {
            // A block that comes with the answer that no frame came is the host's all the same.
            releaseBits(record);
            return record.error;
        }
        const int32_t result = writer.add(record, deltas, false);
        // Comes before the result is tested, so the block is freed on failure as well.
        releaseBits(record);
        if (result != IMPORTER_OK) return result;
    }
}

/// The icon's own frames, read back whole for coding them again.
class StoredFrames : public MovieFrameSource {
public:
    explicit StoredFrames(FrameMoviePlayer player) : player_(std::move(player)) {}

    bool open(ImportMovieRecord& record) override {
        const Size size = player_.size();
        // The height is positive, so the writer takes the player's rows as bottom-up.
        record.info = {.size = kDibHeaderSize,
                       .width = size.width,
                       .height = size.height,
                       .planes = 1,
                       .bitsPerPixel = uint16_t(kFrameBits)};
        record.frameCount = uint16_t(player_.frameCount());
        record.framesPerSecond = player_.property().framesPerSecond;
        if (!player_.property().loopFrame) record.flags &= ~IMPORTER_MOVIE_LOOP_FRAME;
        return true;
    }

    bool next(ImportMovieRecord& record) override {
        // The record's error is left alone, which makes this the plain end of the movie.
        if (frame_ == player_.frameCount()) return false;
        if (!player_.decode(frame_)) {
            record.error = IMPORTER_OUT_OF_MEMORY;
            return false;
        }
        // Compares palette numbers, not colours, so the flag marks the frames at which the stored
        // movie changes its palette.
        if (frame_ == 0 || player_.palette() != palette_) record.flags |= IMPORTER_FRAME_NEW_PALETTE;
        palette_ = player_.palette();
        const std::span<const Color> colors = player_.colors();
        for (size_t i = 0; i < colors.size() && i < kFramePaletteEntries; ++i) {
            record.palette[i][0] = colors[i].blue();
            record.palette[i][1] = colors[i].green();
            record.palette[i][2] = colors[i].red();
            record.palette[i][3] = 0;
        }
        // The record points into this member, so the rows stay valid until the next frame is read.
        // The own-block flag is not set, and the host leaves them alone.
        bits_ = copyOf(player_.rows());
        record.bits = bits_.data();
        record.bitsSize = uint32_t(bits_.size());
        ++frame_;
        return true;
    }

    void close(ImportMovieRecord& record) override {
        // fmovieImport decides about the loop after closing. With full frames the flag was not
        // offered at opening, so it has to be raised here to keep the loop.
        if (player_.property().loopFrame) record.flags |= IMPORTER_MOVIE_LOOP_FRAME;
    }

private:
    FrameMoviePlayer player_;
    int32_t frame_ = 0;
    uint16_t palette_ = 0;
    Bytes bits_;
};

}  // namespace

int32_t fmovieImport(MovieFrameSource& source, const std::string& hostPath, FileIndex file,
                     const FrameImportOptions& options, FrameImport& result) {
    rmPurgeAll();
    ImportMovieRecord record{};
    record.flags = options.fullFrames ? 0 : kRecordKeptFlags;
    record.path = hostPath.c_str();
    record.three = 3;
    // Stands for sources that set no rate of their own.
    record.framesPerSecond = kDefaultRate;
    FrameWriter writer(file, options);
    record.hostData = &writer;
    if (!source.open(record)) {
        // A module frees what a failed open left behind when it is closed.
        const int32_t error = record.error != 0 ? record.error : IMPORTER_OUT_OF_MEMORY;
        // The error is read first because closing works on the same record.
        source.close(record);
        return error;
    }
    // Saved because readFrames overwrites the record's flags for each frame.
    uint16_t kept = record.flags;
    if ((kept & IMPORTER_MOVIE_DELTAS) == 0)
        kept = uint16_t((kept & ~kRecordKeptFlags) | IMPORTER_MOVIE_FULL_FRAMES);

    int32_t error = writer.begin(record);
    if (error == IMPORTER_OK) error = readFrames(source, record, writer, kept, options);
    // The source sees its movie flags again when it closes, and may still change them; the loop
    // and flagged-at-close bits are read after that.
    record.flags = kept;
    source.close(record);
    if (error != IMPORTER_OK) return error;

    // Counts the frames of the source only, as the loop frame is added later. This is also the
    // count that the property keeps.
    const size_t read = writer.header().frames.size();
    if (read == 0) return kWrongFrame;
    const bool flaggedAtClose = (record.flags & kRecordFlaggedAtClose) != 0;
    // A movie of as many frames as its header can count goes round through its first frame instead.
    const bool loop = (record.flags & IMPORTER_MOVIE_LOOP_FRAME) != 0 && read > 1 && read < kMostFrameEntries;
    if (loop) {
        record.flags = kRecordLoopFrame;
        // Works from the writer's own copy of the first frame, since the source is closed by now.
        // The extra frame needs a free entry, which is why a full movie gets none.
        if ((error = writer.addLoopFrame(record, (kept & IMPORTER_MOVIE_DELTAS) != 0)) != IMPORTER_OK)
            return error;
    }
    writer.header().keyFramesOnly = (kept & IMPORTER_MOVIE_DELTAS) == 0;
    // From here on the records belong to whoever holds `result.list`; the writer no longer deletes
    // them.
    if ((error = writer.finish(result.list)) != IMPORTER_OK) return error;

    const DibHeader& frames = writer.header().frameHeader;
    // The casts lose nothing, because fmovieFrameHeader limits both sides to 32767.
    result.property = FrameMovieProperty{.frameCount = int32_t(read),
                                         .width = int16_t(frames.width),
                                         .height = int16_t(frames.height),
                                         .loopFrame = loop};
    // A rate that is no number, or more than a movie's 16-bit header holds, is none.
    const double rate = record.framesPerSecond;
    // A rate of 0, -5, 40000 or one that is not a number becomes kDefaultRate, as a comparison
    // with such a value is false.
    result.framesPerSecond = rate > 0 && rate <= std::numeric_limits<int16_t>::max() ? rate : kDefaultRate;
    result.mode = options.mode;
    result.flaggedAtClose = flaggedAtClose;
    return IMPORTER_OK;
}

// Plays the icon's movie back as a source and imports it into a new list with the given mode. The
// icon's property and list are replaced only after the whole import succeeded, and the mode
// settings only after both were stored.
int32_t fmovieReimport(IconId icon, MovieMode mode, bool blackTransparent,
                       const std::function<bool(int, int)>& progress, bool deleteOld) {
    const WaitCursor busy;
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(icon);
    if (!player) return IMPORTER_OUT_OF_MEMORY;
    // The property and the key-frame setting are read before the player is moved into the source,
    // which empties it here.
    const FrameMovieProperty former = player->property();
    const bool fullFrames = player->header().keyFramesOnly;
    StoredFrames source(std::move(*player));
    FrameImport result;
    const int32_t error = fmovieImport(
        source, {}, icon.file(),
        {.mode = mode, .blackTransparent = blackTransparent, .fullFrames = fullFrames, .progress = progress},
        result);
    if (error != IMPORTER_OK) return error;
    // Keeps the icon's own rate; the property of the new import stands in only when the old rate
    // is 0.
    result.property.framesPerSecond =
        former.framesPerSecond != 0 ? former.framesPerSecond : result.property.framesPerSecond;
    result.property.records = int16_t(chunkListCount(result.list));
    // Kept so that the old description can be put back if the new list cannot be stored.
    const Bytes formerProperty = iconPropGet(icon, PropertyTag::InternalMovie);
    if (failed(iconPropSet(icon, PropertyTag::InternalMovie, result.property.encode()))) {
        chunkListDeleteAll(result.list);
        return IMPORTER_DISK_FULL;
    }
    const Error stored =
        deleteOld ? iconRecordListAttach(icon, result.list) : iconRecordListStore(icon, result.list);
    // Undoes both steps: the new chunks are deleted, and the property describes the former list
    // again.
    if (failed(stored)) {
        chunkListDeleteAll(result.list);
        static_cast<void>(iconPropSet(icon, PropertyTag::InternalMovie, formerProperty));
        return IMPORTER_DISK_FULL;
    }
    iconSetInfo(icon, sel::kMovieMode, mode);
    iconSetInfo(icon, sel::kMovieBlackIsTransparent, blackTransparent);
    return IMPORTER_OK;
}

// Brings the index tables up to date with the course's palette. True also means that there was
// nothing to do; false means that the list or header could not be read, or the header not written.
bool fmovieConvertIcon(IconId icon) {
    // Only a movie of imported frames has tables to bring up to date; the records of another kind of
    // movie are kept as they are.
    ByteReader kind(iconPropView(icon, PropertyTag::InternalMovie));
    // A property too short to hold a kind counts as another kind of movie.
    if (kind.u16() != FrameMovieProperty::kFrameMovieKind || !kind.ok()) return true;
    const std::optional<ChunkList> list = iconRecordListGet(icon);
    if (!list) return false;
    const RecordId headerRecord = chunkRecordId(*list, kFrameMovieHeaderChunk);
    const Result<Bytes> stored = rmCopyRecord(headerRecord);
    if (!stored) return false;
    std::optional<FrameMovieHeader> header = FrameMovieHeader::decode(*stored);
    if (!header) return false;
    const CoursePalette course = colorCreatePalette();
    // The tables were made for this very palette, so the record need not be written.
    if (course.hash == header->paletteHash) return true;
    header->paletteHash = course.hash;
    for (size_t i = 0; i < header->palettes.size(); ++i)
        header->indexTables[i] = fmovieIndexTable(header->palettes[i], course.palette);
    // Only the header is written again. The frames hold indexes into the movie's own palettes,
    // which do not change.
    return !failed(rmPutRecord(headerRecord, RecordType::MovieHeader, header->encode()));
}

}  // namespace loom
