// The Movie icon: a driver movie is opened for the icon and shown where the author placed it, played as
// its options say; the flow waits for it unless the icon lets it play on.

#include "core/alerts/alerts.h"
#include "engine/executors/display_icon.h"
#include "engine/executors/executors.h"
#include "engine/executors/movie_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/session.h"
#include "lang/values/value.h"
#include "platform/base/not_built.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"

namespace loom {

namespace {

/// Author-facing frame numbers count from 1.
constexpr int32_t kFirstAuthorFrame = 1;

std::optional<FileRef> movieFile(IconId icon) {
    const std::optional<Evaluation> evaluation = exEvalIconExpr(icon, PropertyTag::MediaFile);
    if (!evaluation || evaluation->error != ExprError::None) return std::nullopt;
    const std::string path(evaluation->value.text());
    if (path.empty()) return std::nullopt;
    return fileRefFromPath(path);
}

struct MovieState {
    bool driverAlertSilenced = false;  ///< The user asked not to be told of missing drivers again.
};

MovieState state;

/// Tells that no driver plays the file, until the user asks not to be told again.
void reportMissingDriver(const FileRef& file) {
    if (state.driverAlertSilenced) return;
    if (alertShow(Alert::MovieDriverMissing, fileRefGetName(file)) == AlertAnswer::Second)
        state.driverAlertSilenced = true;
}

/// Opens the movie for the presentation; null after the user has been told why it cannot be.
std::unique_ptr<DriverMovie> openMovie(IconId icon, const std::optional<FileRef>& file) {
    if (!file) {
        alertDefer(Alert::BadMovieFile, 0, iconGetTitle(icon));
        return nullptr;
    }
    std::unique_ptr<DriverMovie> movie =
        DriverMovie::open(*file, XmoOpen{.icon = int32_t(icon.bits()), .presenting = 1});
    if (!movie) {
        reportMissingDriver(*file);
        return nullptr;
    }
    if (!movie->load(*file, *file)) {
        alertDefer(Alert::BadMovieFile, 0, fileRefGetName(*file));
        return nullptr;
    }
    return movie;
}

MoviePlaying playingOf(IconId icon, int32_t frameCount) {
    const int32_t last = std::max(frameCount - 1, 0);
    MoviePlaying playing;
    playing.startFrame = std::clamp(
        exEvalIconInt(icon, PropertyTag::MovieStartFrame, kFirstAuthorFrame) - kFirstAuthorFrame, 0, last);
    playing.endFrame =
        std::clamp(exEvalIconInt(icon, PropertyTag::MovieEndFrame, frameCount) - kFirstAuthorFrame, 0, last);
    switch (iconGetInfo(icon, sel::kMoviePlay)) {
    case MoviePlay::Repeatedly: playing.times = 0; break;
    case MoviePlay::FixedNumberOfTimes:
        playing.times = std::max(exEvalIconInt(icon, PropertyTag::MovieTimes, 1), 1);
        break;
    case MoviePlay::UntilTrue:
        playing.times = 0;
        playing.until = [icon] { return exEvalIconBool(icon, PropertyTag::MovieUntil, false); };
        break;
    default: playing.times = 1; break;
    }
    return playing;
}

Rect placeOf(IconId icon, const DriverMovieHeader& header) {
    const Point at = iconPropGetPoint(icon, PropertyTag::DisplayPosition).value_or(Point{});
    return Rect{at.x, at.y, at.x + header.width, at.y + header.height};
}

class MovieExecutor : public IconExecutor {
public:
    void enter(IconId icon) override {
        // The kernel leaves the calculation of an icon with branches to its executor.
        if (iconHasChildLists(icon)) exRunIconCalc(icon);
        const std::optional<DriverMovieHeader> header =
            DriverMovieHeader::decode(iconPropView(icon, PropertyTag::ExternalMovie));
        if (!header) {
            notBuilt("playing frame movies");
            exSyncPassed(icon);
            return;
        }
        if (!show(icon, *header)) exSyncPassed(icon);
    }

    /// An icon with branches is entered again after them; it waits while its movie plays.
    void carryOn(IconId icon) override {
        const auto* movie = dynamic_cast<const MovieObject*>(exFindObject(icon));
        if (movie && !movie->isFinished() && waitsForMovie(icon)) exStartWaiting();
    }

