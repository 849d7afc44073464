#pragma once

// The sprite types that plug-ins offer: every registration of the asset interface with "actorType" 1,
// gathered once when hosting starts, with its name, caps, Insert-menu command and glyph.

#include <courseloom/plugin.h>

#include <optional>
#include <string>
#include <vector>

#include "components/core/kov_core.h"
#include "core/symbols.h"
#include "platform/drawing/bitmap.h"
#include "platform/windows/cursor.h"

namespace loom {

/// The largest glyph the icon map shows, and its drag pointer; a type icon larger on both sides gives none.
constexpr int32_t kLargestGlyph = 24;

struct AssetType {
    SymbolId symbol{};
    std::string name;         ///< "symbolString", at most 32 bytes.
    std::string displayName;  ///< "displayNameString", at most 409 bytes, or empty.
    std::string category;     ///< "displayCategoryString", at most 64 bytes, or "Other".
    int32_t caps = 0;         ///< "assetCaps".
    std::string format;       ///< "Format": the name its media are stored under in pictures, or empty.
    std::string fileExts;     ///< "FileExts": ".dot;.dots", or empty.
    uint32_t menuCommand = 0;
    std::optional<Bitmap> glyph;
    Cursor dragCursor{};  ///< Made from the glyph; none without one. The registry destroys it.
    uint16_t glyphA = 0;  ///< The type icon's height, when it gave a glyph.
    uint16_t glyphB = 0;
    uint16_t glyphC = 0;
    KovPtr<KovDictionary> registration;
    KovPtr<KovDictionary> fileEntry;
};

/// Builds the table from both plug-in folders; the first registration of a name wins.
void zorbAssetRegStartup();
void zorbAssetRegShutdown();

/// In symbol order.
const std::vector<AssetType>& zorbAssetTypes();
const AssetType* zorbAssetRegFind(SymbolId symbol);
/// By name, without adding it to the symbols.
const AssetType* zorbAssetRegFindName(std::string_view name);
const AssetType* zorbAssetRegByCommand(uint32_t command);
void zorbAssetRegSetMenuId(size_t index, uint32_t command);
/// The type whose media are stored under the format's name, without regard to case; null when none.
const AssetType* zorbAssetRegForFormat(std::string_view format);
/// The type that reads files with the name's extension, without regard to case; null when none.
const AssetType* zorbAssetRegForFile(std::string_view fileName);
/// What the Insert menu and the lists of readers show of the type: its display name, else its name, at
/// most 64 bytes of it.
std::string_view zorbAssetMenuName(const AssetType& type);
/// Whether the type has an editor; false when it is not registered.
bool zorbAssetRegCaps(SymbolId symbol);

}  // namespace loom
