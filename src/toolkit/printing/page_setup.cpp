/*
 * Carries orientation, margin and paper between the settings file and the printer's page setup.
 * Loading and storing share one section and the same keys, so what the dialog's command writes is
 * what the next start reads.
 */
#include "toolkit/printing/page_setup.h"

#include <string>

#include "core/settings/settings.h"
#include "platform/drawing/printer.h"

namespace loom {
namespace {

constexpr std::string_view kSection = "Page Setup";
constexpr std::string_view kLandscapeKey = "Landscape";
constexpr std::string_view kPaperKey = "Paper";
constexpr std::string_view kMarginKey = "Margin";

}  // namespace

void printLoadPageSetup() {
    // A fresh PageSetup supplies the fallback for each of the three keys.
    const PageSetup defaults;
    setPageSetup({
        .landscape = readSettingInt(kSection, kLandscapeKey, defaults.landscape) != 0,
        .marginMillimetres = readSettingInt(kSection, kMarginKey, defaults.marginMillimetres),
        .paper = readSetting(kSection, kPaperKey, defaults.paper),
    });
}

void printPageSetupCommand(Window owner) {
    if (!printPageSetupDialog(owner)) return;
    const PageSetup& setup = pageSetup();
    (void)writeSettingInt(kSection, kLandscapeKey, setup.landscape);
    (void)writeSettingInt(kSection, kMarginKey, setup.marginMillimetres);
    (void)writeSetting(kSection, kPaperKey, setup.paper);
}

}  // namespace loom
