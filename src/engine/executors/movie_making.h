#pragma once

// The movie of a Movie icon, made ready to be placed: a driver movie opened and told the icon's options, or
// the frames that the icon keeps, each played as the icon says.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/runtime_object.h"
#include "platform/base/geometry.h"

namespace loom {

/// Author-facing frame numbers count from 1.
constexpr int32_t kFirstAuthorFrame = 1;

/// A movie on no screen yet, with the kind it is kept as.
struct MadeMovie {
    std::shared_ptr<ShownMovie> object;
    ObjectKind kind = ObjectKind::Movie;
    Size size;
};

/// At program start and end: the missing-driver alert speaks again.
void exMovieMakingReset();

/// A movie file found elsewhere, or chosen by the author in place of a missing one, becomes the icon's once
/// it plays, so that it is not looked for again; a name that an expression makes stays the author's to
/// change.
void exKeepFoundMovieFile(IconId icon, const FileRef& file);

/// The icon's movie, of either kind; nothing when it has none that can be shown, after the user has been
/// told why.
std::optional<MadeMovie> exMakeMovie(IconId icon);

/// How the icon's options and expressions say a movie of `frameCount` frames plays; `defaultRate` where
/// the icon gives none.
MoviePlaying exMoviePlayingOf(IconId icon, int32_t frameCount, double defaultRate = 0);

/// How the icon says its movie on the screen plays now, as it said when the movie was made.
MoviePlaying exMoviePlayingNow(IconId icon, ShownMovie& movie);

/// What reads whether the icon's movie plays, or its rate, is looked at again.
void exRaiseMoviePlaying(IconId icon);

/// The flow waits until the icon's movie is done.
bool exWaitsForMovie(IconId icon);

}  // namespace loom
