/*
 * Lets host code walk the registrations of the plug-in folders and read typed values from their
 * dictionaries. The walks all go through the callback form, which calls the registry's scanFolder
 * for each folder; the function form and the list by interface are layers on top of it. The
 * readers turn a null dictionary, a missing key and a value of another type into the same empty
 * answer.
 */
#include "components/registry/registrations.h"

#include "components/core/core_state.h"
#include "components/registry/folder_walk.h"
#include "components/registry/registry.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/system/machine.h"

namespace loom {
namespace {

constexpr int kOtherCategoryText = 8016;

const DictValue* valueOf(KovDictionary* dict, std::string_view key, int type) {
    if (!dict) return nullptr;
    const DictValue* value = dictFind(dict, key);
    return value && value->type == type ? value : nullptr;
}

}  // namespace

std::optional<std::string> kovPluginFolder(PluginFolders which) {
    if (which == PluginFolders::Second) return std::nullopt;
    return moduleFolder(ModuleFolder::Plugins);
}

KovResult kovForEachRegistration(KovScanFn fn, void* user, PluginFolders folders) {
    KovRegistry* registry = kovHostRegistry();
    if (!registry) return KOV_OK;
    for (const PluginFolders which : {PluginFolders::Second, PluginFolders::Main}) {
        // The enum values are bits: Both (0x03) matches each of the two, while Main (0x01) &
        // Second (0x02) is 0 and skips the second.
        if (!(uint8_t(folders) & uint8_t(which))) continue;
        // The scan's result is dropped, so a callback that stops one folder's walk does not keep
        // the next folder from being walked.
        if (const std::optional<std::string> folder = kovPluginFolder(which))
            (void)Registry::from(registry)->scanFolder(*folder, kPluginFolderDepth, fn, user);
    }
    return KOV_OK;
}

// The function's address travels through the walk as the user pointer, which holds because the
// walk ends before this call returns.
void kovForEachRegistration(const std::function<void(const Registration&)>& fn, PluginFolders folders) {
    auto each = [](KovDictionary* file, const char* path, uint32_t, uint32_t, int32_t,
                   KovDictionary* classDict, KovDictionary* reg, const KovGuid* classId, const KovGuid* iid,
                   void* user) -> KovResult {
        (*static_cast<const std::function<void(const Registration&)>*>(user))(
            {file, classDict, reg, path ? path : "", *classId, *iid});
        return KOV_OK;
    };
    (void)kovForEachRegistration(each, const_cast<std::function<void(const Registration&)>*>(&fn), folders);
}

// The dictionaries in the result are plain pointers without a reference: they last only while the
// registry, or someone else, holds them.
std::vector<Registration> kovRegistrationsOf(const KovGuid& iid, PluginFolders folders) {
    std::vector<Registration> found;
    kovForEachRegistration(
        [&](const Registration& reg) {
            if (reg.iid == iid) found.push_back(reg);
        },
        folders);
    return found;
}

std::optional<std::string> kovRegText(KovDictionary* dict, std::string_view key) {
    const DictValue* value = valueOf(dict, key, KOV_DICT_TEXT);
    if (!value || value->bytes.empty()) return std::nullopt;
    // The stored length includes the terminator: "abc" is kept as 4 bytes and read back as 3
    // characters.
    return std::string(reinterpret_cast<const char*>(value->bytes.data()), value->bytes.size() - 1);
}

std::optional<std::string> kovRegMenuText(KovDictionary* dict, std::string_view key) {
    std::optional<std::string> text = kovRegText(dict, key);
    // A character that would cross the limit goes as a whole: 62 bytes followed by a three-byte
    // character leave 62.
    if (text) text->resize(strFitBytes(*text, kLongestRegMenuText));
    return text;
}

std::string kovRegMenuCategory(KovDictionary* reg) {
    std::string category = kovRegMenuText(reg, regkey::kDisplayCategory).value_or("");
    return category.empty() ? strLoadText(kOtherCategoryText) : category;
}

std::optional<int32_t> kovRegInt(KovDictionary* dict, std::string_view key) {
    return dict ? dictGetInt32(dict, key) : std::nullopt;
}

std::optional<bool> kovRegFlag(KovDictionary* dict, std::string_view key) {
    const DictValue* value = valueOf(dict, key, KOV_DICT_FLAG);
    if (!value || value->bytes.empty()) return std::nullopt;
    return value->bytes[0] != 0;
}

std::optional<KovGuid> kovRegGuid(KovDictionary* dict, std::string_view key) {
    return dict ? dictGetGuid(dict, key) : std::nullopt;
}

std::optional<std::vector<uint8_t>> kovRegBytes(KovDictionary* dict, std::string_view key) {
    const DictValue* value = valueOf(dict, key, KOV_DICT_BYTES);
    // An empty value comes back as an empty vector, not as none, unlike an empty text or flag.
    if (!value) return std::nullopt;
    return value->bytes;
}

KovResult kovRegCreateInstance(KovDictionary* reg, const KovGuid* iid, void** out) {
    KovRegistry* registry = kovHostRegistry();
    if (!registry) {
        // The registry clears the result itself, so this covers only the case where there is none
        // to ask.
        if (out) *out = nullptr;
        return KOV_E_WRONG_STATE;
    }
    return Registry::from(registry)->createInstance(reg, iid, out);
}

}  // namespace loom
