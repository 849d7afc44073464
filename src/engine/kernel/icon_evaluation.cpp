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

namespace loom {
namespace {

constexpr size_t kMaxLoadedCode = 4096;

/// Loading verifies the code, which takes far longer than to run most of it. By icon and tag.
std::unordered_map<uint64_t, CompiledCode> loadedCode;

/// The author, or the script itself, may have edited the icon: what is kept counts only while it is what
/// is stored.
std::optional<CompiledCode> codeOf(IconId icon, PropertyTag tag) {
    const ByteView stored = iconPropView(icon, tag);
    if (stored.empty()) return std::nullopt;

    const uint64_t key = uint64_t(icon.bits()) << 16 | tagNumber(tag);
    const auto kept = loadedCode.find(key);
    if (kept != loadedCode.end() && asText(kept->second.bytes()) == asText(stored)) return kept->second;

    const Result<CompiledCode> code = CompiledCode::load(stored);
    if (!code) return std::nullopt;
    if (loadedCode.size() == kMaxLoadedCode) loadedCode.clear();
    loadedCode.insert_or_assign(key, *code);
    return *code;
}

std::optional<Evaluation> runCalculation(IconId icon, IconId context) {
    if (!iconGetInfo(icon, sel::kHasCalculation)) return std::nullopt;
    const CalculationContext inCalculation;
    return exEvalIconExpr(icon, PropertyTag::Calculation, context);
}

}  // namespace

std::optional<Evaluation> exEvalIconExpr(IconId icon, PropertyTag tag, IconId context) {
    const std::optional<CompiledCode> code = codeOf(icon, tag);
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
    if (!iconGetInfo(icon, sel::kCalcIsFunction) && runCalculation(icon, icon)) exTrackUpdate();
}

Evaluation exRunAttachedCalc(IconId icon, IconId context) {
    return runCalculation(icon, context).value_or(Evaluation());
}

void exForgetLoadedCode() { loadedCode.clear(); }

}  // namespace loom