    /// Without `fromFlow` (for a script) the flow never waits for it.
    static bool show(IconId icon, DriverMovieHeader header, bool fromFlow = true);

private:
    static bool waitsForMovie(IconId icon) {
        return iconGetInfo(icon, sel::kMovieConcurrency) == Concurrency::WaitUntilDone;
    }
};

bool MovieExecutor::show(IconId icon, DriverMovieHeader header, bool fromFlow) {
    std::unique_ptr<DriverMovie> movie = openMovie(icon, movieFile(icon));
    if (!movie) return false;
    if (const std::optional<XmoMovieInfo> info = movie->info()) {
        header.frameCount = info->frameCount;
        if (header.width == 0 && header.height == 0) {
            header.width = int16_t(info->right - info->left);
            header.height = int16_t(info->bottom - info->top);
        }
    }
    movie->send(XMO_SOUND, iconGetInfo(icon, sel::kMovieAudio) ? XMO_SOUND_ON : 0);
    MoviePlaying playing = playingOf(icon, header.frameCount);
    playing.rate = exEvalIconReal(icon, PropertyTag::MovieRate, 0);
    if (playing.rate > 0) movie->sendRecord(XMO_RATE, playing.rate);
    const bool waits = waitsForMovie(icon);
    playing.finished = [icon, waits] {
        if (waits) exStopWaiting(icon);
        exSyncPointReached(SyncMode::Completion, IconType::Movie, icon);
    };
    if (exObjectExists(icon)) exObjectErase(icon);
    const int layer = exIconLayer(icon);
    auto object = std::make_shared<MovieObject>(std::move(movie), playing);
    object->setBounds(placeOf(icon, header));
    DisplayObject* shown = exObjectCreate(object, ObjectKind::Movie, icon, ObjectNumber::Content,
                                          exDisplayModeFor(icon, layer), layer);
    if (!shown) return false;
    shown->repaint();
    exObjectSetTimer(*shown, 1);
    exSyncPointReached(SyncMode::Start, IconType::Movie, icon);
    exUpdateScreen();
    if (waits && fromFlow) exStartWaiting();
    return true;
}

MovieObject* shownMovie(IconId icon) { return dynamic_cast<MovieObject*>(exFindObject(icon)); }

std::optional<DriverMovieHeader> storedHeader(IconId icon) {
    return DriverMovieHeader::decode(iconPropView(icon, PropertyTag::ExternalMovie));
}

}  // namespace

void exMovieStartUp() { state = {}; }

void exMovieShutdown() {
    state = {};
    xmoShutdown();
}

void exMovieShow(IconId icon) {
    if (shownMovie(icon)) return;
    if (const std::optional<DriverMovieHeader> header = storedHeader(icon)) {
        MovieExecutor::show(icon, *header, false);
    } else {
        notBuilt("showing frame movies");
    }
}

void exMovieResume(IconId icon) {
    if (MovieObject* movie = shownMovie(icon)) {
        movie->restart();
        exObjectSetTimer(*movie, 1);
    } else {
        exMovieShow(icon);
    }
}

bool exMoviePause(IconId icon, bool pause) {
    MovieObject* movie = shownMovie(icon);
    if (!movie) return false;
    movie->pause(pause);
    return true;
}

bool exMovieSeek(IconId icon, int32_t frame) {
    MovieObject* movie = shownMovie(icon);
    const int32_t index = frame - kFirstAuthorFrame;
    if (!movie || index < 0 || index >= movie->movie().frameCount()) return false;
    movie->seek(index);
    return true;
}

int32_t exMediaPosition(IconId icon) {
    MovieObject* movie = shownMovie(icon);
    return movie ? std::max(movie->currentFrame(), 0) + kFirstAuthorFrame : kFirstAuthorFrame;
}

bool exMoviePlaying(IconId icon) {
    if (icon) {
        const MovieObject* movie = shownMovie(icon);
        return movie && !movie->isFinished();
    }
    bool any = false;
    exForEachObject([&](DisplayObject& object, EngineTrailer&) {
        if (const auto* movie = dynamic_cast<const MovieObject*>(&object)) any = any || !movie->isFinished();
    });
    return any;
}

int32_t exMediaLength(IconId icon) {
    if (MovieObject* movie = shownMovie(icon)) return movie->movie().frameCount();
    const std::optional<DriverMovieHeader> header = storedHeader(icon);
    return header ? header->frameCount : 0;
}

int32_t exMediaRate(IconId icon) {
    MovieObject* movie = shownMovie(icon);
    if (!movie) return 0;
    const double rate =
        movie->rate() > 0 ? movie->rate() : movie->movie().info().value_or(XmoMovieInfo{}).framesPerSecond;
    return int32_t(rate);
}

IconExecutor& movieExecutor() {
    static MovieExecutor executor;
    return executor;
}

}  // namespace loom
