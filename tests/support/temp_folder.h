#pragma once

#include <string>
#include <string_view>

#include "core/files/file_ref.h"

namespace loom {

/// A new empty folder that is removed with all it holds. Names are UTF-8 and may have subfolders ("a/b").
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    /// An entry, or without a name the folder itself with a final separator, in the host's form, in the
    /// drive form and as a reference.
    std::string hostPath(std::string_view name = {}) const { return root_ + '/' + std::string(name); }
    std::string path(std::string_view name = {}) const;
    FileRef ref(std::string_view name = {}) const { return {.path = path(name)}; }

    // These three go straight to the host, past share locks and injected faults.

    /// Writes a file, making its folders.
    FileRef write(std::string_view name, std::string_view contents = {}) const;
    std::string read(std::string_view name) const;
    bool has(std::string_view name) const;

private:
    std::string root_;
};

}  // namespace loom
