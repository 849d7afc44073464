// Reads the input as RTF, and checks that its characters survive being written and read again.

#include <cstdlib>

#include "storage/records/file_indexes.h"
#include "support/test_environment.h"
#include "text/rtf/rtf_reader.h"
#include "text/rtf/rtf_writer.h"

using namespace loom;

namespace {

// Parses RTF into a new text 400 wide, once for the input and once for the RTF written from that
// first text. Both passes run while the style table is open.
OwnedText read(std::string_view rtf) {
    constexpr Rect kFrame{0, 0, 400, kEndlessFrameBottom};
    OwnedText text = textObjCreate(kFrame, kFrame, kCourseFile);
    RtfReader(rtf, kFrame.width()).rtfReadPage(*text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    isolateTestEnvironment();
    if (failed(txtStyleTableOpen(kCourseFile))) std::abort();

    const OwnedText text = read(asText({data, size}));
    text->selection = text->all();
    // Longer texts skip the round trip. Only characters are compared, so a change in styles alone
    // does not abort.
    if (text->length() <= kMaxPageLength && read(textObjToRtf(*text))->text != text->text) std::abort();
    txtStyleTableClose(kCourseFile);
    return 0;
}
