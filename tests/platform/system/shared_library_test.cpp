#include "platform/system/shared_library.h"

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <vector>

#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "support/falling_code.h"
#include "support/guarded_pages.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

/// The bytes of a small library of the build.
std::string libraryBytes() {
    const std::string whole = pathToHost(moduleFolder(ModuleFolder::Modules)).value() + "/undescribed.u32";
    std::ifstream in(whole, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Loads the bytes as a library in the folder.
Result<SharedLibrary> loadBytes(const TempFolder& folder, std::string_view bytes) {
    const std::string path = folder.hostPath("library.u32");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
    return SharedLibrary::load(path);
}

void expectRefused(const TempFolder& folder, std::string_view bytes) {
    const Result<SharedLibrary> loaded = loadBytes(folder, bytes);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), Error::BadExecutable);
}

// A library cut off in its copy, as a broken download or a full disk leaves it, is refused when it is
// loaded, in place of a bus error when the program first touches what is missing.
TEST(SharedLibrary, ACutOffLibraryIsRefused) {
    const std::string bytes = libraryBytes();
    ASSERT_GT(bytes.size(), 2000u);
    TempFolder folder;
    // Its loaded segments end before 1900 bytes, its section table after them.
    for (const size_t length : {size_t(1850), size_t(1200), size_t(40), size_t(0)}) {
        SCOPED_TRACE(length);
        expectRefused(folder, std::string_view(bytes).substr(0, length));
    }
    EXPECT_TRUE(loadBytes(folder, bytes));
}

// What lies under a library's name but is no file, such as a pipe that nothing writes to, is refused at
// once; before, the program waited for the pipe's writer while it read the library's tables.
TEST(SharedLibrary, ANameThatIsNoFileIsRefusedWithoutWaiting) {
    TempFolder folder;
    const std::string pipe = folder.hostPath("pipe.u32");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.hostPath("folder.u32"));
    for (const std::string& path : {pipe, folder.hostPath("folder.u32")}) {
        SCOPED_TRACE(path);
        for (const LoadTrial trial : {LoadTrial::None, LoadTrial::Apart}) {
            std::future<Result<SharedLibrary>> loading =
                std::async(std::launch::async, [&] { return SharedLibrary::load(path, trial); });
            if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
                ADD_FAILURE() << "still waiting";
                // Writers that come and go let each wait end.
                while (loading.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) ::close(writer);
                }
            }
            const Result<SharedLibrary> loaded = loading.get();
            ASSERT_FALSE(loaded);
            EXPECT_EQ(loaded.error(), Error::BadExecutable);
        }
    }
}

// A library is looked into where it lies, however large its file: a terabyte of nothing after its end, as a
// sparse file has, loads as the library does. Before, its whole file was first read into memory.
TEST(SharedLibrary, ALibraryIsLookedIntoWithoutReadingItsWholeFile) {
    TempFolder folder;
    const std::string path = folder.hostPath("library.u32");
    const std::string bytes = libraryBytes();
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    constexpr uintmax_t kTerabyte = uintmax_t(1) << 40;
    std::filesystem::resize_file(path, kTerabyte);
    EXPECT_TRUE(SharedLibrary::load(path));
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

/// The object's segments.
std::vector<Elf64_Phdr> segmentsOf(const std::string& object) {
    Elf64_Ehdr header;
    std::memcpy(&header, object.data(), sizeof header);
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    std::memcpy(segments.data(), object.data() + header.e_phoff, segments.size() * sizeof(Elf64_Phdr));
    return segments;
}

/// The file offset at which a loaded address of the object lies.
uint64_t fileOffsetOf(const std::string& object, uint64_t address) {
    for (const Elf64_Phdr& segment : segmentsOf(object)) {
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
            address < segment.p_vaddr + segment.p_filesz)
            return segment.p_offset + (address - segment.p_vaddr);
    }
    ADD_FAILURE() << "no segment holds " << address;
    return 0;
}

