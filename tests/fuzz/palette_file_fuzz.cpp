// Reads the input as a palette file that a script names for its presentation: a RIFF palette or the colour
// table of a bitmap file. Whatever the file says, no more than 256 colours come of it, and reading it again
// gives the same colours.

#include <cstdlib>
#include <string_view>

#include "support/temp_folder.h"
#include "sysfuncs/drawing/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    static const TempFolder folder;
    const FileRef file =
        folder.write("fuzzed.pal", std::string_view(reinterpret_cast<const char*>(data), size));
    const Palette palette = sfPaletteLoad(file);
    if (palette.size() > 256) std::abort();
    const Palette again = sfPaletteLoad(file);
    if (again.size() != palette.size()) std::abort();
    for (size_t i = 0; i < palette.size(); ++i) {
        if (palette.entries()[i].red != again.entries()[i].red ||
            palette.entries()[i].green != again.entries()[i].green ||
            palette.entries()[i].blue != again.entries()[i].blue)
            std::abort();
    }
    return 0;
}
