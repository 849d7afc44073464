#pragma once

// Previews of movies: a movie that plays round and round, scaled into a frame, for the import dialog, the
// map and the Movie dialog. A driver movie plays through its driver; frames kept in a course are decoded one
// after another; a file that an importer module reads is streamed through it, frame by frame.

#include <memory>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// How often, in milliseconds, a window that shows a preview asks it for the frame that is due.
inline constexpr int kMoviePreviewTick = 33;

class MoviePreview {
public:
    virtual ~MoviePreview() = default;

    /// The movie's own size.
    virtual Size size() const = 0;
    /// Moves on to the frame that is due; false when the preview cannot go on.
    virtual bool advance() = 0;
    /// The frame shown now, at the movie's size, for the picture that `dc` draws into; none before the
    /// first.
    virtual Bitmap picture(Dc dc) = 0;
    /// The movie shows in that part of the window's client area; false when its driver cannot place it
    /// there, and the preview cannot go on.
    virtual bool place(Window, const Rect&) { return true; }
};

/// A driver movie or an importer's movie; nothing when neither takes the file or it cannot be opened.
std::unique_ptr<MoviePreview> movOpenPreview(const FileRef& file);
/// The movie of a Movie icon, of either kind.
std::unique_ptr<MoviePreview> movOpenIconPreview(IconId icon);

/// The preview's picture fitted into a white frame of that size (`impFitRect`).
Bitmap movPreviewPicture(MoviePreview& preview, Size frame);

}  // namespace loom
