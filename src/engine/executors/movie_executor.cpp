// The Movie icon: a driver movie is opened for the icon and shown where the author placed it, played as
// its options say; the flow waits for it unless the icon lets it play on.

#include <algorithm>
#include <vector>

#include "core/text/quoting.h"
#include "engine/erasing/display_sequence.h"
#include "engine/erasing/erase_options.h"
#include "engine/executors/content_object.h"
#include "engine/executors/display_icon.h"
#include "engine/executors/executors.h"
#include "engine/executors/media_sync.h"
#include "engine/executors/movie_icon.h"
#include "engine/executors/movie_making.h"
#include "engine/kernel/host.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/frame_movie_object.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/object_focus.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/run.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "engine/tracking/stored_expression.h"
#include "lang/interpreter/icon_expressions.h"
#include "lang/values/conversion.h"
#include "lang/values/value.h"
#include "media/movies/kept_movies.h"
#include "media/movies/packaged_movies.h"
#include "platform/base/arithmetic.h"
#include "platform/base/scope.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_resolve.h"

namespace loom {

namespace {

/// A resumed run's movie, made again from its icon for its saved state to set.
DisplayObjectPtr makeResumedMovie(IconId icon) {
    std::optional<MadeMovie> made = exMakeMovie(icon);
    return made ? made->object : nullptr;
}

ShownMovie* shownMovie(IconId icon) { return dynamic_cast<ShownMovie*>(exFindObject(icon)); }

/// What a perpetual movie follows while it is shown; any movie that plays until true follows its condition.
constexpr PropertyTag kPerpetualExpressions[] = {
    PropertyTag::MovieRate,  PropertyTag::MovieStartFrame,    PropertyTag::MovieEndFrame,
    PropertyTag::MovieTimes, PropertyTag::MovieTimesPerCycle, PropertyTag::Layer,
    PropertyTag::MediaFile};

void trackExpressions(IconId icon) {
    exTrackInvalidate(icon, TriggerKind::Movie);
    if (iconGetInfo(icon, sel::kMovieConcurrency) == Concurrency::Perpetual) {
        for (const PropertyTag tag : kPerpetualExpressions)
            exTrackAddFromProperty(TriggerKind::Movie, icon, tag);
    }
    if (iconGetInfo(icon, sel::kMoviePlay) == MoviePlay::UntilTrue)
        exTrackAddFromProperty(TriggerKind::Movie, icon, PropertyTag::MovieUntil, LiveFlag::Condition);
}

/// Frames kept in the course go straight to the screen only when they are drawn opaque, in the mode of a
/// linked icon's library icon.
ScreenLayer screenLayerOf(IconId icon, const MadeMovie& movie, int layer) {
    const bool opaque = iconGetInfo(libResolveIcon(icon), sel::kMovieMode) == MovieMode::Opaque;
    if (movie.kind == ObjectKind::Movie && !opaque)
        return layer > 0 ? ScreenLayer::Middle : ScreenLayer::Background;
    return exDisplayModeFor(icon, layer);
}

class MovieExecutor : public MediaSyncExecutor {
public:
    void enter(IconId icon) override {
        // The kernel leaves the calculation of an icon with branches to its executor.
        if (iconHasChildLists(icon)) exRunIconCalc(icon);
        exSyncMediaEntered(icon);
        if (ShownMovie* movie = shownMovie(icon)) return showAgain(icon, *movie, true);
        showStored(icon, true);
    }

    // What a response left showing until the next entry goes as the flow leaves the icon or enters one of
    // its branches.
    void leave(IconId icon) override {
        exErasePendingAfterReturn();
        MediaSyncExecutor::leave(icon);
    }
    void leftByJump(IconId icon) override {
        exErasePendingAfterReturn();
        MediaSyncExecutor::leftByJump(icon);
    }
    void childEntered(IconId icon, IconId child, FlowFlags flags) override {
        exErasePendingAfterReturn();
        MediaSyncExecutor::childEntered(icon, child, flags);
    }

    /// An icon with branches is entered again after them; it waits while its movie plays.
    void carryOn(IconId icon) override {
        const auto* movie = dynamic_cast<const ShownMovie*>(exFindObject(icon));
        if (movie && !movie->isFinished() && (exWaitsForMovie(icon) || exSyncHasChildren(icon)))
            exStartWaiting();
        exSyncCarryOn(icon);
    }

