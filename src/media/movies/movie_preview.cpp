/*
 * Plays previews from three sources behind one interface: a driver's movie, frames stored in the
 * course, and a file streamed through an importer module. The openers at the end choose the source
 * and give null when the movie cannot be opened. After that, advance() is called again and again
 * and moves on only when it is time, while picture() gives what is held at that moment. A driver
 * keeps its own time once started; the other two are paced by a FrameClock.
 */
#include "media/movies/movie_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/files/file_ref_disk.h"
#include "core/time/stopwatch.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/run_length.h"
#include "graphics/movies/frame_import.h"
#include "graphics/movies/frame_movie.h"
#include "graphics/movies/frame_playback.h"
#include "media/import/importer_modules.h"
#include "media/import/picture_import.h"
#include "media/movies/movie_drivers.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"
#include "platform/system/module_blocks.h"
#include "platform/system/paths.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

/// When a movie tells no rate.
constexpr double kDefaultRate = FrameMovieProperty::kDefaultRate;

/// Tells when the next frame is due.
class FrameClock {
public:
    // Rates below 1 count as 1, so the wait is at most a second and nothing is divided by zero: 15
    // frames a second wait 67 ms. A NaN would pass through the max, so both users replace it
    // beforehand.
    explicit FrameClock(double framesPerSecond)
        : interval_(uint32_t(std::lround(double(kMillisecondsPerSecond) / std::max(framesPerSecond, 1.0)))),
          last_(clockNowMs()) {}

    bool due() {
        const uint32_t now = clockNowMs();
        // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 are 32
        // ms.
        if (now - last_ < interval_) return false;
        // Counting from now, not from when the frame was due, keeps a late call from being
        // followed by a burst of frames.
        last_ = now;
        return true;
    }

private:
    uint32_t interval_;
    uint32_t last_;
};

/// A movie played by its driver: told the rate it plays at and, when it shows a palette of its own, whether
/// it may realise it in the foreground, which only the first movie that asks may.
class DriverPreview : public MoviePreview {
public:
    DriverPreview(std::unique_ptr<DriverMovie> movie, const XmoMovieInfo& info, std::optional<double> rate)
        : movie_(std::move(movie)), palette_(xmoTakePaletteForce()) {
        size_ = xmoPictureSize(info).value_or(Size{});
        // The caller's rate goes before the movie's own. Zero or less is not sent, which leaves
        // the driver at its own rate.
        double framesPerSecond = rate.value_or(info.framesPerSecond);
        if (framesPerSecond > 0) movie_->sendRecord(XMO_RATE, framesPerSecond);
        // A preview only shows the movie; the learner's interactivity is for the presentation.
        if (const std::optional<XmoCaps> caps = movie_->capabilities(); caps && caps->interactivity)
            movie_->send(XMO_INTERACTIVITY, 0);
    }
    ~DriverPreview() override {
        // Only the holder gives the claim back; otherwise the end of a second preview would take
        // it from the first.
        if (palette_) xmoReleasePaletteForce();
    }
    DriverPreview(const DriverPreview&) = delete;
    DriverPreview& operator=(const DriverPreview&) = delete;

    Size size() const override { return size_; }

    // The place is kept because play() sends it again at each start.
    bool place(Window window, const Rect& rect) override {
        window_ = window;
        rect_ = rect;
        return sendPlace();
    }

    // Any answer but 0 starts the movie from its first frame again, so it loops; at 0 the driver
    // is left to play on.
    bool advance() override {
        if (movie_->send(XMO_HAS_ENDED) == 0) return true;
        return play();
    }

    Bitmap picture(Dc dc) override { return movie_->picture({}, {.dc = dc}); }

private:
    bool sendPlace() {
        // Without a window there is nothing to tell, which counts as success so that play() can go
        // on.
        if (!window_) return true;
        XmoPlace place{.left = rect_.left,
                       .top = rect_.top,
                       .right = rect_.right,
                       .bottom = rect_.bottom,
                       .window = intptr_t(window_.bits())};
        return movie_->sendRecord(XMO_PLACE, place) == XMO_OK;
    }

    /// From the first frame to the last, which a movie of one frame has too.
    bool play() {
        // A refused place is the only failure told to the caller; the answers to the messages
        // below are not looked at.
        if (!sendPlace()) return false;
        const int32_t count = movie_->frameCount();
        movie_->send(XMO_GO_TO_FRAME, 0);
        movie_->send(XMO_REALIZE_PALETTE, palette_ ? 1 : 0);
        // Frames count from 0 here: 10 frames play to frame 9, and a count of 0 gives frame 0
        // instead of -1.
        XmoPlayTo target{.frame = std::max(count - 1, 0), .forwards = 1};
        movie_->sendRecord(XMO_PLAY_TO, target);
        movie_->send(XMO_ACTIVATE, 1);
        movie_->send(XMO_SOUND, XMO_SOUND_ON);
        return true;
    }

