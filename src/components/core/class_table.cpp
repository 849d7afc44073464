// The class table: which module supplies each (class, interface). Of two modules that offer one class, the
// higher class version wins whole; within one version the later entry of an interface wins unless its
// interface version is lower. A class met twice in the same versions is a duplicate.
#include <algorithm>

#include "components/core/core_state.h"

namespace loom {

void classTableInsert(KovCore& core, const KovClassInfo& entry, PluginFile* file) {
    std::vector<ClassNode>& table = *core.classTable;
    bool duplicate = false;
    if (entry.classVersion != 0) {
        for (const ClassNode& node : table) {
            if (node.entry.classVersion == 0 || !(node.entry.classId == entry.classId)) continue;
            if (entry.classVersion < node.entry.classVersion) return;
            if (entry.classVersion == node.entry.classVersion && entry.interfaceId == IID_IClassFactory &&
                node.entry.interfaceId == IID_IClassFactory &&
                entry.interfaceVersion == node.entry.interfaceVersion)
                duplicate = true;
        }
        std::erase_if(table, [&](const ClassNode& node) {
            return node.entry.classVersion != 0 && node.entry.classId == entry.classId &&
                   node.entry.classVersion < entry.classVersion;
        });
    }
    const auto same = std::find_if(table.begin(), table.end(), [&](const ClassNode& node) {
        return node.entry.classId == entry.classId && node.entry.interfaceId == entry.interfaceId;
    });
    if (same == table.end()) {
        table.push_back({entry, file});
    } else if (entry.classVersion >= same->entry.classVersion &&
               entry.interfaceVersion >= same->entry.interfaceVersion) {
        if (entry.classVersion != 0 && entry.interfaceVersion != 0 &&
            entry.classVersion == same->entry.classVersion &&
            entry.interfaceVersion == same->entry.interfaceVersion)
            duplicate = true;
        *same = {entry, file};
    }
    if (duplicate) core.duplicateFound = true;
}

const ClassNode* classLookup(const KovCore& core, const KovGuid& classId, const KovGuid& iid) {
    if (!core.classTable) return nullptr;
    const ClassNode* generic = nullptr;
    for (const ClassNode& node : *core.classTable) {
        if (!(node.entry.interfaceId == iid)) continue;
        if (node.entry.classId == classId) return &node;
        if (node.entry.classId == CLSID_KovGenericClass) generic = &node;
    }
    return generic;
}

int32_t kovInterfaceVersion(const KovGuid& classId, const KovGuid& iid) {
    const KovCore* core = kovHostCore();
    const ClassNode* node = core ? classLookup(*core, classId, iid) : nullptr;
    return node && node->entry.classId == classId ? node->entry.interfaceVersion : 0;
}

}  // namespace loom
