// Reads the input as a packed text from a file and from the clipboard, and draws, edits and stores it.

#include <cstdlib>

#include "support/alert_recorder.h"
#include "support/test_environment.h"
#include "support/test_text.h"
#include "text/editing/text_input.h"
#include "text/editing/text_selection.h"
#include "text/fields/embedded_fields.h"
#include "text/layout/text_drawing.h"
#include "text/packing/packed_text.h"

using namespace loom;

namespace {

// Unpacks the input into a text of its own and also inserts it into a sample text; whichever
// succeeds is drawn, edited and repacked here. Refused input skips that step, while characters
// lost in repacking abort. The style table stays open around both uses.
void exercise(TextObject& text) {
    const Rect box = text.textRect;
    const OwnedDc dc{Bitmap({64, 64})};
    // Brings the box's corner to the bitmap's origin, since a box far from 0,0 would otherwise
    // draw outside the 64 by 64 pixels.
    dcSetWindowOrg(dc, box.topLeft());
    textObjDrawInRect(text, dc);
    textObjHitTest(text, dc, box.center(), false, true);
    embedRefreshFields(text, {}, PigFieldMode::Nothing);
    textObjKey(text, dc, virtualKeyCode(VirtualKey::Down) | kKeyShift);
    textObjTypeChar(text, 'x');
    embedRefreshFields(text, {}, PigFieldMode::Source);
    textObjLayout(text);
    textObjDrawInRect(text, dc);
    if (textObjUnpack(textObjPack(text), kCourseFile)->text != text.text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    isolateTestEnvironment();
    const AlertRecorder alerts;
    const ByteView block(data, size);
    if (failed(txtStyleTableOpen(kCourseFile))) std::abort();

    // These passes write to the bytes, so they get a copy; the input must stay unchanged for the
    // unpacking below.
    Bytes changed = copyOf(block);
    textPackCheckHighChars(changed);
    textPackForEachRef(changed, kCourseFile, [](IconReference& reference) { return ++reference.subId != 0; });
    Swapper swapper(changed, SwapDirection::ToNative);
    static_cast<void>(textPackSwap(swapper));

    if (const OwnedText stored = textObjUnpack(block, kCourseFile)) exercise(*stored);
    const OwnedText target = sampleText("one\rtwo");
    // Positions 2 to 5 straddle the \r at index 3, so the insertion meets both paragraphs.
    textObjSetSelection(*target, {}, {2, 5});
    if (textObjInsertPacked(block, *target)) {
        textObjFixParaStyles(*target, {2, target->selection.end});
        exercise(*target);
    }
    txtStyleTableClose(kCourseFile);
    return 0;
}
