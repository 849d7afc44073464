#pragma once

// A folder's listing kept while the program writes many new files into it, as an export does, so that
// looking a name up there without regard to case costs no listing of the folder each time.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

/// While a hold lives, the names in its folder (a path of the program's form, which need not exist yet) are
/// listed once, when first looked up, and what the program's own file functions add, rename or remove there
/// keeps that listing true. What others change in the folder meanwhile may go unseen.
class FolderListingHold {
public:
    explicit FolderListingHold(std::string_view folder);
    FolderListingHold(const FolderListingHold&) = delete;
    FolderListingHold& operator=(const FolderListingHold&) = delete;
    ~FolderListingHold();

private:
    std::string key_;
};

/// For the file functions of this folder. In a held folder: the host name that matches `wanted` without
/// regard to case (upper case, in the code page), the least of several, or an empty name when none does;
/// none when the folder is not held or cannot be listed.
std::optional<std::string> keptListingLookUp(const std::filesystem::path& folder, const std::string& wanted);
/// The entry was made, or is gone; nothing for a folder that is not held.
void keptListingAdded(std::filesystem::path entry);
void keptListingRemoved(std::filesystem::path entry);
/// Whether a held folder was already rid of what was left behind; marks it so. False for any other.
bool keptListingTidied(const std::filesystem::path& folder);

}  // namespace loom
