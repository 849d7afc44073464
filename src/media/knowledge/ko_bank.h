#pragma once

// The knowledge-object bank: the catalogue of the "Knowledge Objects" folder in the user's data folder.
// Its folders are categories and the models in them knowledge objects, read two levels deep: the folder's
// categories with their models, and folders inside a category as categories without any.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/glyphs/glyphs.h"
#include "platform/base/error.h"
#include "storage/models/model_file.h"

namespace loom {

struct KoEntry {
    std::string path;  ///< in the drive form
    std::string name;  ///< a folder's name, or a model's name without its extension
    bool category = false;
    /// Of an entry reached through a shortcut: the shortcut's own path. The entry has the shortcut's name
    /// and is read at its target.
    std::string shortcut;
    /// Of a category: the entries in it, by their index in the bank.
    std::vector<size_t> children;
    /// Of a knowledge object.
    ModelSummary summary;
    std::string description;
};

/// The folder, with its final separator.
std::string koFolder();
/// Makes every missing folder of a path inside the folder, such as a new category, and reads the bank anew.
/// The bank is left as it was when a folder cannot be made.
Error wizCreateKnowledgeObjectsFolder(std::string_view relativePath);
/// Whether the path lies inside the folder.
bool koIsInFolder(std::string_view path);
/// The last name of a folder's path: a category's name.
std::string koFolderName(const std::string& folder);

/// Reads the folder anew, and tells every dialog and `knowledgeBankHooks`. Each unreadable model is reported
/// and left out.
void koBankRefresh();
void koBankClear();

/// Counts the refreshes, so that a list of entries can tell that it is out of date.
uint32_t koBankGeneration();

/// Entry 0 is the folder itself.
const std::vector<KoEntry>& koBank();
/// The categories, in the bank's order.
std::vector<size_t> koBankCategories();
/// A knowledge object's picture, that of its first icon, and how it is drawn: in that icon's colour.
Glyph koEntryPicture(const KoEntry& entry);
GlyphLook koEntryLook(const KoEntry& entry);
/// What a drag of the knowledge object shows: its picture, stacked for a model of several icons.
Bitmap koEntryDragPicture(const KoEntry& entry);

/// Whether a file there would be a knowledge object of the bank: inside the folder, or in a category that
/// a shortcut leads to.
bool koBankWouldList(std::string_view path);
/// The first entry with that full path (compared without regard to case).
std::optional<size_t> koBankFindByPath(std::string_view path);
/// The knowledge objects of a category, or of every category for entry 0.
std::vector<size_t> koBankObjects(size_t category);

}  // namespace loom
