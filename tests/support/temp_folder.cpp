/*
 * Makes a uniquely named folder under the system's temporary one and deletes the whole tree on
 * destruction; the file helpers in between work on host paths through the standard library.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/paths.h"

namespace loom {

namespace fs = std::filesystem;

// mkdtemp replaces the X's inside root_ itself, so root_ then holds the real name.
TempFolder::TempFolder() : root_((fs::canonical(fs::temp_directory_path()) / "loom-XXXXXX").string()) {
    if (!mkdtemp(root_.data())) std::abort();
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string TempFolder::path(std::string_view name) const { return pathFromHost(hostPath(name)); }

FileRef TempFolder::write(std::string_view name, std::string_view contents) const {
    const fs::path file = hostPath(name);
    fs::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the contents are written out
    // before the reference is returned.
    std::ofstream(file, std::ios::binary) << contents;
    return ref(name);
}

std::string TempFolder::read(std::string_view name) const {
    std::ostringstream contents;
    // A missing file reads as an empty string, just like an empty one; has() tells them apart.
    contents << std::ifstream(hostPath(name), std::ios::binary).rdbuf();
    return contents.str();
}

bool TempFolder::has(std::string_view name) const { return fs::exists(hostPath(name)); }

}  // namespace loom
