/* An importer that answers what its file asks: a file that begins with "result N" makes ImportFile answer N,
 * one that begins with "place" hands its path back to the host, one that begins with "picture" hands back a
 * picture in a block from the host (a BMP of two pixels, red and blue), one that begins with "oversize" hands
 * back a block from the host with a size far beyond it, one that begins with "inside" a picture that begins
 * inside such a block, one that begins with "foreign" a picture in the module's own memory, one that begins with "image" hands back
 * the rest of the file as the picture's bytes, whatever they are, anything else succeeds. The pictures
 * twin takes "pcx", a type that the host does not read itself, and "wmf" metafiles. The half movie twin takes
 * "hmv" movies but lacks CloseMovie, so it imports none; the typeless movie twin has every movie entry and names
 * no type; the failing movie twin takes "fmv" movies and fails to open each with the error that its file names
 * after "result". */
#include <courseloom/importer.h>
#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

void* courseloom_importer_allocate(uint32_t size);

#if defined(PROBE_OLDER_VERSION)
#define PROBE_VERSION 4
#else
#define PROBE_VERSION IMPORTER_INTERFACE_VERSION
#endif

#if defined(PROBE_NO_TYPES) || defined(PROBE_NO_TYPES_MOVIE)
#define PROBE_TYPES 0
#elif defined(PROBE_SECOND_BMP) || defined(PROBE_HALF_MOVIE) || defined(PROBE_FAILING_MOVIE)
#define PROBE_TYPES 1
#else
#define PROBE_TYPES 2
#endif

#if defined(PROBE_PICTURES)
static const char* const extensions[] = {"pcx", "wmf"};
#elif defined(PROBE_HALF_MOVIE)
static const char* const extensions[] = {"hmv"};
#elif defined(PROBE_FAILING_MOVIE)
static const char* const extensions[] = {"fmv"};
#else
static const char* const extensions[] = {"bmp", "rtf"};
#endif
#if defined(PROBE_PICTURES)
static const char* const descriptions[] = {"Probe pictures", "Probe metafiles"};
#elif defined(PROBE_SECOND_BMP)
static const char* const descriptions[] = {"Second bitmaps"};
#elif defined(PROBE_HALF_MOVIE)
static const char* const descriptions[] = {"Half movies"};
#elif defined(PROBE_FAILING_MOVIE)
static const char* const descriptions[] = {"Failing movies"};
#else
static const char* const descriptions[] = {"Probe bitmaps", "Probe texts"};
#endif

/* A movie kind of 2 or more reads a movie frame by frame. */
#if defined(PROBE_FAILING_MOVIE)
#define PROBE_MOVIE_KIND 2
#else
#define PROBE_MOVIE_KIND 0
#endif

EXPORT uint32_t GetInfo(void) { return IMPORTER_INFO(PROBE_VERSION, PROBE_MOVIE_KIND, PROBE_TYPES); }

EXPORT void GetType(int32_t type, char* extension, char* description, int32_t descriptionSize) {
    extension[0] = 0;
    if (description && descriptionSize > 0) description[0] = 0;
    if (type < 1 || type > PROBE_TYPES) return;
    snprintf(extension, IMPORTER_EXTENSION_SIZE, "%s", extensions[type - 1]);
    if (description) snprintf(description, (size_t)descriptionSize, "%s", descriptions[type - 1]);
}

/* The bytes of the file after its first five, in a block from the host. */
static int32_t imageOfRest(const char* path, ImportOutput* output) {
    FILE* file = fopen(path, "rb");
    if (!file) return IMPORTER_OPEN_FAILED;
    fseek(file, 0, SEEK_END);
    const long size = ftell(file) - 5;
    fseek(file, 5, SEEK_SET);
    int32_t result = IMPORTER_OK;
    if (size > 0 && (output->picture = courseloom_importer_allocate((uint32_t)size)) == NULL)
        result = IMPORTER_OUT_OF_MEMORY;
    else if (size > 0)
        output->pictureSize = (int32_t)fread(output->picture, 1, (size_t)size, file);
    fclose(file);
    return result;
}

/* A block from the host that the module keeps for itself and never hands back, as a careless module might. */
static void* keptBlock;

