#pragma once

// What scripts do with the movie of a Movie icon, and what they read of it. Frames count from 1.

#include <cstdint>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// At program start and end: the driver table is built again on first need, and the missing-driver alert
/// speaks again.
void exMovieStartUp();
void exMovieShutdown();

/// Names the file as the icon's movie, from the course's folder where the course has one.
[[nodiscard]] Error exStoreMovieFile(IconId icon, const FileRef& file);

/// `DisplayIcon`: shows the icon's movie when it is not on the screen, without the flow waiting for it.
void exMovieShow(IconId icon);
/// The movie of the icon has come in anew, as `ImportMedia` brings it: what the run shows of the one it
/// replaces, through the icon or an icon linked to it, becomes the new one in its place in what is shown, and
/// goes when the new one cannot be shown.
void exMovieReplaced(IconId icon);
/// `MediaPlay`: plays the shown movie again from its start frame, or shows it.
void exMovieResume(IconId icon);
/// `MediaPause`: false when the icon shows no movie.
bool exMoviePause(IconId icon, bool pause);
/// `MediaSeek`: false for a frame that the movie does not have, or without a shown movie.
bool exMovieSeek(IconId icon, int32_t frame);

/// `MediaPosition`: the frame shown, 1 without a shown movie.
int32_t exMediaPosition(IconId icon);
/// `MediaPlaying`: the movie is shown and not done; for no icon, whether any movie is.
bool exMoviePlaying(IconId icon);
/// `MediaLength`: the frames of the movie, shown or stored; 0 without one.
int32_t exMediaLength(IconId icon);
/// `GetMovieInstance`: the driver's own handle of the shown or kept movie; 0 without one.
int32_t exMovieHandle(IconId icon);
/// `MediaRate`: frames a second of the shown movie, truncated; 0 without one.
int32_t exMediaRate(IconId icon);

}  // namespace loom
