#pragma once

// Movie drivers: the "*.xmo" modules of the module folder that play movies which the program does not
// import frame by frame. The table of their movie kinds is built once, on first need; a driver is loaded
// while at least one open movie uses it, also when the table goes before the movie does.

#include <courseloom/movie_driver.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "media/import/import_kinds.h"
#include "platform/base/bytes.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// One movie kind of one driver, in the order the drivers were found and, within one, from its last kind.
struct XmoDriverKind {
    FileRef driver;
    std::string name;
    int16_t number = 0;
    int32_t flags = 0;  ///< XMO_KIND_...
    std::string filter;
};

/// Builds the kind table on the first call; true when there is one.
bool xmoEnsureDrivers();
/// Closes the movies kept for scripts and forgets the table (at exit, and when the module folder changes).
/// Movies open elsewhere go on playing, their drivers loaded until they close.
void xmoShutdown();
/// While a movie shows its own palette, the program's goes to the background: the first movie that asks
/// holds that until it gives it back. True when the caller holds it now.
bool xmoTakePaletteForce();
void xmoReleasePaletteForce();

/// The kinds of every driver.
const std::vector<XmoDriverKind>& xmoKinds();

/// The first kind that takes the extension (without its dot), as its place in `xmoKinds()`; none when no
/// kind does or the extension is empty.
std::optional<size_t> xmoKindOf(std::string_view extension);
/// The flags of the first kind that takes the file's extension; 0 when none does or it has none.
int32_t xmoKindFlags(const FileRef& file);
bool xmoKindCanPreview(const FileRef& file);
bool xmoKindIsImportable(const FileRef& file);
/// The same of a kind that `xmoKindOf` found.
bool xmoKindIsImportable(size_t kind);
/// Some kind takes the file.
bool xmoIsDriverMovie(const FileRef& file);
/// The filters of every kind that ends in "|", for an open dialog; at most `size` bytes.
std::string xmoBuildFilter(size_t size);

/// A driver's library and its entry, shared by the open movies of one kind.
struct LoadedMovieDriver;

/// A frame that a driver holds: it writes any part of it, the same pixels each time, until the last copy
/// of this goes, and its driver stays loaded until then, also after the movie has closed.
class HeldMovieFrame {
public:
    HeldMovieFrame(std::shared_ptr<LoadedMovieDriver> driver, const XmoDraw& held);
    ~HeldMovieFrame();
    HeldMovieFrame(const HeldMovieFrame&) = delete;
    HeldMovieFrame& operator=(const HeldMovieFrame&) = delete;

    Size size() const { return size_; }
    /// Writes a part, in the frame's pixels, to `target`, its top-left pixel, with rows `stride` pixels
    /// apart; false when the driver did not.
    bool write(const Rect& part, Pixel* target, int32_t stride) const;

private:
    std::shared_ptr<LoadedMovieDriver> driver_;
    Size size_;
    void* keeper_;
    XmoReleaseFn release_;
    XmoWriteFn write_;
};

/// Where the host draws a movie, told to its driver with each draw request: the context and the movie's
/// rectangle in it. A preview tells the context of the picture it draws into, and no rectangle.
struct MovieDrawPlace {
    Dc dc;
    Rect rect{};
};

/// One open movie of a driver: bound to its kind, opened, loaded, then closed and released when it goes.
class DriverMovie {
public:
    /// Binds the kind of the file and opens an instance: with `open` zero but for the window for probes and
    /// previews. Null when no kind takes the file or its driver does not load or open.
    static std::unique_ptr<DriverMovie> open(const FileRef& file, const XmoOpen& open);
    /// The same with the kind that `xmoKindOf` found for the file.
    static std::unique_ptr<DriverMovie> open(size_t kind, const XmoOpen& open);
    ~DriverMovie();
    DriverMovie(const DriverMovie&) = delete;
    DriverMovie& operator=(const DriverMovie&) = delete;

    /// Sends the paths of the file: where it is found, looked for as every file is when it has gone from
    /// where the reference names it, and the reference's own; false when the driver cannot load it.
    bool load(const FileRef& reference);

