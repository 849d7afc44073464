/*
 * Packs and unpacks records as single zlib streams, whose unpacked size the caller must know. The
 * allocating unpackInflate only checks that size and leaves the decoding to the one that fills a
 * given buffer.
 */
#include "core/compression.h"

#include <zlib.h>

namespace loom {
namespace {

/// Deflate cannot pack more bytes than this into one.
constexpr size_t kMaxExpansion = 1032;

}  // namespace

Result<Bytes> packDeflate(ByteView data) {
    // Room for the worst case, so compress cannot fail for want of space in the buffer.
    uLongf size = compressBound(data.size());
    Bytes packed(size);
    if (compress(packed.data(), &size, data.data(), data.size()) != Z_OK) return Error::OutOfMemory;
    packed.resize(size);
    return packed;
}

Error unpackInflate(PackMethod method, ByteView packed, ByteSpan destination) {
    if (method != PackMethod::Deflate) return Error::DamagedFile;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return Error::OutOfMemory;

    uint8_t unused = 0;  // zlib refuses a null destination, even an empty one
    stream.next_in = const_cast<uint8_t*>(packed.data());
    stream.avail_in = packed.size();
    stream.next_out = destination.empty() ? &unused : destination.data();
    stream.avail_out = destination.size();
    const bool complete =
        inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.total_out == destination.size();
    // inflateEnd stands first so that it also frees the state of a stream that failed.
    return inflateEnd(&stream) == Z_OK && complete ? Error::None : Error::DamagedFile;
}

Result<Bytes> unpackInflate(PackMethod method, ByteView packed, size_t expectedSize) {
    // Dividing avoids an overflow. Ten packed bytes allow up to 11351 bytes; 11352 / 1032 is 11
    // and is refused.
    if (expectedSize / kMaxExpansion > packed.size()) return Error::DamagedFile;
    Bytes data(expectedSize);
    if (const Error error = unpackInflate(method, packed, data); failed(error)) return error;
    return data;
}

}  // namespace loom