    /// Shows the icon's movie, of either kind; false when it has none that can be shown, which reaches its
    /// sync points at once. Without `fromFlow` (for a script) the flow never waits for it. A `sequence` other
    /// than 0 is the movie's place in the sequence of what is shown, else it takes the next.
    static bool showStored(IconId icon, bool fromFlow, int sequence = 0);
    /// Sets the movie that is still on the screen up again from its icon: it plays on from its frame, or from
    /// its start frame when it stands on its end frame, also when a script had paused it.
    static void showAgain(IconId icon, ShownMovie& movie, bool fromFlow);
    /// Puts the movie on the screen where the author placed it, and lets it play.
    static bool place(IconId icon, const MadeMovie& movie, bool fromFlow, int sequence);
};

bool MovieExecutor::showStored(IconId icon, bool fromFlow, int sequence) {
    // A layer that a script chose for the icon's next showing is for this one only.
    const ScopeExit usedUp([] { exDropLayerOverride(); });
    // What waits for a transition is shown through it first: the movie takes part in none, and its time
    // starts once it is on the screen.
    exClearTransition();
    const std::optional<MadeMovie> movie = exMakeMovie(icon);
    if (movie && place(icon, *movie, fromFlow, sequence)) return true;
    // What waits for it to start or end waits no longer.
    exSyncPassed(icon);
    return false;
}

void MovieExecutor::showAgain(IconId icon, ShownMovie& movie, bool fromFlow) {
    exDropLayerOverride();
    const MoviePlaying playing = exMoviePlayingNow(icon, movie);
    movie.pause(false);
    if (movie.currentFrame() == playing.endFrame) movie.restart();
    movie.retime(playing, MoviePlays::CountedAnew);
    movie.followMoveAgain();
    exObjectSetTimer(movie, 1);
    exSyncPointReached(SyncMode::Start, IconType::Movie, icon);
    exRaiseMoviePlaying(icon);
    exUpdateScreen();
    if (fromFlow && exWaitsForMovie(icon) && !movie.isFinished()) exStartWaiting();
}

bool MovieExecutor::place(IconId icon, const MadeMovie& movie, bool fromFlow, int sequence) {
    if (ShownMovie* replaced = shownMovie(icon)) replaced->handOverWaits();
    if (exObjectExists(icon)) exObjectErase(icon);
    const int layer = exLayerOverride(icon).value_or(exIconLayer(icon));
    const Point at = iconPropGetPoint(icon, PropertyTag::DisplayPosition).value_or(Point{});
    movie.object->setBounds(Rect::at(at, movie.size));
    DisplayObject* shown = exObjectCreate(movie.object, movie.kind, icon, ObjectNumber::Content,
                                          screenLayerOf(icon, movie, layer), layer);
    if (!shown) return false;
    // Its positioning places it as it places a display.
    if (const std::optional<Point> position = exPositionByOption(icon)) {
        shown = exFindObject(icon);
        if (!shown) return false;
        exContentMove(*shown, *position);
        motionHost().setGeometryOwner(icon, icon);
    }
    // Its place in what is shown, so that erasing by sequence, as a framework's page does, takes it too.
    EngineTrailer& trailer = *exTrailer(*shown);
    trailer.sequence = sequence != 0 ? sequence : exNextLayerSeq();
    trailer.erasable = !iconGetInfo(icon, sel::kPreventErase);
    trailer.lastMover = icon;
    shown->repaint();
    exObjectSetTimer(*shown, 1);
    trackExpressions(icon);
    // What reads where the icon is shown is looked at again.
    exRaiseEvent(RuntimeEvent::Display, icon);
    exSyncPointReached(SyncMode::Start, IconType::Movie, icon);
    exRaiseMoviePlaying(icon);
    exUpdateScreen();
    if (exWaitsForMovie(icon) && fromFlow) exStartWaiting();
    return true;
}

std::optional<DriverMovieHeader> storedHeader(IconId icon) {
    return DriverMovieHeader::decode(iconPropView(libResolveIcon(icon), PropertyTag::ExternalMovie));
}

/// A tracked expression of a shown movie has a new value.
void expressionChanged(IconId icon, PropertyTag tag, const Value& value) {
    ShownMovie* movie = shownMovie(icon);
    if (!movie) return;
    switch (tag) {
    case PropertyTag::MovieUntil:
        if (valueIsTrue(value)) movie->finish();
        return;
    case PropertyTag::Layer:
        exObjectSetLayer(icon, ObjectNumber::Content, exIconLayer(icon), Restack::Plain);
        return;
    case PropertyTag::MediaFile: {
        // The movie of the other file takes the place in what is shown of the one it replaces, which goes
        // also when the other cannot be shown.
        if (!MovieExecutor::showStored(icon, false, exTrailer(*movie)->sequence)) {
            exObjectErase(icon);
            exUpdateScreen();
        }
        exRaiseEvent(RuntimeEvent::MediaLength, icon);
        return;
    }
    default: break;
    }
    // A new count of plays counts from none; another range or rate plays out the plays that are left.
    const bool counts = tag == PropertyTag::MovieTimes || tag == PropertyTag::MovieTimesPerCycle;
    movie->retime(exMoviePlayingNow(icon, *movie), counts ? MoviePlays::CountedAnew : MoviePlays::Kept);
    movie->followMoveAgain();
    if (tag == PropertyTag::MovieRate) exRaiseEvent(RuntimeEvent::MediaRate, icon);
}

/// A driver's request for the keyboard focus, for the movie of the icon that is on the screen now.
void focusDriverMovie(IconId icon) {
    if (const auto* movie = dynamic_cast<const MovieObject*>(exFindObject(icon)))
        exSetFocusObject(icon, exTrailer(*movie)->number);
}

}  // namespace

void exMovieStartUp() {
    exMovieMakingReset();
    setTriggerHandler(TriggerKind::Movie, [](IconId icon, PropertyTag tag, Value& value, int32_t) {
        expressionChanged(icon, tag, value);
    });
    xmoKeptMoviesStartUp();
    xmoMoviesInsideStartUp();
    exSetObjectKindOfIcon(ObjectKind::Movie, makeResumedMovie);
    exSetObjectKindOfIcon(ObjectKind::MovieFrame, makeResumedMovie);
    xmoSetFocusListener(focusDriverMovie);
}

void exMovieShutdown() {
    exMovieMakingReset();
    xmoSetFocusListener({});
    xmoKeptMoviesShutDown();
    xmoMoviesInsideShutDown();
    xmoShutdown();
}

Error exStoreMovieFile(IconId icon, const FileRef& file) {
    return exStoreExpression(icon, PropertyTag::MediaFile,
                             strQuote(courseRelativeRef(file, icon.file()).path));
}

namespace {

/// Plays the movie on the screen again from its start frame, as when it was shown.
void restartShown(IconId icon, ShownMovie& movie) {
    movie.restart();
    movie.retime(exMoviePlayingNow(icon, movie), MoviePlays::CountedAnew);
    movie.followMoveAgain();
    exObjectSetTimer(movie, 1);
    exRaiseMoviePlaying(icon);
}

}  // namespace

void exMovieShow(IconId icon) {
    if (ShownMovie* movie = shownMovie(icon)) return MovieExecutor::showAgain(icon, *movie, false);
    MovieExecutor::showStored(icon, false);
}

void exMovieReplaced(IconId icon) {
    const IconId holder = libResolveIcon(icon);
    std::vector<IconId> showing;
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        if (trailer.number == ObjectNumber::Content && dynamic_cast<ShownMovie*>(&object) &&
            libResolveIcon(trailer.icon) == holder &&
            std::ranges::find(showing, trailer.icon) == showing.end())
            showing.push_back(trailer.icon);
    });
    for (const IconId each : showing) {
        const ShownMovie* movie = shownMovie(each);
        if (!movie) continue;
        // The frames of the one it replaces may be gone already.
        if (!MovieExecutor::showStored(each, false, exTrailer(*movie)->sequence)) {
            exObjectErase(each);
        } else if (ShownMovie* shown = shownMovie(each); shown && exIsPaused()) {
            shown->setPaused(true);
        }
        exRaiseEvent(RuntimeEvent::MediaLength, each);
    }
    if (!showing.empty()) exUpdateScreen();
}

