/*
 * Brings a file up to the current version by working through a table of rules. convertFile turns
 * each rule into a TableStep, adds up the weights of those that apply, and then hands the steps
 * one by one to convertRunStep, which tests them again before running them. The steps share one
 * UpgradeContext with the total weight and the state of the progress dialog. The rules have to
 * stay sorted by target, because each step compares its target with the version that the steps
 * before it have left.
 */
#include "engine/upgrade/upgrade_table.h"

#include <memory>
#include <span>
#include <vector>

#include "buttons/button_upgrade.h"
#include "core/text/string_table.h"
#include "engine/upgrade/upgrade_rules.h"
#include "engine/upgrade/upgrade_step.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "text/styles/style_table.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

/// The first step's text; the others follow in the order of the table.
constexpr int kFirstStepString = 7700;

constexpr int kButtonChunksString = 7743;

/// Version 15 checks the user-code tables again, also in a file that has that version already.
constexpr int kRecheckedVersion = 15;

struct UpgradeRule {
    int target;
    int text;  ///< Index after `kFirstStepString`, or -1 for none.
    // Asked once, before any step has run, and only for a rule that applies at that time.
    int (*weight)(FileIndex);
    bool (*applies)(FileIndex);  ///< What is tested besides the version; null for nothing.
    Error (*run)(FileIndex);
};

int iconTableSize(FileIndex file) { return fileIconCapacity(file); }
// A slot that is not open weighs nothing, so its icon capacity is not asked for.
int iconTableSizeWhenOpen(FileIndex file) { return fileSlotIsOpen(file) ? fileIconCapacity(file) : 0; }
int recordCount(FileIndex file) { return int(rmRecordCount(file)); }
template <int Weight>
int fixedWeight(FileIndex) {
    return Weight;
}
int styleCount(FileIndex file) { return int(txtStylesOf(file).size()); }
int buttonCount(FileIndex file) { return fileSlotIsOpen(file) ? buttonUpgradeCount(file) : 0; }
// For 100 icons this is 200 units, or 100 in double-byte mode.
int signatureWeight(FileIndex file) { return iconTableSizeWhenOpen(file) * (isDoubleByteMode() ? 1 : 2); }
int buttonIdWeight(FileIndex file) { return fileSlotIsOpen(file) ? fileIconCapacity(file) + 3 : 0; }
int soundChunkWeight(FileIndex file) { return fileSlotIsOpen(file) ? fileIconCapacity(file) + 1 : 0; }
int numberedIcons(FileIndex file) {
    int count = 0;
    for (IconId icon : iconsOfFile(file)) count += icon.number() >= kFirstIconNumber;
    return count;
}

// Keeps a rule from running while its version stays in the list of targets.
bool never(FileIndex) { return false; }
Error nothing(FileIndex) { return Error::None; }
Error recordsWithProgress(FileIndex file) { return convertRecords(file, true); }
Error mediaPathsWithProgress(FileIndex file) { return convertMediaPaths(file, true); }
Error screenSizeWithProgress(FileIndex file) { return convertScreenSize(file, true); }
Error movieRatesWithProgress(FileIndex file) { return convertMovieRates(file, true); }

// The sounds of icons come first, and an error there leaves those of the buttons untouched. The
// text changes in between because both halves belong to one step.
Error soundChunks(FileIndex file) {
    if (const Error error = convertSoundChunks(file); failed(error)) return error;
    thermSetText(strLoadText(kButtonChunksString));
    return convertButtonSoundChunks(file);
}

