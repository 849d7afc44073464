#pragma once

// The block that carries a request to call a system function, or its reply, between two programs. Its
// bytes are the wire format of docs/tool-link.md; nothing in it is an address of either program.

#include <array>
#include <span>
#include <vector>

#include "lang/values/value.h"
#include "media/toolink/link_status.h"
#include "platform/base/bytes.h"

namespace loom {

/// The three words that a requester puts into its request and finds again in the reply.
using RequesterWords = std::array<uint32_t, 3>;

inline constexpr size_t kLinkBlockHeaderSize = 24;
/// A reply holds the result and the values of "EvalMessage" and "IOStatus".
inline constexpr size_t kReplyValueCount = 3;

struct LinkBlock {
    uint32_t code = 0;  ///< the function of a request, the status of a reply
    RequesterWords words{};
    std::vector<Value> values;
};

/// The bytes of a block. `BadParameter` for a value that cannot travel (a variable reference), and
/// `OutOfMemory` for one whose text form is too big.
Result<Bytes, LinkStatus> packLinkBlock(const LinkBlock& block);

/// Reads a received block. Every size, count, offset and terminator is checked against the bytes, and a
/// list travels as constants only: anything else is `BadBlock`. Lists and symbols are made for `context`.
Result<LinkBlock, LinkStatus> unpackLinkBlock(ByteView bytes, IconId context);

/// The number of values that a received block says it holds, before it is unpacked; none for a block
/// too short to say.
std::optional<uint32_t> linkBlockValueCount(ByteView bytes);

}  // namespace loom
