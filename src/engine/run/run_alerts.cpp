/*
 * Shows the alerts of a running piece and queues a quit when the first answer is chosen. The two
 * flags in `shown` hold back repeats: a run alert silences later run alerts and icon alerts, while
 * an icon alert silences just later icon alerts.
 */
#include "engine/run/run_alerts.h"

#include "core/error_text.h"
#include "core/text/strings.h"
#include "engine/run/run.h"
#include "engine/run/saved_run.h"
#include "storage/icons/icon_titles.h"

namespace loom {
namespace {

constexpr size_t kMaxTitleInAlert = 30;

struct ShownAlerts {
    bool run = false;
    bool icon = false;
};

ShownAlerts shown;

std::string shortTitle(IconId icon) { return strCopyN(titleGet(icon), kMaxTitleInAlert + 1); }

void quitIfAsked(AlertAnswer answer) {
    if (answer == AlertAnswer::First) exQueueQuit(QuitOption::ReturnOrExit);
}

DisplayFailedMessage reasonFor(PigError error) {
    switch (error) {
    case PigError::OutOfMemory: return DisplayFailedMessage::NoMemory;
    case PigError::MissingRecord:
    case PigError::Damaged: return DisplayFailedMessage::BadData;
    default: return DisplayFailedMessage::Unknown;
    }
}

}  // namespace

void exRunAlertV(Alert alert, std::span<const FmtArg> arguments) {
    // While the state is being saved the flag is not touched, so a later problem can still be
    // shown. It is set before the alert opens, so that a problem arising meanwhile does not open a
    // second one.
    if (exStateIsBeingSaved() || std::exchange(shown.run, true)) return;
    quitIfAsked(alertShowV(alert, arguments));
}

void exIconErrorText(IconId icon, Error error) {
    exRunAlert(Alert::CannotDisplayIcon, shortTitle(icon), fileErrorText(error));
}

void exIconErrorAlert(IconId icon, PigError error) {
    if (shown.run || std::exchange(shown.icon, true)) return;
    quitIfAsked(alertShow(Alert::DisplayFailed, reasonFor(error), shortTitle(icon)));
}

bool exRunAlertWasShown() { return shown.run; }

void exRearmRunAlerts() { shown = {}; }

}  // namespace loom
