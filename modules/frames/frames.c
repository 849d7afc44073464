/* Numbered bitmap sequences as movies: the file chosen is the first frame, and the files whose names carry
 * the following numbers ("walk01.bmp", "walk02.bmp" ... or "walk9.bmp", "walk10.bmp") are the frames after
 * it, up to the first that is missing. Every frame must have the size and depth of the first; a frame whose
 * colours differ from those of the one before it starts a new palette. */
#include <courseloom/importer.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../common/importer_types.h"

#define EXPORT __attribute__((visibility("default")))

enum {
    FILE_HEADER_SIZE = 14,
    INFO_HEADER_SIZE = 40,
    COLOR_SIZE = 4,
    PALETTE_ENTRIES = 256,
    MAX_FRAMES = 65535,
    PATH_SIZE = 4096,
    PART_SIZE = 2000, /* of the text before and after a frame's number */
    BI_RLE8 = 1,
};

/* The host takes frames whose rows hold at most 64 MB; run-length coding at its worst doubles them, and the
 * headers and colours before the bits take a few kilobytes. */
#define MOST_FILE_BYTES (160L << 20)

static const char* const extensions[] = {"bmp", "dib"};
static const char* const descriptions[] = {"Bitmap sequences", "Bitmap sequences"};
#define TYPE_COUNT 2
#define MOVIE_KIND 2 /* frames that the host stores */

typedef struct Sequence {
    char prefix[PART_SIZE];
    char suffix[PART_SIZE];
    long first;
    int digits;
    int count;
    int next;
    unsigned char* bits;
    uint8_t palette[PALETTE_ENTRIES][COLOR_SIZE];
} Sequence;

EXPORT uint32_t GetInfo(void) { return IMPORTER_INFO(IMPORTER_INTERFACE_VERSION, MOVIE_KIND, TYPE_COUNT); }

EXPORT void GetType(int32_t type, char* extension, char* description, int32_t descriptionSize) {
    importerTypeOf(type, TYPE_COUNT, extensions, descriptions, extension, description, descriptionSize);
}

static uint32_t u32At(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}
static uint16_t u16At(const unsigned char* p) { return (uint16_t)(p[0] | p[1] << 8); }

/* Splits the path into the text before the number, the number and the text after it. */
static int splitName(Sequence* sequence, const char* path) {
    const char* dot = strrchr(path, '.');
    const char* slash = strrchr(path, '/');
    if (!dot || (slash && dot < slash)) dot = path + strlen(path);
    const char* digits = dot;
    while (digits > path && digits[-1] >= '0' && digits[-1] <= '9') --digits;
    if (digits == dot || dot - digits > 9) return 0;
    if ((size_t)(digits - path) >= PART_SIZE || strlen(dot) >= PART_SIZE) return 0;
    memcpy(sequence->prefix, path, (size_t)(digits - path));
    sequence->prefix[digits - path] = 0;
    snprintf(sequence->suffix, PART_SIZE, "%s", dot);
    sequence->digits = (int)(dot - digits);
    sequence->first = strtol(digits, NULL, 10);
    return 1;
}

static void framePath(const Sequence* sequence, int frame, char* path) {
    snprintf(path, PATH_SIZE, "%s%0*ld%s", sequence->prefix, sequence->digits, sequence->first + frame,
             sequence->suffix);
}

static int exists(const char* path) {
    FILE* file = importerOpenFile(path);
    if (!file) return 0;
    fclose(file);
    return 1;
}

/* Reads a file, or as much of it as a frame can use; NULL when it cannot. What lies beyond is read as if the
 * file ended there, so that a file of many gigabytes, a sparse one too, takes no more memory than a frame. */
static unsigned char* readFile(const char* path, long* size) {
    FILE* file = importerOpenFile(path);
    if (!file) return NULL;
    unsigned char* data = NULL;
    if (fseek(file, 0, SEEK_END) == 0 && (*size = ftell(file)) > 0 && fseek(file, 0, SEEK_SET) == 0) {
        if (*size > MOST_FILE_BYTES) *size = MOST_FILE_BYTES;
        data = malloc((size_t)*size);
        if (data && fread(data, 1, (size_t)*size, file) != (size_t)*size) {
            free(data);
            data = NULL;
        }
    }
    fclose(file);
    return data;
}

