/*
 * Gives tests a running host, the probe's registered type and direct access to the state inside
 * its loaded module. The type is looked up after hosting has started, and state() needs dot_ to be
 * filled.
 */
#pragma once

// Hosting started on the build tree's plug-in folder, where the test sprite "ProbeDot" is, with its log.

#include <gtest/gtest.h>

#include "../../plugins/sprite/sprite_state.h"
#include "components/assets/asset_registry.h"
#include "components/hosting.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"

namespace loom {

class ProbeDotTest : public testing::Test {
protected:
    void SetUp() override {
        symdictStartup();
        ASSERT_TRUE(kovHostStartup());
        Result<SharedLibrary> module =
            SharedLibrary::load(moduleFolder(ModuleFolder::Plugins) + "ProbeDot.z32");
        ASSERT_TRUE(module);
        dot_ = std::move(*module);
        state() = {};
        // Zero is a value tests pass to newMedia(), so -1 marks that none was asked for.
        state().newMedia = -1;
        type_ = zorbAssetRegFindName("probedot");
        ASSERT_TRUE(type_);
    }
    void TearDown() override { kovHostShutdown(); }

    SpriteState& state() { return *static_cast<SpriteState*>(dot_->find("spriteState")); }

    // Destroyed with the fixture, thus after TearDown() has shut the host down.
    std::optional<SharedLibrary> dot_;
    const AssetType* type_ = nullptr;
};

}  // namespace loom
