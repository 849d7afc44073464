#pragma once

// Bringing a file written by an older version up to date, one step at a time. Each step produces one
// version word; the steps of one file share a progress dialog, which opens with the first step that
// applies and closes when the last has run. Nothing here writes to disk: an upgraded file reaches it
// when it is saved.

#include <string>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// The title of the progress dialog of every conversion.
inline constexpr int kUpgradeTitleString = 1312;

/// A step whose records cannot be rewritten. The code is shared with another meaning.
inline constexpr Error kConversionFailed = Error::LibraryNotFound;

/// What the steps of one file share.
struct UpgradeContext {
    bool active = false;  ///< The progress dialog is open.
    int totalWeight = 0;
};

/// One step. `convertRunStep` calls its operations in this order: applies, begin, run, after run, set
/// version, mark modified.
class UpgradeStep {
public:
    UpgradeStep(FileIndex file, UpgradeContext& context) : file_(file), context_(context) {}
    virtual ~UpgradeStep() = default;

    virtual int targetVersion() const = 0;
    virtual int currentVersion() const;
    virtual bool applies() const { return currentVersion() < targetVersion(); }
    /// Shows the step's text in the progress dialog.
    virtual Error begin();
    virtual Error run() = 0;
    virtual void afterRun(Error) {}
    virtual Error setVersion();
    virtual Error markModified();
    /// The step's share of the progress bar.
    virtual int weight() const = 0;

    FileIndex file() const { return file_; }
    UpgradeContext& context() const { return context_; }
    /// The progress total when the step was registered.
    int progressBase = 0;

protected:
    /// Empty for a step that shows nothing of its own.
    virtual std::string text() const { return {}; }

private:
    FileIndex file_;
    UpgradeContext& context_;
};

/// Runs one step, when it applies. The first error of its operations is the answer.
Error convertRunStep(UpgradeStep& step);

/// Opens the shared progress dialog when it is not open yet.
void upgradeOpenProgress(UpgradeContext& context);
/// Closes it when it is open.
void upgradeCloseProgress(UpgradeContext& context);

}  // namespace loom