void exMovieResume(IconId icon) {
    if (ShownMovie* movie = shownMovie(icon)) return restartShown(icon, *movie);
    MovieExecutor::showStored(icon, false);
}

bool exMoviePause(IconId icon, bool pause) {
    ShownMovie* movie = shownMovie(icon);
    if (!movie) return false;
    movie->pause(pause);
    return true;
}

bool exMovieSeek(IconId icon, int32_t frame) {
    ShownMovie* movie = shownMovie(icon);
    const int64_t index = int64_t(frame) - kFirstAuthorFrame;
    if (!movie || index < 0 || index >= movie->frameCount()) return false;
    movie->seek(int32_t(index));
    return true;
}

int32_t exMediaPosition(IconId icon) {
    ShownMovie* movie = shownMovie(icon);
    return movie ? std::max(movie->currentFrame(), 0) + kFirstAuthorFrame : kFirstAuthorFrame;
}

bool exMoviePlaying(IconId icon) {
    if (icon) {
        const ShownMovie* movie = shownMovie(icon);
        return movie && !movie->isFinished();
    }
    bool any = false;
    exForEachObject([&](DisplayObject& object, EngineTrailer&) {
        if (const auto* movie = dynamic_cast<const ShownMovie*>(&object)) any = any || !movie->isFinished();
    });
    return any;
}

int32_t exMediaLength(IconId icon) {
    if (ShownMovie* movie = shownMovie(icon)) return movie->frameCount();
    // A stored count below none, which only a damaged course holds, is no frames.
    if (const std::optional<DriverMovieHeader> header = storedHeader(icon))
        return std::max(header->frameCount, 0);
    const std::optional<FrameMovieProperty> frames =
        FrameMovieProperty::decode(iconPropView(libResolveIcon(icon), PropertyTag::InternalMovie));
    return frames ? std::max(frames->frameCount, 0) : 0;
}

int32_t exMovieHandle(IconId icon) {
    if (auto* movie = dynamic_cast<MovieObject*>(exFindObject(icon))) {
        int32_t handle = 0;
        return movie->movie().sendRecord(XMO_NATIVE_HANDLE, handle) == XMO_OK ? handle : 0;
    }
    return xmoKeptMovieHandle(icon);
}

int32_t exMediaRate(IconId icon) {
    ShownMovie* movie = shownMovie(icon);
    return movie ? truncateReal(movie->framesPerSecond()) : 0;
}

IconExecutor& movieExecutor() {
    static MovieExecutor executor;
    return executor;
}

}  // namespace loom
