#include "graphics/movies/frame_playback.h"

#include <cstring>

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/run_length.h"
#include "graphics/movies/frame_coding.h"
#include "graphics/screen/host.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

/// The colours of a matte, whose bytes are 0 (transparent) or 0xFF (opaque).
std::vector<Color> matteColors() {
    std::vector<Color> colors(kFramePaletteEntries, kBlack);
    colors.back() = kWhite;
    return colors;
}

}  // namespace

FrameMoviePlayer::FrameMoviePlayer(const ChunkList& list, const FrameMovieProperty& property,
                                   FrameMovieHeader header)
    : list_(list), property_(property), header_(std::move(header)) {
    rows_.assign(dibRowsSize(header_.frameHeader), 0);
    matte_.assign(rows_.size(), UINT8_MAX);
}

std::optional<FrameMoviePlayer> FrameMoviePlayer::open(IconId icon) {
    const std::optional<FrameMovieProperty> property =
        FrameMovieProperty::decode(iconPropView(icon, PropertyTag::InternalMovie));
    const std::optional<ChunkList> list = iconRecordListGet(icon);
    if (!property || !list) return std::nullopt;
    return open(*list, *property);
}

std::optional<FrameMoviePlayer> FrameMoviePlayer::open(const ChunkList& list,
                                                       const FrameMovieProperty& property) {
    const Result<Bytes> stored = rmCopyRecord(chunkRecordId(list, kFrameMovieHeaderChunk));
    if (!stored) return std::nullopt;
    std::optional<FrameMovieHeader> header = FrameMovieHeader::decode(*stored);
    // Frames of other depths cannot be decoded; such a movie is refused as a whole.
    if (!header || header->frames.empty() || !dibSuitsRle(header->frameHeader) ||
        dibRowsSize(header->frameHeader) > kLargestFrameBytes)
        return std::nullopt;
    // The loop frame after the last is never shown as a frame of its own, whatever the property counts.
    const std::vector<FrameEntry>& frames = header->frames;
    const bool loopEntry = frames.size() > 1 && frames.back().flags.has(FrameFlag::LoopFrame);
    FrameMovieProperty checked = property;
    checked.frameCount =
        std::clamp<int32_t>(checked.frameCount, 1, int32_t(frames.size()) - (loopEntry ? 1 : 0));
    return FrameMoviePlayer(list, checked, std::move(*header));
}

int32_t FrameMoviePlayer::wrapIndex() const {
    // Only the entry that was coded as the loop frame leads from the last frame back to the first.
    const int32_t last = property_.frameCount - 1;
    const size_t after = size_t(last + 1);
    const bool loops = property_.loopFrame && after < header_.frames.size() &&
                       header_.frames[after].flags.has(FrameFlag::LoopFrame);
    return loops ? last + 1 : last;
}

int32_t FrameMoviePlayer::rangeStart(int32_t frame) const {
    // A palette frame is never a difference either, so it serves as a key frame.
    constexpr Flags<FrameFlag> kWhole = FrameFlag::KeyFrame | FrameFlag::NewPalette;
    int32_t start = frame;
    while (start > 0 && !header_.frames[size_t(start)].flags.hasAny(kWhole) && start != held_ + 1) --start;
    return start;
}

bool FrameMoviePlayer::decode(int32_t frame) {
    if (frame < 0 || frame >= property_.frameCount) {
        failure_ = Error::InvalidParameter;
        return false;
    }
    if (frame == held_) return true;
    // A frame further on that cannot be read would leave the rows between two frames.
    const Bytes rows = rows_;
    const Bytes matte = matte_;
    const uint16_t palette = palette_;
    const int32_t held = held_;
    changed_ = {};
    if (decodeRange(frame)) {
        held_ = frame;
        return true;
    }
    rows_ = rows;
    matte_ = matte;
    palette_ = palette;
    held_ = held;
    changed_ = {};
    return false;
}

bool FrameMoviePlayer::decodeRange(int32_t frame) {
    // A long way from a key frame takes a while, in which a sound that has become audible is noticed.
    const auto decodeAndPoll = [this](int32_t at) {
        const bool decoded = decodeOne(at);
        if (screenHooks().pollSound) screenHooks().pollSound();
        return decoded;
    };
    // Going round from the last frame to the first takes only the loop frame.
    if (frame == 0 && held_ == property_.frameCount - 1 && wrapIndex() > held_)
        return decodeAndPoll(wrapIndex());
    for (int32_t i = rangeStart(frame); i <= frame; ++i)
        if (!decodeAndPoll(i)) return false;
    return true;
}