/* Fills the record from a bitmap file: its header always, its colours and bits when asked. */
static int readBitmap(ImportMovieRecord* movie, Sequence* sequence, const char* path, int withBits) {
    long size = 0;
    unsigned char* data = readFile(path, &size);
    if (!data) {
        movie->error = IMPORTER_READ_FAILED;
        return 0;
    }
    int ok = 0;
    if (size >= FILE_HEADER_SIZE + INFO_HEADER_SIZE && data[0] == 'B' && data[1] == 'M') {
        const unsigned char* info = data + FILE_HEADER_SIZE;
        const uint32_t headerSize = u32At(info);
        const int32_t width = (int32_t)u32At(info + 4);
        const int32_t height = (int32_t)u32At(info + 8);
        const uint16_t bitCount = u16At(info + 14);
        const uint32_t compression = u32At(info + 16);
        uint32_t colors = u32At(info + 32);
        const uint32_t bitsAt = u32At(data + 10);
        if (colors == 0 && bitCount <= 8) colors = 1u << bitCount;
        if (colors > PALETTE_ENTRIES) colors = PALETTE_ENTRIES;
        const uint64_t paletteEnd = (uint64_t)FILE_HEADER_SIZE + headerSize + (uint64_t)colors * COLOR_SIZE;
        const uint64_t rowSize = (((uint64_t)(width > 0 ? width : 0) * bitCount + 31) / 32) * 4;
        const uint64_t rowsSize = rowSize * (uint64_t)(height < 0 ? -(int64_t)height : height);
        if (width > 0 && height != 0 && headerSize >= INFO_HEADER_SIZE && paletteEnd <= (uint64_t)size &&
            bitsAt <= (uint64_t)size && bitsAt >= paletteEnd) {
            if (!withBits) {
                memset(&movie->info, 0, sizeof movie->info);
                movie->info.size = INFO_HEADER_SIZE;
                movie->info.width = width;
                movie->info.height = height;
                movie->info.planes = 1;
                movie->info.bitsPerPixel = bitCount;
                movie->info.imageSize = (uint32_t)rowsSize;
                ok = 1;
            } else if (width != movie->info.width || height != movie->info.height ||
                       bitCount != movie->info.bitsPerPixel ||
                       (compression != 0 && compression != BI_RLE8)) {
                movie->error = IMPORTER_WRONG_CONTENTS;
            } else {
                const uint64_t available = (uint64_t)size - bitsAt;
                const uint64_t length = compression == BI_RLE8 ? available : rowsSize;
                if (length <= available && length <= UINT32_MAX) {
                    uint8_t palette[PALETTE_ENTRIES][COLOR_SIZE] = {{0}};
                    memcpy(palette, data + FILE_HEADER_SIZE + headerSize, (size_t)colors * COLOR_SIZE);
                    if (movie->lastFrame == 0 || memcmp(palette, sequence->palette, sizeof palette) != 0)
                        movie->flags |= IMPORTER_FRAME_NEW_PALETTE;
                    memcpy(sequence->palette, palette, sizeof palette);
                    memcpy(movie->palette, palette, sizeof palette);
                    free(sequence->bits);
                    sequence->bits = malloc((size_t)length + 1);
                    if (!sequence->bits) {
                        movie->error = IMPORTER_OUT_OF_MEMORY;
                    } else {
                        memcpy(sequence->bits, data + bitsAt, (size_t)length);
                        movie->bits = sequence->bits;
                        movie->bitsSize = (uint32_t)length;
                        if (compression == BI_RLE8) movie->flags |= IMPORTER_FRAME_RLE8;
                        ok = 1;
                    }
                } else {
                    movie->error = IMPORTER_WRONG_CONTENTS;
                }
            }
        }
    }
    if (!ok && movie->error == 0) movie->error = IMPORTER_WRONG_CONTENTS;
    free(data);
    return ok;
}

static void release(ImportMovieRecord* movie) {
    Sequence* sequence = movie->importerData;
    if (sequence) {
        free(sequence->bits);
        free(sequence);
    }
    movie->importerData = NULL;
}

/* A failed open leaves nothing behind, so that the close that follows it has nothing to free. */
static int32_t failOpen(ImportMovieRecord* movie, uint16_t error) {
    release(movie);
    if (error) movie->error = error;
    return 0;
}

EXPORT int32_t OpenMovie(ImportMovieRecord* movie) {
    Sequence* sequence = calloc(1, sizeof(Sequence));
    if (!sequence) {
        movie->error = IMPORTER_OUT_OF_MEMORY;
        return 0;
    }
    movie->importerData = sequence;
    if (!splitName(sequence, movie->path)) {
        /* A single bitmap without a number is a movie of one frame. */
        if (strlen(movie->path) >= PART_SIZE) return failOpen(movie, IMPORTER_OPEN_FAILED);
        snprintf(sequence->prefix, PART_SIZE, "%s", movie->path);
        sequence->count = 1;
    } else {
        char path[PATH_SIZE];
        for (sequence->count = 0; sequence->count < MAX_FRAMES; ++sequence->count) {
            framePath(sequence, sequence->count, path);
            if (!exists(path)) break;
        }
    }
    if (sequence->count == 0) return failOpen(movie, IMPORTER_OPEN_FAILED);
    char path[PATH_SIZE];
    if (sequence->digits) framePath(sequence, 0, path);
    else snprintf(path, PATH_SIZE, "%s", sequence->prefix);
    /* The bitmap's reader has set the error. */
    if (!readBitmap(movie, sequence, path, 0)) return failOpen(movie, 0);
    movie->frameCount = (uint16_t)sequence->count;
    return 1;
}

EXPORT int32_t NextMovieFrame(ImportMovieRecord* movie) {
    Sequence* sequence = movie->importerData;
    if (!sequence || sequence->next >= sequence->count) return 0;
    char path[PATH_SIZE];
    if (sequence->digits) framePath(sequence, sequence->next, path);
    else snprintf(path, PATH_SIZE, "%s", sequence->prefix);
    if (!readBitmap(movie, sequence, path, 1)) return 0;
    movie->lastFrame = (uint16_t)++sequence->next;
    return 1;
}

EXPORT int32_t CloseMovie(ImportMovieRecord* movie) {
    release(movie);
    return 1;
}
