#include "platform/system/shared_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

// A library cut off in its copy, as a broken download or a full disk leaves it, is refused when it is
// loaded, in place of a bus error when the program first touches what is missing.
TEST(SharedLibrary, ACutOffLibraryIsRefused) {
    const std::string whole = pathToHost(moduleFolder(ModuleFolder::Modules)).value() + "/undescribed.u32";
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 2000u);
    TempFolder folder;
    // Its loaded segments end before 1900 bytes, its section table after them.
    for (const size_t length : {size_t(1850), size_t(1200), size_t(40), size_t(0)}) {
        SCOPED_TRACE(length);
        const std::string cut = folder.hostPath("cut.u32");
        std::ofstream(cut, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(length));
        const Result<SharedLibrary> loaded = SharedLibrary::load(cut);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), Error::BadExecutable);
    }
    const std::string copy = folder.hostPath("copy.u32");
    std::ofstream(copy, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    EXPECT_TRUE(SharedLibrary::load(copy));
}

}  // namespace
}  // namespace loom
