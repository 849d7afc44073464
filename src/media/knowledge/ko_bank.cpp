#include "media/knowledge/ko_bank.h"

#include "core/files/file_ref.h"
#include "core/files/file_ref_list.h"
#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "graphics/glyphs/icon_glyphs.h"
#include "media/host.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr std::string_view kFolderName = "Knowledge Objects";
/// The folder itself and its categories are listed; folders below those are empty categories.
constexpr int kMaxDepth = 2;
constexpr FileTypeMask kListed = fileTypeBit(FileType::Folder) | fileTypeBit(FileType::Model);

struct {
    std::vector<KoEntry> entries;
    uint32_t generation = 0;
    KnowledgeBankHooks hooks;
} bank;

void scanFolder(size_t folder, int depth) {
    if (depth >= kMaxDepth) return;
    const Result<FileRefList> found =
        fileRefListScan(fileRefFromFolder(bank.entries[folder].path), "*.*", kListed);
    if (!found) return;
    for (const FileRef& ref : *found) {
        KoEntry entry;
        if (fsFileType(ref) == FileType::Folder) {
            entry.category = true;
            entry.path = withTrailingSeparator(ref.path);
            entry.name = koFolderName(entry.path);
        } else {
            const Result<ModelDescription> model = modelsReadDescription(ref);
            if (!model) {
                modelsReportUnreadable(ref, model.error());
                continue;
            }
            entry.path = ref.path;
            entry.name = fileRefGetName(ref);
            if (const size_t dot = entry.name.rfind('.'); dot != std::string::npos) entry.name.resize(dot);
            entry.summary = model->summary;
            entry.description = model->text;
        }
        bank.entries.push_back(std::move(entry));
        const size_t added = bank.entries.size() - 1;
        bank.entries[folder].children.push_back(added);
        if (bank.entries[added].category) scanFolder(added, depth + 1);
    }
}

}  // namespace

std::string koFolderName(const std::string& folder) {
    const std::string bare = folder.ends_with('\\') ? folder.substr(0, folder.size() - 1) : folder;
    return bare.substr(findLastPathSeparator(bare) + 1);
}

bool koIsInFolder(std::string_view path) {
    const std::string folder = koFolder();
    return path.size() > folder.size() && strEqualNoCase(path.substr(0, folder.size()), folder);
}

std::string koFolder() { return userFolder(UserFolder::Data) + std::string(kFolderName) + '\\'; }

void koBankRefresh() {
    ++bank.generation;
    bank.entries = {KoEntry{.path = koFolder(), .name = std::string(kFolderName), .category = true}};
    if (fsFileType(fileRefFromFolder(koFolder())) == FileType::Folder) scanFolder(0, 0);
    dlgBroadcastEvent({DlgEventCode::KnowledgeObjectsRebuilt});
    bank.hooks.rebuilt();
}

KnowledgeBankHooks& knowledgeBankHooks() { return bank.hooks; }

void koBankClear() {
    ++bank.generation;
    bank.entries.clear();
}

uint32_t koBankGeneration() { return bank.generation; }

const std::vector<KoEntry>& koBank() { return bank.entries; }

std::vector<size_t> koBankCategories() {
    std::vector<size_t> categories;
    for (size_t i = 1; i < bank.entries.size(); ++i) {
        if (bank.entries[i].category) categories.push_back(i);
    }
    return categories;
}

Glyph koEntryPicture(const KoEntry& entry) {
    return mapModelPicture(entry.summary.firstType, entry.summary.picture);
}

GlyphLook koEntryLook(const KoEntry& entry) {
    const uint32_t bgr = entry.summary.color;
    if (bgr == 0) return {};
    return {.color = Color::rgb(uint8_t(bgr), uint8_t(bgr >> 8), uint8_t(bgr >> 16))};
}

std::optional<size_t> koBankFindByPath(std::string_view path) {
    for (size_t i = 0; i < bank.entries.size(); ++i) {
        if (strEqualNoCase(bank.entries[i].path, path)) return i;
    }
    return std::nullopt;
}

std::vector<size_t> koBankObjects(size_t category) {
    std::vector<size_t> objects;
    if (category >= bank.entries.size()) return objects;
    for (const size_t child : bank.entries[category].children) {
        if (!bank.entries[child].category) objects.push_back(child);
        if (category == 0 && bank.entries[child].category) {
            const std::vector<size_t> inside = koBankObjects(child);
            objects.insert(objects.end(), inside.begin(), inside.end());
        }
    }
    return objects;
}

}  // namespace loom
