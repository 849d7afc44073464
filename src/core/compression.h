#pragma once

// Compression of stored records: one zlib stream each.

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

enum class PackMethod : uint8_t { None = 0, Deflate = 1 };

Result<Bytes> packDeflate(ByteView data);

/// Fills `destination`. `Error::DamagedFile` for any method but deflate, for bad data, and unless the
/// stream ends exactly at the destination's end.
Error unpackInflate(PackMethod method, ByteView packed, ByteSpan destination);
/// The same into new bytes. A size that so little packed data cannot give is refused unallocated.
Result<Bytes> unpackInflate(PackMethod method, ByteView packed, size_t expectedSize);

}  // namespace loom
