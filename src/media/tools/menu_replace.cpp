/*
 * Loads the command-to-program pairs of the settings into one shared list; lookups search only
 * that list, so they find nothing before a load or after a clear.
 */
#include "media/tools/menu_replace.h"

#include <charconv>
#include <vector>

#include "core/files/file_ref.h"
#include "core/files/fs_paths.h"
#include "core/settings/settings.h"

namespace loom {
namespace {

constexpr std::string_view kSection = "MenuReplace";
constexpr size_t kMaxEntries = 256;
constexpr size_t kMaxPath = 260;

struct Replacement {
    int command = 0;
    std::string program;
};

struct {
    std::vector<Replacement> entries;
} state;

}  // namespace

void menuReplaceLoad() {
    state.entries.clear();
    for (const std::string& key : settingKeys(kSection)) {
        // Only accepted entries count towards the limit, not skipped keys.
        if (state.entries.size() == kMaxEntries) break;
        int command = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), command);
        // The whole key must be a number that fits an int: "12x" parses as 12 but stops before its
        // end, so it is skipped.
        if (error != std::errc() || end != key.data() + key.size()) continue;
        const std::string program = readPathSetting(kSection, key).substr(0, kMaxPath);
        if (!program.empty() && fsExists(fileRefFromPath(program)))
            state.entries.push_back({command, program});
    }
}

void menuReplaceClear() { state.entries.clear(); }

std::optional<std::string> menuReplaceFind(int command) {
    // Keys "7" and "07" both give command 7; searching backwards lets the later one win.
    for (auto entry = state.entries.rbegin(); entry != state.entries.rend(); ++entry) {
        if (entry->command == command) return entry->program;
    }
    return std::nullopt;
}

}  // namespace loom
