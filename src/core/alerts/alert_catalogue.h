#pragma once

// The definitions of resources/alerts/.

#include <map>
#include <string>
#include <vector>

#include "core/alerts/alert_presenter.h"

namespace loom {

struct AlertDefinition {
    AlertKind kind = AlertKind::Information;
    std::vector<AlertButton> buttons;  ///< From left to right.
    std::string text;
    std::map<int64_t, std::string> messages;
};

const std::map<Alert, AlertDefinition>& alertCatalogue();

}  // namespace loom
