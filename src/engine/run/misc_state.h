#pragma once

// Two small things that a resumed piece must find again.

#include "engine/run/runtime_module.h"

namespace loom {

RuntimeModule& miscellanyModule();

/// Whether the entry field has had the text of `PresetEntry`. A run starts with none waiting.
void exPresetEntryUsed(bool used);
bool exPresetEntryIsUsed();

/// The pen and fill of the drawing functions, which keep them and give them these many bytes when stored.
inline constexpr size_t kDrawingPenSize = 48;

class DrawingPenHost {
public:
    virtual ~DrawingPenHost() = default;

    virtual void reset() = 0;
    virtual void save(ByteWriter& out) = 0;
    /// False for values out of range.
    virtual bool restore(ByteReader& in) = 0;
};

void setDrawingPenHost(DrawingPenHost* host);

}  // namespace loom
