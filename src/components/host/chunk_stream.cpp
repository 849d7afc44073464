// KovChunkStream: reads the chunks of a list one after another, keeping one loaded at a time.
#include "components/host/chunk_stream.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/host/host_table.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

// Serves a chunk list to plug-ins as one run of bytes, through a stream interface, a setup
// interface and a read-ahead interface that share these fields. Setup stores a copy of the list,
// open adds up the chunk sizes and loads the first chunk, and read and seek then swap chunks as
// the position crosses their borders. The list must therefore be set before open, and open must
// succeed before read, peek, tell, seek or length answer. While the stream is open, position
// equals start plus offset.
struct ChunkStreamFields {
    std::optional<ChunkList> chunks;
    bool open = false;
    int32_t mode = KOV_STREAM_READ;
    int32_t seekMode = 0;
    uint32_t position = 0;
    uint32_t length = 0;
    size_t current = 0;  ///< From 1.
    // Place within the current chunk; it equals size when a read stopped exactly at the chunk's
    // end.
    uint32_t offset = 0;
    // Size of the current chunk, kept even while its data is not in memory, so seek can still walk
    // from it.
    uint32_t size = 0;
    uint32_t start = 0;  ///< Where the current chunk begins in the stream.
    RecordLock data;
    int32_t readAheadSize = 0;
};

ChunkStreamFields& fieldsOf(const void* self) { return hostFields<ChunkStreamFields>(self); }

/// Lets the chunk in memory go and loads another. When that fails none is in memory, and the stream stays in
/// the chunk it was in, at the place it was.
bool load(ChunkStreamFields& stream, size_t chunk) {
    stream.data.release();
    Result<RecordLock> lock = chunkGet(*stream.chunks, chunk);
    if (!lock) return false;
    stream.data = std::move(*lock);
    // Current and size change only after success, so a failure leaves them matching start and
    // offset, which the callers update themselves.
    stream.current = chunk;
    stream.size = uint32_t(stream.data.bytes().size());
    return true;
}

/// The current chunk in memory again after a chunk failed to load in its place.
bool reload(ChunkStreamFields& stream) {
    // Current is 0 only for an empty list, which has nothing to load.
    return stream.data || stream.current == 0 || load(stream, stream.current);
}

KovResult open(KovStream* self, int32_t mode, int32_t seekMode) {
    ChunkStreamFields& stream = fieldsOf(self);
    if (stream.open) return KOV_E_STREAM_OPEN;
    // Both modes are stored before the checks, so mode() reports what was last asked for even when
    // open refuses it.
    stream.mode = mode;
    stream.seekMode = seekMode;
    if (mode != KOV_STREAM_READ) return KOV_E_STREAM_NOT_ALLOWED;
    if (!stream.chunks) return KOV_E_STREAM_IO;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        // Added up in 64 bits, so that a sum beyond 32 bits is capped at UINT32_MAX below instead
        // of wrapping to a small length.
        uint64_t length = 0;
        for (size_t chunk = 1; chunk <= chunkListCount(*stream.chunks); ++chunk)
            length += chunkSize(*stream.chunks, chunk);
        stream.length = uint32_t(std::min<uint64_t>(length, UINT32_MAX));
        stream.position = stream.offset = stream.start = 0;
        if (chunkListCount(*stream.chunks) == 0) {
            stream.current = 0;
            stream.size = 0;
        } else if (!load(stream, 1)) {
            return KOV_E_OUT_OF_MEMORY;
        }
        // Set last: when the first chunk fails to load, the stream stays closed and open can be
        // tried again.
        stream.open = true;
        return KOV_OK;
    });
}

KovResult close(KovStream* self) {
    ChunkStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    // Only the loaded chunk is let go; the list stays, so the stream can be opened again and
    // starts at 0.
    stream.data.release();
    stream.open = false;
    return KOV_OK;
}

// Declared early because read and peek go back through it.
KovResult seek(KovStream* self, uint32_t position);

