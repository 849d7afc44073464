/* FLC and FLI animations as movies: each frame is decoded whole, as 8-bit rows with the palette it has at
 * that point; a frame whose palette differs from the one before it starts a new palette. The file's own
 * header gives the number of frames (the ring frame after them is not delivered) and the speed. The decoder
 * is given the file as it is but for the speed, which the frames do not need and which it refuses beyond a
 * range of its own; the movie's rate is the header's all the same. */
#include <courseloom/importer.h>
#include <errno.h>
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../common/importer_types.h"

#define EXPORT __attribute__((visibility("default")))

enum {
    HEADER_SIZE = 128,
    SPEED_AT = 16,
    SPEED_SIZE = 4,
    READ_BUFFER_SIZE = 4096,
    FRAME_HEADER_SIZE = 16, /* the least that a frame takes, with no chunks */
    FLI_MAGIC = 0xAF11,
    FLC_MAGIC = 0xAF12,
    FLI_JIFFIES_PER_SECOND = 70,
    MILLISECONDS_PER_SECOND = 1000,
    PALETTE_ENTRIES = 256,
    COLOR_SIZE = 4,
    MOVIE_KIND = 2, /* frames that the host stores */
};

static const char* const extensions[] = {"flc", "fli"};
static const char* const descriptions[] = {"FLC animations", "FLI animations"};
#define TYPE_COUNT 2

typedef struct Animation {
    FILE* file;
    AVIOContext* input;
    AVFormatContext* format;
    AVCodecContext* codec;
    AVPacket* packet;
    AVFrame* frame;
    int stream;
    int count;
    int delivered;
    int draining;
    unsigned char* rows;
    size_t stride;
} Animation;

EXPORT uint32_t GetInfo(void) { return IMPORTER_INFO(IMPORTER_INTERFACE_VERSION, MOVIE_KIND, TYPE_COUNT); }

EXPORT void GetType(int32_t type, char* extension, char* description, int32_t descriptionSize) {
    importerTypeOf(type, TYPE_COUNT, extensions, descriptions, extension, description, descriptionSize);
}

