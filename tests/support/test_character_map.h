#pragma once

// A character map for texts of the other platform that knows one letter: there 0x8E is an e acute.

#include <algorithm>

#include "storage/icons/host.h"

namespace loom {

struct TestCharacterMap : IconCharacterMap {
    bool inUse() override { return true; }
    bool appliesTo(Use) override { return true; }
    void translate(std::string& text) override { std::ranges::replace(text, '\x8E', '\xE9'); }
};

}  // namespace loom
