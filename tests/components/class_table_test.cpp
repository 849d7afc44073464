#include <gtest/gtest.h>

#include "components/core/core_state.h"
#include "components/registry/registry.h"

namespace loom {
namespace {

KOV_GUID(kClass, 0x5C0DE0FF, 0x0000, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01);
KOV_GUID(kOther, 0x5C0DE0FF, 0x0000, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02);
KOV_GUID(kInterface, 0x5C0DE0FF, 0x0000, 0x4000, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03);

struct Entry {
    int file;  // 0 or 1
    KovClassInfo info;
};

struct ClassTableCase {
    const char* what;
    std::vector<Entry> entries;
    int supplier;  // Of (kClass, kInterface); -1 for none.
    bool duplicate;
};

TEST(ClassTable, VersionsDecideBetweenTwoFilesOfOneClass) {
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
        EXPECT_EQ(node ? int(node->file - files) : -1, test.supplier) << test.what;
        EXPECT_EQ(core.duplicateFound, test.duplicate) << test.what;
    }
}

}  // namespace
}  // namespace loom
