// Damages a small library of the build as a disk or a download may, and asks whether the tables that the
// system's loader follows lie where the library maps them. The input is a list of edits: a place in the
// library and a byte to put there, or the order to cut the library there. The answer may be either, but the
// question ends, and the library as it was built holds its tables in place.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/base/bytes.h"
#include "platform/system/elf_tables.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

constexpr uint8_t kCut = 0xFF;

struct Session {
    std::string library = [] {
        const std::string path =
            pathToHost(moduleFolder(ModuleFolder::Modules)).value_or("") + "/undescribed.u32";
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    TempFolder folder;
    std::string path = folder.hostPath("library.u32");
};

/// Each edit is an order, a place, and the byte that the order puts there.
void applyEdits(std::string& library, ByteReader& in) {
    while (in.remaining() >= 4 && !library.empty()) {
        const uint8_t order = in.u8();
        const size_t place = in.u16() % library.size();
        const uint8_t value = in.u8();
        if (order == kCut) {
            library.resize(place);
        } else {
            // The order's low bits put the byte a little further, in the tables' wider fields.
            library[(place + (order & 7)) % library.size()] = char(value);
        }
    }
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    static Session session;
    if (session.library.size() < 1000) std::abort();
    std::string library = session.library;
    ByteReader edits({data, size});
    applyEdits(library, edits);
    std::ofstream(session.path, std::ios::binary | std::ios::trunc)
        .write(library.data(), std::streamsize(library.size()));
    if (!elfTablesInPlace(session.path) && size == 0) std::abort();
    return 0;
}
