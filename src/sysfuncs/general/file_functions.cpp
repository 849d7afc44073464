// Text files and folders. All but `FileType` leave their outcome in `IOStatus`.

#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "lang/functions/binding.h"
#include "platform/system/paths.h"
#include "sysfuncs/general/general_functions.h"
#include "sysfuncs/general/text_files.h"
#include "sysfuncs/reporting.h"

namespace loom {
namespace {

Error actOnFile(std::string_view name, const std::function<Error(const FileRef&)>& action) {
    const Result<FileRef> file = scriptFileRef(name);
    return reportIoStatus(file ? action(*file) : file.error());
}

std::string textOrStatus(Result<std::string> text) {
    static_cast<void>(reportIoStatus(text.error()));
    return std::move(text).valueOr({});
}

Result<std::string> readText(std::string_view name) {
    Result<ScriptFileText> read = readScriptText(name);
    if (!read) return read.error();
    return std::move(read->text);
}

Error createFolder(const FileRef& folder) { return fsMakeFolders(fileRefFromFolder(fileRefGetPath(folder))); }

Error renameFile(std::string_view oldName, std::string_view newName) {
    if (newName.size() > kMaxPathLength) return reportIoStatus(Error::BadFileName);
    return actOnFile(oldName,
                     [&](const FileRef& file) { return fsMove(file, fileRefWithName(file, newName)); });
}

/// `kinds` has an "F" for files and a "D" for folders.
Result<std::string> catalog(std::string_view folderName, std::string_view kinds) {
    if (folderName.size() > kMaxPathLength) return Error::BadFileName;
    const Result<FileRef> named = scriptFileRef(folderName.empty() ? "." : folderName);
    if (!named) return named.error();
    const FileRef folder = fileRefFromFolder(fileRefGetPath(*named));
    if (!fsVolumeReady(folder)) return Error::VolumeNotReady;
    const Result<std::vector<FsMatch>> entries = fsFind(folder);
    if (!entries) return entries.error();

    std::string names;
    for (const FsMatch& entry : *entries) {
        const std::string name = fileRefGetName(entry.ref);
        if (name.starts_with('.') || strPBrk(kinds, entry.isFolder ? "dD" : "fF") == kNotFound) continue;
        names.append(names.empty() ? "" : "\r").append(nameForListing(name));
    }
    return names;
}

/// A script gives the time-out in seconds; 0 or less is none.
uint32_t urlTimeoutMs(int32_t seconds) {
    constexpr uint32_t kMsPerSecond = 1000;
    return seconds > 0 ? uint32_t(std::min<int64_t>(int64_t(seconds) * kMsPerSecond, UINT32_MAX)) : 0;
}

int fileType(std::string_view name) {
    const Result<FileRef> file = scriptFileRef(name);
    return raw(file ? fsFileType(*file) : FileType::Missing);
}

}  // namespace

void bindFileFunctions() {
    sysfnBind(SysFn::FileType, fileType);
    sysfnBind(SysFn::ReadExtFile, [](std::string_view name) { return textOrStatus(readText(name)); });
    sysfnBind(SysFn::WriteExtFile, [](std::string_view name, std::string_view text) {
        return actOnFile(name, [&](const FileRef& file) { return writeScriptText(file, text); });
    });
    sysfnBind(SysFn::AppendExtFile, [](std::string_view name, std::string_view text) {
        return actOnFile(name, [&](const FileRef& file) { return appendScriptText(file, text); });
    });
    sysfnBind(SysFn::DeleteFile, [](std::string_view name) { return actOnFile(name, fsDelete); });
    sysfnBind(SysFn::RenameFile, renameFile);

    sysfnBind(SysFn::CreateFolder, [](std::string_view name) { return actOnFile(name, createFolder); });
    sysfnBind(SysFn::Catalog, [](std::string_view folder, std::optional<std::string_view> kinds) {
        return textOrStatus(catalog(folder, kinds.value_or("FD")));
    });

    sysfnBind(SysFn::ReadURL, [](std::string_view url, std::optional<int32_t> timeOut) {
        if (!isReadableUrl(url)) return textOrStatus(Error::BadFileName);
        Result<ScriptFileText> read = readUrlText(url, urlTimeoutMs(timeOut.value_or(0)));
        return textOrStatus(read ? Result<std::string>(std::move(read->text)) : read.error());
    });
    sysfnBind(
        SysFn::PostURL, [](std::string_view url, std::string_view data, std::optional<int32_t> timeOut) {
            return textOrStatus(isReadableUrl(url) ? postUrlText(url, data, urlTimeoutMs(timeOut.value_or(0)))
                                                   : Error::BadFileName);
        });
}

}  // namespace loom
