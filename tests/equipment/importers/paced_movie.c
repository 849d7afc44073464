/* A movie importer of "pmv" movies: two frames of four pixels, the first of palette entry 1 (red), the second
 * of entry 2 (blue), each in a block from the host that it hands over as the host's to free. A file that
 * begins with "rate R" tells R frames a second, whatever R is ("nan", "inf"); one that holds "endblock" also
 * hands over a block of its own on the call that answers the end, which paced_movie_end_block names. */
#include <courseloom/importer.h>
#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

enum { FRAMES = 2, WIDTH = 4 };

void* courseloom_importer_allocate(uint32_t size);

EXPORT void* paced_movie_end_block = NULL;

typedef struct Paced {
    int frame;
    int endBlock;
} Paced;

static Paced paced;

EXPORT uint32_t GetInfo(void) { return IMPORTER_INFO(IMPORTER_INTERFACE_VERSION, 2, 1); }

EXPORT void GetType(int32_t type, char* extension, char* description, int32_t descriptionSize) {
    extension[0] = 0;
    if (description && descriptionSize > 0) description[0] = 0;
    if (type != 1) return;
    snprintf(extension, IMPORTER_EXTENSION_SIZE, "%s", "pmv");
    if (description) snprintf(description, (size_t)descriptionSize, "%s", "Paced movies");
}

EXPORT int32_t ImportFile(const char* path, ImportOutput* output, ImportContext* context) {
    (void)path;
    (void)output;
    (void)context;
    return IMPORTER_CANNOT_INTERPRET;
}

EXPORT int32_t OpenMovie(ImportMovieRecord* movie) {
    char text[64] = {0};
    double rate = 0;
    FILE* file = fopen(movie->path, "rb");
    if (!file) {
        movie->error = IMPORTER_OPEN_FAILED;
        return 0;
    }
    const size_t got = fread(text, 1, sizeof text - 1, file);
    fclose(file);
    text[got] = 0;
    if (sscanf(text, "rate %lf", &rate) == 1) movie->framesPerSecond = rate;
    paced.frame = 0;
    paced.endBlock = strstr(text, "endblock") != NULL;
    memset(&movie->info, 0, sizeof movie->info);
    movie->info.size = 40;
    movie->info.width = WIDTH;
    movie->info.height = 1;
    movie->info.planes = 1;
    movie->info.bitsPerPixel = 8;
    movie->info.imageSize = WIDTH;
    movie->frameCount = FRAMES;
    memset(movie->palette, 0, sizeof movie->palette);
    movie->palette[1][2] = 255;
    movie->palette[2][0] = 255;
    return 1;
}

EXPORT int32_t NextMovieFrame(ImportMovieRecord* movie) {
    unsigned char* block;
    if (paced.frame == FRAMES) {
        if (paced.endBlock) {
            paced_movie_end_block = courseloom_importer_allocate(WIDTH);
            movie->bits = movie->bitsBlock = paced_movie_end_block;
            movie->flags |= IMPORTER_FRAME_OWN_BLOCK;
        }
        return 0;
    }
    block = courseloom_importer_allocate(WIDTH);
    if (!block) {
        movie->error = IMPORTER_OUT_OF_MEMORY;
        return 0;
    }
    memset(block, paced.frame + 1, WIDTH);
    movie->bits = movie->bitsBlock = block;
    movie->bitsSize = WIDTH;
    movie->flags |= IMPORTER_FRAME_OWN_BLOCK;
    if (paced.frame == 0) movie->flags |= IMPORTER_FRAME_NEW_PALETTE;
    ++paced.frame;
    return 1;
}

EXPORT int32_t CloseMovie(ImportMovieRecord* movie) {
    (void)movie;
    return 1;
}
