#include "core/files/file_ref.h"

#include "core/text/strings.h"
#include "core/text/url.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr size_t kShortExtensionLength = 3;
/// As many as fit in the 32 bits of a stored code.
constexpr size_t kExtensionCodeLength = sizeof(uint32_t);
constexpr std::string_view kHere = ".\\";
constexpr std::string_view kUrlVolume = "Internet";

std::string inDriveForm(std::string_view path) {
    if (!path.starts_with('/') || pathHasServer(path)) return std::string(path);
    return std::string(kRootFolder) + strReplaceChar(path.substr(1), '/', '\\');
}

/// Just after the last separator; 0 without one.
size_t folderEnd(const FileRef& ref) {
    std::string_view path = ref.path;
    if (fileRefIsUrl(ref)) path = path.substr(0, path.find('?'));
    const size_t separator = findLastPathSeparator(path);
    return separator == kNotFound ? 0 : separator + 1;
}

size_t nameStart(const FileRef& ref) {
    return std::max(folderEnd(ref), fileRefHasVolume(ref) ? kDriveLength : 0);
}

bool neitherIsMemory(const FileRef& a, const FileRef& b) {
    return !fileRefIsMemory(a) && !fileRefIsMemory(b);
}

uint32_t packCharacters(std::string_view text) {
    uint32_t code = 0;
    for (size_t i = 0; i < text.size(); ++i) code |= uint32_t(uint8_t(text[i])) << 8 * i;
    return code;
}

}  // namespace

FileRef fileRefFromPath(std::string_view path) { return {.path = inDriveForm(path)}; }
FileRef fileRefFromFolder(std::string_view folder) { return fileRefFromPath(withTrailingSeparator(folder)); }
FileRef fileRefFromUrl(std::string_view url) { return {FileRefKind::Url, std::string(url)}; }

FileRef fileRefFromHost(std::string_view hostPath) {
    return hostPath.empty() ? FileRef() : FileRef{.path = pathFromHost(hostPath)};
}

FileRef fileRefNewMemory(Bytes contents) {
    return {.kind = FileRefKind::Memory, .memory = std::make_shared<Bytes>(std::move(contents))};
}

FileRef fileRefDuplicate(const FileRef& ref) { return ref.memory ? fileRefNewMemory(*ref.memory) : ref; }

Error fileRefAssign(FileRef& target, const FileRef& source) {
    if (fileRefIsUrl(target) && !fileRefIsMemory(source)) {
        target.path = source.path;
    } else if (target.kind == source.kind) {
        target = fileRefDuplicate(source);
    } else {
        return Error::WrongKind;
    }
    return Error::None;
}

std::string fileRefGetVolume(const FileRef& ref) {
    if (fileRefIsUrl(ref)) return std::string(kUrlVolume);
    if (fileRefHasVolume(ref)) return ref.path.substr(0, kDriveLength) + '\\';
    return ref.path.substr(0, fileRefVolumeLength(ref));
}

std::string fileRefGetFolder(const FileRef& ref) { return ref.path.substr(0, folderEnd(ref)); }
std::string fileRefGetName(const FileRef& ref) {
    if (!fileRefIsUrl(ref)) return ref.path.substr(nameStart(ref));
    // Without a path the name is the host with its user part, which must not show a password.
    const FileRef shown = fileRefFromUrl(urlWithoutPassword(ref.path));
    return shown.path.substr(nameStart(shown));
}

std::string fileRefGetBaseName(const FileRef& ref) {
    const std::string name = fileRefGetName(ref);
    return name.substr(0, name.rfind('.'));
}

std::string fileRefGetWholeExtension(const FileRef& ref) {
    const std::string name = fileRefGetName(ref);
    const size_t dot = name.rfind('.');
    return dot == kNotFound ? "" : name.substr(dot + 1);
}

std::string fileRefGetExtension(const FileRef& ref) {
    return strCopyN(fileRefGetWholeExtension(ref), kShortExtensionLength + 1);
}

void fileRefSetPathText(FileRef& ref, std::string_view path) {
    ref = fileRefIsUrl(ref) ? fileRefFromUrl(path) : fileRefFromPath(path);
}

void fileRefSetFolder(FileRef& ref, std::string_view folder) {
    if (fileRefIsMemory(ref)) return;
    std::string path = fileRefIsUrl(ref) ? std::string(folder) + ref.path.substr(nameStart(ref))
                                         : fileRefFromFolder(folder).path + fileRefGetName(ref);
    if (fileRefIsUrl(ref) && path.size() > kMaxUrlLength) return;
    ref.path = std::move(path);
}

