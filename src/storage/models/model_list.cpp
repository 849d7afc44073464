#include "storage/models/model_list.h"

#include <algorithm>

#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/system/paths.h"
#include "storage/models/model_file.h"

namespace loom {
namespace {

constexpr int kYesString = 55;
constexpr int kModelsSectionString = 1520;
constexpr int kModelKeyString = 1521;
constexpr int kTemplateFolderString = 1543;
constexpr int kTemplatesLoadedString = 1544;
constexpr int kPreferencesSectionString = 6895;

constexpr size_t kMaxLoadedModels = 98;
constexpr char kNameSeparator = ';';

std::vector<LoadedModel> models;

std::string modelKey(size_t position) { return strLoadText(kModelKeyString) + std::to_string(position); }

auto hasPath(std::string path) {
    return [path = std::move(path)](const LoadedModel& model) { return strEqualNoCase(model.path, path); };
}

void enter(LoadedModel model) {
    modelsUnload(model.path);
    const auto before = [](const std::string& a, const std::string& b) { return strCompareNoCase(a, b) < 0; };
    models.insert(std::ranges::upper_bound(models, model.name, before, &LoadedModel::name), model);
}

void modelsReadSettings() {
    for (size_t position = 1;; ++position) {
        const std::string value = readSetting(strLoadText(kModelsSectionString), modelKey(position));
        if (value.empty()) return;
        const size_t split = strChr(value, kNameSeparator);
        if (split == kNotFound) continue;
        enter({pathFromPeople(value.substr(0, split)),
               strCopyN(value.substr(split + 1), kMaxModelNameLength + 1)});
    }
}

void loadTemplatesOnce() {
    const std::string& section = strLoadText(kPreferencesSectionString);
    const std::string& key = strLoadText(kTemplatesLoadedString);
    if (strEqualNoCase(readSetting(section, key), strLoadText(kYesString))) return;
    const FileRef folder = fileRefFromFolder(moduleFolder() + strLoadText(kTemplateFolderString));
    if (modelsScanFolder(folder) && modelsWriteSettings())
        writeSetting(section, key, strLoadText(kYesString));
}

/// `visited` keeps links between folders from leading in a circle.
bool scanFolder(const FileRef& folder, std::vector<FileRef>& visited) {
    const Result<std::vector<FsMatch>> matches = fsFind(folder);
    if (!matches) return false;
    for (const FsMatch& match : *matches) {
        const std::string path = fileRefGetAbsolutePath(match.ref);
        if (match.isFolder) {
            const auto isThis = [&](const FileRef& other) { return fsSameFile(other, match.ref); };
            if (fileRefGetName(match.ref).starts_with('.') || std::ranges::any_of(visited, isThis)) continue;
            visited.push_back(match.ref);
            scanFolder(fileRefFromFolder(path), visited);
        } else if (std::ranges::none_of(models, hasPath(path))) {
            if (const auto description = modelsReadDescription(match.ref)) enter({path, description->name});
        }
    }
    return true;
}

}  // namespace

void modelsInit() {
    modelsFree();
    modelsReadSettings();
    loadTemplatesOnce();
}

void modelsFree() { models.clear(); }

const std::vector<LoadedModel>& modelsLoaded() { return models; }

bool modelsHaveRoom() { return models.size() < kMaxLoadedModels; }

bool modelsAddFile(const FileRef& file) {
    const std::optional<ModelDescription> description = modelsOpenFile(file);
    if (!description) return false;
    enter({fileRefGetAbsolutePath(description->convertedTo.value_or(file)), description->name});
    modelsWriteSettings();
    return true;
}

bool modelsScanFolder(const FileRef& folder) {
    std::vector<FileRef> visited;
    return scanFolder(folder, visited);
}

void modelsUnload(std::string_view path) { std::erase_if(models, hasPath(std::string(path))); }

bool modelsWriteSettings() {
    std::vector<LoadedModel> byPath = models;
    std::ranges::sort(byPath, {}, &LoadedModel::path);
    const std::string& section = strLoadText(kModelsSectionString);
    removeSettingSection(section);
    size_t position = 0;
    return std::ranges::all_of(byPath, [&](const LoadedModel& model) {
        return writeSetting(section, modelKey(++position),
                            pathForPeople(model.path) + kNameSeparator + model.name);
    });
}

}  // namespace loom
