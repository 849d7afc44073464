#pragma once

// Finding plug-ins of a kind: walking the registrations of the plug-in folders and reading their values.

#include <courseloom/plugin.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/enums.h"

namespace loom {

/// Which plug-in folders a walk covers. The program has one; the second is never there.
enum class PluginFolders : uint8_t {
    Main = 0x01,
    Second = 0x02,
    Both = 0x03,
};

/// The folder of plug-ins that a walk covers; none for the second, which this program does not have.
std::optional<std::string> kovPluginFolder(PluginFolders which);

/// One registration met in a walk: the class's registry dictionaries and its identifiers.
struct Registration {
    KovDictionary* file = nullptr;
    KovDictionary* classDict = nullptr;
    KovDictionary* reg = nullptr;
    std::string path;  ///< Of the plug-in file, in the drive form.
    KovGuid classId{};
    KovGuid iid{};
};

/// Calls `fn` for every registration of every plug-in in the folders, the second folder first. A walk
/// never stops early: an unknown file is skipped.
void kovForEachRegistration(const std::function<void(const Registration&)>& fn,
                            PluginFolders folders = PluginFolders::Both);

/// The same with the registry's own callback, whose non-zero answer ends the walk of that folder.
KovResult kovForEachRegistration(KovScanFn fn, void* user, PluginFolders folders);

/// The registrations of one interface.
std::vector<Registration> kovRegistrationsOf(const KovGuid& iid, PluginFolders folders = PluginFolders::Both);

/// Values of a registration (or any registry dictionary) by name; none when absent or of another type.
std::optional<std::string> kovRegText(KovDictionary* dict, std::string_view key);
std::optional<int32_t> kovRegInt(KovDictionary* dict, std::string_view key);
std::optional<bool> kovRegFlag(KovDictionary* dict, std::string_view key);
std::optional<KovGuid> kovRegGuid(KovDictionary* dict, std::string_view key);
std::optional<std::vector<uint8_t>> kovRegBytes(KovDictionary* dict, std::string_view key);

/// The most that a menu shows of a registration's "displayNameString" or "displayCategoryString".
inline constexpr size_t kLongestRegMenuText = 64;
/// Such a text, cut to `kLongestRegMenuText` bytes of whole characters; none when absent.
std::optional<std::string> kovRegMenuText(KovDictionary* dict, std::string_view key);
/// The submenu that a plug-in menu lists a registration under: its "displayCategoryString" as a menu text,
/// or "Other" when it names none or an empty one.
std::string kovRegMenuCategory(KovDictionary* reg);

/// A new instance of the registration's class, through `iid` or else its registered interface.
KovResult kovRegCreateInstance(KovDictionary* reg, const KovGuid* iid, void** out);

}  // namespace loom
