#include "support/test_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/drawing/printer.h"
#include "platform/media/sound_output.h"
#include "platform/system/serial_ports.h"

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

const ThrowAwayHome& home() {
    static const ThrowAwayHome theHome;
    return theHome;
}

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
    enlargeOffscreenScreen(home().root());
    setPrinterFile(home().root() / "printed.pdf");
    setTestSerialPorts(kTestSerialPorts);
    // Tests play without a sound device; the one that tells the author so turns the notice back on.
    soundSetSilenceNoticeDue(false);
}

std::filesystem::path setTestSerialPorts(int count) {
    const fs::path folder = home().root() / "serial";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directory(folder);
    for (int n = 0; n < count; ++n) std::ofstream(folder / ("ttyS" + std::to_string(n)));
    setSerialDeviceFolderForTesting(folder.string());
    return folder;
}

}  // namespace loom