    /// A message whose parameter is an immediate value.
    int16_t send(int32_t message, intptr_t parameter = 0);
    /// A message whose parameter is a record.
    template <typename Record>
    int16_t sendRecord(int32_t message, Record& record) {
        return send(message, reinterpret_cast<intptr_t>(&record));
    }
    /// Sends close and release now; true when both succeeded.
    bool close();

    std::optional<XmoMovieInfo> info();
    /// Nothing when the driver does not say.
    std::optional<XmoCaps> capabilities();
    /// The most frames a movie has, as far as the host counts: the last has a number a script can hold.
    static constexpr int32_t kMostFrames = INT32_MAX;
    int32_t currentFrame();  ///< -1 when the driver cannot say; below `kMostFrames`.
    int32_t frameCount();    ///< 0 to `kMostFrames`.
    /// The picture of the current frame, made once for each frame: the driver's own pixels when it lends
    /// them, else a copy. None when there is no picture. A bitmap of lent pixels must go before the movie,
    /// and may hold only the part asked for (in the picture's pixels; empty for all of it).
    Bitmap picture(const Rect& part = {}, const MovieDrawPlace& place = {});
    /// Has the driver write a part of the current frame's picture straight to `target`, the part's
    /// top-left pixel, with rows `stride` pixels apart, and gives the frame's size; none when the driver
    /// did not, as older ones and those that cannot do not.
    std::optional<Size> pictureInto(const Rect& part, Pixel* target, int32_t stride,
                                    const MovieDrawPlace& place = {});
    /// Has the driver hold the current frame, to write it later; none when it did not, as older ones and
    /// those that cannot do not.
    std::shared_ptr<const HeldMovieFrame> holdFrame(const MovieDrawPlace& place = {});

    size_t kindIndex() const { return kind_; }

private:
    DriverMovie(size_t kind, std::shared_ptr<LoadedMovieDriver> driver)
        : kind_(kind), driver_(std::move(driver)) {}

    size_t kind_;
    std::shared_ptr<LoadedMovieDriver> driver_;
    XmoInstance instance_{};
    bool opened_ = false;
};

/// Called on the program's thread after the driver of a movie that is presented has told of a change
/// (XMO_EVENT_FRAME): a new frame, its end or a failure.
void xmoSetChangeListener(std::function<void()> listener);

/// Called on the program's thread when the driver of a movie that is presented asks for the keyboard focus
/// for the icon's movie (XMO_EVENT_FOCUS).
void xmoSetFocusListener(std::function<void(IconId)> listener);

/// The picture that a driver handed out for the moment, copied; none when it is empty.
Bitmap xmoSurfaceBitmap(const XmoSurface& surface);

/// The movie file that a Movie icon names (its file expression, evaluated); none when it names none. A
/// movie that the icon carries inside is played from where it was written out for the run.
std::optional<FileRef> xmoGetMovieFileRef(IconId icon);

/// How many open movies use the driver of a kind; 0 while it is not loaded.
int32_t xmoDriverUsers(size_t kind);

/// The header of a driver movie, stored as a movie icon's property in 16 bytes.
struct DriverMovieHeader {
    static constexpr uint16_t kDriverMovieKind = 8192;
    static constexpr size_t kSize = 16;
    /// Option flags: the driver is sent XMO_APPLY_OPTION when the presentation opens the movie.
    static constexpr uint16_t kApplyOption = 0x1;

    int32_t frameCount = 0;
    int16_t framesPerSecond = 0;  ///< Truncated toward zero.
    int16_t width = 0;
    int16_t height = 0;
    uint16_t options = 0;

    Bytes encode() const;
    static std::optional<DriverMovieHeader> decode(ByteView bytes);
};

struct MovieProbe {
    DriverMovieHeader header;
    double framesPerSecond = 0;
};

/// The size of the natural picture that a driver told, when a header can hold it.
std::optional<Size> xmoPictureSize(const XmoMovieInfo& info);

/// Opens the file through its driver to read its size, length and rate. Without an answer the alert "Unable
/// to process external movie file" names the file, or the import's alert says that a file which starts as its
/// kind does is damaged, or that it is empty.
std::optional<MovieProbe> xmoProbeMovie(const FileRef& file);
/// The same for a file that the import found a driver to take, through the kind in `source.driverKind`.
std::optional<MovieProbe> xmoProbeMovie(const ImportSource& source);

}  // namespace loom
