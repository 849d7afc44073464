#include "components/tools/command_bank.h"

#include <algorithm>

#include "core/files/file_ref.h"
#include "core/files/file_ref_disk.h"
#include "core/files/file_ref_list.h"
#include "core/files/local_path.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "core/text/string_table.h"
#include "core/time/wait_cursor.h"
#include "platform/base/scope.h"
#include "platform/system/file_system.h"
#include "platform/system/host_file.h"
#include "platform/system/paths.h"
#include "toolkit/commands/command_ids.h"

namespace loom {
namespace {

constexpr int kMaxDepth = 4;
// The section and key of the setting that names the Commands folder.
constexpr int kCommandsSectionText = 11952;
constexpr int kFolderKeyText = 11953;
constexpr std::string_view kDefaultFolder = "Commands";
// A program is any file with an execute bit, whatever its name, as well as one named as a program.
constexpr FileTypeMask kEveryType = ~FileTypeMask(0);
constexpr FileTypeMask kCommandTypes =
    fileTypeBit(FileType::Course) | fileTypeBit(FileType::PackagedCourse) | fileTypeBit(FileType::Program);

bool isCommand(const FileRef& ref, FileType type) {
    if (kCommandTypes & fileTypeBit(type)) return true;
    const Result<std::string> path = localPathOf(ref);
    if (!path) return false;
    const Result<FileStatus> status = fileStatus(*path);
    return status && status->executable;
}

struct CommandBank {
    CommandBankEntry root;
    int nextId = kCommandsMenuCommands.first;
    CommandLauncher launcher;
} bank;

// Below the program's folder, unless the setting names a whole path.
std::string commandsFolder() {
    const std::string named =
        readPathSetting(strLoadText(kCommandsSectionText), strLoadText(kFolderKeyText), kDefaultFolder);
    return withTrailingSeparator(pathHasDrive(named) ? named : moduleFolder() + named);
}

/// The folders that hold the one being filled, itself last, so that a shortcut back to one of them is no
/// loop.
using FolderChain = std::vector<FileIdentity>;

bool leadsBack(const std::string& folder, const FolderChain& above) {
    const Result<FileStatus> status = fileStatus(folder);
    return status && std::find(above.begin(), above.end(), status->identity) != above.end();
}

void fillFolder(CommandBankEntry& folder, int depth, FolderChain& above) {
    if (depth >= kMaxDepth) return;
    const Result<FileRefList> found = fileRefListScan(fileRefFromFolder(folder.path), "*.*", kEveryType);
    if (!found) return;
    above.push_back(fileStatus(folder.path).valueOr({}).identity);
    const ScopeExit left([&] { above.pop_back(); });
    for (FileRef ref : *found) {
        // A folder far away or a large tree takes long; the busy cursor shows once the scan has lasted.
        waitCursorTick();
        CommandBankEntry entry;
        // A shortcut is shown by its own name, and stands for what it leads to.
        const bool shortcut = fileRefIsShortcut(ref);
        if (shortcut) entry.name = fileRefGetBaseName(ref);
        if (failed(fileRefResolveEntry(ref))) continue;
        const FileType type = fsFileType(ref);
        if (type == FileType::Folder) {
            entry.folder = true;
            entry.path = withTrailingSeparator(ref.path);
            // A shortcut or link to a folder that holds it offers nothing new, and would list it for ever.
            if (leadsBack(entry.path, above)) continue;
            const std::string bare = entry.path.substr(0, entry.path.size() - 1);
            if (!shortcut) entry.name = bare.substr(findLastPathSeparator(bare) + 1);
            fillFolder(entry, depth + 1, above);
        } else {
            if (!isCommand(ref, type)) continue;
            // The last identifiers belong to other commands.
            if (bank.nextId > kCommandsMenuCommands.last) continue;
            entry.path = ref.path;
            if (!shortcut) entry.name = fileRefGetBaseName(ref);
            entry.commandId = bank.nextId++;
        }
        folder.children.push_back(std::move(entry));
    }
}

const CommandBankEntry* findId(const CommandBankEntry& entry, int commandId) {
    if (!entry.folder && entry.commandId == commandId) return &entry;
    for (const CommandBankEntry& child : entry.children)
        if (const CommandBankEntry* found = findId(child, commandId)) return found;
    return nullptr;
}

/// The bank lists a folder's own entries before those of its subfolders, so a command of that name in a
/// folder comes before one deeper down.
const CommandBankEntry* findName(const CommandBankEntry& folder, std::string_view name) {
    for (const CommandBankEntry& child : folder.children)
        if (!child.folder && child.name == name) return &child;
    for (const CommandBankEntry& child : folder.children)
        if (const CommandBankEntry* found = child.folder ? findName(child, name) : nullptr) return found;
    return nullptr;
}

}  // namespace

Error cmdBankScan() {
    bank.root = {.path = commandsFolder(), .folder = true};
    bank.nextId = kCommandsMenuCommands.first;
    if (fsFileType(fileRefFromFolder(bank.root.path)) != FileType::Folder) {
        const std::string named = bank.root.path.substr(0, bank.root.path.size() - 1);
        return fsFileType(fileRefFromPath(named)) == FileType::Missing ? Error::PathNotFound
                                                                       : Error::WrongFileType;
    }
    const WaitCursor busy;
    FolderChain above;
    fillFolder(bank.root, 0, above);
    return Error::None;
}

const CommandBankEntry& cmdBankRoot() { return bank.root; }

const CommandBankEntry* cmdBankFindByMenuId(int commandId) { return findId(bank.root, commandId); }

int cmdBankFindByName(std::string_view name) {
    const CommandBankEntry* found = findName(bank.root, name);
    return found ? found->commandId : 0;
}

void cmdBankSetLauncher(CommandLauncher launcher) { bank.launcher = std::move(launcher); }

Error cmdBankLaunch(int commandId) {
    const CommandBankEntry* entry = cmdBankFindByMenuId(commandId);
    if (!entry) return Error::FileNotFound;
    // The tool link serves the bank while the program runs; before and after it nothing starts.
    if (!bank.launcher) return Error::NotSupported;
    return bank.launcher(entry->path);
}

}  // namespace loom
