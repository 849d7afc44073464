/* A movie driver for fuzzing: one kind, "*.amv", whose answers are the bytes of the movie file it loads, as
 * they stand. The file holds, little-endian: the result of each message (one byte for each of messages 0 to
 * 43, 0 success), then the movie information (left, top, right, bottom, frame count as int32, the rate as a
 * double, flags as int16), the nine switches of the capabilities (int32 each), the controller height
 * (int16), the current frame and the frame count (int32), and the picture of the frame: width, height and
 * stride (int32), then pixels. A picture that can show nothing at all is handed out over one pixel; one that
 * takes more than MOST_PIXELS is handed out over memory that cannot be read, which the host must not read.
 * Pixels that the file does not hold are 0, as are other missing bytes. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>

#include "courseloom/movie_driver.h"

#define MOST_BYTES 65536
#define RESULTS 44
#define MOST_PIXELS 65536

typedef struct Movie {
    unsigned char bytes[MOST_BYTES];
    size_t size;
    uint32_t* pixels;
} Movie;

static Movie* movieOf(XmoInstance* instance) { return instance ? (Movie*)instance->driverData : NULL; }

/* Reads `size` bytes at `*at` and moves on; what lies beyond the file is 0. */
static void take(const Movie* movie, size_t* at, void* into, size_t size) {
    memset(into, 0, size);
    if (*at < movie->size) memcpy(into, movie->bytes + *at, movie->size - *at < size ? movie->size - *at : size);
    *at += size;
}

static int32_t takeI32(const Movie* movie, size_t* at) {
    int32_t value;
    take(movie, at, &value, sizeof value);
    return value;
}

static int16_t takeI16(const Movie* movie, size_t* at) {
    int16_t value;
    take(movie, at, &value, sizeof value);
    return value;
}

enum {
    kInfoAt = RESULTS,
    kCapsAt = kInfoAt + 5 * 4 + 8 + 2,
    kControllerAt = kCapsAt + 9 * 4,
    kFramesAt = kControllerAt + 2,
    kPictureAt = kFramesAt + 2 * 4,
    kPixelsAt = kPictureAt + 3 * 4
};

static int16_t resultOf(const Movie* movie, int32_t message) {
    if (!movie || message < 0 || message >= RESULTS || (size_t)message >= movie->size) return XMO_OK;
    return movie->bytes[message];
}

static void info(const Movie* movie, XmoMovieInfo* into) {
    size_t at = kInfoAt;
    into->left = takeI32(movie, &at);
    into->top = takeI32(movie, &at);
    into->right = takeI32(movie, &at);
    into->bottom = takeI32(movie, &at);
    into->frameCount = takeI32(movie, &at);
    take(movie, &at, &into->framesPerSecond, sizeof into->framesPerSecond);
    into->flags = takeI16(movie, &at);
}

static void capabilities(const Movie* movie, XmoCaps* into) {
    size_t at = kCapsAt;
    memset(into, 0, sizeof *into);
    into->palette = takeI32(movie, &at);
    into->keep = takeI32(movie, &at);
    into->controller = takeI32(movie, &at);
    into->interactivity = takeI32(movie, &at);
    into->mouseEvents = takeI32(movie, &at);
    into->events = takeI32(movie, &at);
    into->ownPlacement = takeI32(movie, &at);
    into->tellsFrames = takeI32(movie, &at);
    into->reserved3 = takeI32(movie, &at);
}

