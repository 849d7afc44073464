/*
 * Turns plug-in registrations of sprites into a table of types and answers lookups on it. Startup
 * empties the table and passes each registration to addType, which filters it, fills an entry, has
 * makeGlyph add the pictures and inserts it by symbol. Symbol lookups search by halves; the others
 * scan in that order, so the lowest symbol wins a tie. Menu commands are set afterwards by
 * position. Pointers handed out lead into the table and end with the next startup or shutdown.
 */
#include "components/assets/asset_registry.h"

#include <algorithm>

#include "components/media/media_ref.h"
#include "components/registry/registrations.h"
#include "components/registry/registry.h"
#include "core/text/strings.h"
#include "graphics/dib/dib.h"
#include "graphics/dib/dib_bitmaps.h"
#include "storage/icons/icon_titles.h"

namespace loom {
namespace {

constexpr size_t kLongestTypeName = 32;
/// A display name titles the type's new Sprite icons.
constexpr size_t kLongestDisplayName = kMaxTitleLength;
constexpr std::string_view kBlackAndWhiteIcon = "BWIcon";
constexpr std::string_view kColorIcon = "colorIcon";
constexpr std::string_view kFormat = "Format";
constexpr std::string_view kFileExts = "FileExts";
constexpr char kExtensionSeparator = ';';

// Sorted by symbol without duplicates, which both binary searches rely on.
std::vector<AssetType> types;

void makeGlyph(AssetType& type, KovDictionary* reg) {
    // The colour icon stands in only when the black-and-white one is absent, not when that one
    // fails to unpack.
    std::optional<std::vector<uint8_t>> icon = kovRegBytes(reg, kBlackAndWhiteIcon);
    if (!icon) icon = kovRegBytes(reg, kColorIcon);
    if (icon) {
        if (const std::optional<DibView> dib = dibUnpack(ByteView(icon->data(), icon->size()))) {
            const int32_t height = dib->header.pixelSize().height;
            // An icon whose pixels cannot be had gives no glyph, whatever size it claims.
            Bitmap glyph;
            // One side within the limit is enough: 100 by 24 is converted, 25 by 25 is not.
            if (height <= kLargestGlyph || dib->header.width <= kLargestGlyph) glyph = dibToBitmap(*dib);
            if (glyph) {
                type.glyphA = uint16_t(std::min<int32_t>(height, UINT16_MAX));
                // The pointer shows what the icon map shows of the glyph: its middle, at most the largest
                // glyph.
                const Point middle = glyph.bounds().center();
                // For a glyph 100 wide and 24 high the middle is (50, 12), so the square starts at
                // (38, 0) and lies wholly inside. For one of 10 by 10 it starts at (-7, -7), and
                // the intersection brings it back to the whole glyph.
                const Rect shown = Rect::at(middle - Point{kLargestGlyph / 2, kLargestGlyph / 2},
                                            {kLargestGlyph, kLargestGlyph})
                                       .intersected(glyph.bounds());
                const Bitmap pointer = shown == glyph.bounds() ? glyph : glyph.copyOf(shown);
                type.dragCursor = createCursor(pointer, pointer.bounds().center());
                type.glyph = std::move(glyph);
            }
        }
    }
    // Half the height rounded down, 25 giving 12; without a glyph both stay 0.
    type.glyphB = type.glyphA >> 1;
    type.glyphC = 0;
}

void addType(const Registration& reg) {
    if (!(reg.iid == IID_KovAsset) || kovRegInt(reg.reg, regkey::kActorType) != KOV_ACTOR_TYPE_SPRITE) return;
    const std::optional<std::string> name = kovRegText(reg.reg, regkey::kSymbol);
    if (!name) return;
    AssetType type;
    // A Sprite icon names its type by the identifier that the name it stores starts with.
    type.name = strCopyN(*name, kLongestTypeName + 1);
    // An empty result means the name does not start with an identifier, and the type is dropped.
    type.name.resize(strIdentifierLength(type.name));
    if (type.name.empty()) return;
    type.symbol = symIntern(type.name);
    if (type.symbol == SymbolId::None || zorbAssetRegFind(type.symbol)) return;
    type.displayName = kovRegText(reg.reg, regkey::kDisplayName).value_or("");
    type.displayName.resize(strFitBytes(type.displayName, kLongestDisplayName));
    type.category = kovRegMenuCategory(reg.reg);
    type.caps = kovRegInt(reg.reg, regkey::kAssetCaps).value_or(0);
    // A longer name is cut here, so zorbAssetRegForFormat compares with the cut form.
    type.format = kovRegText(reg.reg, kFormat).value_or("").substr(0, kMediaFormatNameSize - 1);
    type.fileExts = kovRegText(reg.reg, kFileExts).value_or("");
    makeGlyph(type, reg.reg);
    type.registration = KovPtr<KovDictionary>::share(reg.reg);
    type.fileEntry = KovPtr<KovDictionary>::share(reg.file);
    const auto at = std::lower_bound(types.begin(), types.end(), type.symbol,
                                     [](const AssetType& a, SymbolId s) { return a.symbol < s; });
    types.insert(at, std::move(type));
}

}  // namespace

void zorbAssetRegStartup() {
    zorbAssetRegShutdown();
    kovForEachRegistration(addType);
}

void zorbAssetRegShutdown() {
    // Dropping an entry does not free its pointer, so that is destroyed first.
    while (!types.empty()) {
        if (types.back().dragCursor) destroyCursor(types.back().dragCursor);
        types.pop_back();
    }
}

const std::vector<AssetType>& zorbAssetTypes() { return types; }

const AssetType* zorbAssetRegFind(SymbolId symbol) {
    const auto at = std::lower_bound(types.begin(), types.end(), symbol,
                                     [](const AssetType& a, SymbolId s) { return a.symbol < s; });
    return at != types.end() && at->symbol == symbol ? &*at : nullptr;
}

const AssetType* zorbAssetRegFindName(std::string_view name) {
    // Cut to the same length as in addType, so that an overlong name still finds its type.
    const SymbolId symbol = symLookup(strCopyN(name, kLongestTypeName + 1));
    return symbol == SymbolId::None ? nullptr : zorbAssetRegFind(symbol);
}

const AssetType* zorbAssetRegByCommand(uint32_t command) {
    for (const AssetType& type : types)
        if (command && type.menuCommand == command) return &type;
    return nullptr;
}

void zorbAssetRegSetMenuId(size_t index, uint32_t command) {
    // The index is a position in zorbAssetTypes(); one past the end is ignored, and a new startup
    // clears the commands.
    if (index < types.size()) types[index].menuCommand = command;
}

const AssetType* zorbAssetRegForFormat(std::string_view format) {
    if (format.empty()) return nullptr;
    for (const AssetType& type : types)
        if (strEqualNoCase(type.format, format)) return &type;
    return nullptr;
}

const AssetType* zorbAssetRegForFile(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == fileName.size()) return nullptr;
    // The dot stays on, as the listed extensions carry it: "a.b.dot" gives ".dot".
    const std::string_view extension = fileName.substr(dot);
    for (const AssetType& type : types) {
        // A type that names no format is passed over even when it lists the extension.
        if (type.format.empty()) continue;
        for (const std::string_view taken : strSplit(type.fileExts, kExtensionSeparator))
            if (strEqualNoCase(strTrim(taken), extension)) return &type;
    }
    return nullptr;
}

std::string_view zorbAssetMenuName(const AssetType& type) {
    const std::string_view label = type.displayName.empty() ? type.name : type.displayName;
    // The view points into the entry's own text and lasts only as long as that.
    return label.substr(0, strFitBytes(label, kLongestRegMenuText));
}

bool zorbAssetRegCaps(SymbolId symbol) {
    const AssetType* type = zorbAssetRegFind(symbol);
    return type && (type->caps & KOV_SPRITE_CAP_EDITOR);
}

}  // namespace loom
