/* A movie driver for tests: one kind, "*.cmv", whose movies have six frames of 40 x 30 at ten a second, a
 * palette of their own, interactivity and a controller 12 pixels high, and that take mouse and key events; a
 * file whose name holds "single" has one frame, one whose name holds "norate" tells a rate of 0, and one whose
 * name holds "ownplace" says that it places itself, and one whose name holds "placeonce" can be placed only
 * once. A movie goes at once to the frame it is asked to play to,
 * and each frame is one grey. A left press is taken and asks for the keyboard focus; keys down, characters
 * and the texts of input methods are used. capable_movies_log() gives the messages that describe a movie's
 * options, its place, the frames it is asked to play to, its stops and the events it gets, one a line;
 * capable_movies_last_draw() the last draw request; capable_movies_reset() forgets them. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "courseloom/movie_driver.h"

#define LOG_SIZE 4096
#define FRAMES 6
#define WIDTH 40
#define HEIGHT 30
#define RATE 10.0
#define GREY_STEP 0x202020u
#define CONTROLLER_HEIGHT 12

typedef struct Movie {
    XmoEventCallback callback;
    int32_t icon;
    int32_t frame;
    int32_t frames;
    double rate;
    int32_t placesItself;
    int32_t placesOnce;
    int32_t placed;
    uint32_t pixels[WIDTH * HEIGHT];
} Movie;

static char log_[LOG_SIZE];
static char lastDraw_[96];

static void noteLine(const char* line) {
    if (strlen(log_) + strlen(line) + 2 < LOG_SIZE) {
        strcat(log_, line);
        strcat(log_, "\n");
    }
}

static void note(const char* format, long value) {
    char line[64];
    snprintf(line, sizeof line, format, value);
    noteLine(line);
}

static Movie* movieOf(XmoInstance* instance) { return instance ? (Movie*)instance->driverData : NULL; }

static int32_t frameCount(const Movie* movie) { return movie ? movie->frames : FRAMES; }

static int32_t clampFrame(const Movie* movie, intptr_t frame) {
    const int32_t last = frameCount(movie) - 1;
    return frame < 0 ? 0 : frame > last ? last : (int32_t)frame;
}

static void paint(Movie* movie) {
    const uint32_t grey = GREY_STEP * (uint32_t)(movie->frame + 1);
    for (int i = 0; i < WIDTH * HEIGHT; ++i) movie->pixels[i] = grey;
}

__attribute__((visibility("default"))) const char* capable_movies_log(void) { return log_; }

__attribute__((visibility("default"))) void capable_movies_reset(void) {
    log_[0] = 0;
    lastDraw_[0] = 0;
}

/* The rectangle of the last draw request, and whether it came with a drawing context. */
__attribute__((visibility("default"))) const char* capable_movies_last_draw(void) { return lastDraw_; }

static const char* const eventNames[] = {"down",         "up",           "right down",   "right up",
                                         "middle down",  "middle up",    "double click", "right double click",
                                         "middle double click", "move", "key down", "focus", "key up",
                                         "character"};

/* A left press asks for the focus and is taken, as keys down and characters are; the rest is only noted. */
static int16_t hearEvent(Movie* movie, int32_t message, intptr_t parameter) {
    const char* name = eventNames[message - XMO_EVENT_FIRST];
    char line[96];
    if (message >= XMO_KEY_DOWN) {
        snprintf(line, sizeof line, "%s %lx", name, (long)*(const int32_t*)parameter);
    } else {
        const XmoPoint* point = (const XmoPoint*)parameter;
        snprintf(line, sizeof line, "%s %d %d", name, (int)point->x, (int)point->y);
    }
    noteLine(line);
    if (message == XMO_MOUSE_DOWN && movie && movie->callback) movie->callback(XMO_EVENT_FOCUS, movie->icon);
    return message == XMO_MOUSE_DOWN || message == XMO_KEY_DOWN || message == XMO_CHARACTER;
}

static int16_t describe(int32_t message, intptr_t parameter) {
    switch (message) {
    case XMO_DRIVER_INFO: {
        XmoDriverInfo* info = (XmoDriverInfo*)parameter;
        info->version = XMO_INTERFACE_VERSION;
        info->kindCount = 1;
        strncpy(info->name, "Capable movies", XMO_NAME_SIZE - 1);
        return XMO_OK;
    }
    case XMO_KIND: {
        XmoKindInfo* kind = (XmoKindInfo*)parameter;
        strncpy(kind->name, "Capable movie", XMO_NAME_SIZE - 1);
        kind->flags = XMO_KIND_PREVIEW | XMO_KIND_IMPORTABLE;
        return XMO_OK;
    }
    case XMO_KIND_FILTER: {
        XmoKindFilter* filter = (XmoKindFilter*)parameter;
        memcpy(filter->extension, "cmv", sizeof "cmv");
        strncpy(filter->filter, "Capable movies|*.cmv|", XMO_FILTER_SIZE - 1);
        return XMO_OK;
    }
    default: return XMO_FAILED;
    }
}

