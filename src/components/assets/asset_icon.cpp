// KovAssetIcon: the expressions 1 to 100 that an asset keeps in its icon, compiled there with their
// dependencies, read back as text or as values, and tracked while the piece runs.
#include "components/assets/asset_icon.h"

#include <algorithm>
#include <cstring>

#include "components/assets/asset_callback.h"
#include "components/assets/zorb_asset.h"
#include "components/core/kov_result.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/values/kov_values.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "lang/code/source_text.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/icon_expressions.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_properties.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {
namespace {

constexpr int32_t kFirstExpression = 1;
constexpr int32_t kLastExpression = 100;

// One set shared by all assets. A hook may be empty, so each is tested before its call.
AssetExpressionHooks hooks;

// Expression 1 has the tag FirstAssetExpression and expression 100 lies 99 further; 0 and 101 have
// none.
std::optional<PropertyTag> tagOf(int32_t n) {
    if (n < kFirstExpression || n > kLastExpression) return std::nullopt;
    return PropertyTag::FirstAssetExpression + (n - kFirstExpression);
}

/// Runs the body with the asset's icon and the expression's tag, after the checks every operation makes.
template <typename Body>
KovResult withExpression(const void* self, int32_t n, Body body) {
    // The number is checked before the owner, so a bad one answers KOV_E_BAD_ARGUMENT even on an
    // object without an icon.
    const std::optional<PropertyTag> tag = tagOf(n);
    if (!tag) return KOV_E_BAD_ARGUMENT;
    const ZorbAsset* owner = assetCallbackOwner(self);
    const IconId icon = owner ? owner->icon() : IconId();
    if (!icon) return KOV_E_CALC_OTHER;
    // The operations are noexcept, so an exception that left the body would end the program;
    // kovShield turns it into KOV_E_CALC_OTHER.
    return kovShield(KOV_E_CALC_OTHER, [&] { return body(icon, *tag); });
}

// Rebuilds the text from the stored code. Missing code and code that gives no text both come back
// as nullopt, which the callers answer with KOV_E_NO_TEXT.
std::optional<std::string> sourceOf(IconId icon, PropertyTag tag) {
    const Result<CompiledCode> code = iconPropCode(icon, tag);
    if (!code) return std::nullopt;
    std::string text = exprTokensToText(icon, *code);
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

// Out arguments are the plug-in's: each is written without trusting its address, and one that leads nowhere
// writable is refused.
KovResult getIconId(KovAssetIcon* self, int32_t* icon) noexcept {
    if (!icon) return KOV_E_BAD_ARGUMENT;
    const ZorbAsset* owner = assetCallbackOwner(self);
    const int32_t id = owner ? int32_t(owner->icon().bits()) : 0;
    if (!writeModuleOut(icon, id)) return KOV_E_BAD_ARGUMENT;
    return id ? KOV_OK : KOV_E_CALC_OTHER;
}

KovResult setExpression(KovAssetIcon* self, const char* text, int32_t n, int32_t compileOption,
                        int32_t interactive, int32_t* errorStart, int32_t* errorEnd) noexcept {
    // The text is the plug-in's, read without trusting its address or that it ends.
    const std::optional<std::string> source = text ? readModuleText(text) : std::nullopt;
    if (!source) return KOV_E_BAD_ARGUMENT;
    return withExpression(self, n, [&](IconId icon, PropertyTag tag) {
        // Made before anything is stored, because it takes the old property for comparison; it
        // compares when the body ends, on the failing paths too.
        const AssetIconEdit edit(icon, tag);
        const CalculationContext context((compileOption & KOV_EXPRESSION_OF_CALCULATION) != 0);
        const Result<CompiledCode, CompileError> compiled =
            interactive ? compileExpressionInteractive(icon, *source) : exprCompile(icon, *source);
        if (!compiled) {
            // The end lies just past the faulty text: position 4 with length 3 gives 4 and 7.
            const SourceRange range = compiled.error().range;
            if (!writeModuleOut(errorStart, int32_t(range.position)) ||
                !writeModuleOut(errorEnd, int32_t(range.position + range.length)))
                return KOV_E_BAD_ARGUMENT;
            return kovCalcErrorToResult(int(compiled.error().code));
        }
        // What is stored is the code compiled from the text as it was given, with the author's separators.
        const Error stored = hooks.store ? hooks.store(icon, tag, compiled->bytes())
                                         : iconPropSet(icon, tag, compiled->bytes());
        // Every failure to store is reported as lack of memory; the alert is added only for
        // interactive calls.
        if (!failed(stored)) return KOV_OK;
        if (interactive) alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
        return KOV_E_OUT_OF_MEMORY;
    });
}

KovResult getExpressionLength(KovAssetIcon* self, int32_t n, int32_t* length) noexcept {
    // Zero goes out first, so the length reads 0 after a later failure. The count leaves out the
    // closing zero: a text of 5 bytes needs a buffer of 6.
    if (!length || !writeModuleOut(length, int32_t(0))) return KOV_E_BAD_ARGUMENT;
    return withExpression(self, n, [&](IconId icon, PropertyTag tag) {
        const std::optional<std::string> source = sourceOf(icon, tag);
        if (!source) return KOV_E_NO_TEXT;
        return writeModuleOut(length, int32_t(source->size())) ? KOV_OK : KOV_E_BAD_ARGUMENT;
    });
}

/// Zero-fills a plug-in's buffer as far as its size says, without trusting its address; false when some of it
/// cannot be written.
bool clearPluginBuffer(char* buffer, size_t size) {
    static constexpr char kZeros[4096] = {};
    // The zeros go out in pieces of up to 4096 bytes: a size of 10000 takes 4096, 4096 and 1808.
    for (size_t at = 0; at < size; at += sizeof kZeros)
        if (!writeModuleBytes(buffer + at, kZeros, std::min(sizeof kZeros, size - at))) return false;
    return true;
}

KovResult getExpressionText(KovAssetIcon* self, int32_t n, char* buffer, int32_t size) noexcept {
    // The size is tested before the cast, which would turn a negative one into a huge count.
    // Clearing also supplies the closing zero, as the copy below writes none.
    if (!buffer || size <= 0 || !clearPluginBuffer(buffer, size_t(size))) return KOV_E_BAD_ARGUMENT;
    return withExpression(self, n, [&](IconId icon, PropertyTag tag) {
        const std::optional<std::string> source = sourceOf(icon, tag);
        if (!source) return KOV_E_NO_TEXT;
        // One byte is kept for the closing zero. With a size of 5, a text of 6 bytes keeps at most
        // 4 and is answered with KOV_E_TEXT_CUT.
        const size_t copied = strFitBytes(*source, size_t(size) - 1);
        if (!writeModuleBytes(buffer, source->data(), copied)) return KOV_E_BAD_ARGUMENT;
        return copied < source->size() ? KOV_E_TEXT_CUT : KOV_OK;
    });
}

KovResult deleteExpression(KovAssetIcon* self, int32_t n) noexcept {
    return withExpression(self, n, [&](IconId icon, PropertyTag tag) {
        const AssetIconEdit edit(icon, tag);
        // Code and dependencies are separate properties. Both deletions are tried even when the
        // first fails, and either failure gives the error.
        const Error code = iconPropDelete(icon, tag);
        const Error dependencies = iconPropDelete(icon, dependencyTagOf(tag));
        return failed(code) || failed(dependencies) ? KOV_E_OUT_OF_MEMORY : KOV_OK;
    });
}

KovResult getExpressionValue(KovAssetIcon* self, int32_t n, KovValue* out) noexcept {
    // An empty value goes out first, so a later failure does not leave old contents in `out`.
    if (!out || !writeModuleOut(out, KovValue{})) return KOV_E_BAD_ARGUMENT;
    return withExpression(self, n, [&](IconId icon, PropertyTag tag) {
        if (!hooks.evaluate) return KOV_E_NOT_IN_AUTHORING;
        std::optional<Evaluation> evaluation = hooks.evaluate(icon, tag);
        if (!evaluation) return KOV_E_NO_TEXT;
        if (failed(evaluation->error)) return kovCalcErrorToResult(int(evaluation->error));
        // The value is made here and handed over whole; one that cannot be handed over is let go.
        KovValue value{};
        if (const KovResult converted = valueToKov(evaluation->value, value, Ownership::Take);
            converted != KOV_OK)
            return converted;
        if (writeModuleOut(out, value)) return KOV_OK;
        // The plug-in did not get the value, so it has to be released here.
        kovValueRelease(value);
        return KOV_E_BAD_ARGUMENT;
    });
}

KovResult trackExpression(KovAssetIcon* self, int32_t n, const KovValue* value) noexcept {
    return withExpression(self, n, [&](IconId icon, PropertyTag tag) {
        if (!hooks.track) return KOV_E_NOT_IN_AUTHORING;
        // Nothing to follow: the expression is missing, depends on nothing, or the tracker is full.
        if (!hooks.track(icon, tag)) return KOV_E_WRONG_STATE;
        // `value` is optional: null starts the tracking and sets nothing.
        if (!value || !hooks.setTrackedValue) return KOV_OK;
        KovValue copy{};
        if (!readModuleBytes(value, &copy, sizeof copy)) return KOV_E_BAD_ARGUMENT;
        Value given;
        if (const KovResult converted = kovToValue(copy, given); converted != KOV_OK) return converted;
        hooks.setTrackedValue(icon, tag, given);
        return KOV_OK;
    });
}

KovResult untrackExpression(KovAssetIcon* self, int32_t n) noexcept {
    return withExpression(self, n, [&](IconId icon, PropertyTag tag) {
        // Succeeds without the hook as well, so a plug-in need not know whether tracking is
        // available.
        if (hooks.untrack) hooks.untrack(icon, tag);
        return KOV_OK;
    });
}

constexpr KovAssetIconVtbl kIconMethods = {KOV_HOST_UNKNOWN(KovAssetIcon),
                                           getIconId,
                                           setExpression,
                                           getExpressionLength,
                                           getExpressionText,
                                           deleteExpression,
                                           getExpressionValue,
                                           trackExpression,
                                           untrackExpression};

}  // namespace

AssetExpressionHooks& assetExpressionHooks() { return hooks; }

KovResult makeAssetIconInterface(KovInstance* instance, void** out) noexcept {
    return makeHostInterface<kIconMethods>(instance, out);
}

// Sends an expression's new value to the plug-in. An asset without a plug-in object, a tag outside
// the expressions' range and a value that cannot be converted are passed over silently.
void assetExpressionChanged(ZorbAsset& asset, PropertyTag tag, const Value& value) {
    KovAsset* plugin = asset.asset();
    if (!plugin || tag < PropertyTag::FirstAssetExpression || tag > PropertyTag::LastAssetExpression) return;
    Value copy = value;
    KovValue converted{};
    if (valueToKov(copy, converted) != KOV_OK) return;
    // Undoes tagOf: the first tag gives 1, and a tag 4 further gives 5.
    KovExpressionChange change{int32_t(raw(tag) - raw(PropertyTag::FirstAssetExpression)) + kFirstExpression,
                               &converted};
    // `change` points at a local value that is released right after, so the plug-in can use it
    // only during this call.
    kovCallPlugin([&] { return plugin->vtbl->Reserved7(plugin, KOV_ASSET_EXPRESSION_CHANGED, &change); });
    kovValueRelease(converted);
}

}  // namespace loom
