/*
 * Keeps the return points of file jumps in one stack in memory, and turns that stack into a nested
 * tag list and back for the resume file. Pushing converts the whole stack as a trial, so an entry
 * stays only when the result could be stored. Reading builds a separate stack first, and the live
 * one is replaced only after every entry proved readable.
 */
#include "engine/jumps/jump_stack.h"

#include "core/alerts/alerts.h"
#include "core/containers/tag_list.h"
#include "core/files/file_alias.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/memory.h"

namespace loom {
namespace {

constexpr std::string_view kResumeFileName = "RESUME.CX0";

// The stored stack is a tag list with the depth and the entries, each of which is a tag list too.
constexpr uint16_t kDepthTag = 1;
// Entries are numbered upward from here, bottom of the stack first: a stack of three uses the tags
// 101, 102 and 103.
constexpr uint16_t kFirstEntryTag = 101;
enum class EntryTag : uint16_t { File = 1, RecordsFolder, Variables };

JumpStack stack;

/// Nothing when it does not fit.
std::optional<TagList> storedForm(const JumpStack& points) {
    TagList list;
    list.setItem(kDepthTag, ByteWriter().i16(points.size()).view());
    uint16_t tag = kFirstEntryTag;
    for (const ReturnPoint& point : points) {
        TagList entry;
        const bool fits = entry.setItem(EntryTag::File, fileRefToAliasBlock(point.file)) &&
                          entry.setItem(EntryTag::RecordsFolder, fileRefToAliasBlock(point.recordsFolder)) &&
                          entry.setString(EntryTag::Variables, point.variables);
        if (!fits || !list.setItem(tag++, entry.bytes())) return std::nullopt;
    }
    return list;
}

std::optional<ReturnPoint> readEntry(TagListView entry) {
    if (!entry.isWellFormed()) return std::nullopt;
    const std::optional<FileRef> file = fileRefFromAliasBlock(entry.find(EntryTag::File));
    const std::optional<FileRef> folder = fileRefFromAliasBlock(entry.find(EntryTag::RecordsFolder));
    if (!file || !folder) return std::nullopt;
    return ReturnPoint{*file, *folder, std::string(entry.getString(EntryTag::Variables))};
}

std::optional<JumpStack> readStack(const FileRef& resumeFile) {
    // A stack is one small block: a larger file is no resume file, and is not read into memory.
    const Result<int64_t> size = fsSizeOfFile(resumeFile);
    if (!size || *size > int64_t(kSmallBlockLimit)) return std::nullopt;
    // A read that fails becomes an empty block and is left to the checks below.
    const Bytes stored = fsReadFile(resumeFile).valueOr({});
    const TagListView list(stored);
    ByteReader depthItem(list.find(kDepthTag));
    const int depth = depthItem.i16();
    // The depth is used only once the list is known to be well formed and the number was really
    // there. A depth of 0 is valid and gives an empty stack.
    if (!list.isWellFormed() || !depthItem.ok() || depth < 0) return std::nullopt;

    JumpStack points;
    for (int index = 0; index < depth; ++index) {
        const std::optional<ReturnPoint> point = readEntry(TagListView(list.find(kFirstEntryTag + index)));
        // One unreadable entry rejects the whole stack, since leaving it out would send a later
        // return to the wrong file.
        if (!point) return std::nullopt;
        points.push_back(*point);
    }
    return points;
}

}  // namespace

bool jumpStackPush(const ReturnPoint& point) {
    stack.push_back(point);
    // The limit is whatever the stored form can hold, not a fixed depth, so the new entry is tried
    // in place and taken off again when the conversion fails.
    if (storedForm(stack)) return true;
    stack.pop_back();
    alertShow(Alert::JumpFileCancelled, JumpFileCancelledMessage::StackFull);
    return false;
}

std::optional<ReturnPoint> jumpStackPop() {
    if (stack.empty()) return std::nullopt;
    const ReturnPoint top = stack.back();
    stack.pop_back();
    return top;
}

bool jumpStackEmpty() { return stack.empty(); }

void jumpStackClear() { stack.clear(); }

JumpStack jumpStackContents() { return stack; }

void jumpStackReplace(JumpStack points) { stack = std::move(points); }

FileRef jumpResumeFile(const FileRef& recordsFolder) {
    return fileRefWithName(recordsFolder, kResumeFileName);
}

Error jumpStackSave(const FileRef& resumeFile) {
    const std::optional<TagList> stored = storedForm(stack);
    if (!stored) return Error::OutOfMemory;
    if (const Error error = fsMakeFolders(resumeFile); failed(error)) return error;
    return fsWriteFile(resumeFile, stored->bytes());
}

bool jumpStackLoad(const FileRef& resumeFile) {
    const std::optional<JumpStack> saved = readStack(resumeFile);
    if (saved) stack = *saved;
    return saved.has_value();
}

std::optional<FileRef> jumpReturnTarget(const FileRef& resumeFile) {
    // Works on a copy read from the file; the live stack is not touched.
    const std::optional<JumpStack> saved = readStack(resumeFile);
    if (!saved || saved->empty()) return std::nullopt;
    return saved->back().file;
}

}  // namespace loom
