#include "platform/system/shared_library.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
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

// A name is found only among what the library itself exports, not in the libraries that it needs.
TEST(SharedLibrary, ANameIsFoundOnlyInTheLibraryItself) {
    const Result<SharedLibrary> math = SharedLibrary::load(systemLibraryFolder() + "libm.so.6");
    ASSERT_TRUE(math);
    EXPECT_NE(math->find("sqrt"), nullptr);
    EXPECT_EQ(math->find("malloc"), nullptr);
    EXPECT_EQ(math->find("noSuchName"), nullptr);
}

namespace fs = std::filesystem;

// Code that another user could change or plant is not loaded: not from a file or folder that they may
// write, nor below a folder open to all unless its sticky bit keeps what its owners put there. The folder
// that holds it is told once.
TEST(SharedLibrary, ALibraryThatOthersMayChangeIsRefused) {
    const fs::path original = pathToHost(moduleFolder(ModuleFolder::Modules)).value() + "/undescribed.u32";
    const TempFolder folder;
    const fs::path open = fs::path(folder.hostPath("open"));
    const fs::path below = open / "below";
    fs::create_directories(below);
    for (const fs::path& place : {open, below}) fs::copy_file(original, place / "module.u32");
    std::vector<std::string> told;
    const UnsafeModuleListener before =
        setUnsafeModuleListener([&](const std::string& hostFolder) { told.push_back(hostFolder); });
    const auto loads = [](const fs::path& file) {
        const Result<SharedLibrary> loaded = SharedLibrary::load(file.string());
        EXPECT_TRUE(loaded || loaded.error() == Error::AccessDenied);
        return bool(loaded);
    };
    using enum fs::perms;
    constexpr fs::perms kOwners = owner_all | group_read | group_exec | others_read | others_exec;
    const struct {
        fs::perms folder;
        fs::perms file;
        bool loads;
    } cases[] = {
        {kOwners, owner_read | owner_write, true},
        {kOwners | others_write, owner_read | owner_write, false},
        {kOwners, owner_read | owner_write | others_write, false},
    };
    for (const auto& step : cases) {
        fs::permissions(open, step.folder);
        fs::permissions(open / "module.u32", step.file);
        EXPECT_EQ(loads(open / "module.u32"), step.loads) << int(step.folder) << " " << int(step.file);
    }
    fs::permissions(open, kOwners | others_write);
    EXPECT_FALSE(loads(below / "module.u32"));
    fs::permissions(open, kOwners | others_write | sticky_bit);
    EXPECT_TRUE(loads(below / "module.u32"));
    EXPECT_EQ(told, (std::vector<std::string>{open.string(), below.string()}));
    setUnsafeModuleListener(before);
}

// A module's text is read up to its terminator, even right before memory that cannot be read; one that
// runs into such memory, or starts there, is none.
TEST(SharedLibrary, AModulesTextIsReadOnlyWhereItCanBe) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    auto* pages = static_cast<char*>(
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    char* last = pages + page - 5;
    std::memcpy(last, "tail", 5);
    EXPECT_EQ(readModuleText(last), "tail");
    last[4] = '!';
    EXPECT_EQ(readModuleText(last), std::nullopt);
    EXPECT_EQ(readModuleText(pages + page), std::nullopt);
    EXPECT_EQ(readModuleText(last, 2), "ta");
    EXPECT_EQ(readModuleText(nullptr), std::nullopt);
    munmap(pages, 2 * page);
}

}  // namespace
}  // namespace loom
