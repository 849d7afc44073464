/*
 * Keeps a table of held folders and their names, so that look-ups without regard to case need not
 * list the folder again. Holds count up and down on a shared entry, which goes with the last of
 * them. The first look-up fills the names, and later additions and removals are applied to that
 * listing.
 */
#include "platform/system/kept_listings.h"

#include <map>
#include <set>
#include <utility>

#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

struct KeptFolder {
    int holds = 0;
    bool listed = false;
    bool tidied = false;
    /// The host names by their upper case in the code page.
    std::map<std::string, std::set<std::string>> names;
};

struct KeptListings {
    std::map<std::string, KeptFolder> folders;
} kept;

// Gives different spellings of a folder one key: "/a/./b/" and "/a/b" both become "/a/b". The root
// keeps its slash.
std::string keyOf(const fs::path& folder) {
    std::string key = folder.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

KeptFolder* heldFolder(const fs::path& folder) {
    // Spares the work on the path when nothing is held.
    if (kept.folders.empty()) return nullptr;
    const auto found = kept.folders.find(keyOf(folder));
    return found == kept.folders.end() ? nullptr : &found->second;
}

std::string upperName(const std::string& hostName) { return textToUpper(nameFromHost(hostName)); }

bool list(KeptFolder& held, const fs::path& folder) {
    std::error_code problem;
    fs::directory_iterator entry(folder, problem);
    if (problem) return false;
    // An earlier listing may have stopped halfway. As that leaves the folder unlisted, the next
    // look-up starts over from here.
    held.names.clear();
    for (const fs::directory_iterator end; entry != end; entry.increment(problem)) {
        const std::string name = entry->path().filename();
        held.names[upperName(name)].insert(name);
    }
    held.listed = !problem;
    return held.listed;
}

/// The kept names that match the entry's without regard to case; none unless its folder is held and listed.
std::set<std::string>* namesLike(fs::path& entry) {
    // A trailing slash leaves the file name empty. The caller's own path is changed, because the
    // caller takes the name from it next.
    if (!entry.has_filename()) entry = entry.parent_path();
    KeptFolder* held = heldFolder(entry.parent_path());
    if (!held || !held->listed) return nullptr;
    return &held->names[upperName(entry.filename())];
}

}  // namespace

FolderListingHold::FolderListingHold(std::string_view folder)
    : key_(keyOf(pathToHost(withTrailingSeparator(folder)).value_or(""))) {
    ++kept.folders[key_].holds;
}

FolderListingHold::~FolderListingHold() {
    const auto found = kept.folders.find(key_);
    if (found != kept.folders.end() && --found->second.holds == 0) kept.folders.erase(found);
}

std::optional<std::string> keptListingLookUp(const fs::path& folder, const std::string& wanted) {
    KeptFolder* held = heldFolder(folder);
    if (!held || (!held->listed && !list(*held, folder))) return std::nullopt;
    const auto found = held->names.find(wanted);
    // A set may be empty, since namesLike creates one for a name it does not find and removals
    // empty others.
    if (found == held->names.end() || found->second.empty()) return std::string();
    return *found->second.begin();
}

void keptListingAdded(fs::path entry) {
    // Before the first listing there is nothing to update; that listing will find the entry on
    // disk.
    if (std::set<std::string>* names = namesLike(entry)) names->insert(entry.filename());
}

void keptListingRemoved(fs::path entry) {
    if (std::set<std::string>* names = namesLike(entry)) names->erase(entry.filename());
}

bool keptListingTidied(const fs::path& folder) {
    KeptFolder* held = heldFolder(folder);
    if (!held) return false;
    // The first call for a held folder gives false and later ones true, until its last hold ends.
    return std::exchange(held->tidied, true);
}

}  // namespace loom
