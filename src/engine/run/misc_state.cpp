/*
 * Saves and restores the preset-entry flag and, through a host set from outside, the state of the
 * drawing pen. Saving and restoring must keep the same order: the flag word, then the pen.
 */
#include "engine/run/misc_state.h"

#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {
namespace {

constexpr uint16_t kPresetEntryUsedFlag = 1;

bool presetEntryIsUsed = false;
DrawingPenHost* drawingPen = nullptr;

class MiscellanyModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        // True means that no preset text is waiting, which is how a run starts.
        presetEntryIsUsed = true;
        ssbSetOldStyle(false);
        if (drawingPen) drawingPen->reset();
        return Error::None;
    }

    // Comes to 2 + 48 = 50 bytes, whether or not a pen host is set.
    size_t descriptorSize() const override { return sizeof(uint16_t) + kDrawingPenSize; }

    Error save(ByteWriter& out) override {
        out.u16(presetEntryIsUsed ? kPresetEntryUsedFlag : 0);
        if (drawingPen) drawingPen->save(out);
        return Error::None;
    }

    Error restore(ByteReader& in) override {
        presetEntryIsUsed = in.u16() & kPresetEntryUsedFlag;
        // Without a host only the flag is read and that counts as success; a host that refuses its
        // values makes the state unusable.
        return !drawingPen || drawingPen->restore(in) ? Error::None : kUnusableState;
    }

    void release() override { presetEntryIsUsed = false; }
};

}  // namespace

RuntimeModule& miscellanyModule() {
    static MiscellanyModule module;
    return module;
}

void exPresetEntryUsed(bool used) { presetEntryIsUsed = used; }
bool exPresetEntryIsUsed() { return presetEntryIsUsed; }

// The pointer is kept but not owned, so the host must outlive its use here or be replaced with
// null.
void setDrawingPenHost(DrawingPenHost* host) { drawingPen = host; }

}  // namespace loom
