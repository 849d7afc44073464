#include "support/application_test.h"

namespace loom {
namespace {

using MapProperties = ApplicationTest;

TEST_F(MapProperties, LevelsAndPanesAreTold) {
    EXPECT_EQ(valueOf("build\n  framework F\n    entry map E\n.\nselecticon E\nmenu Modify/Icon/Properties\n"
                      "choices #20"),
              "1 [Untitled], Entry: 1 F, Entry: 2 E");

    // Deep levels are levels too, and only the innermost 128 maps are listed.
    std::string script = "press #2\nnew\nbuild\n";
    for (int depth = 1; depth <= 131; ++depth)
        script += std::string(depth * 2, ' ') + "map M" + std::to_string(depth) + '\n';
    const std::string chain =
        valueOf(script + ".\nselecticon M131\nmenu Modify/Icon/Properties\nchoices #20");
    EXPECT_TRUE(chain.starts_with("5 M4, 6 M5, ")) << chain;
    EXPECT_TRUE(chain.ends_with(", 129 M128, 130 M129, 131 M130, 132 M131")) << chain;
    EXPECT_EQ(chain.find("Entry"), std::string::npos);
    EXPECT_EQ(chain.find("Exit"), std::string::npos);
}

}  // namespace
}  // namespace loom