EXPORT void* ProbeKeptBlock(void) { return keptBlock; }

EXPORT int32_t ImportFile(const char* path, ImportOutput* output, ImportContext* context) {
    char line[64] = {0};
    FILE* file = fopen(path, "rb");
    if (!file) return IMPORTER_OPEN_FAILED;
    size_t got = fread(line, 1, sizeof line - 1, file);
    fclose(file);
    line[got] = 0;
    (void)output;
    int result = 0;
    if (sscanf(line, "result %d", &result) == 1) return result;
    if (strncmp(line, "image", 5) == 0) return imageOfRest(path, output);
    if (strncmp(line, "picture", 7) == 0) {
        /* File header, information header, one row of two 24-bit pixels (blue, green, red) and its padding. */
        static const unsigned char bmp[62] = {
            'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
            40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 255, 255, 0, 0, 0, 0};
        ImporterAllocateFn allocate = courseloom_importer_allocate;
        output->picture = allocate(sizeof bmp);
        output->pictureSize = sizeof bmp;
        memcpy(output->picture, bmp, sizeof bmp);
        return IMPORTER_OK;
    }
    /* As a damaged module might: a block from the host that is said to hold more than it does, a picture that
     * begins inside such a block, or a picture in the module's own memory, also one said to hold far more. */
    if (strncmp(line, "oversize", 8) == 0) {
        output->picture = courseloom_importer_allocate(8);
        output->pictureSize = 1 << 24;
        return IMPORTER_OK;
    }
    if (strncmp(line, "inside", 6) == 0) {
        static const char bmp[] = "BM inside the block";
        char* block = courseloom_importer_allocate(16 + sizeof bmp);
        memcpy(block + 16, bmp, sizeof bmp);
        output->picture = block + 16;
        output->pictureSize = sizeof bmp;
        return IMPORTER_OK;
    }
    if (strncmp(line, "keep", 4) == 0) {
        keptBlock = courseloom_importer_allocate(8);
        return IMPORTER_CANNOT_INTERPRET;
    }
    if (strncmp(line, "vast", 4) == 0) {
        static char few[] = "BM and a size that its memory does not hold";
        output->picture = few;
        output->pictureSize = INT32_MAX;
        return IMPORTER_OK;
    }
    if (strncmp(line, "foreign", 7) == 0) {
        static char foreign[] = "BM and the module's own bytes";
        output->picture = foreign;
        output->pictureSize = sizeof foreign;
        return IMPORTER_OK;
    }
#if defined(PROBE_SECOND_BMP)
    (void)context;
    return IMPORTER_CANNOT_INTERPRET;
#else
    if (strncmp(line, "place", 5) == 0)
        return (int32_t)context->callback(context, IMPORTER_IMPORT_FILE, (intptr_t)path, 0);
    return IMPORTER_OK;
#endif
}

#if defined(PROBE_HALF_MOVIE) || defined(PROBE_NO_TYPES_MOVIE)
EXPORT int32_t OpenMovie(ImportMovieRecord* movie) {
    movie->frameCount = 1;
    return 1;
}

EXPORT int32_t NextMovieFrame(ImportMovieRecord* movie) {
    (void)movie;
    return 0;
}
#endif
#if defined(PROBE_NO_TYPES_MOVIE)
EXPORT int32_t CloseMovie(ImportMovieRecord* movie) {
    (void)movie;
    return 1;
}
#endif

#if defined(PROBE_FAILING_MOVIE)
EXPORT int32_t OpenMovie(ImportMovieRecord* movie) {
    int error = IMPORTER_READ_FAILED;
    FILE* file = fopen(movie->path, "rb");
    if (file) {
        if (fscanf(file, "result %d", &error) != 1) error = IMPORTER_READ_FAILED;
        fclose(file);
    }
    movie->error = (int16_t)error;
    return 0;
}

EXPORT int32_t NextMovieFrame(ImportMovieRecord* movie) {
    (void)movie;
    return 0;
}

EXPORT int32_t CloseMovie(ImportMovieRecord* movie) {
    (void)movie;
    return 1;
}
#endif