/// The file offset of the dynamic entry of the tag.
uint64_t dynamicEntryOf(const std::string& object, int64_t tag) {
    for (const Elf64_Phdr& segment : segmentsOf(object)) {
        if (segment.p_type != PT_DYNAMIC) continue;
        for (uint64_t at = segment.p_offset; at < segment.p_offset + segment.p_filesz;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, object.data() + at, sizeof entry);
            if (entry.d_tag == tag) return at;
        }
    }
    ADD_FAILURE() << "no dynamic entry " << tag;
    return 0;
}

uint64_t wordAt(const std::string& object, uint64_t at) {
    uint64_t word;
    std::memcpy(&word, object.data() + at, sizeof word);
    return word;
}

void setWord(std::string& object, uint64_t at, uint64_t word) {
    std::memcpy(object.data() + at, &word, sizeof word);
}

// The system's loader follows the tables of an object as they are written. A library damaged in them, as
// a flipped bit leaves it, is refused, where the loader read or wrote outside the object, or called into
// nowhere, and the program died.
TEST(SharedLibrary, ALibraryWhoseLoaderTablesPointOutsideItIsRefused) {
    const std::string bytes = libraryBytes();
    constexpr uint64_t kFar = 0x7fff0000;
    const uint64_t relocations = fileOffsetOf(bytes, wordAt(bytes, dynamicEntryOf(bytes, DT_RELA) + 8));
    const auto initCall = [&] {
        const uint64_t list = wordAt(bytes, dynamicEntryOf(bytes, DT_INIT_ARRAY) + 8);
        for (uint64_t at = relocations;; at += sizeof(Elf64_Rela)) {
            if (wordAt(bytes, at) == list) return at + offsetof(Elf64_Rela, r_addend);
        }
    };
    const struct {
        const char* damage;
        uint64_t at;
        uint64_t word;
    } cases[] = {
        {"strings far away", dynamicEntryOf(bytes, DT_STRTAB) + 8, kFar},
        {"a relocation writing far away", relocations + offsetof(Elf64_Rela, r_offset), kFar},
        {"no size of a relocation", dynamicEntryOf(bytes, DT_RELAENT), DT_DEBUG},
        {"a start function far away", initCall(), kFar},
    };
    TempFolder folder;
    for (const auto& step : cases) {
        SCOPED_TRACE(step.damage);
        std::string damaged = bytes;
        setWord(damaged, step.at, step.word);
        expectRefused(folder, damaged);
    }
    EXPECT_TRUE(loadBytes(folder, bytes));
}

// The code that runs as a library loads or unloads cannot be told sound without running it. A library of
// the kind that courses bring is first tried in a child of the program: one whose start or end code is
// damaged is refused, where it took the program with it.
TEST(SharedLibrary, ALibraryTriedApartWhoseStartOrEndCodeFallsIsRefused) {
    const std::string bytes = libraryBytes();
    TempFolder folder;
    for (const int64_t list : {DT_INIT_ARRAY, DT_FINI_ARRAY}) {
        SCOPED_TRACE(list);
        const std::string damaged = withFallingCode(bytes, list);
        ASSERT_NE(damaged, bytes);
        const std::string path = folder.hostPath(list == DT_INIT_ARRAY ? "start.u32" : "end.u32");
        std::ofstream(path, std::ios::binary).write(damaged.data(), std::streamsize(damaged.size()));
        const Result<SharedLibrary> loaded = SharedLibrary::load(path, LoadTrial::Apart);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error(), Error::BadExecutable);
        // Asked again, as a piece that calls the library's function again asks, it is refused without
        // another trial, which waits up to half a minute for a start that never ends.
        const size_t trialsBefore = libraryTrialsForTesting();
        EXPECT_EQ(SharedLibrary::load(path, LoadTrial::Apart).error(), Error::BadExecutable);
        EXPECT_EQ(libraryTrialsForTesting(), trialsBefore);
        // Mended, it is tried afresh; the time of the change tells it, also within the clock's last tick.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        std::filesystem::last_write_time(path,
                                         std::filesystem::last_write_time(path) + std::chrono::seconds(1));
        EXPECT_TRUE(SharedLibrary::load(path, LoadTrial::Apart));
        EXPECT_EQ(libraryTrialsForTesting(), trialsBefore + 1);
    }
    const std::string sound = folder.hostPath("sound.u32");
    std::ofstream(sound, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    EXPECT_TRUE(SharedLibrary::load(sound, LoadTrial::Apart));
}

