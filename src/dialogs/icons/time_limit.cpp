/*
 * Ties a limit field to its clock option: the option is enabled only while the field holds text,
 * the dialog draws the clock only while the option is checked, and the run's clock is rebuilt from
 * the icon's stored properties.
 */
#include "dialogs/icons/time_limit.h"

#include "engine/controls/clocks.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/objects/object_erasing.h"
#include "graphics/glyphs/glyphs.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {

void TimeLimitFields::follow() {
    dlgSetOptionEnabled(owner_.dialog(), showClock_, dlgItemHasText(owner_.dialog(), field_), wasChecked_);
}

bool TimeLimitFields::showsClock() const { return dlgIsButtonChecked(owner_.dialog(), showClock_); }

void TimeLimitFields::drawClock(Dc dc, const Rect& box) const {
    if (showsClock()) drawGlyphCentered(dc, Glyph::Clock, box);
}

void TimeLimitFields::restartClock(PropertyTag limit) const {
    const IconId icon = owner_.icon();
    exObjectErase(icon, ObjectNumber::Clock);
    // Without a stored limit the old clock stays erased and none replaces it.
    if (!iconPropHas(icon, limit)) return;
    const bool visible = iconGetSetting(icon, owner_.items().find(showClock_)->selector) != 0;
    exClockCreate(icon, {exEvalIconMilliseconds(icon, limit), visible});
}

}  // namespace loom