__attribute__((visibility("default"))) int16_t xmo_entry(XmoInstance* instance, int32_t message,
                                                           intptr_t parameter) {
    Movie* movie = movieOf(instance);
    switch (message) {
    case XMO_DRIVER_INFO:
    case XMO_KIND:
    case XMO_KIND_FILTER: return describe(message, parameter);
    case XMO_OPEN:
        movie = calloc(1, sizeof(Movie));
        if (!movie) return XMO_FAILED;
        movie->frames = FRAMES;
        movie->rate = RATE;
        movie->callback = ((const XmoOpen*)parameter)->callback;
        movie->icon = ((const XmoOpen*)parameter)->icon;
        /* A host that does not say which module it is, is told apart. */
        if (!((const XmoOpen*)parameter)->hostModule) noteLine("open without its host");
        else noteLine(((const XmoOpen*)parameter)->window ? "open in a window" : "open");
        paint(movie);
        instance->driverData = movie;
        return XMO_OK;
    case XMO_RELEASE:
        free(movie);
        if (instance) instance->driverData = NULL;
        return XMO_OK;
    case XMO_LOAD_FILE: {
        const XmoFilePaths* paths = (const XmoFilePaths*)parameter;
        if (movie && paths && paths->located && strstr(paths->located, "single")) movie->frames = 1;
        if (movie && paths && paths->located && strstr(paths->located, "norate")) movie->rate = 0;
        if (movie && paths && paths->located && strstr(paths->located, "ownplace")) movie->placesItself = 1;
        if (movie && paths && paths->located && strstr(paths->located, "placeonce")) movie->placesOnce = 1;
        return XMO_OK;
    }
    case XMO_MOVIE_INFO: {
        XmoMovieInfo* info = (XmoMovieInfo*)parameter;
        memset(info, 0, sizeof *info);
        info->right = WIDTH;
        info->bottom = HEIGHT;
        info->frameCount = frameCount(movie);
        info->framesPerSecond = movie ? movie->rate : RATE;
        return XMO_OK;
    }
    case XMO_CAPABILITIES: {
        XmoCaps* caps = (XmoCaps*)parameter;
        memset(caps, 0, sizeof *caps);
        caps->palette = 1;
        caps->interactivity = 1;
        caps->controller = 1;
        caps->mouseEvents = 1;
        caps->events = 1;
        caps->ownPlacement = movie ? movie->placesItself : 0;
        return XMO_OK;
    }
    case XMO_CONTROLLER_SIZE: {
        XmoController* controller = (XmoController*)parameter;
        note("controller %ld", (long)controller->mode);
        controller->height = CONTROLLER_HEIGHT;
        return XMO_OK;
    }
    case XMO_EDIT_CONTROLLER: note("edit controller %ld", (long)parameter); return XMO_OK;
    case XMO_STOP: note("stop %ld", (long)parameter); return XMO_OK;
    case XMO_INTERACTIVITY: note("interactivity %ld", (long)parameter); return XMO_OK;
    case XMO_APPLY_OPTION: note("apply option %ld", (long)parameter); return XMO_OK;
    case XMO_ACTIVATE: note("activate %ld", (long)parameter); return XMO_OK;
    case XMO_REALIZE_PALETTE: note("palette %ld", (long)parameter); return XMO_OK;
    case XMO_RATE: note("rate %ld", (long)*(const double*)parameter); return XMO_OK;
    case XMO_PLACE: {
        const XmoPlace* place = (const XmoPlace*)parameter;
        char line[96];
        snprintf(line, sizeof line, "place %d %d %d %d%s", (int)place->left, (int)place->top, (int)place->right,
                 (int)place->bottom, place->window ? " in a window" : "");
        noteLine(line);
        if (movie && movie->placesOnce && movie->placed++ > 0) return XMO_FAILED;
        return XMO_OK;
    }
    case XMO_TRANSPARENT: note("transparent %06lx", (long)((const XmoTransparent*)parameter)->color); return XMO_OK;
    case XMO_CURRENT_FRAME: *(int32_t*)parameter = movie ? movie->frame : 0; return XMO_OK;
    case XMO_FRAME_COUNT: *(int32_t*)parameter = frameCount(movie); return XMO_OK;
    case XMO_GO_TO_FRAME:
        if (!movie) return XMO_FAILED;
        movie->frame = clampFrame(movie, parameter);
        paint(movie);
        return XMO_OK;
    case XMO_PLAY_TO:
        if (!movie) return XMO_FAILED;
        note("play to %ld", (long)((const XmoPlayTo*)parameter)->frame);
        movie->frame = clampFrame(movie, ((const XmoPlayTo*)parameter)->frame);
        paint(movie);
        return XMO_OK;
    case XMO_STEP:
        note("step %ld", (long)parameter);
        if (!movie || movie->frame + 1 >= movie->frames) return XMO_FAILED;
        ++movie->frame;
        paint(movie);
        return XMO_OK;
    case XMO_HAS_ENDED: return 1;
    case XMO_DRAW: {
        XmoDraw* draw = (XmoDraw*)parameter;
        if (!movie) return XMO_FAILED;
        snprintf(lastDraw_, sizeof lastDraw_, "draw %d %d %d %d%s", (int)draw->left, (int)draw->top,
                 (int)draw->right, (int)draw->bottom, draw->context ? " in a context" : "");
        draw->surface.pixels = movie->pixels;
        draw->surface.width = WIDTH;
        draw->surface.height = HEIGHT;
        draw->surface.stride = WIDTH;
        return XMO_OK;
    }
    case XMO_WINDOW_MESSAGE: {
        const XmoWindowMessage* received = (const XmoWindowMessage*)parameter;
        char line[96];
        snprintf(line, sizeof line, "window message %x %s", (unsigned)received->message,
                 received->text ? received->text : "");
        noteLine(line);
        return received->message == XMO_WM_IME_COMPOSITION;
    }
    default:
        if (message >= XMO_EVENT_FIRST && message <= XMO_EVENT_LAST) return hearEvent(movie, message, parameter);
        return XMO_OK;
    }
}
