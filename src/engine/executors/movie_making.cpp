// Makes a Movie icon's movie: opens the driver movie, finding a moved file and telling the driver the icon's
// options, or opens the frames the icon keeps; the icon's settings say how either plays.

#include <algorithm>
#include <cmath>

#include "core/alerts/alerts.h"
#include "engine/executors/executors.h"
#include "engine/executors/media_sync.h"
#include "engine/executors/movie_icon.h"
#include "engine/executors/movie_making.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/motion/object_motion.h"
#include "engine/objects/frame_movie_object.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/runtime_object.h"
#include "engine/run/run_alerts.h"
#include "engine/run/session.h"
#include "engine/sound/sound_playback.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/colors/course_colors.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "lang/values/conversion.h"
#include "media/movies/kept_movies.h"
#include "media/movies/movie_icons.h"
#include "platform/system/paths.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/record_files.h"

namespace loom {

namespace {

struct MovieState {
    bool driverAlertSilenced = false;  ///< The user asked not to be told of missing drivers again.
};

MovieState state;

/// The name by which the user is told of the movie's file. A name that ends in a separator names a folder,
/// which is told by its own name, as it is without the separator.
std::string shownMovieName(const FileRef& file) {
    if (std::string name = fileRefGetName(file); !name.empty()) return name;
    std::string folder = file.path;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    FileRef named = file;
    fileRefSetPathText(named, folder);
    const std::string name = fileRefGetName(named);
    return name.empty() ? pathForPeople(file.path) : name;
}

/// Tells that no driver plays the file, until the user asks not to be told again.
void reportMissingDriver(const FileRef& file) {
    if (state.driverAlertSilenced) return;
    if (alertShow(Alert::MovieDriverMissing, shownMovieName(file)) == AlertAnswer::Second)
        state.driverAlertSilenced = true;
}

/// Opens the movie for the presentation, or takes over the one that a script opened; null after the user has
/// been told why it cannot be, as when its driver cannot read it or say what it holds. A file that is not
/// where the icon says is asked for, and becomes the icon's once it plays. The user is told at once, while
/// the movie is missing from the screen.
std::unique_ptr<DriverMovie> openMovie(IconId icon, std::optional<FileRef> file, uint16_t options) {
    if (std::unique_ptr<DriverMovie> kept = xmoTakeIconMovie(icon)) return kept;
    if (!file) {
        alertShow(Alert::BadMovieFile, iconGetTitle(icon));
        return nullptr;
    }
    bool moved = false;
    if (xmoIsDriverMovie(*file)) {
        const std::string named = file->path;
        if (xmoLocateMovie(*file) == MovieLocation::Cancelled) return nullptr;
        moved = file->path != named;
    }
    std::unique_ptr<DriverMovie> movie =
        DriverMovie::open(*file, XmoOpen{.icon = int32_t(icon.bits()), .presenting = 1});
    if (!movie) {
        reportMissingDriver(*file);
        return nullptr;
    }
    if (options & DriverMovieHeader::kApplyOption) movie->send(XMO_APPLY_OPTION, 0);
    if (!movie->load(*file) || !movie->info()) {
        alertShow(Alert::BadMovieFile, shownMovieName(*file));
        return nullptr;
    }
    if (moved) exKeepFoundMovieFile(icon, *file);
    return movie;
}

MovieMove moveOf(IconId icon) {
    const DisplayObject* object = exFindObject(icon);
    if (!object || exMotionState(*object) == MotionState::Idle) return {};
    const MoveRecord* move = exObjectGetMotionTarget(*object);
    return {.moving = true, .duration = move ? move->duration : 0};
}

/// The rate of a movie of frames that plays every frame and has no rate of its own: as fast as it can.
constexpr double kEveryFrameRate = 9999;

/// Lets a flow that waits go on, reaches the icon's completion sync points, and has what reads whether the
/// movie plays looked at again.
std::function<void()> finishedCall(IconId icon, bool waits) {
    return [icon, waits] {
        if (waits || exSyncHasChildren(icon)) exStopWaiting(icon);
        exSyncPointReached(SyncMode::Completion, IconType::Movie, icon);
        exRaiseMoviePlaying(icon);
    };
}

/// A movie whose driver says it has interactivity is told the icon's setting, and one with a palette of its
/// own the course's transparent colour.
void tellOptions(IconId icon, DriverMovie& movie) {
    const std::optional<XmoCaps> caps = movie.capabilities();
    if (!caps) return;
    if (caps->interactivity) movie.send(XMO_INTERACTIVITY, iconGetInfo(icon, sel::kMovieInteractivity));
    if (caps->palette) {
        XmoTransparent transparent{.marker = -1, .color = int32_t(colorFileChromaKey().plain().value)};
        movie.sendRecord(XMO_TRANSPARENT, transparent);
    }
}

MovieController controllerOf(IconId icon) {
    switch (iconGetInfo(icon, sel::kMoviePlay)) {
    case MoviePlay::ControllerPause: return MovieController::Pause;
    case MoviePlay::ControllerPlay: return MovieController::Play;
    default: return MovieController::None;
    }
}

/// The height of the driver's own controller below the picture; none when the driver has none.
std::optional<int16_t> controllerHeight(DriverMovie& movie, MovieController controller) {
    const std::optional<XmoCaps> caps = movie.capabilities();
    if (controller == MovieController::None || !caps || !caps->controller) return std::nullopt;
    XmoController asked{.mode = int16_t(controller), .height = 0};
    if (movie.sendRecord(XMO_CONTROLLER_SIZE, asked) != XMO_OK) return std::nullopt;
    return std::max<int16_t>(asked.height, 0);
}

/// A driver movie given another size keeps it in its header, which a linked icon's library icon holds.
void keepSize(IconId icon, Size size) {
    icon = libResolveIcon(icon);
    std::optional<DriverMovieHeader> header =
        DriverMovieHeader::decode(iconPropView(icon, PropertyTag::ExternalMovie));
    if (!header || size.width <= 0 || size.height <= 0) return;
    if (header->width == size.width && header->height == size.height) return;
    header->width = int16_t(size.width);
    header->height = int16_t(size.height);
    if (!failed(iconPropSet(icon, PropertyTag::ExternalMovie, header->encode()))) iconChanged(icon);
}

/// The driver movie of the icon, played as the icon says.
std::optional<MadeMovie> makeDriverMovie(IconId icon, DriverMovieHeader header) {
    const std::optional<FileRef> file = xmoGetMovieFileRef(icon);
    std::unique_ptr<DriverMovie> movie = openMovie(icon, file, header.options);
    if (!movie) return std::nullopt;
    if (const std::optional<XmoMovieInfo> info = movie->info()) {
        // A driver that counts less than no frames has none.
        header.frameCount = std::max(info->frameCount, 0);
        const std::optional<Size> size = xmoPictureSize(*info);
        // A stored size without width or height, or turned over in a damaged course, is none.
        if ((header.width <= 0 || header.height <= 0) && size) {
            header.width = int16_t(size->width);
            header.height = int16_t(size->height);
        }
    }
    // One sound plays at a time: a movie that plays its own takes the place of the piece's.
    const bool audio = iconGetInfo(icon, sel::kMovieAudio);
    if (movie->send(XMO_SOUND, audio ? XMO_SOUND_ON : 0) == XMO_OK && audio) exSoundStop(true);
    tellOptions(icon, *movie);
    MoviePlaying playing = exMoviePlayingOf(icon, header.frameCount);
    playing.storedRate = std::max<int16_t>(header.framesPerSecond, 0);
    playing.palette = iconGetInfo(icon, sel::kMoviePalette);
    playing.finished = finishedCall(icon, exWaitsForMovie(icon));
    // Under its controller the learner plays it; a driver without one plays it once.
    playing.controller = controllerOf(icon);
    const std::optional<int16_t> controller = controllerHeight(*movie, playing.controller);
    if (!controller) playing.controller = MovieController::None;
    playing.controllerHeight = controller.value_or(0);
    playing.resized = [icon](Size size) { keepSize(icon, size); };
    // A movie that a script keeps open stays so after it has gone from the screen.
    playing.gone = [icon, named = file ? file->path : std::string()](std::unique_ptr<DriverMovie> gone) {
        xmoGiveBackIconMovie(icon, std::move(gone), named);
    };
    return MadeMovie{std::make_shared<MovieObject>(std::move(movie), playing), ObjectKind::MovieFrame,
                     Size{header.width, header.height + controller.value_or(0)}};
}

/// The frames that the icon keeps, played as it says.
std::optional<MadeMovie> makeFrameMovie(IconId icon) {
    // A linked icon draws its library icon's frames as that icon's mode has made them.
    const IconId holder = libResolveIcon(icon);
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(holder);
    if (!player) {
        exIconErrorText(icon, Error::DamagedFile);
        return std::nullopt;
    }
    const bool everyFrame = iconGetInfo(icon, sel::kMoviePlayEveryFrame);
    FrameMoviePlaying playing{
        .playing = exMoviePlayingOf(icon, player->frameCount(), everyFrame ? kEveryFrameRate : 0),
        .everyFrame = everyFrame,
        .drawing = {.mode = iconGetInfo(holder, sel::kMovieMode),
                    .blackTransparent = iconGetInfo(holder, sel::kMovieBlackIsTransparent)}};
    playing.playing.finished = finishedCall(icon, exWaitsForMovie(icon));
    const Size size = player->size();
    return MadeMovie{std::make_shared<FrameMovieObject>(icon, std::move(*player), std::move(playing)),
                     ObjectKind::Movie, size};
}

}  // namespace

void exKeepFoundMovieFile(IconId icon, const FileRef& file) {
    const IconId holder = libResolveIcon(icon);
    const Result<CompiledCode> code = iconPropCode(holder, PropertyTag::MediaFile);
    if (!code || !exprIsSingleString(*code)) return;
    // A packaged piece keeps it while it is open, as a change that it cannot save.
    if (!failed(exStoreMovieFile(holder, file)) && !rmFileIsPackaged(holder.file())) iconChanged(holder);
}

std::optional<MadeMovie> exMakeMovie(IconId icon) {
    // A linked icon plays its library icon's movie, as its own settings say.
    if (const std::optional<DriverMovieHeader> header =
            DriverMovieHeader::decode(iconPropView(libResolveIcon(icon), PropertyTag::ExternalMovie)))
        return makeDriverMovie(icon, *header);
    if (movIconKind(libResolveIcon(icon)) == MovieKind::Frames) return makeFrameMovie(icon);
    return std::nullopt;
}

MoviePlaying exMoviePlayingOf(IconId icon, int32_t frameCount, double defaultRate) {
    // Counted wide: a script's frame and a driver's count may lie at either end of what 32 bits hold.
    const int64_t last = std::max(int64_t(frameCount) - 1, int64_t(0));
    const auto frameOf = [&](PropertyTag tag, int32_t whenAbsent) {
        return int32_t(
            std::clamp(int64_t(exEvalIconInt(icon, tag, whenAbsent)) - kFirstAuthorFrame, int64_t(0), last));
    };
    MoviePlaying playing;
    playing.moved = [icon] { exRaiseEvent(RuntimeEvent::MediaPosition, icon); };
    playing.startFrame = frameOf(PropertyTag::MovieStartFrame, kFirstAuthorFrame);
    playing.endFrame = frameOf(PropertyTag::MovieEndFrame, std::max(frameCount, 0));
    // A negative rate plays the range backwards, from its end frame down to its start frame; a rate of 0
    // that the icon gives holds the movie.
    const std::optional<Evaluation> given = exEvalIconExpr(icon, PropertyTag::MovieRate);
    const double rate = given ? valueToReal(given->value) : defaultRate;
    playing.standing = given && rate == 0;
    playing.backwards = rate < 0;
    if (playing.backwards) std::swap(playing.startFrame, playing.endFrame);
    playing.rate = std::min(std::abs(rate), MoviePlaying::kFastestRate);
    switch (iconGetInfo(icon, sel::kMoviePlay)) {
    case MoviePlay::Repeatedly: playing.times = 0; break;
    case MoviePlay::FixedNumberOfTimes:
        playing.times = exEvalIconInt(icon, PropertyTag::MovieTimes, 1);
        playing.playsNone = playing.times <= 0;
        break;
    case MoviePlay::UntilTrue:
        playing.times = 0;
        playing.until = [icon] { return exEvalIconBool(icon, PropertyTag::MovieUntil, false); };
        break;
    case MoviePlay::OnlyWhileInMotion:
    case MoviePlay::TimesPerCycle:
        playing.times = 0;
        playing.follows = iconGetInfo(icon, sel::kMoviePlay) == MoviePlay::OnlyWhileInMotion
                              ? MovieFollows::WhileMoving
                              : MovieFollows::TimesPerMove;
        playing.timesPerMove = exEvalIconInt(icon, PropertyTag::MovieTimesPerCycle, 0);
        playing.move = [icon] { return moveOf(icon); };
        break;
    default: playing.times = 1; break;
    }
    return playing;
}

MoviePlaying exMoviePlayingNow(IconId icon, ShownMovie& movie) {
    const bool everyFrame =
        dynamic_cast<FrameMovieObject*>(&movie) && iconGetInfo(icon, sel::kMoviePlayEveryFrame);
    return exMoviePlayingOf(icon, movie.frameCount(), everyFrame ? kEveryFrameRate : 0);
}

void exRaiseMoviePlaying(IconId icon) {
    exRaiseEvent(RuntimeEvent::MediaPlaying, icon);
    exRaiseEvent(RuntimeEvent::MediaRate, icon);
}

bool exWaitsForMovie(IconId icon) {
    return iconGetInfo(icon, sel::kMovieConcurrency) == Concurrency::WaitUntilDone;
}

void exMovieMakingReset() { state = {}; }

}  // namespace loom
