#include "toolkit/dialog/file_dialogs.h"

#include <algorithm>

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/base/scope.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kTitleTexts = 1264;
constexpr int kExtensionTexts = 1472;
constexpr int kFilterTexts = 6758;
/// The name of the settings section, followed by those of its keys.
constexpr int kFolderTexts = 6796;
constexpr int kLongestName = 255;
/// Of a title, once its arguments are filled in.
constexpr size_t kLongestTitle = 63;

bool dialogOpen = false;

std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> parts(1);
    for (size_t at = 0; at < text.size(); at += charSizeAt(text, at)) {
        if (text[at] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += text.substr(at, charSizeAt(text, at));
        }
    }
    return parts;
}

std::vector<FileTypeFilter> filtersOf(const FileDialogSpec& spec) {
    const std::string& text =
        spec.filter == FileFilter::Custom ? spec.filterText : strLoadText(kFilterTexts, raw(spec.filter));
    if (text.empty()) return {};
    const std::vector<std::string> parts = splitAt(text, text.back());
    std::vector<FileTypeFilter> filters;
    for (size_t i = 0; i + 1 < parts.size() && !parts[i + 1].empty(); i += 2) {
        filters.push_back({parts[i], splitAt(parts[i + 1], ';')});
    }
    return filters;
}

/// That of the entry's first pattern; empty when that is a wildcard or there is no such entry.
std::string stdfilDefaultExtension(const std::vector<FileTypeFilter>& filters, size_t entry) {
    if (entry >= filters.size()) return {};
    const std::string& pattern = filters[entry].patterns.front();
    const size_t dot = pattern.find('.');
    return dot == std::string::npos || pattern.find_first_of("*?", dot) != std::string::npos
               ? ""
               : pattern.substr(dot + 1);
}

bool isRemembered(FolderKey key) { return key > FolderKey::None && key != FolderKey::Program; }

/// In the host's form; empty for the current folder.
std::string startingFolder(const FileDialogSpec& spec) {
    std::string folder;
    if (spec.folder == FolderKey::OfFile) folder = fileRefGetFolder(spec.file);
    if (spec.folder == FolderKey::Program) folder = moduleFolder();
    if (isRemembered(spec.folder)) folder = stdfilReadFolder(spec.folder);
    if (folder.empty() || !fsExistsEx(fileRefFromFolder(folder), false)) return {};
    return pathToHost(folder).value_or("");
}

bool filterTakes(const FileTypeFilter& filter, std::string_view name) {
    return std::ranges::any_of(filter.patterns,
                               [name](const std::string& pattern) { return fileNameMatches(name, pattern); });
}

/// An Open dialog that names a file shows a type that takes it, so that the file is in the list.
void showTypeOfName(const FileChooserSpec& spec, FileChooser& chooser) {
    if (spec.saving || spec.name.empty() || spec.filters.empty()) return;
    const size_t shown = size_t(chooser.fileType());
    if (shown < spec.filters.size() && filterTakes(spec.filters[shown], spec.name)) return;
    const auto taking = std::ranges::find_if(
        spec.filters, [&](const FileTypeFilter& filter) { return filterTakes(filter, spec.name); });
    if (taking != spec.filters.end()) chooser.setFileType(int(taking - spec.filters.begin()));
}

/// What every file dialog does, before the caller's own hook.
bool stdfilTemplateProc(const FileChooserSpec& spec, FileChooser& chooser, FileChooserNote note) {
    if (note == FileChooserNote::Opened) showTypeOfName(spec, chooser);
    if (note == FileChooserNote::TypeChanged) {
        const std::string extension = stdfilDefaultExtension(spec.filters, chooser.fileType());
        if (!extension.empty()) chooser.setDefaultExtension(extension);
    }
    return note != FileChooserNote::Accepting || stdfilCheckName(chooser);
}

FileChooserSpec chooserFor(FileDialogMode mode, const FileDialogSpec& spec,
                           std::span<const FmtArg> titleArguments) {
    const bool ownTitle = spec.title == FileDialogTitle::Custom;
    FileChooserSpec chooser{
        .owner = wndMainWindow(),
        .saving = mode == FileDialogMode::Save,
        .title = strCopyN(fmtPrintfV(ownTitle ? spec.titleFormat : strLoadText(kTitleTexts, raw(spec.title)),
                                     titleArguments),
                          kLongestTitle + 1),
        .filters = filtersOf(spec),
        .folder = startingFolder(spec),
        .name = nameToHost(spec.initialName),
        .extras = spec.extras,
    };
    if (spec.defaultExtension)
        chooser.defaultExtension = strLoadText(kExtensionTexts, raw(*spec.defaultExtension));
    // A filter that starts with "All files" has its own type second.
    for (size_t entry : {0, 1}) {
        if (chooser.defaultExtension.empty())
            chooser.defaultExtension = stdfilDefaultExtension(chooser.filters, entry);
    }
    return chooser;
}

}  // namespace

FileDialogResult stdfilRun(FileDialogMode mode, const FileDialogSpec& spec,
                           std::span<const FmtArg> titleArguments) {
    const ScopedValue open(dialogOpen, true);
    FileChooserSpec chooserSpec = chooserFor(mode, spec, titleArguments);
    chooserSpec.hook = [&](FileChooser& chooser, const FileChooserEvent& event) {
        if (event.note == FileChooserNote::Help) helpForFileDialog(raw(spec.title));
        return stdfilTemplateProc(chooserSpec, chooser, event.note) &&
               (!spec.hook || spec.hook(chooser, event));
    };
    const FileChoice choice = runFileChooser(chooserSpec);
    if (choice.result == kCancelItem) return {};
    stdfilWriteFolder(spec.folder, pathFromHost(choice.folder));
    return {choice.result, choice.path.empty() ? std::nullopt : std::optional(fileRefFromHost(choice.path))};
}

bool stdfilIsOpen() { return dialogOpen; }

std::string stdfilFoldersSection() { return strLoadText(kFolderTexts); }

std::string stdfilReadFolder(FolderKey key) {
    return isRemembered(key) ? readPathSetting(stdfilFoldersSection(), strLoadText(kFolderTexts, raw(key)))
                             : "";
}

void stdfilWriteFolder(FolderKey key, std::string_view folder) {
    if (!isRemembered(key) || folder.empty()) return;
    writePathSetting(stdfilFoldersSection(), strLoadText(kFolderTexts, raw(key)), folder);
}

std::optional<FileRef> stdfilSelectionRef(const FileChooser& chooser) {
    if (chooser.selectedPath().empty()) return std::nullopt;
    const FileRef file = fileRefFromHost(chooser.selectedPath());
    FileRef target = file;
    return failed(fileRefResolveShortcut(target)) ? file : target;
}

bool stdfilCheckName(const FileChooser& chooser) {
    if (chooser.selectedPath().empty()) return true;
    const FileRef file = fileRefFromHost(chooser.selectedPath());
    if (file.path.size() >= kMaxPathLength || fileRefGetName(file).size() > kLongestName) {
        alertShow(Alert::PathError, PathErrorMessage::TooLong, kLongestName);
        return false;
    }
    if (!fileRefIsUsable(file)) {
        alertShow(Alert::PathError, PathErrorMessage::Reason, fileErrorText(Error::BadFileName));
        return false;
    }
    return true;
}

bool stdfilValidateSelection(const FileChooser& chooser) {
    const std::optional<FileRef> file = stdfilSelectionRef(chooser);
    return file && fsExistsEx(*file, false);
}

}  // namespace loom