static unsigned u16At(const unsigned char* p) { return (unsigned)(p[0] | p[1] << 8); }
static uint32_t u32At(const unsigned char* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* The frame count, the picture's size and the rate from the file's header; 0 when it is no animation, is
 * shorter than its header says, claims more frames than the file can hold, or has no picture. */
static int readHeader(const char* path, int* width, int* height, double* framesPerSecond) {
    unsigned char header[HEADER_SIZE];
    FILE* file = importerOpenFile(path);
    if (!file) return -1;
    const size_t got = fread(header, 1, sizeof header, file);
    const long size = fseek(file, 0, SEEK_END) == 0 ? ftell(file) : -1;
    fclose(file);
    if (got < sizeof header || size < 0) return 0;
    const unsigned magic = u16At(header + 4);
    if (magic != FLI_MAGIC && magic != FLC_MAGIC) return 0;
    if (u32At(header) > (unsigned long)size) return 0;
    const unsigned frames = u16At(header + 6);
    if ((unsigned long)frames * FRAME_HEADER_SIZE > (unsigned long)size - HEADER_SIZE) return 0;
    *width = (int)u16At(header + 8);
    *height = (int)u16At(header + 10);
    if (*width == 0 || *height == 0) return 0;
    if (magic == FLC_MAGIC) {
        const uint32_t milliseconds = u32At(header + 16);
        if (milliseconds) *framesPerSecond = (double)MILLISECONDS_PER_SECOND / milliseconds;
    } else {
        const unsigned jiffies = u16At(header + 16);
        if (jiffies) *framesPerSecond = (double)FLI_JIFFIES_PER_SECOND / jiffies;
    }
    return (int)frames;
}

static void release(Animation* animation) {
    if (!animation) return;
    av_frame_free(&animation->frame);
    av_packet_free(&animation->packet);
    avcodec_free_context(&animation->codec);
    avformat_close_input(&animation->format);
    if (animation->input) av_freep(&animation->input->buffer);
    avio_context_free(&animation->input);
    if (animation->file) fclose(animation->file);
    free(animation->rows);
    free(animation);
}

/* The file's bytes for the decoder, with the header's speed as none. */
static int readFile(void* opaque, uint8_t* into, int size) {
    FILE* file = ((Animation*)opaque)->file;
    const off_t at = ftello(file);
    const size_t got = fread(into, 1, (size_t)size, file);
    if (got == 0) return ferror(file) ? AVERROR(EIO) : AVERROR_EOF;
    for (size_t i = 0; at >= 0 && i < got; ++i) {
        const off_t place = at + (off_t)i;
        if (place >= SPEED_AT && place < SPEED_AT + SPEED_SIZE) into[i] = 0;
    }
    return (int)got;
}

static int64_t seekFile(void* opaque, int64_t offset, int whence) {
    FILE* file = ((Animation*)opaque)->file;
    if (whence == AVSEEK_SIZE) {
        const off_t at = ftello(file);
        if (at < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
        const off_t size = ftello(file);
        return fseeko(file, at, SEEK_SET) == 0 ? (int64_t)size : -1;
    }
    if (fseeko(file, (off_t)offset, whence & ~AVSEEK_FORCE) != 0) return -1;
    return (int64_t)ftello(file);
}

/* The decoder's own reading of the file. */
static int openInput(Animation* animation, const char* path) {
    animation->file = importerOpenFile(path);
    if (!animation->file) return AVERROR(ENOENT);
    unsigned char* buffer = av_malloc(READ_BUFFER_SIZE);
    if (!buffer) return AVERROR(ENOMEM);
    animation->input = avio_alloc_context(buffer, READ_BUFFER_SIZE, 0, animation, readFile, NULL, seekFile);
    if (!animation->input) {
        av_free(buffer);
        return AVERROR(ENOMEM);
    }
    animation->format = avformat_alloc_context();
    if (!animation->format) return AVERROR(ENOMEM);
    animation->format->pb = animation->input;
    return avformat_open_input(&animation->format, path, NULL, NULL);
}

static int fail(ImportMovieRecord* movie, Animation* animation, uint16_t error) {
    movie->error = error;
    release(animation);
    movie->importerData = NULL;
    return 0;
}

EXPORT int32_t OpenMovie(ImportMovieRecord* movie) {
    double rate = 0;
    int width = 0;
    int height = 0;
    const int count = readHeader(movie->path, &width, &height, &rate);
    if (count < 0) return fail(movie, NULL, IMPORTER_OPEN_FAILED);
    if (count == 0) return fail(movie, NULL, IMPORTER_WRONG_CONTENTS);
    Animation* animation = calloc(1, sizeof(Animation));
    if (!animation) return fail(movie, NULL, IMPORTER_OUT_OF_MEMORY);
    av_log_set_level(AV_LOG_ERROR);
    const int opened = openInput(animation, movie->path);
    if (opened == AVERROR(ENOMEM)) return fail(movie, animation, IMPORTER_OUT_OF_MEMORY);
    if (opened < 0 || avformat_find_stream_info(animation->format, NULL) < 0)
        return fail(movie, animation, IMPORTER_WRONG_CONTENTS);
    const AVCodec* decoder = NULL;
    animation->stream = av_find_best_stream(animation->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (animation->stream < 0 || !decoder) return fail(movie, animation, IMPORTER_WRONG_CONTENTS);
    animation->codec = avcodec_alloc_context3(decoder);
    animation->packet = av_packet_alloc();
    animation->frame = av_frame_alloc();
    if (!animation->codec || !animation->packet || !animation->frame)
        return fail(movie, animation, IMPORTER_OUT_OF_MEMORY);
    if (avcodec_parameters_to_context(animation->codec, animation->format->streams[animation->stream]->codecpar) < 0 ||
        avcodec_open2(animation->codec, decoder, NULL) < 0)
        return fail(movie, animation, IMPORTER_WRONG_CONTENTS);

    /* The decoder makes up a size for a header without one; the header's is the picture's. */
    if (animation->codec->width != width || animation->codec->height != height)
        return fail(movie, animation, IMPORTER_WRONG_CONTENTS);
    animation->count = count;
    animation->stride = ((size_t)width + 3) / 4 * 4;
    animation->rows = calloc(animation->stride, (size_t)height);
    if (!animation->rows) return fail(movie, animation, IMPORTER_OUT_OF_MEMORY);
    memset(&movie->info, 0, sizeof movie->info);
    movie->info.size = sizeof movie->info;
    movie->info.width = width;
    movie->info.height = height;
    movie->info.planes = 1;
    movie->info.bitsPerPixel = 8;
    movie->info.imageSize = (uint32_t)(animation->stride * (size_t)height);
    movie->frameCount = (uint16_t)count;
    if (rate > 0) movie->framesPerSecond = rate;
    movie->importerData = animation;
    return 1;
}

/* The next decoded frame; 0 at the end of the file, or with the error set. */
static int decodeNext(Animation* animation, ImportMovieRecord* movie) {
    for (;;) {
        const int received = avcodec_receive_frame(animation->codec, animation->frame);
        if (received == 0) return 1;
        if (received == AVERROR_EOF) return 0;
        if (received != AVERROR(EAGAIN)) {
            movie->error = IMPORTER_WRONG_CONTENTS;
            return 0;
        }
        if (animation->draining) return 0;
        const int read = av_read_frame(animation->format, animation->packet);
        if (read < 0) {
            animation->draining = 1;
            avcodec_send_packet(animation->codec, NULL);
            continue;
        }
        if (animation->packet->stream_index == animation->stream &&
            avcodec_send_packet(animation->codec, animation->packet) < 0) {
            av_packet_unref(animation->packet);
            movie->error = IMPORTER_WRONG_CONTENTS;
            return 0;
        }
        av_packet_unref(animation->packet);
    }
}

EXPORT int32_t NextMovieFrame(ImportMovieRecord* movie) {
    Animation* animation = movie->importerData;
    if (!animation || animation->delivered >= animation->count) return 0;
    if (!decodeNext(animation, movie)) return 0;
    const AVFrame* frame = animation->frame;
    if (frame->format != AV_PIX_FMT_PAL8 || frame->width != movie->info.width ||
        frame->height != movie->info.height) {
        movie->error = IMPORTER_WRONG_CONTENTS;
        return 0;
    }
    /* The palette's entries are 0xAARRGGBB words. */
    uint8_t palette[PALETTE_ENTRIES][COLOR_SIZE];
    const uint32_t* colors = (const uint32_t*)frame->data[1];
    for (int i = 0; i < PALETTE_ENTRIES; ++i) {
        palette[i][0] = (uint8_t)colors[i];
        palette[i][1] = (uint8_t)(colors[i] >> 8);
        palette[i][2] = (uint8_t)(colors[i] >> 16);
        palette[i][3] = 0;
    }
    if (animation->delivered == 0 || memcmp(palette, movie->palette, sizeof palette) != 0)
        movie->flags |= IMPORTER_FRAME_NEW_PALETTE;
    memcpy(movie->palette, palette, sizeof palette);
    const int height = frame->height;
    for (int y = 0; y < height; ++y)
        memcpy(animation->rows + (size_t)(height - 1 - y) * animation->stride,
               frame->data[0] + (ptrdiff_t)y * frame->linesize[0], (size_t)frame->width);
    av_frame_unref(animation->frame);
    movie->bits = animation->rows;
    movie->bitsSize = movie->info.imageSize;
    movie->lastFrame = (uint16_t)++animation->delivered;
    return 1;
}

EXPORT int32_t CloseMovie(ImportMovieRecord* movie) {
    release(movie->importerData);
    movie->importerData = NULL;
    return 1;
}