// Copies chunk by chunk until count is met. With chunks of 10 and 20 bytes, reading 15 from 0
// takes 10, loads chunk 2 and takes 5, leaving start 10, offset 5 and position 15. A null buffer
// copies nothing, yet the position still moves.
KovResult read(KovStream* self, void* buffer, uint32_t count, uint32_t* done) {
    ChunkStreamFields& stream = fieldsOf(self);
    // Out words are the plug-in's, written without trusting their addresses.
    if (!writeModuleOut(done, uint32_t(0))) return KOV_E_BAD_ARGUMENT;
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (stream.position >= stream.length) return KOV_E_STREAM_END;
    return kovShield(KOV_E_STREAM_END, [&] {
        // An earlier load may have failed and left no chunk in memory.
        if (!reload(stream)) return KOV_E_STREAM_END;
        uint32_t taken = 0;
        const uint32_t from = stream.position;
        while (taken < count) {
            // The inner min keeps the unsigned subtraction from wrapping. At the end of a chunk
            // this gives 0, and the loop goes on to the next one.
            const uint32_t here = std::min(count - taken, stream.size - std::min(stream.offset, stream.size));
            // A buffer that cannot take the bytes reads none: the stream goes back to where the read began.
            if (here && buffer &&
                !writeModuleBytes(static_cast<uint8_t*>(buffer) + taken,
                                  stream.data.bytes().data() + stream.offset, here)) {
                if (done) *done = 0;
                (void)seek(self, from);
                return KOV_E_BAD_ARGUMENT;
            }
            taken += here;
            stream.offset += here;
            stream.position += here;
            // Updated after each chunk, so a read cut short by the end still tells how many bytes
            // it delivered.
            if (done) *done = taken;
            // Leaves before the next chunk is loaded: 10 bytes read from a chunk of 10 stay in it
            // at offset 10.
            if (taken == count) break;
            if (stream.position >= stream.length || stream.current >= chunkListCount(*stream.chunks))
                return KOV_E_STREAM_END;
            // Remembered here because load replaces size with that of the new chunk.
            const uint32_t passed = stream.size;
            if (!load(stream, stream.current + 1)) return KOV_E_STREAM_END;
            stream.start += passed;
            stream.offset = 0;
        }
        return KOV_OK;
    });
}

KovResult tell(KovStream* self, uint32_t* position) {
    const ChunkStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    return writeModuleOut(position, stream.position) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

// Reads, then seeks back to where it began, which may load an earlier chunk again. An error of the
// read wins over one of the way back, and done keeps the count that was read.
KovResult peek(KovStream* self, void* buffer, uint32_t count, uint32_t* done) {
    uint32_t at = 0;
    if (const KovResult told = tell(self, &at); told != KOV_OK) return told;
    const KovResult got = read(self, buffer, count, done);
    const KovResult back = seek(self, at);
    return got != KOV_OK ? got : back;
}

KovResult write(KovStream*, const void*, uint32_t, uint32_t* done) {
    if (!writeModuleOut(done, uint32_t(0))) return KOV_E_BAD_ARGUMENT;
    return KOV_E_STREAM_NOT_ALLOWED;
}

// With chunks of 10, 20 and 5 bytes, seeking from 0 to 12 steps to chunk 2 with start 10 and
// offset 2. Seeking to 35, the length, stops in chunk 3 at offset 5.
KovResult seek(KovStream* self, uint32_t position) {
    ChunkStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (position > stream.length) return KOV_E_STREAM_SEEK;
    if (position == stream.position) return KOV_OK;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        // Walks the sizes from the current chunk; the very end lies in the last chunk, at its size.
        size_t chunk = std::max<size_t>(stream.current, 1);
        // Worked out in locals, so a failed load leaves the stream's own place untouched.
        uint32_t start = stream.start;
        uint32_t size = stream.size;
        while (chunk > 1 && position < start) {
            --chunk;
            size = uint32_t(chunkSize(*stream.chunks, chunk));
            start -= size;
        }
        while (chunk < chunkListCount(*stream.chunks) && position >= start + size) {
            start += size;
            ++chunk;
            size = uint32_t(chunkSize(*stream.chunks, chunk));
        }
        // A move within the current chunk loads nothing; if its data is absent, the next read
        // brings it back.
        if (chunk != stream.current && !load(stream, chunk)) return KOV_E_OUT_OF_MEMORY;
        stream.start = start;
        stream.offset = position - start;
        stream.position = position;
        return KOV_OK;
    });
}