/// The file offset of a field of the object's program header of the type.
uint64_t segmentFieldOf(const std::string& object, uint32_t type, size_t field) {
    const std::vector<Elf64_Phdr> segments = segmentsOf(object);
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].p_type == type) return sizeof(Elf64_Ehdr) + i * sizeof(Elf64_Phdr) + field;
    }
    ADD_FAILURE() << "no segment of type " << type;
    return 0;
}

// The loader also reads the program header table and the property notes where the object says they are
// mapped, reads every table through the size that the dynamic section gives for it, reads the tables from
// memory that may be read, runs what the file holds as code, and reads the version of a symbol after the
// relocations before have written. A library damaged in any of these killed the program as it loaded or
// unloaded it.
TEST(SharedLibrary, ALibraryThatTheLoaderWouldReadWronglyIsRefused) {
    const std::string bytes = libraryBytes();
    constexpr uint64_t kFar = 0x7fff0000;
    const auto field = [&](uint32_t type, size_t offset) { return segmentFieldOf(bytes, type, offset); };
    const auto loadField = [&](uint32_t flags, size_t offset) {
        const std::vector<Elf64_Phdr> segments = segmentsOf(bytes);
        for (size_t i = 0; i < segments.size(); ++i) {
            if (segments[i].p_type == PT_LOAD && segments[i].p_flags == flags)
                return sizeof(Elf64_Ehdr) + i * sizeof(Elf64_Phdr) + offset;
        }
        ADD_FAILURE() << "no segment with flags " << flags;
        return size_t(0);
    };
    const uint64_t noteType = field(PT_NOTE, offsetof(Elf64_Phdr, p_type));
    const uint64_t noteAddress = field(PT_NOTE, offsetof(Elf64_Phdr, p_vaddr));
    const uint64_t noteAlign = field(PT_NOTE, offsetof(Elf64_Phdr, p_align));
    const uint64_t flagsWord = loadField(PF_R, offsetof(Elf64_Phdr, p_type));
    const auto tagOf = [&](int64_t tag) { return dynamicEntryOf(bytes, tag); };
    // The versions moved onto the first place that a relocation writes.
    const uint64_t relocations = fileOffsetOf(bytes, wordAt(bytes, tagOf(DT_RELA) + 8));
    const uint64_t written = wordAt(bytes, relocations + offsetof(Elf64_Rela, r_offset));
    const bool versioned = [&] {
        for (const Elf64_Phdr& segment : segmentsOf(bytes)) {
            if (segment.p_type != PT_DYNAMIC) continue;
            for (uint64_t at = segment.p_offset; at < segment.p_offset + segment.p_filesz;
                 at += sizeof(Elf64_Dyn)) {
                if (int64_t(wordAt(bytes, at)) == DT_VERSYM) return true;
            }
        }
        return false;
    }();
    const uint64_t versions = versioned ? tagOf(DT_VERSYM) : tagOf(DT_INIT_ARRAY);
    const struct {
        const char* damage;
        std::vector<std::pair<uint64_t, uint64_t>> words;
    } cases[] = {
        {"the header table far away", {{field(PT_PHDR, offsetof(Elf64_Phdr, p_vaddr)), kFar}}},
        {"notes of properties far away", {{noteAlign, 8}, {noteAddress, kFar}}},
        {"properties far away",
         {{noteAlign, 8},
          {noteAddress, kFar},
          {noteType, (wordAt(bytes, noteType) >> 32 << 32) | PT_GNU_PROPERTY}}},
        {"a start list without its size", {{tagOf(DT_INIT_ARRAYSZ), DT_SYMBOLIC}}},
        {"an end list without its size", {{tagOf(DT_FINI_ARRAYSZ), DT_SYMBOLIC}}},
        {"no strings", {{tagOf(DT_STRTAB), DT_SYMBOLIC}}},
        {"the tables where nothing may be read", {{flagsWord, wordAt(bytes, flagsWord) & UINT32_MAX}}},
        {"code that the file does not hold", {{loadField(PF_R | PF_X, offsetof(Elf64_Phdr, p_filesz)), 0}}},
        {"versions where relocations write", {{versions, DT_VERSYM}, {versions + 8, written}}},
    };
    TempFolder folder;
    for (const auto& step : cases) {
        SCOPED_TRACE(step.damage);
        std::string damaged = bytes;
        for (const auto& [at, word] : step.words) setWord(damaged, at, word);
        expectRefused(folder, damaged);
    }
    // A library with procedure links, which names versions of the symbols it needs: without the table of
    // the links, without their kind, or without the table of its symbols' versions.
    const std::string plugin = [] {
        std::ifstream in(pathToHost(moduleFolder(ModuleFolder::Plugins)).value() + "/Probe.z32",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const int64_t lacking : {DT_JMPREL, DT_PLTREL, DT_VERSYM}) {
        SCOPED_TRACE(lacking);
        std::string damaged = plugin;
        setWord(damaged, dynamicEntryOf(plugin, lacking), DT_SYMBOLIC);
        expectRefused(folder, damaged);
    }
    // Notes that the loader does not read may lie anywhere.
    std::string farNotes = bytes;
    setWord(farNotes, noteAddress, kFar);
    EXPECT_TRUE(loadBytes(folder, farNotes));
}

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
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(1, PROT_NONE));
    char* last = pages.endOf(0, 5);
    std::memcpy(last, "tail", 5);
    EXPECT_EQ(readModuleText(last), "tail");
    last[4] = '!';
    EXPECT_EQ(readModuleText(last), std::nullopt);
    EXPECT_EQ(readModuleText(pages.page(1)), std::nullopt);
    EXPECT_EQ(readModuleText(last, 2), "ta");
    EXPECT_EQ(readModuleText(nullptr), std::nullopt);
}

