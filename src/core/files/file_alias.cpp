#include "core/files/file_alias.h"

#include <utility>

#include "core/files/file_ref_disk.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "platform/base/enums.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr uint32_t kAliasVersion = 1;
constexpr size_t kEarlierFormItems = 3;

constexpr std::string_view kRawItemDescription = "Unknown";

constexpr size_t kColonLeadSize = 4;
constexpr size_t kColonVolumeSize = 6;
constexpr size_t kColonNameSize = 64;

/// The path as it was given, and as the disk spells it.
struct FileSpec {
    std::string given;
    std::string full;
};

ByteView itemOf(const FileAlias& alias, AliasItem item) {
    return raw(item) < alias.items.size() ? alias.items[raw(item)] : ByteView();
}

void setItem(FileAlias& alias, AliasItem item, Bytes bytes) {
    if (alias.items.size() <= raw(item)) alias.items.resize(raw(item) + 1);
    alias.items[raw(item)] = std::move(bytes);
}

Bytes textItem(std::string_view text) { return text.empty() ? Bytes() : ByteWriter().text(text).take(); }

Bytes fileSpecItem(const FileSpec& spec) {
    if (spec.given.empty()) return {};
    const Bytes given = textItem(spec.given);
    const Bytes full = textItem(spec.full);
    return ByteWriter().u32(given.size()).bytes(given).u32(full.size()).bytes(full).take();
}

/// Both texts must lie within the item.
std::optional<FileSpec> readFileSpec(ByteView item) {
    if (item.empty()) return FileSpec();
    ByteReader in(item);
    FileSpec spec{std::string(in.fixedText(in.u32()))};
    spec.full = in.fixedText(in.u32());
    if (!in.ok()) return std::nullopt;
    return spec;
}

FileSpec fileSpecOf(const FileAlias& alias) {
    return readFileSpec(itemOf(alias, AliasItem::FileSpec)).value_or(FileSpec());
}

/// With a path, the lead, the flag and the text; without, the lead, the flag and the classic specification.
bool colonItemIsWhole(ByteView item) {
    ByteReader in(item, ByteOrder::Big);
    const bool hasPath = in.skip(kColonLeadSize).u16() != 0;
    if (!hasPath) in.skip(kColonVolumeSize + kColonNameSize);
    return in.ok();
}

/// Whether an item of that kind, as stored, can be read whole.
bool itemIsWhole(AliasItem kind, ByteView item) {
    if (item.empty()) return true;
    if (kind == AliasItem::FileSpec) return readFileSpec(item).has_value();
    if (kind == AliasItem::ColonPath) return colonItemIsWhole(item);
    return true;
}

/// The item holds either a path "Disk:Folder:File" or just a name, which keeps room for its NUL in its field.
std::string colonItemText(ByteView item) {
    ByteReader in(item, ByteOrder::Big);
    const bool hasPath = in.skip(kColonLeadSize).u16() != 0;
    if (hasPath) return std::string(textBeforeNul(in.rest()));
    const std::string_view name = in.skip(kColonVolumeSize).fixedText(kColonNameSize);
    return std::string(name.substr(0, strFitBytes(name, kColonNameSize - 1)));
}

std::string pathFromColonPath(std::string_view colonPath) {
    const std::string path = strChr(colonPath, ':') == kNotFound
                                 ? std::string(colonPath)
                                 : std::string(kRootFolder) + strReplaceChar(colonPath, ':', '\\');
    return path.substr(0, strFitBytes(path, kMaxPathLength));
}

/// With a path: its lead word 0, the flag 1 (big-endian, as every number of the item), and the text.
Bytes colonPathItem(std::string_view colonPath) {
    if (colonPath.empty()) return {};
    return ByteWriter().zeros(kColonLeadSize).u8(0).u8(1).text(colonPath).take();
}

/// The path that the item of that kind holds, as it was given; empty when there is none.
std::string itemPath(const FileAlias& alias, AliasItem kind) {
    if (kind == AliasItem::ColonPath) return colonItemText(itemOf(alias, kind));
    if (kind != AliasItem::FileSpec) return std::string(textBeforeNul(itemOf(alias, kind)));
    const FileSpec spec = fileSpecOf(alias);
    return spec.given.empty() ? spec.full : spec.given;
}

/// The earlier form has neither version nor count.
bool isEarlierForm(ByteView block) {
    ByteReader in(block);
    const uint64_t first = in.u32();
    const uint64_t sizeIfEarlier = first + in.u32() + in.u32() + kEarlierFormItems * sizeof(uint32_t);
    return first != kAliasVersion || sizeIfEarlier == block.size();
}

}  // namespace

AliasRead fsAliasRead(ByteView block) {
    AliasRead read;
    FileAlias& alias = read.alias;
    if (block.empty()) return read;
    alias.stale = isEarlierForm(block);

    // Each entry must lie within what is left of the block; one that does not ends the reading. An entry
    // that lies within it but is damaged itself is left out, and the reading goes on.
    ByteReader in(block);
    const size_t count = alias.stale ? kEarlierFormItems : in.skip(sizeof(kAliasVersion)).u32();
    for (size_t index = 0; index < count && !(alias.stale && in.atEnd()); ++index) {
        const ByteView entry = in.bytes(in.u32());
        if (!in.ok()) {
            if (!failed(read.error)) read.error = Error::WrongKind;
            break;
        }
        const auto kind = AliasItem(std::min<size_t>(index, raw(AliasItem::Raw)));
        Bytes item = alias.stale && kind == AliasItem::FileSpec
                         ? fileSpecItem({std::string(textBeforeNul(entry))})
                         : copyOf(entry);
        if (!itemIsWhole(kind, item)) {
            if (!failed(read.error)) read.error = Error::DamagedFile;
            item.clear();
        }
        alias.items.push_back(std::move(item));
    }
    // Only an alias read whole is to be stored anew, so that what a damaged block still holds is kept.
    if (failed(read.error)) alias.stale = false;
    return read;
}