KovResult length(KovStream* self, uint32_t* length) {
    const ChunkStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    return writeModuleOut(length, stream.length) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult flush(KovStream*) { return KOV_OK; }

KovResult mode(KovStream* self, int32_t* mode, int32_t* seekMode) {
    const ChunkStreamFields& stream = fieldsOf(self);
    return writeModuleOut(mode, stream.mode) && writeModuleOut(seekMode, stream.seekMode)
               ? KOV_OK
               : KOV_E_BAD_ARGUMENT;
}

constexpr KovStreamVtbl kStreamMethods = {
    KOV_HOST_UNKNOWN(KovStream), open, close, read, peek, write, tell, seek, length, flush, mode};

// The pointer arrives untyped and is read as a chunk list only when it is lent, as
// kovNewChunkStream arranges for the length of its call.
KovResult setChunks(KovChunkStreamSetup* self, void* chunks) {
    if (!chunks || !kovIsLent(chunks)) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        fieldsOf(self).chunks = *static_cast<const ChunkList*>(chunks);
        return KOV_OK;
    });
}

// Kept only for readAheadSize to give back; read loads one chunk at a time whatever it says.
KovResult setReadAheadSize(KovChunkStreamSetup* self, int32_t bytes) {
    fieldsOf(self).readAheadSize = bytes;
    return KOV_OK;
}

constexpr KovChunkStreamSetupVtbl kSetupMethods = {KOV_HOST_UNKNOWN(KovChunkStreamSetup), setChunks,
                                                   setReadAheadSize};

// The chunks lie in local files, so what is asked for is at hand already.
int32_t requestReadAhead(KovStreamReadAhead*, uint32_t) { return 1; }
int32_t readAheadSize(KovStreamReadAhead* self) { return fieldsOf(self).readAheadSize; }
KovResult readAheadHere(KovStreamReadAhead*) { return KOV_OK; }

constexpr KovStreamReadAheadVtbl kReadAheadMethods = {KOV_HOST_UNKNOWN(KovStreamReadAhead), requestReadAhead,
                                                      readAheadSize, readAheadHere};

constexpr HostInterface kChunkStreamInterfaces[] = {
    {&IID_KovStream, makeHostInterface<kStreamMethods>},
    {&IID_KovChunkStreamSetup, makeHostInterface<kSetupMethods>},
    {&IID_KovStreamReadAhead, makeHostInterface<kReadAheadMethods>},
};

}  // namespace

const HostClass& chunkStreamClass() {
    static const HostClass hostClass =
        hostClassOf<ChunkStreamFields>(&CLSID_KovChunkStream, kChunkStreamInterfaces);
    return hostClass;
}

// Builds the stream through its own class and setup interface. On each failure after the first
// check, out stays null and the smart pointers let the unfinished stream go.
KovResult kovNewChunkStream(const ChunkList& chunks, KovStream** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    KovResult made = KOV_OK;
    KovPtr<KovStream> stream = kovMake<KovStream>(CLSID_KovChunkStream, IID_KovStream, &made);
    if (!stream) return made;
    KovPtr<KovChunkStreamSetup> setup = stream.query<KovChunkStreamSetup>(IID_KovChunkStreamSetup);
    if (!setup) return KOV_E_NO_INTERFACE;
    // Must live until SetChunks returns, since setChunks refuses a pointer that is not lent.
    const KovHostLoan loan(&chunks);
    if (const KovResult set = setup->SetChunks(setup.get(), const_cast<ChunkList*>(&chunks)); set != KOV_OK)
        return set;
    *out = stream.release();
    return KOV_OK;
}

}  // namespace loom
