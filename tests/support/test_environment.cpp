#include "support/test_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/drawing/printer.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

class ThrowAwayHome {
public:
    ThrowAwayHome() {
        if (!mkdtemp(root_.data())) std::abort();
        for (const char* variable :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const fs::path folder = fs::path(root_) / variable;
            fs::create_directory(folder);
            fs::permissions(folder, fs::perms::owner_all);
            setenv(variable, folder.c_str(), /*overwrite=*/0);
        }
    }

    ~ThrowAwayHome() {
        std::error_code ignored;
        if (getpid() == owner_) fs::remove_all(root_, ignored);
    }

    fs::path root() const { return root_; }

private:
    std::string root_ = (fs::temp_directory_path() / "courseloom-home-XXXXXX").string();
    pid_t owner_ = getpid();  // A forked child leaves the folder to its parent.
};

/// Qt's own offscreen screen is smaller than any that an author works at.
void enlargeOffscreenScreen(const fs::path& folder) {
    if (std::getenv("QT_QPA_PLATFORM") != std::string("offscreen")) return;
    const fs::path file = folder / "screen.json";
    std::ofstream(file) << R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1280, "height": 960,
                               "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file.string()).c_str(), /*overwrite=*/1);
}

}  // namespace

void isolateTestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    static const ThrowAwayHome home;
    enlargeOffscreenScreen(home.root());
    setPrinterFile(home.root() / "printed.pdf");
}

}  // namespace loom
