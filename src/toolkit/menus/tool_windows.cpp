/*
 * Opens, raises and closes the tool windows behind menu items, and switches the floating panels as
 * a group. The check on View > Floating Panels is the switch itself: it is set when a panel opens
 * and read back from the bar by `menuToggleFloatingPanels`. Switching off records the open panels
 * in `closedPanels` before closing them; switching on reopens those that can be used at that
 * moment and keeps the rest on record.
 */
#include "toolkit/menus/tool_windows.h"

#include "core/settings/settings.h"
#include "platform/windows/placement.h"
#include "storage/document/course.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

constexpr WindowType kControlPanel = windowTypeOf(DialogId::ControlPanel);
constexpr std::string_view kViewSection = "View";

/// What View > Floating Panels brings back.
std::vector<WindowType> closedPanels;

Window findToolWindow(WindowType type, uint32_t id) {
    return id ? wndFindByTypeId(type, id) : wndFindByType(type);
}

bool isPanel(WindowType type) { return isGraphicsPalette(type) || type == kControlPanel; }

/// The command that opens a panel.
Command openingCommand(WindowType type) {
    // Meant for types that pass `isPanel`; whatever is not a listed palette is taken for the
    // Control Panel.
    switch (type) {
    case WindowType::LinesPalette: return Command::LinesPalette;
    case WindowType::FillsPalette: return Command::FillsPalette;
    case WindowType::ModesPalette: return Command::ModesPalette;
    case WindowType::ColorsPalette: return Command::ColorsPalette;
    case WindowType::StylesPalette: return Command::ApplyStyles;
    case WindowType::AlignPalette: return Command::Align;
    default: return Command::ControlPanel;
    }
}

void setPanelsShown(bool shown) {
    menuSetChecked(menuBarPopup(MainMenu::View), Command::FloatingPanels, shown);
}

bool isFloating(Window window) {
    return windoidIs(window) || wndTypeOf(window) == kControlPanel ||
           wndTypeOf(window) == WindowType::Toolbox;
}

bool isInFront(Window window) {
    // A window that does not float is in front only as the top child. A floating one counts as in
    // front unless another visible floating window above it overlaps it, so two palettes side by
    // side are both in front.
    if (!isFloating(window)) return window == wndTopChild();
    for (Window above = siblingAbove(window); above; above = siblingAbove(above)) {
        if (isFloating(above) && isWindowVisible(above) && windowRect(above).intersects(windowRect(window)))
            return false;
    }
    return true;
}

uint32_t subjectOf(WindowType type, uint32_t id) {
    // Tested ahead of the graphics palettes, so that this type gets the toolbox window's id and
    // not the course's.
    if (type == WindowType::StylesPalette) return wndIdOf(wndFindByType(WindowType::Toolbox));
    const bool forCourse = isGraphicsPalette(type) || type == windowTypeOf(DialogId::Buttons) ||
                           type == windowTypeOf(DialogId::Cursors);
    return forCourse ? raw(kCourseFile) : id;
}

}  // namespace

bool windCanOpen(WindowType type) {
    // The type is cast to a `DialogId` only once it is known to be a dialog's.
    return windOpenerOf(type) || (isFrameworkDialogType(type) && dlgHasHandler(DialogId(type)));
}

bool menuToolWindowOpen(WindowType type, uint32_t id) { return bool(findToolWindow(type, id)); }

void menuShowToolWindow(WindowType type, uint32_t id) {
    if (const Window window = findToolWindow(type, id)) return wndBringToFront(window);
    windOpen(type, subjectOf(type, id));
    // Reached only when a window had to be opened; raising one leaves the check alone.
    if (isPanel(type)) setPanelsShown(true);
}

void menuCloseToolWindow(WindowType type, uint32_t id) { sendMessage(findToolWindow(type, id), Msg::Close); }

bool menuToggleToolWindow(WindowType type, uint32_t id) {
    const Window window = findToolWindow(type, id);
    // A window that is open but covered is raised, so closing it takes a second call.
    const bool show = !window || !isInFront(window);
    show ? menuShowToolWindow(type, id) : menuCloseToolWindow(type, id);
    return show;
}

void menuReadPanelSettings() {
    setPanelsShown(readSettingInt(kViewSection, "Panels", 0) != 0);
    closedPanels.clear();
    // Only the Control Panel is put on record here, and only the first character of its setting
    // counts. The list is cleared first, so reading twice does not enter it twice.
    if (readSetting(kViewSection, "Controls").starts_with('1')) closedPanels.push_back(kControlPanel);
}

void menuToggleFloatingPanels() {
    const bool show = !menuItemChecked(Command::FloatingPanels);
    if (show) {
        setPanelsShown(true);
        // A panel that cannot be used now, such as a graphics palette while nothing is being edited, stays
        // remembered for the next time.
        menuUpdateAll();
        // The record is emptied into a temporary, so that panels can be put back on it while the
        // loop runs.
        for (const WindowType type : std::exchange(closedPanels, {})) {
            // The command has to be enabled after the update just made, and a graphics palette
            // also needs an open presentation window.
            const bool fits = menuItemEnabled(openingCommand(type)) &&
                              (type == kControlPanel || menuToolWindowOpen(WindowType::Presentation));
            if (!fits) closedPanels.push_back(type);
            if (fits && !menuToolWindowOpen(type)) menuShowToolWindow(type);
        }
        return;
    }
    // The record is made anew, so panels left over from an earlier switch-on are dropped unless
    // they are open now.
    closedPanels.clear();
    for (const WindowEntry& entry : wndEntries()) {
        if (isPanel(entry.type)) closedPanels.push_back(entry.type);
    }
    // While the switch is still on, as the palettes remember themselves only then.
    windowHooks().savePalettes();
    setPanelsShown(false);
    // Closed in a loop of its own, because closing windows may change the entries that the loop
    // above goes through.
    for (const WindowType type : closedPanels) menuCloseToolWindow(type);
}

}  // namespace loom
