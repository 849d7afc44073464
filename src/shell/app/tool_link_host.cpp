#include "shell/app/tool_link_host.h"

#include <algorithm>
#include <array>

#include "components/scripting/scripting.h"
#include "components/tools/command_bank.h"
#include "displayedit/session/session.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/run.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/variables/variable_kind.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/selection.h"
#include "media/host.h"
#include "media/toolink/tool_link.h"
#include "media/tools/input_block.h"
#include "media/tools/menu_replace.h"
#include "media/tools/tool_launch.h"
#include "media/tools/tool_session.h"
#include "media/tools/wizard_run.h"
#include "media/usercode/user_code.h"
#include "media/usercode/zorb_functions.h"
#include "shell/commands/executor.h"
#include "storage/document/course.h"
#include "storage/icons/icon_types.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/host.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

bool presentationRunning() { return exRunIsActive() && !exIsPaused(); }

/// The windows of the framework that an author keeps open beside the course while a tool works on it.
constexpr std::array kDialogsBesideTools = {DialogId::Calculation, DialogId::KnowledgeObjects,
                                            DialogId::Functions, DialogId::Variables};

/// Any other dialog of the framework, modal or not, may be changing the course. An alert or a file chooser
/// is none: the busy answer keeps a wizard out of its loop.
bool blockingDialogOpen() {
    return std::ranges::any_of(dlgOpenDialogs(), [](Window dialog) {
        return std::ranges::count(kDialogsBesideTools, DialogId(wndTypeOf(dialog))) == 0;
    });
}

uint32_t editorState() {
    if (presentationRunning()) exPauseOrResume(false);
    uint32_t state = 0;
    if (!isCourseOpen()) state |= uint32_t(EditorState::NoCourse);
    if (blockingDialogOpen()) state |= uint32_t(EditorState::BlockingDialog);
    if (dispEditCurrentIcon()) state |= uint32_t(EditorState::ToolboxOpen);
    return state == 0 ? uint32_t(EditorState::Ready) : state;
}

/// The menus and the toolbar follow at once: the wait for a wizard runs a loop of its own, which leaves the
/// program no idle time to bring them up to date.
void inputOwnerChanged() {
    noteAuthoringChange();
    menuUpdateAll();
    tbarRepaint();
}

void toolEnded(IconId resumeAt) {
    if (isCourseOpen()) mapClearSelection(kCourseFile);
    if (resumeAt && exRunIsActive()) exPauseOrResume(true);
}

}  // namespace

bool toolLinkStart() {
    ToolLinkHooks& hooks = toolLinkHooks();
    hooks.editorState = editorState;
    hooks.contextIcon = [] { return isCourseOpen() ? topIcon(kCourseFile) : IconId(); };
    hooks.presentationWindow = simGetWindow;
    hooks.quitPiece = [] { exQueueQuit(QuitOption::Exit); };
    hooks.toolEnded = toolEnded;
    hooks.presentationRunning = presentationRunning;
    hooks.pausePresentation = [] { exPauseOrResume(false); };
    hooks.updatePresentation = [] {
        if (screenWindow()) exUpdateScreen();
    };
    hooks.inputOwnerChanged = inputOwnerChanged;
    hooks.openIconProperties = [](IconId icon) { mapOpenIcon(icon, IconView::Properties); };
    dialogHooks().dialogOpened = [](Window dialog) { wizToolToFront(dialog); };
    setFileChooserWatcher([](FileChooser& chooser) { wizToolToFront(chooser); });
    dialogHooks().locateFunction = [](FileIndex file, std::string_view name) {
        if (mmzIsGlobalMethod(name)) return mmzLoadFunction(file, name);
        return ucdLoadFunctions(fileHolder(file), name);
    };
    // Opening a Knowledge Object icon runs its wizard, which shows windows of its own.
    windSetOpener(WindowType::KnowledgeObjectWizard, [](const WindowRequest& request) {
        wizRunWizard(IconId(request.id), true);
        return Window();
    });
    menuReplaceLoad();
    toolServeCommandBank();
    return wizLinkInit();
}

void toolLinkEnd() {
    toolSessionEnd();
    wizLinkShutdown();
    menuReplaceClear();
    cmdBankSetLauncher({});
    windSetOpener(WindowType::KnowledgeObjectWizard, {});
    dialogHooks().locateFunction = {};
    dialogHooks().dialogOpened = {};
    setFileChooserWatcher({});
    toolLinkHooks() = {};
}

}  // namespace loom
