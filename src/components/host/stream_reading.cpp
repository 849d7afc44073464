#include "components/host/stream_reading.h"

#include <algorithm>

#include "components/host/host_calls.h"

namespace loom {
namespace {

constexpr uint32_t kPiece = 16384;

struct WholeStreamState {
    size_t limit = kWholeStreamMost;
} state;

}  // namespace

Result<Bytes, KovResult> kovReadWholeStream(KovStream* stream) {
    // The stream is a plug-in's: it is read only through a method table that can be read up to its Read.
    const auto read = KOV_MODULE_METHOD(stream, KovStreamVtbl, Read);
    if (!read || !KOV_MODULE_METHOD(stream, KovStreamVtbl, QueryInterface)) return KOV_E_BAD_ARGUMENT;
    Bytes whole;
    uint8_t piece[kPiece];
    for (;;) {
        uint32_t done = 0;
        const KovResult answer = kovCallPlugin([&] { return read(stream, piece, kPiece, &done); });
        const size_t taken = std::min<size_t>(done, kPiece);
        if (taken > state.limit - whole.size()) return KOV_E_STREAM_NO_ROOM;
        whole.insert(whole.end(), piece, piece + taken);
        if (answer == KOV_E_STREAM_END || (answer == KOV_OK && done == 0)) return whole;
        if (answer != KOV_OK) return answer;
    }
}

void kovSetWholeStreamLimit(size_t bytes) { state.limit = bytes; }

}  // namespace loom
