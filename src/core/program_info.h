#pragma once

// What the program says about itself and the system it runs on.

#include <string>

namespace loom {

/// As the About box, the `Version` variable and error reports show it.
std::string versionText();

/// The product's name, as plug-ins, the `CreatorProgram` variable and the icon clipboard name it.
const std::string& productName();

struct OsInfo {
    int major = 0;
    int minor = 0;
    std::string displayText;  ///< Such as "Linux (6.1)".
};

const OsInfo& osInfo();

/// The screen is always in true colour and has no system palette.
constexpr int screenColorDepth() { return 32; }

}  // namespace loom
