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
    Bytes whole;
    uint8_t piece[kPiece];
    for (;;) {
        uint32_t done = 0;
        const KovResult read =
            kovCallPlugin([&] { return stream->vtbl->Read(stream, piece, kPiece, &done); });
        const size_t taken = std::min<size_t>(done, kPiece);
        if (taken > state.limit - whole.size()) return KOV_E_STREAM_NO_ROOM;
        whole.insert(whole.end(), piece, piece + taken);
        if (read == KOV_E_STREAM_END || (read == KOV_OK && done == 0)) return whole;
        if (read != KOV_OK) return read;
    }
}

void kovSetWholeStreamLimit(size_t bytes) { state.limit = bytes; }

}  // namespace loom
