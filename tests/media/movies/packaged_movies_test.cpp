#include "media/movies/packaged_movies.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

// No process has a number this high, so a folder named for it belongs to a run that has ended.
constexpr std::string_view kEndedRun = "4194304";

void writeFile(const fs::path& file) { std::ofstream(file) << "movie"; }

// A run that crashed leaves its movies' folder in the cache; the next start removes it, and only such.
TEST(MoviesInside, AtStartUpTheFoldersOfRunsThatEndedGoAndNothingElse) {
    const fs::path cache = *pathToHost(userFolder(UserFolder::Cache));
    fs::create_directories(cache);
    const TempFolder elsewhere;
    writeFile(elsewhere.hostPath("precious.webm"));

    const std::string ended = "movies-" + std::string(kEndedRun) + "-";
    const std::string running = "movies-" + std::to_string(getpid()) + "-7";
    const struct {
        std::string name;
        bool folder;
        bool goes;
    } cases[] = {
        {ended + "12", true, true},
        {running, true, false},                                   // this run's own
        {"movies-12", true, false},                               // not named for a process
        {ended + "x", true, false},                               // not a number after the process
        {"other-" + std::string(kEndedRun) + "-3", true, false},  // another prefix
        {ended + "13", false, false},                             // a file, not a folder
    };
    for (const auto& each : cases) {
        if (each.folder) {
            fs::create_directory(cache / each.name);
            writeFile(cache / each.name / "movie1-3.webm");
        } else {
            writeFile(cache / each.name);
        }
    }
    // A folder that holds more than files stays; a link to a folder is not followed.
    fs::create_directories(cache / (ended + "14") / "inner");
    fs::create_directory_symlink(elsewhere.hostPath(), cache / (ended + "15"));
    // A link inside a folder that goes is removed, and what it leads to stays.
    fs::create_symlink(elsewhere.hostPath("precious.webm"), cache / (ended + "12") / "link.webm");

    xmoMoviesInsideStartUp();
    xmoMoviesInsideShutDown();

    for (const auto& each : cases) EXPECT_EQ(fs::exists(cache / each.name), !each.goes) << each.name;
    EXPECT_TRUE(fs::exists(cache / (ended + "14") / "inner"));
    EXPECT_TRUE(fs::is_symlink(cache / (ended + "15")));
    EXPECT_TRUE(fs::exists(elsewhere.hostPath("precious.webm")));
    for (const auto& each : cases) fs::remove_all(cache / each.name);
    fs::remove_all(cache / (ended + "14"));
    fs::remove(cache / (ended + "15"));
}

}  // namespace
}  // namespace loom
