#include "storage/records/background_packing.h"

#include <algorithm>
#include <thread>

#include "storage/container/stored_record.h"

namespace loom {

BackgroundPacking::BackgroundPacking(ByteView content)
    : work_(std::make_shared<Work>(Work{copyOf(content), {}})), packed_(work_->promise.get_future().share()) {
    // The thread owns its copy, so that the record may change or go while it works.
    std::thread([work = work_] { work->promise.set_value(rmCompressData(work->content)); }).detach();
}

const std::optional<Bytes>* BackgroundPacking::packedFormOf(ByteView content) const {
    if (!std::ranges::equal(content, work_->content)) return nullptr;
    return &packed_.get();
}

}  // namespace loom
