/*
 * Reads a folder of models and subfolders into one flat list in memory and answers questions about
 * it. `koBankRefresh` puts the folder itself at index 0, and `scanFolder` appends what `readEntry`
 * makes of each file, linking categories to their contents by index. The lookups and pictures work
 * from that list without reading the disk. A refresh or a clear replaces the list, so indexes and
 * references into it hold only while `koBankGeneration` stays the same.
 */
#include "media/knowledge/ko_bank.h"

#include <algorithm>

#include "core/files/file_ref.h"
#include "core/files/file_ref_list.h"
#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "core/time/wait_cursor.h"
#include "graphics/glyphs/icon_glyphs.h"
#include "media/host.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// Both the folder's name on disk and the name shown for entry 0.
constexpr std::string_view kFolderName = "Knowledge Objects";
/// The folder itself and its categories are listed; folders below those are empty categories.
constexpr int kMaxDepth = 2;
/// How far the picture of a knowledge object of several icons lies behind the one in front.
constexpr int kStackOffset = 4;
constexpr FileTypeMask kListed = fileTypeBit(FileType::Folder) | fileTypeBit(FileType::Model);

// The one bank that all functions here share. Entries refer to each other by index, not by
// pointer, because the vector may move them as it grows. The hooks outlast refreshes and clears.
struct {
    std::vector<KoEntry> entries;
    uint32_t generation = 0;
    KnowledgeBankHooks hooks;
} bank;

/// A folder's name, or a model's without its extension; a shortcut's without its own.
std::string shownName(const FileRef& listed, bool folder) {
    const bool shortcut = fileRefIsShortcut(listed);
    // A real folder's name is kept whole, since a dot in it, as in "Level 1.5", starts no
    // extension.
    if (folder && !shortcut) return fileRefFolderName(listed);
    std::string name = fileRefGetName(listed);
    // A shortcut to a model loses up to two extensions, its own and then the model's; a shortcut
    // to a folder or a plain model loses one. "Quiz.lnk" becomes "Quiz", and a second pass finds
    // no dot and changes nothing.
    for (int extensions = int(shortcut) + int(!folder); extensions > 0; --extensions) {
        if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    }
    return name;
}

/// A shortcut is listed by its own name and read at its target. Empty for a model that cannot be read,
/// which has been reported.
std::optional<KoEntry> readEntry(const FileRef& listed) {
    // The copy is resolved to the target, while `listed` still gives the name and the shortcut's
    // own path.
    FileRef ref = listed;
    if (failed(fileRefResolveEntry(ref))) return std::nullopt;
    KoEntry entry;
    entry.category = fsFileType(ref) == FileType::Folder;
    entry.name = shownName(listed, entry.category);
    if (fileRefIsShortcut(listed)) entry.shortcut = fileRefGetAbsolutePath(listed);
    if (entry.category) {
        // The final separator matters to `koBankWouldList`, which compares beginnings of paths:
        // without it "Math" would also match "Maths".
        entry.path = withTrailingSeparator(fileRefGetAbsolutePath(ref));
        return entry;
    }
    const Result<ModelDescription> model = modelsReadDescription(ref);
    if (!model) {
        modelsReportUnreadable(ref, model.error());
        return std::nullopt;
    }
    entry.path = fileRefGetAbsolutePath(ref);
    entry.summary = model->summary;
    entry.description = model->text;
    return entry;
}

/// The children of a folder stand together in the bank, before those of its categories.
void scanFolder(size_t folder, int depth) {
    // The root is scanned at depth 0 and its categories at depth 1; a folder inside a category
    // stops here and stays without children. The limit also ends the scan when a shortcut leads
    // back to a folder above it.
    if (depth >= kMaxDepth) return;
    const Result<FileRefList> found =
        fileRefListScan(fileRefFromFolder(bank.entries[folder].path), "*.*", kListed);
    // A folder that cannot be listed stays in the bank as an empty category, and the scan goes on.
    if (!found) return;
    for (const FileRef& ref : *found) {
        waitCursorTick();
        std::optional<KoEntry> entry = readEntry(ref);
        if (!entry) continue;
        bank.entries.push_back(*std::move(entry));
        // The folder is looked up by index again each time, because the `push_back` above may have
        // moved the entries.
        bank.entries[folder].children.push_back(bank.entries.size() - 1);
    }
    // The loop runs over a copy, since the recursion appends to `bank.entries` and may move the
    // vector of children. With a model and categories A and B in the root at 1 to 3, A's contents
    // start at 4 and B's follow them.
    for (const size_t child : std::vector(bank.entries[folder].children)) {
        if (bank.entries[child].category) scanFolder(child, depth + 1);
    }
}

/// The premultiplied pixel in front over the one behind.
Pixel over(Pixel front, Pixel behind) {
    // The front's colours already contain its alpha, so only the pixel behind is scaled. A front
    // of 0x80404040 over 0xFFFFFFFF lets 127 through: colours are 64 + 127 = 191, alpha is 128 +
    // 127 = 255, giving 0xFFBFBFBF.
    const uint32_t through = 255 - (front >> 24);
    Pixel blended = 0;
    for (const int shift : {0, 8, 16, 24}) {
        const uint32_t channel = ((front >> shift) & 0xFF) + ((behind >> shift) & 0xFF) * through / 255;
        // The cap keeps a channel from spilling into the next when a front colour is larger than
        // its alpha.
        blended |= std::min(channel, 255u) << shift;
    }
    return blended;
}

}  // namespace