/* A page that cannot be read, made once and kept. */
static const uint32_t* unreadablePage(void) {
    static void* page = NULL;
    if (!page) {
        void* made = mmap(NULL, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        page = made == MAP_FAILED ? NULL : made;
    }
    return (const uint32_t*)page;
}

static int16_t draw(Movie* movie, XmoDraw* draw) {
    size_t at = kPictureAt;
    const int32_t width = takeI32(movie, &at), height = takeI32(movie, &at), stride = takeI32(movie, &at);
    memset(&draw->surface, 0, sizeof draw->surface);
    draw->surface.width = width;
    draw->surface.height = height;
    draw->surface.stride = stride;
    if (width <= 0 || height <= 0 || stride < width) {
        /* Nothing to show: the host may look at one pixel at most, and must not. */
        static const uint32_t none = 0;
        draw->surface.pixels = &none;
        return XMO_OK;
    }
    if ((int64_t)stride * height > MOST_PIXELS) {
        draw->surface.pixels = unreadablePage();
        return draw->surface.pixels ? XMO_OK : XMO_FAILED;
    }
    /* The last row ends with its last pixel. */
    const size_t count = (size_t)stride * (size_t)(height - 1) + (size_t)width;
    free(movie->pixels);
    movie->pixels = calloc(count, sizeof(uint32_t));
    if (!movie->pixels) return XMO_FAILED;
    if (kPixelsAt < movie->size) {
        const size_t have = movie->size - kPixelsAt, wanted = count * sizeof(uint32_t);
        memcpy(movie->pixels, movie->bytes + kPixelsAt, have < wanted ? have : wanted);
    }
    draw->surface.pixels = movie->pixels;
    return XMO_OK;
}

/* The driver speaks the oldest version, so that only what every driver answers is asked. */
static int16_t describe(int32_t message, intptr_t parameter) {
    if (message == XMO_DRIVER_INFO) {
        *(XmoDriverInfo*)parameter = (XmoDriverInfo){.version = XMO_OLDEST_VERSION, .kindCount = 1,
                                                     .name = "Answering movies"};
    } else if (message == XMO_KIND) {
        const int16_t number = ((XmoKindInfo*)parameter)->number;
        *(XmoKindInfo*)parameter = (XmoKindInfo){.number = number, .name = "Answering movie",
                                                 .flags = XMO_KIND_PREVIEW | XMO_KIND_IMPORTABLE};
    } else if (message == XMO_KIND_FILTER) {
        *(XmoKindFilter*)parameter = (XmoKindFilter){.extension = "amv", .filter = "Answering movies|*.amv|"};
    } else {
        return XMO_FAILED;
    }
    return XMO_OK;
}

static int16_t load(Movie* movie, const XmoFilePaths* paths) {
    FILE* file = paths && paths->located ? fopen(paths->located, "rb") : NULL;
    if (!file) return XMO_FAILED;
    movie->size = fread(movie->bytes, 1, sizeof movie->bytes, file);
    fclose(file);
    return resultOf(movie, XMO_LOAD_FILE);
}

__attribute__((visibility("default"))) int16_t xmo_entry(XmoInstance* instance, int32_t message,
                                                           intptr_t parameter) {
    /* The messages that describe the driver come without an instance. */
    if (!instance) return describe(message, parameter);
    Movie* movie = movieOf(instance);
    if (message == XMO_OPEN) {
        instance->driverData = calloc(1, sizeof(Movie));
        return instance->driverData ? XMO_OK : XMO_FAILED;
    }
    if (message == XMO_RELEASE) {
        if (movie) free(movie->pixels);
        free(movie);
        instance->driverData = NULL;
        return XMO_OK;
    }
    if (!movie) return XMO_FAILED;
    const int16_t result = resultOf(movie, message);
    size_t at = kFramesAt;
    switch (message) {
    case XMO_LOAD_FILE: return load(movie, (const XmoFilePaths*)parameter);
    case XMO_MOVIE_INFO: info(movie, (XmoMovieInfo*)parameter); return result;
    case XMO_CAPABILITIES: capabilities(movie, (XmoCaps*)parameter); return result;
    case XMO_CONTROLLER_SIZE: {
        size_t controllerAt = kControllerAt;
        ((XmoController*)parameter)->height = takeI16(movie, &controllerAt);
        return result;
    }
    case XMO_CURRENT_FRAME: *(int32_t*)parameter = takeI32(movie, &at); return result;
    case XMO_FRAME_COUNT:
        at += 4;
        *(int32_t*)parameter = takeI32(movie, &at);
        return result;
    case XMO_DRAW: return result != XMO_OK ? result : draw(movie, (XmoDraw*)parameter);
    default: return result;
    }
}
