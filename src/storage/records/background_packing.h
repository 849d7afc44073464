#pragma once

// Private to this folder: a large record is compressed on a thread of its own, so that putting it (a
// photograph as it is imported) does not wait for that; the commit that writes the record takes the result.

#include <future>
#include <memory>
#include <optional>

#include "platform/base/bytes.h"

namespace loom {

/// Content of at least this many bytes is compressed in the background.
inline constexpr size_t kBackgroundPackingSize = size_t{1} << 20;

/// The compressed form of a copy of a record's content, as `rmCompressData` makes it.
class BackgroundPacking {
public:
    explicit BackgroundPacking(ByteView content);

    /// Waits for the compressed form, which is none when it would not be smaller. Null when `content` is
    /// no longer what was given.
    const std::optional<Bytes>* packedFormOf(ByteView content) const;

private:
    struct Work {
        Bytes content;
        std::promise<std::optional<Bytes>> promise;
    };
    std::shared_ptr<Work> work_;
    std::shared_future<std::optional<Bytes>> packed_;
};

}  // namespace loom
