#include "dialogs/reference/functions_window.h"
#include "support/fixture_plugins.h"

namespace loom {
namespace {

class ZorbFunctions : public FixturePluginTest {
protected:
    ZorbFunctions() { usePlugins({"counter.z32"}); }
};

TEST_F(ZorbFunctions, TheMethodsOfScriptingZorbsShowTheirTemplates) {
    const std::string open = "menu Window/Functions\nset Category = Zorb Counter\n";
    EXPECT_EQ(valueOf(open + "set #4 = bump\ntext #13"),
              "CallObject(object, \"bump\", by) -- adds to the count");
    EXPECT_EQ(valueOf("set #4 = NewObject\ntext #13"),
              "NewObject(\"Counter\", start)  -- create a new instance of Zorb Counter");
    EXPECT_EQ(valueOf("set Category = Zorbs (All)\nset #4 = Hello\ntext #13"), "Hello(\"who\") -- greets");
    play("press Done");
}

}  // namespace
}  // namespace loom
