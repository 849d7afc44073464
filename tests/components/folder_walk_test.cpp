#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "components/registry/folder_walk.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

std::vector<std::string> found(const TempFolder& temp) {
    std::vector<std::string> names;
    const std::string start = temp.path("z");
    walkPluginFolder(start, kPluginFolderDepth, [&](const std::string& path, const FileStatus&) {
        names.push_back(path.substr(start.size()));
        return 0;
    });
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderWalk, PluginsAreFoundFiveLevelsDownByTheirExtensionAndThroughLinks) {
    TempFolder temp;
    for (const char* name : {"z/a.z32", "z/B.Z32", "z/c.z33", "z/d.dll", "z/.z32", "z/1/2/3/4/5/deep.z32",
                             "z/1/2/3/4/5/6/deeper.z32", "elsewhere/linked.z32"})
        temp.write(name);
    std::filesystem::create_directory_symlink(temp.hostPath("elsewhere"), temp.hostPath("z/link"));
    // A link back to a folder already walked is not walked again.
    std::filesystem::create_directory_symlink(temp.hostPath("z"), temp.hostPath("z/1/loop"));
    EXPECT_EQ(found(temp), (std::vector<std::string>{"\\.z32", "\\1\\2\\3\\4\\5\\deep.z32", "\\B.Z32",
                                                     "\\a.z32", "\\link\\linked.z32"}));
}

// A shortcut, a link named with the extension "lnk" in lower case, stands for what it leads to: the plug-in
// is found at its own path and a folder is walked where it lies. Other links are walked as what they name.
TEST(FolderWalk, AShortcutIsFollowedToWhereItsTargetLies) {
    TempFolder temp;
    for (const char* name : {"z/a.z32", "elsewhere/target.z32", "elsewhere/dir/inside.z32"}) temp.write(name);
    std::filesystem::create_symlink(temp.hostPath("elsewhere/target.z32"), temp.hostPath("z/Tool.lnk"));
    std::filesystem::create_directory_symlink(temp.hostPath("elsewhere/dir"), temp.hostPath("z/Folder.lnk"));
    std::filesystem::create_symlink(temp.hostPath("elsewhere/target.z32"), temp.hostPath("z/Upper.LNK"));
    std::filesystem::create_symlink(temp.hostPath("nowhere.z32"), temp.hostPath("z/Broken.lnk"));
    std::vector<std::string> paths;
    walkPluginFolder(temp.path("z"), kPluginFolderDepth, [&](const std::string& path, const FileStatus&) {
        paths.push_back(path);
        return 0;
    });
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{temp.path("elsewhere/dir/inside.z32"),
                                               temp.path("elsewhere/target.z32"), temp.path("z/a.z32")}));
}

TEST(FolderWalk, APluginFilesOwnPathFindsThatFileAlone) {
    TempFolder temp;
    temp.write("z/a.z32");
    temp.write("z/b.z32");
    temp.write("z/c.txt");
    for (const auto& [name, count] : {std::pair{"z/a.z32", 1}, {"z/c.txt", 0}, {"z/none.z32", 0}}) {
        int found = 0;
        walkPluginFolder(temp.path(name), kPluginFolderDepth,
                         [&](const std::string& path, const FileStatus&) {
                             EXPECT_EQ(path, temp.path(name));
                             return ++found, 0;
                         });
        EXPECT_EQ(found, count) << name;
    }
}

}  // namespace
}  // namespace loom