    std::unique_ptr<DriverMovie> movie_;
    bool palette_;
    Size size_;
    Window window_;
    Rect rect_{};
};

// Frames stored in the course. The player holds the one decoded last, and a held frame below 0
// means that none has been decoded yet.
class StoredPreview : public MoviePreview {
public:
    StoredPreview(FrameMoviePlayer player, FrameMoviePlayer::Drawing drawing)
        : player_(std::move(player)),
          drawing_(drawing),
          clock_(player_.property().framesPerSecond > 0 ? player_.property().framesPerSecond : kDefaultRate) {
    }

    Size size() const override { return player_.size(); }

    bool advance() override {
        // The first frame is decoded without waiting for the clock.
        if (player_.heldFrame() >= 0 && !clock_.due()) return true;
        // A held frame of -1 leads to frame 0, and of 10 frames the one after 9 is 0 again.
        return player_.decode((player_.heldFrame() + 1) % player_.frameCount());
    }

    Bitmap picture(Dc) override {
        if (player_.heldFrame() < 0) return {};
        // White shows wherever the drawing leaves the canvas uncovered, as with transparent black.
        const Bitmap canvas(size());
        canvas.fill(kWhite);
        const OwnedDc dc(canvas);
        player_.draw(dc, Point{}, drawing_);
        return canvas;
    }

private:
    // Must stay declared before the clock, whose initializer reads the rate from this member after
    // the parameter has been moved from.
    FrameMoviePlayer player_;
    FrameMoviePlayer::Drawing drawing_;
    FrameClock clock_;
};

/// A file that an importer module reads, streamed frame by frame and started again at its end.
class StreamPreview : public MoviePreview {
public:
    StreamPreview(ImporterList modules, const ImporterModule& module, std::string path)
        : modules_(std::move(modules)), entries_(module.entries), path_(std::move(path)) {}
    ~StreamPreview() override { close(); }

    // Also used to start again at the end, so it sets the whole record anew. The record points to
    // the path and to this object, which must stay in place while the movie is open.
    bool open() {
        record_ = {};
        record_.path = path_.c_str();
        record_.three = 3;
        record_.framesPerSecond = kDefaultRate;
        record_.hostData = this;
        if (entries_.openMovie(&record_) == 0) {
            // Closed here because open_ is still false, so close() would skip it.
            entries_.closeMovie(&record_);
            return false;
        }
        // Set before the header is checked, so that a movie refused below is still closed by the
        // destructor.
        open_ = true;
        // Only frames that an import can keep are shown.
        const std::optional<DibHeader> header = fmovieFrameHeader(record_.info);
        if (!header) return false;
        header_ = *header;
        rows_.assign(dibRowsSize(header_), 0);
        // A rate that is no count of frames, as NaN, infinity or none at all, plays at the rate that the
        // host preset.
        const double rate = record_.framesPerSecond;
        clock_ = FrameClock(std::isfinite(rate) && rate > 0 ? rate : kDefaultRate);
        return true;
    }

    Size size() const override { return header_.pixelSize(); }

    bool advance() override {
        // The first frame does not wait. A movie that is open but not yet due is a success; one
        // that is closed, as after a failed restart, stays a failure.
        if (!open_ || (shown_ && !clock_.due())) return open_;
        return nextFrame(true);
    }

    Bitmap picture(Dc) override {
        if (!shown_) return {};
        return dibToBitmap(DibView{{header_, colors_}, rows_});
    }

private:
    // With `roundAgain` the end of the movie opens it once more. The retry passes false, so a
    // movie without a single frame fails instead of reopening forever.
    bool nextFrame(bool roundAgain) {
        // Cleared before each call, so that releaseBits() judges only what this call handed over.
        record_.flags = 0;
        record_.bitsBlock = nullptr;
        if (entries_.nextMovieFrame(&record_) == 0) {
            // A block that comes with the answer that no frame came is the host's all the same.
            releaseBits();
            if (record_.error != 0 || !roundAgain) return false;
            close();  // the end: from the first frame again
            return open() && nextFrame(false);
        }
        const bool taken = take();
        // Only after take() has filled the rows, and also when it refused the frame, since the
        // block is the host's either way.
        releaseBits();
        shown_ = shown_ || taken;
        return taken;
    }

    /// Frees the bits that the module handed over as the host's own block.
    void releaseBits() {
        if ((record_.flags & IMPORTER_FRAME_OWN_BLOCK) == 0) return;
        // The block is named apart when the bits do not stand for it themselves; otherwise the
        // bits are what is freed.
        moduleBlockFree(record_.bitsBlock ? record_.bitsBlock : record_.bits);
        record_.bits = record_.bitsBlock = nullptr;
    }

