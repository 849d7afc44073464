// Reads the input as a block received over the tool link, as a request and as a reply, and sends what it
// read on again.

#include <cstdlib>

#include "fuzz/bounded_run.h"
#include "lang/values/lists.h"
#include "media/toolink/link_block.h"
#include "media/toolink/wizard_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    const IconId icon = fuzzSession().icon;
    const ByteView bytes(data, size);
    {
        const Result<LinkBlock, LinkStatus> block = unpackLinkBlock(bytes, icon);
        if (block) {
            const Result<Bytes, LinkStatus> again = packLinkBlock(*block);
            if (!again) std::abort();
            // A list whose text form does not read back (an infinite real, say) is refused, not misread.
            const Result<LinkBlock, LinkStatus> back = unpackLinkBlock(*again, icon);
            if (back ? back->values.size() != block->values.size() || back->words != block->words
                     : back.error() != LinkStatus::BadBlock)
                std::abort();
        } else if (block.error() != LinkStatus::BadBlock) {
            std::abort();
        }
        // No call waits for it, whatever it holds.
        if (wizHandleReply(bytes, LinkPeer(1)) != LinkStatus::BadBlock) std::abort();
    }
    if (valueLiveObjects() != 0) std::abort();
    return 0;
}