bool fsAliasIsWritten(ByteView block) {
    ByteReader in(block);
    return in.u32() == kAliasVersion && in.ok();
}

Bytes fsAliasWrite(const FileAlias& alias) {
    ByteWriter out;
    out.u32(kAliasVersion).u32(alias.items.size());
    for (const Bytes& item : alias.items) out.u32(item.size()).bytes(item);
    return out.take();
}

void fsAliasFromRef(FileAlias& alias, const FileRef& ref) {
    if (fileRefIsUrl(ref)) {
        setItem(alias, AliasItem::Url, textItem(ref.path));
        return;
    }
    FileRef full = ref;
    fileRefExpandLong(full);
    setItem(alias, AliasItem::FileSpec, fileSpecItem({ref.path, full.path}));
}

std::string fsAliasItemText(const FileAlias& alias, AliasItem item) { return itemPath(alias, item); }

std::optional<FileRef> fsAliasResolve(const FileAlias& alias) {
    if (const std::string url = itemPath(alias, AliasItem::Url); !url.empty()) return fileRefFromUrl(url);
    if (const std::string given = itemPath(alias, AliasItem::FileSpec); !given.empty())
        return fileRefFromPath(given);
    for (const AliasItem item : {AliasItem::Path, AliasItem::ColonPath}) {
        FileAlias derived;
        setItem(derived, AliasItem::FileSpec, fsAliasDerive(alias, item, AliasItem::FileSpec));
        if (const std::string given = itemPath(derived, AliasItem::FileSpec); !given.empty())
            return fileRefFromPath(given);
    }
    return std::nullopt;
}

AliasResolution fsAliasResolveOnce(FileAlias& alias) {
    return {fsAliasResolve(alias), std::exchange(alias.stale, false)};
}

Bytes fsAliasDerive(const FileAlias& alias, AliasItem from, AliasItem to) {
    const FileSpec spec = fileSpecOf(alias);
    std::string path;
    switch (from) {
    case AliasItem::Path: path = itemPath(alias, from); break;
    // To a path the name in full, to a colon path the name as given.
    case AliasItem::FileSpec:
        path = to == AliasItem::Path && !spec.full.empty() ? spec.full : itemPath(alias, from);
        break;
    case AliasItem::ColonPath: path = pathFromColonPath(itemPath(alias, from)); break;
    default: return {};
    }
    if (path.empty() || from == to) return {};
    switch (to) {
    case AliasItem::Path: return textItem(path);
    case AliasItem::FileSpec: return fileSpecItem({path});
    case AliasItem::ColonPath: return colonPathItem(fsPathToColonNotation(path));
    default: return {};
    }
}

std::string fsPathToColonNotation(std::string_view path) {
    // As after a drive letter; the second character may begin after a double-byte first one.
    const size_t first = charSizeAt(path);
    if (path.size() > first && (isPathSeparator(path[first]) || path[first] == ':'))
        path.remove_prefix(first);
    const size_t start = path.find_first_not_of("\\/:");
    const std::string_view rest = start == std::string_view::npos ? std::string_view() : path.substr(start);
    const std::string colons = strReplaceChar(strReplaceChar(rest, '\\', ':'), '/', ':');
    return colons.substr(0, strFitBytes(colons, kMaxPathLength));
}

std::string fsAliasItemDescribe(const FileAlias& alias, size_t index) {
    if (index >= alias.items.size() || alias.items[index].empty()) return {};
    if (index >= raw(AliasItem::Raw)) return std::string(kRawItemDescription);
    if (AliasItem(index) == AliasItem::FileSpec) return fileListGetPart(alias);
    return itemPath(alias, AliasItem(index));
}

Bytes fileRefToAliasBlock(const FileRef& ref) {
    FileAlias alias;
    fsAliasFromRef(alias, ref);
    return fsAliasWrite(alias);
}

std::optional<FileRef> fileRefFromAliasBlock(ByteView block) {
    const AliasRead read = fsAliasRead(block);
    if (failed(read.error)) return std::nullopt;
    return fsAliasResolve(read.alias);
}

void fileListAddSpec(FileAlias& alias, const FileRef& ref) {
    fsAliasFromRef(alias, ref);
    if (!fileRefIsUrl(ref)) setItem(alias, AliasItem::Path, textItem(fileSpecOf(alias).full));
}

void fileListAddCurrentFolder(FileAlias& alias, const FileRef& course) {
    std::optional<FileRef> ref = fsAliasResolve(alias);
    if (!ref) return;
    fileRefMakeRelative(*ref, course);
    fsAliasFromRef(alias, *ref);
}

void fileListAddFullPaths(FileAlias& alias) {
    std::optional<FileRef> ref = fsAliasResolve(alias);
    if (!ref) return;
    ref->path = fileRefGetAbsolutePath(*ref);
    fsAliasFromRef(alias, *ref);
}

std::string fileListGetPart(const FileAlias& alias) {
    const FileSpec spec = fileSpecOf(alias);
    return spec.given.empty() ? "" : fmtPrintf("%s (%s)", spec.given, spec.full);
}

}  // namespace loom