    // Brings the frame into rows_ in the order that the header describes; false when the bits do
    // not fill it exactly or cannot be decoded.
    bool take() {
        const std::optional<Bytes> taken = fmovieTakeBits(record_, rows_.size(), header_.height);
        if (!taken) return false;
        const ByteView bits(*taken);
        colors_.resize(kFramePaletteEntries);
        // The module's palette entries lie as blue, green, red, so the indices run backwards.
        for (size_t i = 0; i < colors_.size(); ++i)
            colors_[i] = Color::rgb(record_.palette[i][2], record_.palette[i][1], record_.palette[i][0]);
        if ((record_.flags & IMPORTER_FRAME_RLE8) != 0) return dibDecodeRle(bits, rows_, header_);
        if (bits.size() != rows_.size()) return false;
        if (record_.info.height >= 0) {
            std::memcpy(rows_.data(), bits.data(), bits.size());
        } else {
            // A negative height means rows from the top down, which are turned over: of 3 rows,
            // row 0 goes to 2, row 1 stays and row 2 goes to 0.
            const size_t stride = rows_.size() / size_t(header_.height);
            for (size_t y = 0, count = size_t(header_.height); y < count; ++y)
                std::memcpy(&rows_[(count - 1 - y) * stride], &bits[y * stride], stride);
        }
        return true;
    }

    void close() {
        // The flag is cleared as it is read, so each successful open is closed once, however often
        // this is called.
        if (!std::exchange(open_, false)) return;
        entries_.closeMovie(&record_);
    }

    ImporterList modules_;  ///< Keeps the module loaded.
    ImporterEntries entries_;
    std::string path_;
    ImportMovieRecord record_{};
    bool open_ = false;
    bool shown_ = false;
    DibHeader header_;
    Bytes rows_;
    std::vector<Color> colors_;
    FrameClock clock_{kDefaultRate};
};

/// At the rate that the icon's header gives, or the movie's own. None when the driver cannot read the movie
/// or say what it holds.
std::unique_ptr<MoviePreview> driverPreview(const FileRef& file, std::optional<double> rate = {}) {
    // The request is not a presenting one, so no event callback is set and the preview learns of
    // the end by asking.
    std::unique_ptr<DriverMovie> movie = DriverMovie::open(file, XmoOpen{});
    if (!movie || !movie->load(file)) return nullptr;
    const std::optional<XmoMovieInfo> info = movie->info();
    if (!info) return nullptr;
    return std::make_unique<DriverPreview>(std::move(movie), *info, rate);
}

}  // namespace

// Importer modules go before drivers. Once a module takes the file, its failure is final and no
// driver is tried.
std::unique_ptr<MoviePreview> movOpenPreview(const FileRef& file) {
    ImporterList modules = impLoadImporters(ImporterPurpose::Movie);
    if (const ImporterModule* module = impFindImporter(modules, file); module && module->importsMovies()) {
        const std::optional<std::string> path = pathToHost(fileRefGetAbsolutePath(file));
        if (!path) return nullptr;
        // Copied before the list is moved away, since the pointer was found in that list.
        const ImporterModule chosen = *module;
        auto preview = std::make_unique<StreamPreview>(std::move(modules), chosen, *path);
        if (!preview->open()) return nullptr;
        return preview;
    }
    return xmoKindCanPreview(file) ? driverPreview(file) : nullptr;
}

std::unique_ptr<MoviePreview> movOpenIconPreview(IconId icon) {
    const IconId holder = libResolveIcon(icon);
    // Stored frames win over a driver's movie, the same order as in movIconKind().
    if (std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(holder)) {
        const FrameMoviePlayer::Drawing drawing{
            .mode = iconGetInfo(holder, sel::kMovieMode),
            .blackTransparent = iconGetInfo(holder, sel::kMovieBlackIsTransparent)};
        return std::make_unique<StoredPreview>(std::move(*player), drawing);
    }
    const std::optional<DriverMovieHeader> header =
        DriverMovieHeader::decode(iconPropView(holder, PropertyTag::ExternalMovie));
    if (!header) return nullptr;
    // Asked with the icon itself, not the holder: a movie carried inside is looked for under that
    // icon first, and links are resolved there.
    const std::optional<FileRef> file = xmoGetMovieFileRef(icon);
    if (!file) return nullptr;
    // The header holds whole rates only: 29.97 plays at 29, while 0.5 was stored as 0 and so falls
    // back to the movie's own rate.
    return driverPreview(
        *file, header->framesPerSecond > 0 ? std::optional<double>(header->framesPerSecond) : std::nullopt);
}

Bitmap movPreviewPicture(MoviePreview& preview, Size frame) {
    const Bitmap canvas(frame);
    if (!canvas) return canvas;
    canvas.fill(kWhite);
    const OwnedDc dc(canvas);
    // The picture may be pixels lent by the driver. It goes at the end of this function, and only
    // the canvas with its copy leaves.
    const Bitmap picture = preview.picture(dc);
    // Without a picture yet, the canvas stays white.
    if (picture) {
        setStretchMode(dc, StretchMode::Sample);
        stretchBlit(dc, impFitRect(picture.size(), canvas.bounds()), picture, picture.bounds());
    }
    return canvas;
}

}  // namespace loom
