#pragma once

namespace loom::drive {

/// From now on alerts are printed and answered, and not shown.
void takeOverAlerts();

}  // namespace loom::drive
