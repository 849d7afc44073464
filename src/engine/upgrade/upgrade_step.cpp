/*
 * Supplies the default operations of an upgrade step and the routine that runs them in order. The
 * first step that applies opens the progress dialog; later ones find it active and just set their
 * own position and text. The dialog stays open between steps until upgradeCloseProgress is called.
 */
#include "engine/upgrade/upgrade_step.h"

#include "core/text/string_table.h"
#include "storage/slots/file_slot.h"
#include "toolkit/controls/progress.h"

namespace loom {
int UpgradeStep::currentVersion() const { return fileVersion(file_); }

Error UpgradeStep::begin() {
    upgradeOpenProgress(context_);
    thermSetPos(progressBase);
    thermSetText(text());
    return Error::None;
}

Error UpgradeStep::setVersion() {
    fileSetVersion(file_, targetVersion());
    return Error::None;
}

Error UpgradeStep::markModified() {
    fileSetModified(file_);
    return Error::None;
}

Error convertRunStep(UpgradeStep& step) {
    if (!step.applies()) return Error::None;
    if (const Error error = step.begin(); failed(error)) return error;
    const Error result = step.run();
    // Hears of a failed run too. The version is raised only after a success, so a failed step
    // still counts as due.
    step.afterRun(result);
    if (failed(result)) return result;
    if (const Error error = step.setVersion(); failed(error)) return error;
    return step.markModified();
}

void upgradeOpenProgress(UpgradeContext& context) {
    if (context.active) return;
    thermClose();
    // Without a window to show it in, the steps run all the same.
    (void)thermOpen(strLoadText(kUpgradeTitleString), 0, context.totalWeight);
    context.active = true;
}

void upgradeCloseProgress(UpgradeContext& context) {
    if (context.active) thermClose();
    context.active = false;
}

}  // namespace loom
