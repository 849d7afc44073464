#pragma once

// The program started with a plug-in folder of the test's own, holding plug-ins that the build put beside
// the program's plug-in folder.

#include <map>

#include "components/hosting.h"
#include "platform/base/bytes.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/shared_library.h"
#include "support/application_test.h"

namespace loom {

/// Over a test that starts the whole program, such as one that looks at the presentation window.
template <typename Base = ApplicationTest>
class FixturePluginsOver : public Base {
protected:
    ~FixturePluginsOver() override {
        setModuleFolderForTesting(ModuleFolder::Plugins, {});
        (void)removePath(kovCacheFile());
    }

    /// Starts the program again with only these plug-ins.
    void usePlugins(const std::vector<std::string>& files) {
        const std::string plugins = moduleFolder(ModuleFolder::Plugins);
        const std::string fixtures =
            plugins.substr(0, findLastPathSeparator(plugins.substr(0, plugins.size() - 1)) + 1) +
            "fixtures\\";
        TempFolder& folder = this->folder;
        folder.write("plugins/.keep");
        for (const std::string& file : files) {
            const Result<Bytes> bytes = readWholeFile(fixtures + file);
            ASSERT_TRUE(bytes) << file;
            folder.write("plugins/" + file, asText(*bytes));
        }
        setModuleFolderForTesting(ModuleFolder::Plugins, folder.path("plugins/"));
        (void)removePath(kovCacheFile());
        this->restartApplication();
        for (const std::string& file : files) {
            Result<SharedLibrary> library = SharedLibrary::load(folder.path("plugins/" + file));
            ASSERT_TRUE(library) << file;
            libraries_.insert_or_assign(file, std::move(*library));
        }
    }

    /// What a plug-in exports, for a test that looks into it.
    template <typename T>
    T& exported(const std::string& file, std::string_view name) {
        return *static_cast<T*>(libraries_.at(file).find(name));
    }

private:
    std::map<std::string, SharedLibrary> libraries_;
};

using FixturePluginTest = FixturePluginsOver<>;

}  // namespace loom
