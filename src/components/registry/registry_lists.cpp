// The lists of the registry's tree as a plug-in reads them: each folder, file and class dictionary holds,
// as an object value, the list of the dictionaries below it. A list reads the tree as it is at each call;
// a class's registrations may be changed through it, the folders' files and the files' classes only
// through the registry's own operations, which keep the modules and the class table in step.
#include <algorithm>
#include <new>

#include "components/core/core_state.h"
#include "components/registry/registry.h"

namespace loom {
namespace {

constexpr KovResult kAbsent = -1;

struct TreeList {
    KovList face;
    int32_t refs;
    Registry* registry;
    KovDictionary* owner;  ///< Holds the list; the list does not hold it.
    RegistryList level;
    KovAllocator* allocator;  ///< Whose block it is, so that a list already destroyed answers as a dead one.
};

TreeList& self(KovList* list) { return *reinterpret_cast<TreeList*>(list); }

KovResult listQuery(KovList*, const KovGuid*, void** out) {
    if (out) (void)clearModuleOut(out);
    return KOV_E_NO_INTERFACE;
}

int32_t listAddRef(KovList* list) { return ++self(list).refs; }

int32_t listRelease(KovList* list) {
    const int32_t refs = --self(list).refs;
    if (refs == 0) {
        KovAllocator* allocator = self(list).allocator;
        kovMarkDead(list);
        allocator->vtbl->Free(allocator, list);
    }
    return refs;
}

std::vector<KovDictionary*> members(KovList* list) {
    const TreeList& tree = self(list);
    return tree.registry->listMembers(tree.owner, tree.level);
}

/// The registrations that the list may change; null for a list of another level, or while a walk runs.
std::vector<KovPtr<KovDictionary>>* changeable(KovList* list) {
    TreeList& tree = self(list);
    if (tree.level != RegistryList::Registrations || tree.registry->isWalking()) return nullptr;
    RegClass* regClass = tree.registry->classOf(tree.owner);
    return regClass ? &regClass->registrations : nullptr;
}

KovResult listClear(KovList* list) {
    auto* registrations = changeable(list);
    if (!registrations) return KOV_E_WRONG_STATE;
    for (auto& reg : *registrations) dictDropObjects(reg.get());
    registrations->clear();
    return KOV_OK;
}

KovResult listAdd(KovList* list, KovDictionary* dict) {
    if (!dict) return KOV_E_BAD_ARGUMENT;
    auto* registrations = changeable(list);
    if (!registrations) return KOV_E_WRONG_STATE;
    // A dictionary is in one list at a time, and only the registry's own are read and written as such.
    if (!dictIsRegistrys(dict) || self(list).registry->isInTree(dict)) return KOV_E_BAD_ARGUMENT;
    registrations->insert(registrations->begin(), KovPtr<KovDictionary>::share(dict));
    return KOV_OK;
}

KovResult listReverse(KovList* list) {
    auto* registrations = changeable(list);
    if (!registrations) return KOV_E_WRONG_STATE;
    std::ranges::reverse(*registrations);
    return KOV_OK;
}

KovResult listRemove(KovList* list, KovDictionary* dict) {
    auto* registrations = changeable(list);
    if (!registrations) return KOV_E_WRONG_STATE;
    const auto found =
        std::ranges::find_if(*registrations, [&](const auto& reg) { return reg.get() == dict; });
    if (found == registrations->end()) return kAbsent;
    registrations->erase(found);
    return KOV_OK;
}

KovResult listIndexOf(KovList* list, KovDictionary* dict, int32_t* index) {
    const std::vector<KovDictionary*> all = members(list);
    const auto found = std::ranges::find(all, dict);
    const int32_t at = found == all.end() ? -1 : int32_t(found - all.begin());
    if (index) *index = at;
    return at < 0 ? kAbsent : KOV_OK;
}

/// Stands the iterator on a member and remembers the one after it, so that the member may be removed.
KovResult standOn(KovListIterator* at, const std::vector<KovDictionary*>& all, KovDictionary* member) {
    const auto found = std::ranges::find(all, member);
    at->current = found == all.end() ? nullptr : member;
    at->next = found == all.end() || found + 1 == all.end() ? nullptr : *(found + 1);
    return at->current ? KOV_OK : kAbsent;
}

KovResult listFirst(KovList* list, KovListIterator* at) {
    if (!at) return KOV_E_BAD_ARGUMENT;
    const std::vector<KovDictionary*> all = members(list);
    return standOn(at, all, all.empty() ? nullptr : all.front());
}

KovResult listNext(KovList* list, KovListIterator* at) {
    if (!at) return KOV_E_BAD_ARGUMENT;
    return standOn(at, members(list), at->next);
}

constexpr KovListVtbl kListMethods = {listQuery,   listAddRef, listRelease, listClear, listAdd,
                                      listReverse, listRemove, listIndexOf, listFirst, listNext};

constexpr std::string_view keyOf(RegistryList level) {
    switch (level) {
    case RegistryList::Files: return "_rt_FileDictList";
    case RegistryList::Classes: return "_rt_ZorbDictList";
    case RegistryList::Registrations: return "_rt_RegDictList";
    }
    return {};
}

}  // namespace

void Registry::giveList(KovDictionary* dict, RegistryList level) {
    const std::string_view key = keyOf(level);
    if (!dict || dictFind(dict, key)) return;
    KovAllocator* allocator = core_.allocator;
    void* block = allocator->vtbl->Alloc(allocator, int32_t(sizeof(TreeList)));
    if (!block) return;
    auto* list = new (block) TreeList{{&kListMethods}, 1, this, dict, level, allocator};
    KovList* face = &list->face;
    (void)dictSet(dict, KOV_DICT_OBJECT, &face, sizeof face, key);
    listRelease(face);  // The dictionary holds it now.
}

bool Registry::isInTree(KovDictionary* dict) const {
    if (fileOf(dict) || classOf(dict)) return true;
    for (const auto& folder : folders_) {
        if (folder->dict.get() == dict) return true;
        for (const auto& file : folder->files)
            for (const auto& regClass : file->classes)
                if (std::ranges::any_of(regClass->registrations,
                                        [&](const auto& reg) { return reg.get() == dict; }))
                    return true;
    }
    return false;
}

std::vector<KovDictionary*> Registry::listMembers(KovDictionary* owner, RegistryList level) const {
    std::vector<KovDictionary*> all;
    switch (level) {
    case RegistryList::Files:
        for (const auto& folder : folders_)
            if (folder->dict.get() == owner)
                for (const auto& file : folder->files) all.push_back(file->dict.get());
        break;
    case RegistryList::Classes:
        if (const RegFile* file = fileOf(owner))
            for (const auto& regClass : file->classes) all.push_back(regClass->dict.get());
        break;
    case RegistryList::Registrations:
        if (const RegClass* regClass = classOf(owner))
            for (const auto& reg : regClass->registrations) all.push_back(reg.get());
        break;
    }
    return all;
}

}  // namespace loom
