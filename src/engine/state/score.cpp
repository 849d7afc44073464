/*
 * Keeps the score of a run: six 16-bit counters and a sum of points in one file-wide state. The
 * two exScoreCount functions raise them from the judge status of responses, while the percentages
 * are worked out from the counters when they are read. bindScoreVariables ties the values to
 * system variables, and ScoreModule clears, saves and restores them.
 */
#include "engine/state/score.h"

#include <algorithm>
#include <array>

#include "engine/kernel/branch_records.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/run/runtime_module.h"
#include "lang/values/conversion.h"
#include "lang/variables/system_variable_access.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

/// In the order in which they are saved.
constexpr std::array kCounters = {SysVar::JudgedInteractions, SysVar::JudgedResponses, SysVar::TotalCorrect,
                                  SysVar::TotalWrong,         SysVar::FirstTryCorrect, SysVar::FirstTryWrong};
constexpr std::array kComputed = {SysVar::PercentCorrect, SysVar::PercentWrong, SysVar::TotalScore};

struct ScoreState {
    // Runs parallel to kCounters: a variable's position there is its index here and its place in
    // the descriptor, so reordering kCounters would misread saved scores.
    std::array<uint16_t, kCounters.size()> counts{};
    double total = 0;
} score;

/// Null unless the variable is one of `kCounters`.
uint16_t* counterOf(SysVar variable) {
    const auto found = std::ranges::find(kCounters, variable);
    return found == kCounters.end() ? nullptr : &score.counts[found - kCounters.begin()];
}

void countOne(SysVar counter) { ++*counterOf(counter); }

int percentOf(SysVar counter) {
    const int judged = *counterOf(SysVar::TotalCorrect) + *counterOf(SysVar::TotalWrong);
    // Whole division drops the fraction: 2 correct and 1 wrong give 66 and 33, which do not add up
    // to 100. The test for 0 avoids a division by zero before anything is judged.
    return judged == 0 ? 0 : *counterOf(counter) * 100 / judged;
}

// A wrong first try followed by a correct second one adds 2 to JudgedResponses and 1 each to
// TotalWrong, FirstTryWrong and TotalCorrect.
void countJudgement(JudgeStatus status, bool firstTry) {
    countOne(SysVar::JudgedResponses);
    if (status != JudgeStatus::Correct && status != JudgeStatus::Wrong) return;
    const bool correct = status == JudgeStatus::Correct;
    countOne(correct ? SysVar::TotalCorrect : SysVar::TotalWrong);
    if (firstTry) countOne(correct ? SysVar::FirstTryCorrect : SysVar::FirstTryWrong);
}

SysVarGetter getterOf(SysVar variable) {
    // The answer is dereferenced untested, so the variable must be one that exScoreGet knows.
    return [variable](IconId) { return *exScoreGet(variable); };
}

class ScoreModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        score = {};
        return Error::None;
    }

    // Six counters of 2 bytes and a double of 8 make 20, which must match what save writes.
    size_t descriptorSize() const override { return sizeof score.counts + sizeof score.total; }

    Error save(ByteWriter& descriptor) override {
        for (const uint16_t count : score.counts) descriptor.u16(count);
        descriptor.f64(score.total);
        return Error::None;
    }

    Error restore(ByteReader& descriptor) override {
        for (uint16_t& count : score.counts) count = descriptor.u16();
        score.total = descriptor.f64();
        return Error::None;
    }
};

}  // namespace

IconId exScoreFirstJudged(IconId interaction) {
    for (const IconId response : iconChildren(interaction)) {
        if (iconGetInfo(response, sel::kJudgeStatus) != JudgeStatus::NotJudged) return response;
    }
    return {};
}

void exScoreCountInteraction(IconId interaction) {
    if (exScoreFirstJudged(interaction)) countOne(SysVar::JudgedInteractions);
}

void exScoreCountResponse(IconId interaction, IconId response) {
    if (exScoreFirstJudged(interaction))
        countJudgement(iconGetInfo(response, sel::kJudgeStatus), exIconCounter(interaction) == 1);
    // Points are added even when the interaction has no judged response; only the counters depend
    // on that.
    const double points = exEvalIconReal(response, PropertyTag::CmiScore, 0);
    score.total += points;
}

std::optional<Value> exScoreGet(SysVar variable) {
    if (const uint16_t* count = counterOf(variable)) return Value(int32_t(*count));
    switch (variable) {
    case SysVar::PercentCorrect: return Value(percentOf(SysVar::TotalCorrect));
    case SysVar::PercentWrong: return Value(percentOf(SysVar::TotalWrong));
    case SysVar::TotalScore: return Value(score.total);
    default: return std::nullopt;
    }
}

bool exScoreSet(SysVar variable, const Value& value) {
    uint16_t* count = counterOf(variable);
    if (count) *count = uint16_t(std::max(valueToInteger(value), 0));
    return count != nullptr;
}

void bindScoreVariables() {
    for (const SysVar counter : kCounters) {
        sysvarBind(counter, getterOf(counter),
                   [counter](IconId, const Value& value) { exScoreSet(counter, value); });
    }
    // Bound without a setter: exScoreSet has no counter to write for these.
    for (const SysVar computed : kComputed) sysvarBind(computed, getterOf(computed));
}

RuntimeModule& exModScore() {
    static ScoreModule module;
    return module;
}

}  // namespace loom
