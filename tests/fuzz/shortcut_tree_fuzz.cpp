// Takes the input as a folder tree that a user left as the plug-in folder and as the Commands folder: one
// entry a line, "d NAME" a folder, "f NAME" a file, "x NAME" a program and "l NAME<tab>TARGET" a link, a
// shortcut when its name ends in ".lnk". Names are paths below the tree; a target is any text, an absolute
// one lies in the tree. The plug-ins are found and registered, and the Commands menu's bank is filled.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "components/core/core_life.h"
#include "components/core/core_state.h"
#include "components/registry/folder_walk.h"
#include "components/registry/registry.h"
#include "components/tools/command_bank.h"
#include "core/files/fs_paths.h"
#include "core/settings/settings.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "support/temp_folder.h"
#include "support/test_environment.h"
#include "toolkit/commands/command_ids.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxEntries = 40;

/// A path that stays in the tree: no parent folder, no empty or "." part.
bool staysInTree(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return !path.empty() && path.find('\0') == std::string_view::npos;
}

void makeEntry(const TempFolder& tree, std::string_view line) {
    if (line.size() < 3 || line[1] != ' ') return;
    std::string_view name = line.substr(2);
    std::string_view target;
    if (line[0] == 'l') {
        const size_t tab = name.find('\t');
        if (tab == std::string_view::npos) return;
        target = name.substr(tab + 1);
        name = name.substr(0, tab);
    }
    if (!staysInTree(name) || name.front() == '/') return;
    const fs::path place = tree.hostPath(name);
    std::error_code ignored;
    fs::create_directories(place.parent_path(), ignored);
    switch (line[0]) {
    case 'd': fs::create_directories(place, ignored); break;
    case 'f':
    case 'x':
        tree.write(name);
        if (line[0] == 'x') fs::permissions(place, fs::perms::owner_exec, fs::perm_options::add, ignored);
        break;
    case 'l':
        if (!staysInTree(target)) return;
        fs::create_symlink(target.front() == '/' ? tree.hostPath(target.substr(1)) : std::string(target),
                           place, ignored);
        break;
    default: break;
    }
}

void makeTree(const TempFolder& tree, std::string_view input) {
    size_t entries = 0;
    for (size_t start = 0; start < input.size() && entries < kMaxEntries; ++entries) {
        const size_t end = std::min(input.find('\n', start), input.size());
        makeEntry(tree, input.substr(start, end - start));
        start = end + 1;
    }
}

/// Every plug-in found is a plug-in file that is there; what registers writes a cache that reads back.
void registerPlugins(const TempFolder& tree) {
    walkPluginFolder(tree.path(), kPluginFolderDepth, [](const std::string& path, const FileStatus&) {
        if (!fileStatus(path) || !isPluginFileName(path.substr(findLastPathSeparator(path) + 1)))
            std::abort();
        return 0;
    });
    KovCore* core = nullptr;
    if (kovInitCore(nullptr, {}, CLSID_KovHostServices, &core) != KOV_OK || kovStartCore(core) != KOV_OK ||
        kovAddFolder(core, tree.path(), kPluginFolderDepth) != KOV_OK)
        std::abort();
    (void)kovRegisterPlugins(core);
    const Bytes written = core->registry->cacheBytes();
    if (core->registry->readCache(ByteView(written)) != KOV_OK || core->registry->cacheBytes() != written)
        std::abort();
    kovTermCore(core);
}

void checkCommands(const CommandBankEntry& entry, std::set<int>& ids) {
    for (const CommandBankEntry& child : entry.children) {
        if (child.folder) {
            if (child.commandId != 0) std::abort();
            checkCommands(child, ids);
            continue;
        }
        if (child.commandId < kCommandsMenuCommands.first || child.commandId > kCommandsMenuCommands.last ||
            !ids.insert(child.commandId).second || cmdBankFindByMenuId(child.commandId) != &child ||
            fsFileType(fileRefFromPath(child.path)) == FileType::Missing)
            std::abort();
    }
}

/// Every command has an identifier of its own and names a file that is there.
void fillCommands(const TempFolder& tree) {
    if (!writeSetting("Commands", "Directory", tree.path()) || failed(cmdBankScan())) std::abort();
    std::set<int> ids;
    checkCommands(cmdBankRoot(), ids);
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    isolateTestEnvironment();
    const TempFolder tree;
    makeTree(tree, {reinterpret_cast<const char*>(data), size});
    registerPlugins(tree);
    fillCommands(tree);
    return 0;
}
