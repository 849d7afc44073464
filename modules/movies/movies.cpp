// The movie driver of our own: each movie kind that the media library plays, answered through the driver
// interface, with the picture of the current frame handed to the host to draw.

#include <courseloom/movie_driver.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "movie_pipeline.h"

namespace {

using movies::MoviePipeline;

// The texts that `describe` copies out for one kind. `extension` has no dot, and `filter` is a
// label and its patterns, each closed by a bar.
struct Kind {
    const char* name;
    const char* extension;
    const char* filter;
};

/// The kinds, asked from the last to the first.
constexpr std::array kKinds{
    Kind{"MPEG-4 movie", "mp4", "MPEG-4 movies|*.mp4;*.m4v;*.mov|"},
    Kind{"WebM movie", "mkv", "WebM and Matroska movies|*.webm;*.mkv|"},
    Kind{"AVI movie", "avi", "AVI movies|*.avi|"},
    Kind{"Ogg movie", "ogv", "Ogg movies|*.ogv;*.ogg|"},
};

constexpr const char* kDriverName = "Courseloom movies";

struct DriverState {
    // Set by `XMO_KIND` and read by `XMO_KIND_FILTER`, whose record is not asked for a number; 0
    // until a kind has been asked for.
    int16_t lastKind = 0;
    int32_t nextHandle = 1;
};

// One state for all instances, made on the first call.
DriverState& driverState() {
    static DriverState state;
    return state;
}

/// One opened instance; the pipeline exists between loading and closing the file.
struct Movie {
    int32_t handle = 0;
    std::unique_ptr<MoviePipeline> pipeline;
    // Sound and rate are kept here as well as handed to the pipeline, so that they can be set
    // before a file is loaded and outlast a close.
    bool soundOn = true;
    double rate = 0;
    // Null when the host opened without a record; the pipeline is then given nothing to call.
    XmoEventCallback callback = nullptr;
    int32_t icon = 0;
};

// The meaning of `parameter` depends on the message, so the caller must pick the `T` that belongs
// to it. Zero becomes null, which has to be tested before use.
template <typename T>
T* record(intptr_t parameter) {
    return reinterpret_cast<T*>(parameter);
}

// `strncpy` writes no terminator when the text fills the room, so the last byte is set by hand:
// with a size of 4, "mpeg" becomes "mpe". `size` must be at least 1.
void copyText(char* out, size_t size, const char* text) {
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

int16_t describe(int32_t message, intptr_t parameter) {
    switch (message) {
    case XMO_DRIVER_INFO: {
        auto* info = record<XmoDriverInfo>(parameter);
        if (!info) return XMO_FAILED;
        info->version = XMO_INTERFACE_VERSION;
        info->reserved = 0;
        info->kindCount = int16_t(kKinds.size());
        copyText(info->name, sizeof info->name, kDriverName);
        return XMO_OK;
    }
    case XMO_KIND: {
        auto* kind = record<XmoKindInfo>(parameter);
        // Kinds are numbered from 1, so number 4 reads `kKinds[3]`, the Ogg entry.
        if (!kind || kind->number < 1 || kind->number > int16_t(kKinds.size())) return XMO_FAILED;
        // Stored only after the range check, which is why the filter message need only rule out 0
        // before it indexes the table.
        driverState().lastKind = kind->number;
        copyText(kind->name, sizeof kind->name, kKinds[size_t(kind->number - 1)].name);
        kind->flags = XMO_KIND_PREVIEW | XMO_KIND_IMPORTABLE;
        return XMO_OK;
    }
    case XMO_KIND_FILTER: {
        auto* filter = record<XmoKindFilter>(parameter);
        const int16_t number = driverState().lastKind;
        if (!filter || number < 1) return XMO_FAILED;
        copyText(filter->extension, sizeof filter->extension, kKinds[size_t(number - 1)].extension);
        copyText(filter->filter, sizeof filter->filter, kKinds[size_t(number - 1)].filter);
        return XMO_OK;
    }
    default:
        return XMO_FAILED;
    }
}

int16_t fillInfo(MoviePipeline& pipeline, XmoMovieInfo* info) {
    if (!info) return XMO_FAILED;
    *info = {};
    info->right = pipeline.width();
    info->bottom = pipeline.height();
    info->frameCount = pipeline.frameCount();
    info->framesPerSecond = pipeline.framesPerSecond();
    info->flags = pipeline.hasPicture() ? 0 : XMO_INFO_SOUND_ONLY;
    return XMO_OK;
}

// Frees the heap-allocated pointer that `drawFrame` made, which drops one share of the pixels;
// they last as long as another owner has one.
void giveBack(void* keeper) noexcept { delete static_cast<std::shared_ptr<const uint32_t>*>(keeper); }

using HeldFrame = std::shared_ptr<const movies::HeldFrame>;

// The counterpart for keepers made by `holdFrame`. The two keepers are of different types, so
// `release` must be set together with `keeper`.
void letGo(void* keeper) noexcept { delete static_cast<HeldFrame*>(keeper); }

// Leaves the keeper alive, so the host can write from it repeatedly until it calls `letGo`.
int32_t writeHeld(void* keeper, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t* target,
                  int32_t stride) noexcept {
    return (*static_cast<HeldFrame*>(keeper))->write({left, top, right, bottom}, target, stride) ? 1 : 0;
}

/// Keeps the current frame for the host to write when it wants; false when there is none to keep.
bool holdFrame(MoviePipeline& pipeline, XmoDraw& draw) {
    HeldFrame held = pipeline.heldFrame();
    if (!held) return false;
    // The size is read before `held` is moved into the keeper, after which it is empty.
    draw.surface.width = held->size().width;
    draw.surface.height = held->size().height;
    draw.keeper = new HeldFrame(std::move(held));
    draw.release = letGo;
    draw.write = writeHeld;
    return true;
}

// Tries up to three ways in turn: a held frame, a write into the host's target, and shared pixels.
// The results are cleared first, so that a movie without a picture is answered with `XMO_OK` and
// an empty surface.
int16_t drawFrame(MoviePipeline& pipeline, XmoDraw* draw) {
    if (!draw) return XMO_FAILED;
    draw->surface = {};
    draw->keeper = nullptr;
    draw->release = nullptr;
    draw->written = 0;
    draw->write = nullptr;
    if (!pipeline.hasPicture()) return XMO_OK;
    // A target takes precedence over holding. When no frame can be held, the shared picture below
    // serves instead.
    if (draw->hold && !draw->target && holdFrame(pipeline, *draw)) return XMO_OK;
    const movies::FramePart part{draw->partLeft, draw->partTop, draw->partRight, draw->partBottom};
    // If the write is refused, `written` stays 0 and the host gets shared pixels instead of its
    // filled target.
    if (draw->target) {
        if (const std::optional<movies::FrameSize> size = pipeline.pictureInto(part, draw->target, draw->targetStride)) {
            draw->surface.width = size->width;
            draw->surface.height = size->height;
            draw->written = 1;
            return XMO_OK;
        }
    }
    const movies::Picture& picture = pipeline.picture(part);
    if (!picture) return XMO_OK;
    draw->surface.pixels = picture.pixels.get();
    draw->surface.width = picture.width;
    draw->surface.height = picture.height;
    // Counted in pixels, not bytes: the rows follow each other without gaps.
    draw->surface.stride = picture.width;
    // The host keeps the frame without a copy for as long as it shows it.
    draw->keeper = new std::shared_ptr<const uint32_t>(picture.pixels);
    draw->release = giveBack;
    return XMO_OK;
}

/// The messages that need a loaded file.
int16_t play(Movie& movie, int32_t message, intptr_t parameter) {
    // `handle` has already made sure that there is a pipeline.
    MoviePipeline& pipeline = *movie.pipeline;
    switch (message) {
    case XMO_MOVIE_INFO:
        return fillInfo(pipeline, record<XmoMovieInfo>(parameter));
    case XMO_CURRENT_FRAME:
        if (!parameter) return XMO_FAILED;
        *record<int32_t>(parameter) = pipeline.currentFrame();
        return XMO_OK;
    case XMO_FRAME_COUNT:
        if (!parameter) return XMO_FAILED;
        *record<int32_t>(parameter) = pipeline.frameCount();
        return XMO_OK;
    case XMO_PLAY_TO: {
        const auto* target = record<const XmoPlayTo>(parameter);
        if (!target) return XMO_FAILED;
        return pipeline.playTo(target->frame, target->forwards != 0) ? XMO_OK : XMO_FAILED;
    }
    case XMO_GO_TO_FRAME:
        // Here the parameter is the frame number itself, not an address.
        return pipeline.goToFrame(int32_t(parameter)) ? XMO_OK : XMO_FAILED;
    case XMO_STEP: {
        const int32_t frame = pipeline.currentFrame();
        // Frames count from 0: of 100 frames, 98 steps to 99, and 99 fails.
        if (frame + 1 >= pipeline.frameCount()) return XMO_FAILED;
        return pipeline.goToFrame(frame + 1) ? XMO_OK : XMO_FAILED;
    }
    case XMO_STOP:
        pipeline.stop();
        return XMO_OK;
    case XMO_HAS_ENDED:
        // A yes or no in place of a status.
        return pipeline.isPlaying() ? 0 : 1;
    case XMO_DRAW:
        return drawFrame(pipeline, record<XmoDraw>(parameter));
    default:
        return XMO_OK;
    }
}

int16_t handle(XmoInstance* instance, int32_t message, intptr_t parameter) {
    // Relies on the describing messages having the lowest numbers. They come before the instance
    // check because they need none.
    if (message <= XMO_KIND_FILTER) return describe(message, parameter);
    if (!instance) return XMO_FAILED;
    auto* movie = static_cast<Movie*>(instance->driverData);
    switch (message) {
    case XMO_OPEN:
    {
        // A second open would overwrite the pointer to the first `Movie` and leak it.
        if (movie) return XMO_FAILED;
        const auto* open = record<const XmoOpen>(parameter);
        instance->driverData = new Movie{.handle = driverState().nextHandle++,
                                         .callback = open ? open->callback : nullptr,
                                         .icon = open ? open->icon : 0};
        return XMO_OK;
    }
    case XMO_RELEASE:
        // Takes the pipeline with it; clearing the pointer lets the instance be opened again.
        delete movie;
        instance->driverData = nullptr;
        return XMO_OK;
    default:
        break;
    }
    if (!movie) return XMO_FAILED;
    switch (message) {
    case XMO_CLOSE:
        // Only the pipeline goes; the `Movie` keeps its settings and callback for the next load.
        movie->pipeline.reset();
        return XMO_OK;
    case XMO_LOAD_FILE: {
        const auto* paths = record<const XmoFilePaths>(parameter);
        if (!paths || !paths->located) return XMO_FAILED;
        // The former pipeline is replaced even when opening fails, which leaves the instance
        // without a file.
        movie->pipeline = MoviePipeline::open(paths->located);
        if (!movie->pipeline) return XMO_FAILED;
        movie->pipeline->setSound(movie->soundOn);
        movie->pipeline->setRate(movie->rate);
        if (const XmoEventCallback callback = movie->callback) {
            // Callback and icon are captured by value, as this runs on the pipeline's threads and
            // should not reach into `movie`.
            movie->pipeline->tellChanges([callback, icon = movie->icon] { callback(XMO_EVENT_FRAME, icon); });
        }
        return XMO_OK;
    }
    case XMO_CAPABILITIES: {
        auto* caps = record<XmoCaps>(parameter);
        if (!caps) return XMO_FAILED;
        *caps = {.tellsFrames = movie->callback ? 1 : 0};
        return XMO_OK;
    }
    case XMO_SOUND:
        movie->soundOn = (parameter & XMO_SOUND_ON) != 0;
        if (movie->pipeline) movie->pipeline->setSound(movie->soundOn);
        return XMO_OK;
    case XMO_RATE:
        if (!parameter) return XMO_FAILED;
        // The rate comes by address, unlike the sound flags, which are in the parameter itself.
        movie->rate = *record<const double>(parameter);
        if (movie->pipeline) movie->pipeline->setRate(movie->rate);
        return XMO_OK;
    case XMO_NATIVE_HANDLE:
        if (!parameter) return XMO_FAILED;
        *record<int32_t>(parameter) = movie->handle;
        return XMO_OK;
    // Accepted without doing anything, so that the host does not see a failure.
    case XMO_CONTROLLER_SIZE:
    case XMO_INTERACTIVITY:
    case XMO_ACTIVATE:
    case XMO_PLACE:
    case XMO_TRANSPARENT:
    case XMO_REALIZE_PALETTE:  // a 32-bit screen has no palette to realise
    case XMO_APPLY_OPTION:
    case XMO_EDIT_CONTROLLER:
        return XMO_OK;
    case XMO_WINDOW_MESSAGE:
        return 0;
    default:
        break;
    }
    if (message >= XMO_EVENT_FIRST && message <= XMO_EVENT_LAST) return 0;  // not handled
    // Must follow the messages above, which also work before a file is loaded.
    if (!movie->pipeline) return XMO_FAILED;
    return play(*movie, message, parameter);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int16_t xmo_entry(XmoInstance* instance, int32_t message,
                                                                    intptr_t parameter) noexcept {
    // An exception leaving a `noexcept` function would end the host's process, so a failed
    // allocation, for one, becomes `XMO_FAILED`.
    try {
        return handle(instance, message, parameter);
    } catch (...) {
        return XMO_FAILED;
    }
}
