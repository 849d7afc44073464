/*
 * Starts programs and splits a command line, checking the file left behind, the error or the
 * argument list.
 */
#include "platform/system/process.h"

#include <gtest/gtest.h>

#include "platform/system/clock.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

TEST(Process, AnArgumentIsOnlyEverAnArgument) {
    const TempFolder folder;
    // A shell would split and expand this text; a single file of exactly this name shows that
    // nothing interpreted it.
    const std::string name = "a b; touch $HOME `x`";
    const Result<ProcessId> process = startProgram("touch", {name}, folder.path());
    ASSERT_TRUE(process);
    while (isProcessRunning(*process)) clockSleep(1);
    EXPECT_TRUE(folder.has(name));
}

TEST(Process, SaysWhyAProgramDidNotStart) {
    const TempFolder folder;
    EXPECT_EQ(startProgram(folder.path("missing")).error(), Error::FileNotFound);
    EXPECT_EQ(startProgram(folder.write("text", "words").path).error(), Error::AccessDenied);
}

TEST(Process, QuotesKeepArgumentsTogether) {
    // The d joins the quoted text that it touches.
    EXPECT_EQ(splitArguments(R"( a  "b c"d "" )"), (std::vector<std::string>{"a", "b cd", ""}));
}

}  // namespace
}  // namespace loom
