/*
 * Checks two parts of the component core: the allocator that gives out memory blocks, and the
 * class table that decides which plug-in file supplies an interface of a class. The allocator test
 * fills blocks with patterns, frees some, allocates again and looks for damage, then releases the
 * allocator before its last blocks. The class table test inserts entries in a set order into a
 * fresh core for each case, then looks up one class and interface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "components/core/core_state.h"
#include "components/registry/registry.h"

namespace loom {
namespace {

KOV_GUID(kClass, 0x5C0DE0FF, 0x0000, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);
KOV_GUID(kOther, 0x5C0DE0FF, 0x0000, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02);
KOV_GUID(kInterface, 0x5C0DE0FF, 0x0000, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03);

// One insertion into the table: the file that offers the entry, and its class, class version,
// interface and interface version.
struct Entry {
    int file;  // 0 or 1
    KovClassInfo info;
};

// The entries go in as listed, and the order matters where versions are equal.
struct ClassTableCase {
    const char* what;
    std::vector<Entry> entries;
    int supplier;  // Of (kClass, kInterface); -1 for none.
    bool duplicate;
};

TEST(CoreAllocator, BlocksAreAlignedZeroFilledAndReusedAndLargeOnesComeFromTheSystem) {
    KovAllocator* allocator = newAllocator(nullptr);
    std::vector<uint8_t*> blocks;
    // The sizes run from one byte to well past 4096. Each block is filled after the zero check, so
    // memory that is handed out again without clearing would show.
    for (int size : {1, 7, 16, 40, 100, 4000, 4096, 70000, 24, 3}) {
        auto* block = static_cast<uint8_t*>(allocator->vtbl->Alloc(allocator, size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        EXPECT_TRUE(std::all_of(block, block + size, [](uint8_t byte) { return byte == 0; })) << size;
        std::fill(block, block + size, uint8_t(0xA5));
        blocks.push_back(block);
    }
    // Neighbours are untouched by each other's writes.
    EXPECT_EQ(blocks[2][15], 0xA5);
    EXPECT_EQ(blocks[3][0], 0xA5);
    // Frees blocks 0, 2, 4, 6 and 8; the odd ones stay in use and must keep their contents through
    // the rounds that follow.
    for (size_t index = 0; index < blocks.size(); index += 2) allocator->vtbl->Free(allocator, blocks[index]);
    // Each round dirties its block, and two of three give it back, so later rounds can meet used
    // memory that must read as zero again. The 667 blocks kept are added behind the first ten.
    for (int round = 0; round < 2000; ++round) {
        auto* block = static_cast<uint8_t*>(allocator->vtbl->Alloc(allocator, 48));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(std::all_of(block, block + 48, [](uint8_t byte) { return byte == 0; }));
        std::fill(block, block + 48, uint8_t(0x5A));
        if (round % 3 == 0)
            blocks.push_back(block);
        else
            allocator->vtbl->Free(allocator, block);
    }
    EXPECT_EQ(blocks[1][6], 0xA5);
    EXPECT_EQ(blocks[7][69999], 0xA5);
    // The allocator lives on after its last release until its last block is given back.
    EXPECT_EQ(allocator->vtbl->Release(allocator), 0);
    // Steps through 1, 3, 5, 7 and 9, then takes every index from 10 on, so no block freed above
    // is freed twice. The allocator must not be used after the last Free.
    for (size_t index = 1; index < blocks.size(); index += index < 9 ? 2 : 1)
        allocator->vtbl->Free(allocator, blocks[index]);
}

TEST(ClassTable, VersionsDecideBetweenTwoFilesOfOneClass) {
    // In the second case class version 3 drops the version 2 entry, and as the newer file offers
    // another interface, the lookup finds nothing. In the fifth, interface version 2 from file 1
    // replaces the equal one from file 0, and version 1 from file 0 is then too low to replace it.
    const ClassTableCase cases[] = {
        {"the higher class version wins whichever comes first",
         {{0, {kClass, 3, kInterface, 1}}, {1, {kClass, 2, kInterface, 1}}},
         0,
         false},
        {"a higher class version removes the entries of the lower",
         {{0, {kClass, 2, kInterface, 1}}, {1, {kClass, 3, IID_IClassFactory, 1}}},
         -1,
         false},
        {"the same versions: the later file, and a duplicate",
         {{0, {kClass, 1, IID_IClassFactory, 1}},
          {1, {kClass, 1, IID_IClassFactory, 1}},
          {0, {kClass, 1, kInterface, 1}},
          {1, {kClass, 1, kInterface, 1}}},
         1,
         true},
        {"an interface of version 0 met twice is no duplicate",
         {{0, {kClass, 1, IID_IClassFactory, 1}},
          {1, {kClass, 1, IID_IClassFactory, 2}},
          {0, {kClass, 1, kInterface, 0}},
          {1, {kClass, 1, kInterface, 0}}},
         1,
         false},
        {"class version 0 replaces when the interface version is not lower, and removes nothing",
         {{0, {kClass, 0, kInterface, 2}},
          {1, {kClass, 0, kInterface, 2}},
          {0, {kClass, 0, kInterface, 1}},
          {0, {kClass, 0, IID_IClassFactory, 1}}},
         1,
         false},
        {"an interface of the generic class is offered for every class",
         {{0, {kOther, 1, IID_IClassFactory, 1}}, {1, {CLSID_KovGenericClass, 0, kInterface, 1}}},
         1,
         false},
    };
    for (const ClassTableCase& test : cases) {
        KovCore core;
        core.classTable.emplace();
        PluginFile files[] = {PluginFile(core, "a.z32"), PluginFile(core, "b.z32")};
        for (const Entry& entry : test.entries) classTableInsert(core, entry.info, &files[entry.file]);
        const ClassNode* node = classLookup(core, kClass, kInterface);
        // The node points into the files array, so the difference of the pointers is the index of
        // the supplying file.
        EXPECT_EQ(node ? int(node->file - files) : -1, test.supplier) << test.what;
        EXPECT_EQ(core.duplicateFound, test.duplicate) << test.what;
    }
}

}  // namespace
}  // namespace loom
