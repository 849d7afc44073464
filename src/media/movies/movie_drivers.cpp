#include "media/movies/movie_drivers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/alerts/alerts.h"
#include "core/files/code_library.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "lang/code/compiled_code.h"
#include "lang/interpreter/interpreter.h"
#include "media/import/importer_modules.h"
#include "media/import/unreadable_files.h"
#include "media/movies/kept_movies.h"
#include "media/movies/packaged_movies.h"
#include "media/toolink/wizard_link.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/shared_library.h"
#include "platform/windows/message_queue.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_properties.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/windows/registry.h"

namespace loom {

struct LoadedMovieDriver {
    LoadedMovieDriver(SharedLibrary loaded, XmoEntryFn bound) : library(std::move(loaded)), entry(bound) {
        XmoDriverInfo info{};
        if (entry(nullptr, XMO_DRIVER_INFO, reinterpret_cast<intptr_t>(&info)) == XMO_OK)
            version = info.version;
    }
    SharedLibrary library;
    XmoEntryFn entry;
    int16_t version = 0;
};

namespace {

constexpr std::string_view kDriverPattern = "*.xmo";
/// The driver of the other authoring product's movies keeps a folder of its own in the module folder.
constexpr std::string_view kOwnFolderDriver = "Stagium\\c6stg32.xmo";
/// Drivers from this version on may write a picture where the host names.
constexpr int16_t kFirstVersionWritingPictures = 6;
/// Drivers from this version on may hold a frame for the host to write later.
constexpr int16_t kFirstVersionHoldingFrames = 8;

struct DriverState {
    bool scanned = false;
    std::vector<XmoDriverKind> kinds;
    /// One slot for each kind: the driver while open movies use it.
    std::vector<std::shared_ptr<LoadedMovieDriver>> loaded;
};

DriverState state;

/// Held by the one movie that shows its own palette, and outlives the kind table as movies do.
bool paletteForced = false;

/// On the program's thread only.
std::function<void()> changeListener;
std::function<void(IconId)> focusListener;

/// The open record's callback for presented movies; a frame may be told from any of the driver's threads.
/// Each change wakes the program, so that none is lost when the queue is emptied meanwhile. A request for
/// the focus waits too, since it comes while the driver answers a message of the host.
int32_t hearDriverEvent(int32_t event, int32_t icon) noexcept {
    if (event == XMO_EVENT_FRAME) {
        postNoteFromAnyThread([] {
            if (changeListener) changeListener();
        });
    } else if (event == XMO_EVENT_FOCUS) {
        postCallFromAnyThread([icon] {
            if (focusListener) focusListener(IconId(uint32_t(icon)));
        });
    }
    return 0;
}

XmoEntryFn bindEntry(const SharedLibrary& library) {
    return reinterpret_cast<XmoEntryFn>(library.find(XMO_ENTRY_NAME));
}

std::optional<SharedLibrary> loadLibrary(const FileRef& driver) {
    Result<SharedLibrary> library = dllLoad(driver);
    if (!library) return std::nullopt;
    return std::move(*library);
}

/// Appends the kinds of one driver, the one numbered last first. A driver of a version that this program
/// does not speak adds none.
void collectDriverKinds(const FileRef& driver, XmoEntryFn entry) {
    XmoDriverInfo info{};
    if (entry(nullptr, XMO_DRIVER_INFO, reinterpret_cast<intptr_t>(&info)) != XMO_OK) return;
    if (info.version < XMO_OLDEST_VERSION || info.version > XMO_INTERFACE_VERSION) return;
    for (int16_t number = info.kindCount; number >= 1; --number) {
        XmoKindInfo kind{};
        kind.number = number;
        if (entry(nullptr, XMO_KIND, reinterpret_cast<intptr_t>(&kind)) != XMO_OK) continue;
        XmoKindFilter filter{};
        entry(nullptr, XMO_KIND_FILTER, reinterpret_cast<intptr_t>(&filter));
        state.kinds.push_back(
            {.driver = driver,
             .name = std::string(kind.name, strnlen(kind.name, sizeof kind.name)),
             .number = kind.number,
             .flags = kind.flags,
             .filter = std::string(filter.filter, strnlen(filter.filter, sizeof filter.filter))});
    }
}

/// A file that does not load or has no entry adds nothing.
void probeDriverFile(const FileRef& driver) {
    const std::optional<SharedLibrary> library = loadLibrary(driver);
    if (!library) return;
    if (const XmoEntryFn bound = bindEntry(*library)) collectDriverKinds(driver, bound);
}

void scanDrivers() {
    state.scanned = true;
    const std::string folder = moduleFolder(ModuleFolder::Modules);
    const Result<std::vector<FolderEntry>> entries = listFolder(folder, kDriverPattern);
    if (entries) {
        for (const FolderEntry& entry : *entries) {
            if (!entry.status.isFolder) probeDriverFile(fileRefFromPath(folder + entry.name));
        }
    }
    if (const FileRef own = fileRefFromPath(folder + std::string(kOwnFolderDriver)); fsExists(own))
        probeDriverFile(own);
    state.loaded.resize(state.kinds.size());
}

std::optional<size_t> kindOf(const FileRef& file) { return xmoKindOf(fileRefGetWholeExtension(file)); }

/// The kind's driver, loaded for its first user.
std::shared_ptr<LoadedMovieDriver> loadDriver(size_t kind) {
    std::shared_ptr<LoadedMovieDriver>& slot = state.loaded[kind];
    if (!slot) {
        std::optional<SharedLibrary> library = loadLibrary(state.kinds[kind].driver);
        if (!library) return nullptr;
        const XmoEntryFn entry = bindEntry(*library);
        if (!entry) return nullptr;
        slot = std::make_shared<LoadedMovieDriver>(std::move(*library), entry);
    }
    return slot;
}

/// The table lets the driver go with its last user. A movie whose driver the table no longer holds, since
/// the table was built anew, keeps it loaded by itself until it goes.
void releaseDriver(size_t kind, std::shared_ptr<LoadedMovieDriver>& driver) {
    const bool tables = kind < state.loaded.size() && state.loaded[kind] == driver;
    driver.reset();
    if (tables && state.loaded[kind].use_count() == 1) state.loaded[kind].reset();
}

}  // namespace

bool xmoEnsureDrivers() {
    if (!state.scanned) scanDrivers();
    return true;
}

void xmoShutdown() {
    xmoCloseIconMovie({});
    // Movies still open elsewhere hold their drivers until they close.
    state = {};
}

bool xmoTakePaletteForce() { return !std::exchange(paletteForced, true); }

void xmoReleasePaletteForce() { paletteForced = false; }

const std::vector<XmoDriverKind>& xmoKinds() {
    xmoEnsureDrivers();
    return state.kinds;
}

std::optional<size_t> xmoKindOf(std::string_view extension) {
    if (!xmoEnsureDrivers() || extension.empty()) return std::nullopt;
    for (size_t i = 0; i < state.kinds.size(); ++i)
        if (impExtensionMatches(extension, state.kinds[i].filter)) return i;
    return std::nullopt;
}

int32_t xmoKindFlags(const FileRef& file) {
    const std::optional<size_t> kind = kindOf(file);
    return kind ? state.kinds[*kind].flags : 0;
}

bool xmoKindCanPreview(const FileRef& file) { return (xmoKindFlags(file) & XMO_KIND_PREVIEW) != 0; }
bool xmoKindIsImportable(const FileRef& file) { return (xmoKindFlags(file) & XMO_KIND_IMPORTABLE) != 0; }
bool xmoKindIsImportable(size_t kind) {
    return kind < state.kinds.size() && (state.kinds[kind].flags & XMO_KIND_IMPORTABLE) != 0;
}
bool xmoIsDriverMovie(const FileRef& file) { return kindOf(file).has_value(); }

std::string xmoBuildFilter(size_t size) {
    std::string filter;
    for (const XmoDriverKind& kind : xmoKinds()) {
        // Only whole entries of a name and its patterns: a bar within either leaves an odd field that would
        // shift every entry joined after it.
        if (kind.filter.empty() || kind.filter.back() != '|' || std::ranges::count(kind.filter, '|') % 2 != 0)
            continue;
        if (filter.size() + kind.filter.size() > size) break;
        filter += kind.filter;
    }
    return filter;
}

int32_t xmoDriverUsers(size_t kind) {
    // The table's own hold is no user.
    return kind < state.loaded.size() && state.loaded[kind] ? int32_t(state.loaded[kind].use_count() - 1) : 0;
}

void xmoSetChangeListener(std::function<void()> listener) { changeListener = std::move(listener); }

void xmoSetFocusListener(std::function<void(IconId)> listener) { focusListener = std::move(listener); }

std::unique_ptr<DriverMovie> DriverMovie::open(const FileRef& file, const XmoOpen& open) {
    const std::optional<size_t> kind = kindOf(file);
    return kind ? DriverMovie::open(*kind, open) : nullptr;
}

std::unique_ptr<DriverMovie> DriverMovie::open(size_t kind, const XmoOpen& open) {
    if (kind >= state.kinds.size()) return nullptr;
    std::shared_ptr<LoadedMovieDriver> driver = loadDriver(kind);
    if (!driver) return nullptr;
    std::unique_ptr<DriverMovie> movie(new DriverMovie(kind, std::move(driver)));
    XmoOpen request = open;
    if (!request.hostModule) request.hostModule = programModule();
    if (!request.window) request.window = intptr_t(wndMainWindow().bits());
    if (request.presenting && !request.callback) request.callback = hearDriverEvent;
    if (movie->sendRecord(XMO_OPEN, request) != XMO_OK) return nullptr;
    movie->opened_ = true;
    return movie;
}

DriverMovie::~DriverMovie() {
    close();
    releaseDriver(kind_, driver_);
}

bool DriverMovie::load(const FileRef& reference) {
    // A file that is nowhere is named as it is, for the driver to say so.
    const FileRef located = fileLocate(reference).value_or(reference);
    const std::optional<std::string> locatedPath = pathToHost(located.path);
    const std::optional<std::string> longPath = pathToHost(reference.path);
    if (!locatedPath) return false;
    const XmoFilePaths paths{.located = locatedPath->c_str(),
                             .longPath = longPath ? longPath->c_str() : locatedPath->c_str()};
    return sendRecord(XMO_LOAD_FILE, paths) == XMO_OK;
}

int16_t DriverMovie::send(int32_t message, intptr_t parameter) {
    return driver_->entry(&instance_, message, parameter);
}

bool DriverMovie::close() {
    if (!opened_) return true;
    opened_ = false;
    const bool closed = send(XMO_CLOSE) == XMO_OK;
    const bool released = send(XMO_RELEASE) == XMO_OK;
    return closed && released;
}

std::optional<XmoMovieInfo> DriverMovie::info() {
    XmoMovieInfo info{};
    if (sendRecord(XMO_MOVIE_INFO, info) != XMO_OK) return std::nullopt;
    return info;
}

std::optional<XmoCaps> DriverMovie::capabilities() {
    XmoCaps caps{};
    if (sendRecord(XMO_CAPABILITIES, caps) != XMO_OK) return std::nullopt;
    return caps;
}

int32_t DriverMovie::currentFrame() {
    int32_t frame = -1;
    if (sendRecord(XMO_CURRENT_FRAME, frame) != XMO_OK || frame < 0) return -1;
    // Scripts count frames from 1, which the last frame a driver can tell still has room for.
    return std::min(frame, kMostFrames - 1);
}

int32_t DriverMovie::frameCount() {
    int32_t count = 0;
    if (sendRecord(XMO_FRAME_COUNT, count) != XMO_OK) return 0;
    return std::clamp(count, 0, kMostFrames);
}

namespace {

/// A draw request for a part of the frame (all zero for the whole), drawn at the place.
XmoDraw drawRequest(const MovieDrawPlace& place, const Rect& part = {}) {
    return {.context = reinterpret_cast<void*>(uintptr_t(place.dc.bits())),
            .left = place.rect.left,
            .top = place.rect.top,
            .right = place.rect.right,
            .bottom = place.rect.bottom,
            .partLeft = part.left,
            .partTop = part.top,
            .partRight = part.right,
            .partBottom = part.bottom};
}

}  // namespace

Bitmap DriverMovie::picture(const Rect& part, const MovieDrawPlace& place) {
    XmoDraw draw = drawRequest(place, part);
    if (sendRecord(XMO_DRAW, draw) != XMO_OK) return {};
    if (!draw.keeper) return xmoSurfaceBitmap(draw.surface);
    // A lent frame is given back when the last bitmap that shows it goes.
    const auto giveBack = [keeper = draw.keeper, release = draw.release](const Pixel*) {
        if (release) release(keeper);
    };
    const XmoSurface& surface = draw.surface;
    std::shared_ptr<Pixel[]> pixels(const_cast<Pixel*>(surface.pixels), giveBack);
    if (surface.stride != surface.width) return xmoSurfaceBitmap(surface);
    Bitmap lent = Bitmap::adopt({surface.width, surface.height}, BitmapKind::Color, std::move(pixels));
    // Pixels that lead nowhere readable are no picture; they go back at once.
    if (lent && !moduleBytesReadable(surface.pixels, lent.byteCount())) return {};
    return lent;
}

std::optional<Size> DriverMovie::pictureInto(const Rect& part, Pixel* target, int32_t stride,
                                             const MovieDrawPlace& place) {
    if (driver_->version < kFirstVersionWritingPictures) return std::nullopt;
    XmoDraw draw = drawRequest(place, part);
    draw.target = target;
    draw.targetStride = stride;
    if (sendRecord(XMO_DRAW, draw) != XMO_OK) return std::nullopt;
    if (draw.written) return Size{draw.surface.width, draw.surface.height};
    // A frame lent in its place is not drawn from here.
    if (draw.keeper && draw.release) draw.release(draw.keeper);
    return std::nullopt;
}

std::shared_ptr<const HeldMovieFrame> DriverMovie::holdFrame(const MovieDrawPlace& place) {
    if (driver_->version < kFirstVersionHoldingFrames) return nullptr;
    XmoDraw draw = drawRequest(place);
    draw.hold = 1;
    if (sendRecord(XMO_DRAW, draw) != XMO_OK) return nullptr;
    if (draw.keeper && draw.release && draw.write)
        return std::make_shared<const HeldMovieFrame>(driver_, draw);
    // A frame lent in its place is not drawn from here.
    if (draw.keeper && draw.release) draw.release(draw.keeper);
    return nullptr;
}

HeldMovieFrame::HeldMovieFrame(std::shared_ptr<LoadedMovieDriver> driver, const XmoDraw& held)
    : driver_(std::move(driver)),
      size_{held.surface.width, held.surface.height},
      keeper_(held.keeper),
      release_(held.release),
      write_(held.write) {}

HeldMovieFrame::~HeldMovieFrame() { release_(keeper_); }

bool HeldMovieFrame::write(const Rect& part, Pixel* target, int32_t stride) const {
    return write_(keeper_, part.left, part.top, part.right, part.bottom, target, stride) != 0;
}

Bytes DriverMovieHeader::encode() const {
    ByteWriter out;
    out.u16(kDriverMovieKind).i32(frameCount).i16(framesPerSecond).i16(width).i16(height).u16(options).u16(0);
    return out.take();
}

std::optional<DriverMovieHeader> DriverMovieHeader::decode(ByteView bytes) {
    ByteReader in(bytes);
    if (in.u16() != kDriverMovieKind) return std::nullopt;
    DriverMovieHeader header;
    header.frameCount = in.i32();
    header.framesPerSecond = in.i16();
    header.width = in.i16();
    header.height = in.i16();
    header.options = in.u16();
    if (!in.ok()) return std::nullopt;
    return header;
}

namespace {

/// While a tool owns the input, later would be after the tool, so it is told at once. A file that a driver
/// took but could not read is told as damaged or empty when it looks so.
void reportUnreadable(const ImportSource& source, bool driverTookIt) {
    const std::string name = fileRefGetName(source.file);
    const ImportFailedMessage why =
        driverTookIt ? impWrongContentsMessage(source) : ImportFailedMessage::WrongContents;
    const bool unreadable = why == ImportFailedMessage::WrongContents;
    if (wizardLink().waiting && !wizIsClient()) {
        unreadable ? alertShow(Alert::BadMovieFile, name) : alertShow(Alert::ImportFailed, why, name);
    } else if (unreadable) {
        alertDefer(Alert::BadMovieFile, 0, name);
    } else {
        alertDefer(Alert::ImportFailed, int32_t(why), name);
    }
}

/// The probe of a movie whose information a header can hold: a picture and a rate within its 16-bit fields
/// and a count of frames that is one. Anything else the driver said is no answer.
std::optional<MovieProbe> probeOf(const XmoMovieInfo& info) {
    const std::optional<Size> size = xmoPictureSize(info);
    const double rate = info.framesPerSecond;
    if (!size || info.frameCount < 0 || !(rate >= 0 && rate < double(INT16_MAX) + 1)) return std::nullopt;
    MovieProbe probe{.framesPerSecond = rate};
    probe.header.frameCount = info.frameCount;
    probe.header.framesPerSecond = int16_t(std::trunc(rate));
    probe.header.width = int16_t(size->width);
    probe.header.height = int16_t(size->height);
    return probe;
}

}  // namespace

std::optional<Size> xmoPictureSize(const XmoMovieInfo& info) {
    const int64_t width = int64_t(info.right) - info.left;
    const int64_t height = int64_t(info.bottom) - info.top;
    if (width < 0 || width > INT16_MAX || height < 0 || height > INT16_MAX) return std::nullopt;
    return Size{int32_t(width), int32_t(height)};
}

std::optional<MovieProbe> xmoProbeMovie(const FileRef& file) {
    ImportSource source{.file = file, .extension = fileRefGetWholeExtension(file)};
    source.driverKind = xmoKindOf(source.extension);
    if (source.driverKind) return xmoProbeMovie(source);
    reportUnreadable(source, false);
    return std::nullopt;
}

std::optional<MovieProbe> xmoProbeMovie(const ImportSource& source) {
    const FileRef& file = source.file;
    std::optional<MovieProbe> probe;
    std::unique_ptr<DriverMovie> movie = DriverMovie::open(*source.driverKind, XmoOpen{});
    if (movie) {
        if (movie->load(file)) {
            if (const std::optional<XmoMovieInfo> info = movie->info()) probe = probeOf(*info);
        }
        if (!movie->close()) probe.reset();
    }
    const bool driverTookIt = movie != nullptr;
    movie.reset();
    if (!probe) reportUnreadable(source, driverTookIt);
    return probe;
}

Bitmap xmoSurfaceBitmap(const XmoSurface& surface) {
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || surface.stride < surface.width)
        return {};
    Bitmap bitmap = Bitmap::forOverwrite({surface.width, surface.height});
    if (!bitmap) return {};
    // The rows are read only where the driver's memory can be read, as far as its stride says they lie; a
    // picture any of whose rows cannot be is none.
    const auto first = reinterpret_cast<uintptr_t>(surface.pixels);
    const size_t rowBytes = size_t(surface.width) * sizeof(Pixel);
    const size_t strideBytes = size_t(surface.stride) * sizeof(Pixel);
    const bool whole = surface.stride == surface.width;
    for (int y = 0; y < (whole ? 1 : surface.height); ++y) {
        const auto* from = reinterpret_cast<const void*>(first + size_t(y) * strideBytes);
        if (!readModuleBytes(from, bitmap.row(y), whole ? bitmap.byteCount() : rowBytes)) return {};
    }
    for (Pixel& pixel : bitmap.pixels()) pixel |= kPixelAlphaBits;
    return bitmap;
}

std::optional<FileRef> xmoGetMovieFileRef(IconId icon) {
    if (xmoHoldsMovieInside(icon)) return xmoMovieInsideFile(icon);
    // A linked icon's movie is its library icon's.
    const IconId holder = libResolveIcon(icon);
    const ByteView stored = iconPropView(holder, PropertyTag::MediaFile);
    if (stored.empty()) return std::nullopt;
    const Result<CompiledCode> code = CompiledCode::load(stored);
    if (!code) return std::nullopt;
    const Evaluation evaluation = exprEvaluate(holder, *code, Assignments::Refused);
    const std::string path(evaluation.value.text());
    if (evaluation.error != ExprError::None || path.empty()) return std::nullopt;
    // A movie beside the course is named from the course's folder.
    FileRef file = fileRefFromPath(path);
    if (const std::optional<FileRef> course = currentCourseFileRef(); course && !fileRefIsAbsolute(file))
        fileRefResolve(file, *course);
    return file;
}

}  // namespace loom
