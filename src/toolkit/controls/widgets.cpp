/*
 * Registers the control window classes at the start, closes a progress dialog left open at the
 * end, and turns the stored tooltip setting into the switch for tooltips.
 */
#include "toolkit/controls/widgets.h"

#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "platform/controls/tool_tip.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/controls/drawn_scroll_bar.h"
#include "toolkit/controls/input_canvas.h"
#include "toolkit/controls/list_window.h"
#include "toolkit/controls/picture_area.h"
#include "toolkit/controls/progress.h"
#include "toolkit/controls/progress_bar.h"

namespace loom {

bool widgetsInit() {
    thermRegisterClass();
    pictureAreaRegisterClasses();
    inputCanvasRegisterClass();
    wlistRegisterClass();
    bmpbutRegisterClass();
    ssbSetOldStyle(false);
    return true;
}

void widgetsTerm() { thermClose(); }

void tooltipInit() {
    constexpr std::string_view kSection = "ToolTips";
    constexpr std::string_view kKey = "ToolTipDisplay";
    const std::string value = readSetting(kSection, kKey);
    // The local value stays empty here and passes both tests below, so a missing setting turns
    // tips on at once, in line with what is written.
    if (value.empty()) writeSetting(kSection, kKey, "On");
    enableToolTips(!value.starts_with('0') && !strEqualNoCase(value, "Off"));
}

void tooltipTerm() { withdrawToolTip(); }

}  // namespace loom
