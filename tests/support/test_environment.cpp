#include "support/test_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

private:
    std::string root_ = (fs::temp_directory_path() / "courseloom-home-XXXXXX").string();
    pid_t owner_ = getpid();  // A forked child leaves the folder to its parent.
};

}  // namespace

void isolateTestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/0);
    static const ThrowAwayHome home;
}

}  // namespace loom
