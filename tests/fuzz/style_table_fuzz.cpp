// Reads the input as a stored style table, as pasted styles and as a font map file.

#include <cstdlib>

#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "support/test_environment.h"
#include "text/fonts/font_map_file.h"
#include "text/styles/style_merging.h"
#include "text/styles/style_record.h"

using namespace loom;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    isolateTestEnvironment();
    const AlertRecorder alerts;
    const ByteView block(data, size);

    fontmapLoadText(asText(block), "fuzz", FontMapLoading::Replace);
    // The swap gets a copy because the input is const and is still to be read as a table below.
    Bytes foreign = copyOf(block);
    Swapper swapper(foreign, SwapDirection::ToNative);
    static_cast<void>(txtStyleTableSwap(swapper));

    if (!failed(txtStyleTableRead(kCourseFile, block))) {
        static_cast<void>(txtStyleReadBlock(block, kCourseFile));
        for (const TextStyleId id : txtStylesOf(kCourseFile))
            txtStyleTextWidth(txtStyleLock(id), txtStyleName(id));
        // Whatever table was accepted must pack into bytes that read again, while a refusal of the
        // raw input is an ordinary outcome.
        if (failed(txtStyleTableRead(kCourseFile, txtStylePackTable(kCourseFile)))) std::abort();
    }
    fontmapText();
    // Runs for a refused block too, since the next input is read into the same course file in this
    // process.
    txtStyleTableClose(kCourseFile);
    return 0;
}