/// In the order in which they run.
constexpr UpgradeRule kRules[] = {
    {10, 0, iconTableSize, upgradeHasSharedLinkNames, upgradeSeparateLinkNames},
    {11, 1, fixedWeight<1>, upgradeRootHeaderIsShort, upgradeExpandRootIcon},
    {12, -1, fixedWeight<1>, never, nothing},
    {13, 3, fixedWeight<1>, buttonUpgradeHasSounds, buttonUpgradeSoundDescriptors},
    {15, 4, fixedWeight<5>, upgradeHasBadFunctionRecords, upgradeDropBadFunctionRecords},
    {16, 5, recordCount, nullptr, recordsWithProgress},
    {17, 6, styleCount, nullptr, upgradeRemapFonts},
    {18, 7, iconTableSizeWhenOpen, nullptr, upgradeMapTitles},
    {19, 8, recordCount, nullptr, mediaPathsWithProgress},
    {20, 9, recordCount, nullptr, screenSizeWithProgress},
    {21, 10, signatureWeight, nullptr, upgradeTextSignatures},
    {22, 11, iconTableSizeWhenOpen, nullptr, upgradeInitialPositioning},
    {23, 12, buttonIdWeight, nullptr, buttonUpgradeNumbers},
    {24, 13, buttonCount, nullptr, buttonUpgradeResourceGraphics},
    {25, 14, iconTableSize, nullptr, upgradeKeywords},
    {26, 15, recordCount, nullptr, movieRatesWithProgress},
    {27, 16, iconTableSize, nullptr, upgradeSpriteModes},
    {28, 17, buttonCount, nullptr, buttonUpgradeDescriptions},
    {30, 18, soundChunkWeight, nullptr, soundChunks},
    {31, 19, fixedWeight<3>, nullptr, convertUserVariables},
    {32, 21, numberedIcons, nullptr, upgradeTriggers},
};

UpgradeStepObserver& stepObserver() {
    // Created at the first call, so it can be used no matter when other static objects are set up.
    static UpgradeStepObserver observer;
    return observer;
}

class TableStep : public UpgradeStep {
public:
    TableStep(FileIndex file, UpgradeContext& context, const UpgradeRule& rule)
        : UpgradeStep(file, context), rule_(rule) {}

    int targetVersion() const override { return rule_.target; }
    bool applies() const override {
        const int current = currentVersion();
        // A file at version 15 is due for rule 15 again, since 15 <= 15, but not for rule 13 or
        // 16's predecessors; its extra test then decides whether the rule runs.
        const bool due = rule_.target == kRecheckedVersion ? current <= rule_.target : current < rule_.target;
        // A rule whose extra test says no leaves the version alone, and the next one that runs
        // raises it past the gap: a file at version 9 that passes all the tests up to 15 goes
        // straight to 16.
        return due && (!rule_.applies || rule_.applies(file()));
    }
    Error begin() override {
        const Error error = UpgradeStep::begin();
        // Called after the base class has opened the dialog, so that the flag tells whether a
        // window really came up.
        if (stepObserver()) stepObserver()(rule_.target, bool(thermWindow()));
        return error;
    }
    Error run() override { return rule_.run(file()); }
    int weight() const override { return rule_.weight(file()); }

protected:
    std::string text() const override {
        return rule_.text < 0 ? std::string() : strLoadText(kFirstStepString, rule_.text);
    }

private:
    // Refers to an entry of kRules, which lasts as long as the program.
    const UpgradeRule& rule_;
};

}  // namespace

std::span<const int> upgradeTargetVersions() {
    // Built once and kept, so the returned span stays valid.
    static const std::vector<int> targets = [] {
        std::vector<int> list;
        for (const UpgradeRule& rule : kRules) list.push_back(rule.target);
        return list;
    }();
    return targets;
}

void upgradeObserveSteps(UpgradeStepObserver observer) { stepObserver() = std::move(observer); }

Error convertFile(FileIndex file) {
    if (fileVersion(file) >= kCurrentFileVersion) return Error::None;

    // Declared before the steps, which keep a reference to it, and so destroyed after them.
    UpgradeContext context;
    std::vector<std::unique_ptr<UpgradeStep>> steps;
    for (const UpgradeRule& rule : kRules) {
        auto step = std::make_unique<TableStep>(file, context, rule);
        // Taken before the step's own weight is added: with weights of 100 and 1 the bases are 0
        // and 100, and the total is 101. A step that does not apply adds nothing.
        step->progressBase = context.totalWeight;
        if (step->applies()) context.totalWeight += step->weight();
        steps.push_back(std::move(step));
    }

    Error result = Error::None;
    for (auto& step : steps) {
        result = convertRunStep(*step);
        if (failed(result)) break;
    }
    // Reached after a failure or a cancel as well, so the dialog does not stay open.
    upgradeCloseProgress(context);
    return result;
}

}  // namespace loom
