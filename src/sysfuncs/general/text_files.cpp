#include "sysfuncs/general/text_files.h"

#include "components/services/url_fetch.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "core/text/strings.h"
#include "core/text/url.h"
#include "lang/values/value.h"

namespace loom {
namespace {

constexpr uint8_t kEndOfFileMark = 26;

/// Enough of a reply to tell that it is longer than the longest text a URL gives.
constexpr uint32_t kEnoughUrlBytes = uint32_t(kMaxUrlText + 1);

Error checkVolume(const FileRef& file, bool makeFolders) {
    const Error error = fsPrepareRemovable(file, makeFolders, false);
    return error == Error::WriteProtected ? Error::DriveLocked : error;
}

/// Where added text goes: over a final end-of-file mark, or else after the last byte.
Result<int64_t> endOfText(FsFile& file) {
    const Result<int64_t> size = fsSize(file);
    if (!size || *size == 0) return size;
    uint8_t last = 0;
    if (const Error error = fsReadExact(file, {&last, 1}, *size - 1); failed(error)) return error;
    return last == kEndOfFileMark ? *size - 1 : *size;
}

Error replaceText(const FileRef& file, std::string_view text) {
    if (fsInUse(file, true) == Error::SharingViolation) return Error::SharingViolation;
    return fsWriteFile(file, asBytes(strExpandCr(text)));
}

}  // namespace

Result<FileRef> scriptFileRef(std::string_view name) {
    if (name.size() > kMaxPathLength) return Error::BadFileName;
    FileRef file = fileRefFromPath(name);
    if (const std::optional<FileRef> records = currentRecordsFileRef();
        records && fileRefGetFolder(file).empty()) {
        fileRefSetFolder(file, fileRefGetFolder(*records));
    }
    if (name.empty() || !fileRefIsUsable(file)) return Error::BadFileName;
    return file;
}

bool isReadableUrl(std::string_view name) { return urlIsFetched(name); }

Result<ScriptFileText> readScriptText(std::string_view name) {
    if (isReadableUrl(name)) return readUrlText(name, 0);
    const Result<FileRef> ref = scriptFileRef(name);
    if (!ref) return ref.error();
    Result<FsFile> file = fsOpen(*ref);
    if (!file) return file.error();

    Bytes start(kMaxScriptText + 1);
    const Result<size_t> count = fsRead(*file, start, 0);
    if (!count) return count.error();
    start.resize(std::min(*count, kMaxScriptText));
    return ScriptFileText{strCollapseCrLf(textBeforeNul(start), LoneLf::ToCr), *count > kMaxScriptText};
}

/// The bytes as they came, up to the longest text a URL gives.
Result<ScriptFileText> readUrlText(std::string_view url, uint32_t timeoutMs) {
    const Fetched fetched = inetFetch({.url = url, .timeoutMs = timeoutMs, .enoughBytes = kEnoughUrlBytes});
    if (failed(fetched.error) || fetched.cancelled) return Error::ReadFailed;
    const ByteView kept = ByteView(fetched.data).first(std::min(fetched.data.size(), kMaxUrlText));
    const std::string_view text = textBeforeNul(kept);
    return ScriptFileText{strCollapseCrLf(text, LoneLf::ToCr), fetched.data.size() > kMaxUrlText};
}

Result<std::string> postUrlText(std::string_view url, std::string_view data, uint32_t timeoutMs) {
    const Fetched fetched = inetFetch({.url = url,
                                       .timeoutMs = timeoutMs,
                                       .post = true,
                                       .body = asBytes(data),
                                       .enoughBytes = kEnoughUrlBytes});
    if (failed(fetched.error) || fetched.cancelled) return Error::ReadFailed;
    const ByteView reply = ByteView(fetched.data).first(std::min(fetched.data.size(), kMaxUrlText));
    return strCollapseCrLf(textBeforeNul(reply), LoneLf::ToCr);
}

Error writeScriptText(const FileRef& file, std::string_view text) {
    if (const Error error = checkVolume(file, true); failed(error)) return error;
    if (const Error error = fsMakeFolders(file); failed(error)) return error;
    return replaceText(file, text);
}

Error appendScriptText(const FileRef& ref, std::string_view text) {
    if (const Error error = checkVolume(ref, false); failed(error)) return error;
    Result<FsFile> file = fsOpen(ref, FileAccess::ReadWrite);
    if (file.error() == Error::FileNotFound || file.error() == Error::PathNotFound)
        return replaceText(ref, text);
    if (!file) return file.error();

    const Result<int64_t> end = endOfText(*file);
    return end ? fsWrite(*file, asBytes(strExpandCr(text)), *end) : end.error();
}

}  // namespace loom