// The name is the same with or without a final backslash: "C:\Data\Math\" and "C:\Data\Math" both
// give "Math".
std::string koFolderName(const std::string& folder) {
    const std::string bare = folder.ends_with('\\') ? folder.substr(0, folder.size() - 1) : folder;
    return bare.substr(findLastPathSeparator(bare) + 1);
}

bool koIsInFolder(std::string_view path) {
    const std::string folder = koFolder();
    // The path must be longer than the folder's, so the folder itself does not count as inside.
    return path.size() > folder.size() && strEqualNoCase(path.substr(0, folder.size()), folder);
}

std::string koFolder() { return userFolder(UserFolder::Data) + std::string(kFolderName) + '\\'; }

Error wizCreateKnowledgeObjectsFolder(std::string_view relativePath) {
    const std::string folder = withTrailingSeparator(koFolder() + std::string(relativePath));
    if (const Error error = fsMakeFolders(fileRefFromFolder(folder)); failed(error)) return error;
    koBankRefresh();
    return Error::None;
}

void koBankRefresh() {
    // Raised before the dialogs are told, so that a list comparing generations in answer to the
    // event sees that it is out of date.
    ++bank.generation;
    bank.entries = {KoEntry{.path = koFolder(), .name = std::string(kFolderName), .category = true}};
    const WaitCursor busy;
    // Without the folder on disk the bank holds just entry 0, and the dialogs and hooks are still
    // told.
    if (fsFileType(fileRefFromFolder(koFolder())) == FileType::Folder) scanFolder(0, 0);
    dlgBroadcastEvent({DlgEventCode::KnowledgeObjectsRebuilt});
    bank.hooks.rebuilt();
}

KnowledgeBankHooks& knowledgeBankHooks() { return bank.hooks; }

// Even entry 0 goes, so the bank is empty until the next refresh. Unlike a refresh, this tells
// neither dialogs nor hooks.
void koBankClear() {
    ++bank.generation;
    bank.entries.clear();
}

uint32_t koBankGeneration() { return bank.generation; }

const std::vector<KoEntry>& koBank() { return bank.entries; }

std::vector<size_t> koBankCategories() {
    std::vector<size_t> categories;
    // Starts at 1 to leave out the folder itself, which is also marked as a category.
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
    // A stored 0 means no colour of its own, so the default look is used.
    if (bgr == 0) return {};
    // Red is in the lowest byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
    return {.color = Color::rgb(uint8_t(bgr), uint8_t(bgr >> 8), uint8_t(bgr >> 16))};
}

Bitmap koEntryDragPicture(const KoEntry& entry) {
    const Bitmap front = glyphBitmap(koEntryPicture(entry), koEntryLook(entry));
    if (!entry.summary.severalIcons || !front) return front;
    // The picture twice, the one in front up and to the left of the one behind.
    Bitmap stacked(Size{front.width() + kStackOffset, front.height() + kStackOffset}, BitmapKind::Alpha);
    if (!stacked) return front;
    // The order matters: the picture behind is drawn first, 4 pixels down and right, then the
    // front one at 0 over it. A picture 32 pixels wide gives a stack of 36.
    for (const int offset : {kStackOffset, 0}) {
        for (int y = 0; y < front.height(); ++y) {
            const Pixel* from = front.row(y);
            Pixel* to = stacked.row(y + offset) + offset;
            for (int x = 0; x < front.width(); ++x) to[x] = over(from[x], to[x]);
        }
    }
    return stacked;
}

bool koBankWouldList(std::string_view path) {
    if (koIsInFolder(path)) return true;
    return std::ranges::any_of(bank.entries, [&](const KoEntry& entry) {
        // Categories reached through a shortcut keep their target's path, which may lie outside
        // the folder, so each one's path is compared.
        return entry.category && path.size() > entry.path.size() &&
               strEqualNoCase(path.substr(0, entry.path.size()), entry.path);
    });
}

std::optional<size_t> koBankFindByPath(std::string_view path) {
    for (size_t i = 0; i < bank.entries.size(); ++i) {
        // Paths are those of targets, so a model reached through a shortcut is found by its real
        // path, not the shortcut's.
        if (strEqualNoCase(bank.entries[i].path, path)) return i;
    }
    return std::nullopt;
}

std::vector<size_t> koBankObjects(size_t category) {
    std::vector<size_t> objects;
    // An index past the end, such as any index after `koBankClear`, gives an empty list.
    if (category >= bank.entries.size()) return objects;
    for (const size_t child : bank.entries[category].children) {
        if (!bank.entries[child].category) objects.push_back(child);
        // Only entry 0 descends, and a child is never entry 0, so the recursion goes one level
        // deep. Each category's objects are inserted at the place where the category stands among
        // the children.
        if (category == 0 && bank.entries[child].category) {
            const std::vector<size_t> inside = koBankObjects(child);
            objects.insert(objects.end(), inside.begin(), inside.end());
        }
    }
    return objects;
}

}  // namespace loom
