#include "engine/kernel/icon_evaluation.h"

#include <algorithm>
#include <unordered_map>

#include "engine/tracking/live_expressions.h"
#include "lang/compiler/compiler.h"
#include "lang/values/conversion.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/content_edits.h"

namespace loom {
namespace {

constexpr size_t kMaxLoadedCode = 4096;

struct LoadedCode {
    CompiledCode code;
    uint64_t checkedAt;  ///< The storage's edit count when it was last found to be what is stored.
};

/// Loading verifies the code, which takes far longer than to run most of it. By icon and tag.
std::unordered_map<uint64_t, LoadedCode> loadedCode;

/// The entry found last, which a script icon's caller asks for again and again. Its node stays where it is
/// until the map is cleared.
struct {
    uint64_t key = 0;
    LoadedCode* entry = nullptr;
} lastFound;

void forgetAllLoadedCode() {
    loadedCode.clear();
    lastFound = {};
}

LoadedCode* findLoaded(uint64_t key) {
    if (lastFound.entry && lastFound.key == key) return lastFound.entry;
    const auto kept = loadedCode.find(key);
    if (kept == loadedCode.end()) return nullptr;
    lastFound = {key, &kept->second};
    return &kept->second;
}

/// The author, or the script itself, may have edited the icon: what is kept counts only while it is what
/// is stored, which needs looking at only after an edit. Null when there is no usable code; the kept code may
/// be dropped by the next call.
const CompiledCode* codeOf(IconId icon, PropertyTag tag) {
    const uint64_t key = uint64_t(icon.bits()) << 16 | tagNumber(tag);
    LoadedCode* const kept = findLoaded(key);
    if (kept && kept->checkedAt == storageEditCount()) return &kept->code;

    const ByteView stored = iconPropView(icon, tag);
    if (stored.empty()) return nullptr;
    if (kept && asText(kept->code.bytes()) == asText(stored)) {
        kept->checkedAt = storageEditCount();
        return &kept->code;
    }

    const Result<CompiledCode> code = CompiledCode::load(stored);
    if (!code) return nullptr;
    if (loadedCode.size() == kMaxLoadedCode) forgetAllLoadedCode();
    return &loadedCode.insert_or_assign(key, LoadedCode{*code, storageEditCount()}).first->second.code;
}

std::optional<Evaluation> runCalculation(IconId icon) {
    if (!iconGetInfo(icon, sel::kHasCalculation)) return std::nullopt;
    const CalculationContext inCalculation;
    return exEvalIconExpr(icon, PropertyTag::Calculation);
}

}  // namespace

std::optional<Evaluation> exEvalIconExpr(IconId icon, PropertyTag tag, IconId context) {
    const CompiledCode* code = codeOf(icon, tag);
    if (!code) return std::nullopt;
    return exprEvaluate(iconIsValid(context) ? context : icon, *code, Assignments::Allowed);
}

bool exEvalIconBool(IconId icon, PropertyTag tag, bool whenAbsent) {
    const auto result = exEvalIconExpr(icon, tag);
    return result ? valueIsTrue(result->value) : whenAbsent;
}

int32_t exEvalIconInt(IconId icon, PropertyTag tag, int32_t whenAbsent) {
    const auto result = exEvalIconExpr(icon, tag);
    return result ? valueToInteger(result->value) : whenAbsent;
}

double exEvalIconReal(IconId icon, PropertyTag tag, double whenAbsent) {
    const auto result = exEvalIconExpr(icon, tag);
    return result ? valueToReal(result->value) : whenAbsent;
}

uint32_t exEvalIconMilliseconds(IconId icon, PropertyTag tag) {
    const double milliseconds = exEvalIconReal(icon, tag, 0) * kMillisecondsPerSecond;
    return milliseconds > 0 ? uint32_t(std::min(milliseconds, double(INT32_MAX))) : 0;
}

void exRunIconCalc(IconId icon) {
    if (!iconGetInfo(icon, sel::kCalcIsFunction) && runCalculation(icon)) exTrackUpdate();
}

std::optional<CompiledCode> exAttachedCalc(IconId icon) {
    if (!iconGetInfo(icon, sel::kHasCalculation)) return std::nullopt;
    const CompiledCode* code = codeOf(icon, PropertyTag::Calculation);
    return code ? std::optional(*code) : std::nullopt;
}

void exForgetLoadedCode() { forgetAllLoadedCode(); }

}  // namespace loom
