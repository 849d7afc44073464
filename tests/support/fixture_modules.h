#pragma once

// A module folder of the test's own that holds copies of modules that the build put among its fixtures,
// for as long as the object lives.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "support/temp_folder.h"

namespace loom {

class FixtureModules {
public:
    explicit FixtureModules(std::initializer_list<std::string_view> files) {
        const std::filesystem::path fixtures =
            std::filesystem::path(pathToHost(moduleFolder(ModuleFolder::Modules)).value_or(""))
                .parent_path()
                .parent_path() /
            "fixtures";
        for (const std::string_view file : files) {
            std::error_code error;
            std::filesystem::copy_file(fixtures / file, modules.hostPath(file), error);
            EXPECT_FALSE(error) << file << ": " << error.message();
        }
        setModuleFolderForTesting(ModuleFolder::Modules, modules.path());
    }
    ~FixtureModules() { setModuleFolderForTesting(ModuleFolder::Modules, {}); }
    FixtureModules(const FixtureModules&) = delete;
    FixtureModules& operator=(const FixtureModules&) = delete;

    TempFolder modules;
};

}  // namespace loom
