#pragma once

#include "dialogs/properties/icon_dialog.h"

namespace loom {

/// The time limit of a Wait or Decision icon, with the option that shows its clock.
class TimeLimitFields {
public:
    TimeLimitFields(IconDialog& owner, int field, int showClock)
        : owner_(owner), field_(field), showClock_(showClock) {}

    /// Offers the option only while there is a limit.
    void follow();
    void drawClock(Dc dc, const Rect& box) const;
    bool showsClock() const;
    /// Starts the icon's clock anew, so that a paused piece goes on with the new settings.
    void restartClock(PropertyTag limit) const;

private:
    IconDialog& owner_;
    int field_;
    int showClock_;
    bool wasChecked_ = false;
};

}  // namespace loom
