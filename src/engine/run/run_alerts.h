#pragma once

// Problems of the running piece. Each alert offers to quit, and is shown once in a run.

#include "core/alerts/alerts.h"
#include "core/ids.h"
#include "graphics/picture/pig_format.h"

namespace loom {

/// Shows nothing while the state is being saved. Once it has shown, the run's state is no longer saved.
void exRunAlertV(Alert alert, std::span<const FmtArg> arguments);

template <typename... Arguments>
void exRunAlert(Alert alert, const Arguments&... arguments) {
    const std::array<FmtArg, sizeof...(Arguments)> list = {FmtArg(arguments)...};
    exRunAlertV(alert, list);
}

/// The run alert for an icon whose object could not be made.
void exIconErrorText(IconId icon, Error error);

/// For an icon whose picture could not be drawn.
void exIconErrorAlert(IconId icon, PigError error);

bool exRunAlertWasShown();
/// For a new run.
void exRearmRunAlerts();

}  // namespace loom
