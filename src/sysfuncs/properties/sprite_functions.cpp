// The functions of Sprite icons: the properties and methods of the sprite shown now and of the icon's asset,
// and the sprite branch of the icon-property functions.

#include "sysfuncs/properties/sprite_functions.h"

#include "components/assets/asset_registry.h"
#include "components/assets/sprite_calls.h"
#include "components/assets/zorb_asset.h"
#include "components/core/kov_core.h"
#include "components/media/media_link.h"
#include "components/sprites/sprite_assets.h"
#include "core/text/strings.h"
#include "engine/executors/sprite_object.h"
#include "lang/code/source_text.h"
#include "lang/functions/binding.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

constexpr std::string_view kFileNameProperty = "filename";
constexpr std::string_view kPathNameProperty = "pathname";
/// The longest file name that a script sets as a sprite's link.
constexpr size_t kLongestLinkText = 409;

bool isNamed(SymbolId name, std::string_view text) { return strEqualNoCase(symName(name), text); }

/// Whether the property is the file of an asset that takes its media from a linked file.
bool namesLinkedFile(IconId icon, SymbolId name) {
    return iconHasMediaLink(icon) && isNamed(name, kFileNameProperty);
}

SpriteAssetNode* assetOf(IconId icon) {
    if (!iconIsValid(icon) || iconType(icon) != IconType::Sprite) return nullptr;
    SpriteAssetNode* node = nullptr;
    return spriteGetAsset(icon, SpriteNewMedia::Script, &node) == KOV_OK ? node : nullptr;
}

KovSpriteInstance* spriteOf(IconId icon) {
    if (!iconIsValid(icon) || iconType(icon) != IconType::Sprite) return nullptr;
    return exSpriteInstance(icon);
}

bool setSpriteProperty(IconId icon, SymbolId name, const Value& value) {
    KovSpriteInstance* sprite = spriteOf(icon);
    if (!sprite) return false;
    return kovSetFromValue(value, [&](const KovValue* given) {
               return sprite->vtbl->SetProperty(sprite, kovSymbolOf(name), given);
           }) == KOV_OK;
}

Value getSpriteProperty(IconId icon, SymbolId name) {
    KovSpriteInstance* sprite = spriteOf(icon);
    Value out;
    if (sprite)
        kovGetAsValue(out, [&](KovValue* value) {
            return sprite->vtbl->GetProperty(sprite, kovSymbolOf(name), value);
        });
    return out;
}

Value callIcon(IconId icon, SymbolId method, Arguments rest) {
    SpriteAssetNode* node = assetOf(icon);
    Value out;
    if (node) node->call(method, rest, out);
    return out;
}

Value callSprite(IconId icon, SymbolId method, Arguments rest) {
    KovSpriteInstance* sprite = spriteOf(icon);
    Value out;
    if (sprite)
        kovCallWithValues(rest, out, [&](int32_t count, KovValue* given, KovValue* answer) {
            return sprite->vtbl->CallMethod(sprite, kovSymbolOf(method), count, given, answer);
        });
    return out;
}

/// The full path of the plug-in file that holds a type, or none.
std::optional<std::string> pluginFilePath(const AssetType& type) {
    KovRegistry* registry = kovHostRegistry();
    if (!registry || !type.fileEntry) return std::nullopt;
    constexpr size_t kLongestHostPath = 4096;
    char path[kLongestHostPath] = {};
    if (registry->vtbl->EntryFileName(registry, type.fileEntry.get(), path, int32_t(sizeof path)) != KOV_OK ||
        !path[0])
        return std::nullopt;
    return std::string(path);
}

}  // namespace

std::optional<bool> sfSpriteSetIconProperty(IconId icon, SymbolId name, const Value& value) {
    SpriteAssetNode* node = assetOf(icon);
    if (!node) return std::nullopt;
    const KovResult result = node->setProp(name, value);
    if (result == KOV_E_NO_SUCH_PROPERTY && namesLinkedFile(icon, name)) {
        // The file that a linked asset reads is the icon's link, a path in the program's form.
        const std::string file = mlinkNormalizePath(strCopyN(valueToText(value), kLongestLinkText + 1));
        if (failed(MediaLink(icon, PropertyTag::MediaFile).storeText(exprQuoteString(file)))) return false;
        iconChanged(icon);
        (void)node->reloadMedia();
        return true;
    }
    if (result != KOV_OK) return false;
    node->changed(KOV_ASSET_CHANGED_PROPERTIES);
    if (isNamed(name, kFileNameProperty) || isNamed(name, kPathNameProperty)) (void)node->reloadMedia();
    return true;
}

std::optional<Value> sfSpriteGetIconProperty(IconId icon, SymbolId name) {
    SpriteAssetNode* node = assetOf(icon);
    if (!node) return std::nullopt;
    Value out;
    const KovResult result = node->getProp(name, out);
    if (result == KOV_E_NO_SUCH_PROPERTY && namesLinkedFile(icon, name))
        return Value(MediaLink(icon, PropertyTag::MediaFile).pathText().value_or(""));
    return result == KOV_OK ? out : Value();
}

void bindSpriteFunctions() {
    sysfnBind(SysFn::SetSpriteProperty, setSpriteProperty);
    sysfnBind(SysFn::GetSpriteProperty, getSpriteProperty);
    sysfnBind(SysFn::CallIcon, callIcon);
    sysfnBind(SysFn::CallSprite, callSprite);
}

std::string sfZorbClassList() {
    constexpr std::string_view kIndent = "    ";
    constexpr std::string_view kUnknown = "???";
    // Every sprite type is registered for all users of the program: none is local to a piece.
    constexpr std::string_view kScope = "global";
    std::string list;
    const auto line = [&](std::string_view indent, std::string_view text) {
        list.append(indent).append(text.empty() ? kUnknown : text).push_back('\r');
    };
    for (const AssetType& type : zorbAssetTypes()) {
        line({}, type.name);
        line(kIndent, type.displayName);
        line(kIndent, pluginFilePath(type).value_or(""));
        line(kIndent, kScope);
    }
    return list;
}

}  // namespace loom