void fileRefSetName(FileRef& ref, std::string_view name) {
    if (fileRefIsMemory(ref)) return;
    if (fileRefIsUrl(ref)) {
        if (!ref.path.empty() && nameStart(ref) + name.size() <= kMaxUrlLength)
            ref.path = ref.path.substr(0, nameStart(ref)) + std::string(name);
        return;
    }
    ref.path = ref.path.substr(0, nameStart(ref)) + fileRefGetName(fileRefFromPath(name));
}

void fileRefSetExtension(FileRef& ref, std::string_view extension) {
    const std::string suffix = extension.empty() ? "" : '.' + std::string(extension);
    const size_t room = kMaxPathLength - std::min(suffix.size(), kMaxPathLength);
    fileRefSetName(ref, strCopyN(fileRefGetBaseName(ref), room + 1) + suffix);
}

void fileRefSetDrive(FileRef& ref, char letter) { ref = {.path = {letter, ':'}}; }

FileRef fileRefWithName(FileRef ref, std::string_view name) {
    fileRefSetName(ref, name);
    return ref;
}

FileRef fileRefWithFolder(FileRef ref, std::string_view folder) {
    fileRefSetFolder(ref, folder);
    return ref;
}

bool fileRefHasVolume(const FileRef& ref) { return ref.kind == FileRefKind::Path && pathHasDrive(ref.path); }

size_t fileRefVolumeLength(const FileRef& ref) {
    if (!pathHasServer(ref.path)) return 0;
    const size_t serverEnd = findPathSeparator(ref.path, 2);
    const size_t shareEnd = serverEnd == kNotFound ? kNotFound : findPathSeparator(ref.path, serverEnd + 1);
    return shareEnd == kNotFound ? 0 : shareEnd + 1;
}

bool fileRefIsAbsolute(const FileRef& ref) {
    const std::string folder = fileRefGetFolder(ref);
    if (folder.size() <= kDriveLength) return false;
    return pathHasServer(folder) ||
           (isAsciiLetter(folder[0]) && pathHasDrive(folder) && isPathSeparator(folder[kDriveLength]));
}

bool fileRefEqual(const FileRef& a, const FileRef& b) {
    if (fileRefIsUrl(a) && fileRefIsUrl(b)) return urlSameAddress(a.path, b.path);
    return a.kind == FileRefKind::Path && b.kind == FileRefKind::Path && strEqualNoCase(a.path, b.path);
}

bool fileRefSameFolder(const FileRef& a, const FileRef& b) {
    if (!neitherIsMemory(a, b)) return false;
    if (fileRefIsUrl(a)) return strEqualNoCase(fileRefGetFolder(a), fileRefGetFolder(b));
    return fileRefGetFolder(a) == fileRefGetFolder(b);
}

bool fileRefSameName(const FileRef& a, const FileRef& b) {
    return neitherIsMemory(a, b) && strEqualNoCase(fileRefGetName(a), fileRefGetName(b));
}

bool fileRefSameExtension(const FileRef& a, const FileRef& b) {
    return neitherIsMemory(a, b) && strEqualNoCase(fileRefGetWholeExtension(a), fileRefGetWholeExtension(b));
}

void fileRefMakeRelative(FileRef& ref, const FileRef& base) {
    const std::string folder = fileRefGetFolder(ref);
    const std::string baseFolder = fileRefGetFolder(base);
    if (fileRefIsUrl(ref) || baseFolder.empty() || folder.starts_with(kHere)) return;
    if (!strIsPrefixOfNoCase(baseFolder, folder)) return;
    fileRefSetFolder(ref, std::string(kHere) + folder.substr(baseFolder.size()));
}

void fileRefResolve(FileRef& ref, const FileRef& base) {
    const std::string folder = fileRefGetFolder(ref);
    const std::string baseFolder = fileRefGetFolder(base);
    if (fileRefIsUrl(ref) || folder.empty() || baseFolder.empty()) return;
    if (pathHasServer(folder) || pathHasDrive(folder)) return;

    if (!isPathSeparator(folder.front())) {
        const bool startsHere = folder[0] == '.' && isPathSeparator(folder[1]);
        fileRefSetFolder(ref, baseFolder + folder.substr(startsHere ? kHere.size() : 0));
    } else if (pathHasDrive(baseFolder)) {
        fileRefSetFolder(ref, baseFolder.substr(0, kDriveLength) + folder);
    }
}

Error fileRefSetMemoryData(const FileRef& ref, Bytes contents) {
    if (!ref.memory) return Error::WrongKind;
    *ref.memory = std::move(contents);
    return Error::None;
}

Result<Bytes> fileRefGetMemoryData(const FileRef& ref) {
    if (!ref.memory) return Error::WrongKind;
    return *ref.memory;
}

uint32_t fileExtCode(std::string_view text) {
    return packCharacters(textToUpper(text.substr(0, kExtensionCodeLength)));
}

}  // namespace loom
