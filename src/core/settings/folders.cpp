/*
 * Turns the platform's folders into the program's folder references, asking for them anew at each
 * call.
 */
#include "core/settings/folders.h"

#include "core/files/fs_paths.h"
#include "platform/system/machine.h"

namespace loom {

std::string moduleFolder(bool withBackslash) {
    std::string folder = fsModuleFolder().path;
    // The path is taken to end in its backslash. Calling `pop_back` on an empty string would be
    // undefined.
    if (!withBackslash && !folder.empty()) folder.pop_back();
    return folder;
}

FileRef moduleFolderRef() { return fsModuleFolder(); }
FileRef windowsFolderRef() { return fileRefFromFolder(userFolder(UserFolder::Settings)); }
FileRef systemFolderRef() { return fileRefFromFolder(systemLibraryFolder()); }

FileRef appDataFolderRef(bool withProduct) {
    return fileRefFromFolder(withProduct ? userFolder(UserFolder::Data) : sharedDataFolder());
}

}  // namespace loom