// A module's buffer is written where it may be; one that runs into a page that may only be read, or none
// at all, is refused.
TEST(SharedLibrary, AModulesBufferIsWrittenOnlyWhereItCanBe) {
    const GuardedPages pages(3);
    ASSERT_TRUE(pages.made() && pages.protect(1, PROT_READ) && pages.protect(2, PROT_NONE));
    char* last = pages.endOf(0, 4);
    EXPECT_TRUE(writeModuleBytes(last, "tail", 4));
    EXPECT_EQ(std::string(last, 4), "tail");
    EXPECT_FALSE(writeModuleBytes(last, "tails", 5));
    EXPECT_FALSE(writeModuleBytes(pages.page(1), "x", 1));
    EXPECT_EQ(*pages.page(1), 0);
    EXPECT_FALSE(writeModuleBytes(pages.page(2), "x", 1));
    EXPECT_FALSE(writeModuleBytes(nullptr, "x", 1));
    EXPECT_TRUE(writeModuleBytes(nullptr, "x", 0));
}

// Bytes that a module lends are readable when every page they touch is, whatever their length.
TEST(SharedLibrary, AModulesBytesAreReadableOnlyWhereEveryPageIs) {
    const size_t page = GuardedPages::size();
    const size_t pages = 1100;  // more pages than one batch of the probe
    const GuardedPages guarded(pages + 1);
    ASSERT_TRUE(guarded.made() && guarded.protect(pages, PROT_NONE));
    char* memory = guarded.page(0);
    EXPECT_TRUE(moduleBytesReadable(memory + 3, pages * page - 3));
    EXPECT_TRUE(moduleBytesReadable(memory + page - 1, 2));
    EXPECT_FALSE(moduleBytesReadable(memory + 3, pages * page - 2));
    EXPECT_FALSE(moduleBytesReadable(memory + pages * page, 1));
    ASSERT_TRUE(guarded.protect(700, PROT_NONE));
    EXPECT_FALSE(moduleBytesReadable(memory, pages * page));
    EXPECT_TRUE(moduleBytesReadable(memory, 700 * page));
    EXPECT_FALSE(moduleBytesReadable(nullptr, 1));
    EXPECT_FALSE(moduleBytesReadable(memory, SIZE_MAX));
    EXPECT_TRUE(moduleBytesReadable(nullptr, 0));
}

}  // namespace
}  // namespace loom
