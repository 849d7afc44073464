/*
 * Reads and writes an asset's properties by name, turning each enum value into a symbol that the
 * asset is asked for. Both getters go through one read, which folds a refusal and an empty value
 * into the same error, and then convert what came back to the type wanted.
 */
#include "components/media/sprite_properties.h"

#include <array>

#include "core/symbols.h"
#include "lang/values/conversion.h"

namespace loom {
namespace {

// Indexed by the enum's value, so the order must follow SpriteProperty: ColorDepth is 8 and picks
// "colorDepth".
constexpr std::array<std::string_view, 10> kPropertyNames{
    "filename",   "playRate",   "size",     "format",     "channelCount",
    "sampleSize", "sampleRate", "dataRate", "colorDepth", "playCount",
};

/// The property's value; an empty one is as good as none.
Result<Value> read(ZorbAsset& asset, SpriteProperty property) {
    const SymbolId name = symIntern(spritePropertyName(property));
    if (name == SymbolId::None) return Error::LibraryNotFound;
    Value value;
    if (asset.getProp(name, value) != KOV_OK || value.isEmpty()) return Error::LibraryNotFound;
    return value;
}

}  // namespace

std::string_view spritePropertyName(SpriteProperty property) { return kPropertyNames.at(raw(property)); }

Result<int32_t> spriteGetIntProp(ZorbAsset& asset, SpriteProperty property) {
    const Result<Value> value = read(asset, property);
    if (!value) return value.error();
    return valueToInteger(*value);
}

Result<std::string> spriteGetTextProp(ZorbAsset& asset, SpriteProperty property, size_t size) {
    const Result<Value> value = read(asset, property);
    if (!value) return value.error();
    const Value text = value->isText() ? *value : valueConvert(*value, ValueType::Text);
    // Checked again after the conversion, which may yield no text or an empty one.
    if (!text.isText() || text.isEmpty()) return Error::LibraryNotFound;
    return std::string(text.text().substr(0, size));
}

Error spriteSetIntProp(ZorbAsset* asset, SpriteProperty property, int32_t value) {
    // No asset counts as success, whereas a refusal by one that is there is an error.
    if (!asset) return Error::None;
    const SymbolId name = symIntern(spritePropertyName(property));
    return asset->setProp(name, Value(value)) == KOV_OK ? Error::None : Error::ZorbFailed;
}

int32_t spriteMediaSize(ZorbAsset* asset) {
    if (!asset) return -1;
    // A size of 0 that the asset reports stays 0, distinct from the -1 of a failed read.
    return spriteGetIntProp(*asset, SpriteProperty::Size).valueOr(-1);
}

}  // namespace loom