bool FrameMoviePlayer::decodeOne(int32_t frame) {
    const FrameEntry& entry = header_.frames[size_t(frame)];
    if (!apply(entry.image, entry.flags.has(FrameFlag::ImageCoded), rows_)) return false;
    if (entry.matte.chunk != 0 && !apply(entry.matte, entry.flags.has(FrameFlag::MatteCoded), matte_))
        return false;
    palette_ = entry.palette;
    changed_ = changed_.united(entry.changed);
    return true;
}

bool FrameMoviePlayer::apply(const FramePlace& place, bool coded, Bytes& rows) {
    if (place.chunk == 0) return true;
    if (loadedChunk_ != place.chunk) {
        Result<Bytes> chunk = rmCopyRecord(chunkRecordId(list_, place.chunk));
        if (!chunk) {
            failure_ = chunk.error();
            return false;
        }
        loaded_ = std::move(*chunk);
        loadedChunk_ = place.chunk;
    }
    failure_ = Error::DamagedFile;
    if (place.offset > loaded_.size() || place.length > loaded_.size() - place.offset) return false;
    const ByteView data = ByteView(loaded_).subspan(place.offset, place.length);
    if (coded) return dibDecodeRle(data, rows, header_.frameHeader);
    if (data.size() != rows.size()) return false;
    std::memcpy(rows.data(), data.data(), data.size());
    return true;
}

const Bitmap& FrameMoviePlayer::frameBitmap() {
    if (bitmapFrame_ != held_ || !bitmap_) {
        bitmap_ = dibToBitmap(DibView{{header_.frameHeader, header_.palettes[palette_]}, rows_});
        bitmapFrame_ = held_;
    }
    return bitmap_;
}

const Bitmap& FrameMoviePlayer::maskBitmap(const Drawing& drawing) {
    const bool kept = maskFrame_ == held_ && maskDrawing_.mode == drawing.mode &&
                      maskDrawing_.blackTransparent == drawing.blackTransparent && mask_;
    if (kept) return mask_;
    const Color transparent = drawing.blackTransparent ? kBlack : kWhite;
    if (drawing.mode != MovieMode::Matted) {
        mask_ = dibToMaskBitmap(frameDib(), transparent);
    } else if (storedMattes()) {
        mask_ = dibToMaskBitmap(DibView{{header_.frameHeader, matteColors()}, matte_}, kBlack);
    } else {
        // A mode made Matted by a script or by a change of many icons at once comes without the mattes
        // that its dialog makes: the frame's matte is made as an import makes it, or it is opaque.
        const Result<Bytes> made = fmovieMakeMatte(frameDib(), transparent);
        const ByteView matte = made ? ByteView(*made) : ByteView(matte_);
        mask_ = dibToMaskBitmap(DibView{{header_.frameHeader, matteColors()}, matte}, kBlack);
    }
    maskFrame_ = held_;
    maskDrawing_ = drawing;
    return mask_;
}

bool FrameMoviePlayer::storedMattes() const {
    return !header_.frames.empty() && header_.frames.front().matte.chunk != 0;
}

void FrameMoviePlayer::draw(Dc dc, Point at, const Drawing& drawing) {
    draw(dc, Rect::at(at, size()), drawing);
}

void FrameMoviePlayer::draw(Dc dc, const Rect& to, const Drawing& drawing) {
    const Bitmap& frame = frameBitmap();
    if (!frame) return;
    if (drawing.mode == MovieMode::Opaque) return stretchBlit(dc, to, frame, frame.bounds());
    // A mode that is none of the four, as a damaged icon may hold, is drawn as the inverse one is.
    if (drawing.mode != MovieMode::Transparent && drawing.mode != MovieMode::Matted)
        return stretchBlit(dc, to, frame, frame.bounds(), RasterOp::SourceXnor);
    // The mask clears the opaque part to the transparent colour's opposite, and the frame is laid into it;
    // the context's own colours are put back afterwards.
    const Bitmap& mask = maskBitmap(drawing);
    const DcSaver saved(dc);
    setTextColor(dc, drawing.blackTransparent ? kWhite : kBlack);
    setBackgroundColor(dc, drawing.blackTransparent ? kBlack : kWhite);
    setBackgroundMode(dc, BackgroundMode::Opaque);
    stretchBlit(dc, to, mask, mask.bounds(),
                drawing.blackTransparent ? RasterOp::SourceAnd : RasterOp::SourcePaint);
    stretchBlit(dc, to, frame, frame.bounds(),
                drawing.blackTransparent ? RasterOp::SourcePaint : RasterOp::SourceAnd);
}

}  // namespace loom
