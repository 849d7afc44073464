#pragma once

// Inside this folder only: how a drawing call is kept by a context that records a metafile.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/drawing/dc_record.h"

namespace loom {

/// One drawing call with what it found on its context.
struct RecordedCall {
    DcAttributes attributes;
    std::optional<Region> clip;
    std::function<void(Dc)> draw;
};

struct DcRecording {
    std::vector<RecordedCall> calls;
};

/// When the context records, keeps the call and answers true; the drawing function then returns without
/// drawing. `draw` must hold copies of everything it draws, since the caller may change its bitmaps later.
bool recordDrawing(Dc dc, std::function<void(Dc)> draw);
/// For a call whose copies cost much to make: make them only when this is true.
bool dcIsRecording(Dc dc);

}  // namespace loom
