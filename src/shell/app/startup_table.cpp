// Every module of the program, after those that it needs. A new module is a new line in its folder's group.
#include "shell/app/startup_table.h"

#include "buttons/buttons_start.h"
#include "components/hosting.h"
#include "components/services/download_table.h"
#include "components/tools/plugin_menus.h"
#include "core/alerts/trace_log.h"
#include "core/alerts/unsafe_modules.h"
#include "core/files/net_profile.h"
#include "core/memory.h"
#include "core/settings/intl.h"
#include "core/symbols.h"
#include "core/text/locale.h"
#include "core/time/timer_tasks.h"
#include "dialogs/batch/batch_change.h"
#include "dialogs/batch/batch_dialog.h"
#include "dialogs/buttons/buttons_dialog.h"
#include "dialogs/calculation/enhanced_editor.h"
#include "dialogs/control_panel/control_panel.h"
#include "dialogs/dialogs_start.h"
#include "displayedit/editor_start.h"
#include "engine/motion/motion_start.h"
#include "engine/navigation/navigate.h"
#include "engine/presentation/presentation_modules.h"
#include "engine/responses/response_type.h"
#include "engine/run/run.h"
#include "engine/sound/sound_playback.h"
#include "engine/state/score.h"
#include "engine/upgrade/upgrade_start.h"
#include "engine/variables/variables.h"
#include "graphics/colors/program_palette.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/paths/motion_path.h"
#include "graphics/picture/pig_records.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/language.h"
#include "mapwin/clipboard/icon_clipboard.h"
#include "mapwin/library/library_files.h"
#include "mapwin/map_start.h"
#include "mapwin/palette/icon_palette.h"
#include "mapwin/palette/ko_palette.h"
#include "media/sound/stored_sound.h"
#include "media/usercode/user_code.h"
#include "shell/app/course_host.h"
#include "shell/app/engine_link.h"
#include "shell/app/main_loop.h"
#include "shell/app/main_window.h"
#include "shell/app/tool_link_host.h"
#include "shell/commands/dropped_files.h"
#include "shell/commands/executor.h"
#include "shell/commands/import_command.h"
#include "shell/menus/menu_bar.h"
#include "shell/menus/toolbar_contents.h"
#include "storage/document/course.h"
#include "storage/document/file_properties.h"
#include "storage/document/file_save.h"
#include "storage/models/model_list.h"
#include "sysfuncs/diagnosis/diagnosis_functions.h"
#include "sysfuncs/drawing/drawing_functions.h"
#include "sysfuncs/environment/environment_functions.h"
#include "sysfuncs/environment/net_downloads.h"
#include "sysfuncs/evaluation/evaluation_functions.h"
#include "sysfuncs/framework/framework_functions.h"
#include "sysfuncs/general/general_functions.h"
#include "sysfuncs/icons/icon_functions.h"
#include "sysfuncs/jumps/jump_functions.h"
#include "sysfuncs/properties/icon_property.h"
#include "sysfuncs/scripting/scripting_functions.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/tracking/tracking.h"
#include "sysfuncs/variables/variable_values.h"
#include "text/display/text_objects_start.h"
#include "text/search/word_index.h"
#include "text/styles/text_styles_start.h"
#include "toolkit/commands/host.h"
#include "toolkit/controls/widgets.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/context_help.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/menus/system_menu_item.h"
#include "toolkit/printing/page_setup.h"
#include "toolkit/printing/printing.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/registry.h"

namespace loom {

// Hands out the table and runs nothing itself; whoever holds the span calls the steps. An entry
// has a name, a function that starts the module and, for many, one that ends it; `motion paths`,
// `engine link` and the steps that bind functions have no end. The order is part of the meaning: a
// step may count on those above it, and the course, placed last so that it closes first, shows
// that the ends run from the bottom up. Moving a line therefore changes two sequences: `main loop`
// starts before `main window` and ends after it.
std::span<const StartupStep> startupSteps() {
    // Some places in the order can be seen from the functions themselves. The window registry
    // comes before the main window, because mainWindowInit records its window there. The window is
    // created hidden, and `showing the main window` waits until the menu bar and the toolbar have
    // started. `engine link` follows `run`, since engineLinkInit is for after the engine has
    // started. A start function may return nothing, as loopInit does, or a bool, as mainWindowInit
    // does, whose false means that no window could be created. The lambdas around localeInit,
    // cacheInit and netProfReport pass on no result.
    static const StartupStep steps[] = {
        // Core
        {"memory budget", memInitBudget},
        {"locale", [] { localeInit(); }},
        {"symbols", symdictStartup, symdictShutdown},
        {"regional formats", intlInit},
        {"trace log", traceLogInit, traceLogTerm},
        {"tasks", taskInit, taskTerm},
        {"unsafe modules", unsafeModuleAlertsStart, unsafeModuleAlertsEnd},
        {"network profiler", netProfStartup, [] { (void)netProfReport(); }},

        // Storage and language
        {"storage", storageStart, storageEnd},
        {"saving", filePropsBuild, fileSaveStateFree},
        {"models", modelsInit, modelsFree},
        {"language", languageInit, languageTerm},

        // Graphics
        {"colours", colorInit, colorTerm},
        {"bitmap cache", [] { cacheInit(); }, cacheTerm},
        {"pictures", pigStartUp, pigShutDown},
        {"motion paths", curveInstallSwapper},
        {"presentation screen", screenInit, screenTerm},

        // The toolkit and the main window
        {"window registry", wndRegistryInit, wndRegistryTerm},
        {"undo", undoInit, undoTerm},
        {"dialogs", dlgRegisterClasses, dlgFreeResources},
        {"controls", widgetsInit, widgetsTerm},
        {"cursors", cursInit, cursTerm},
        {"page setup", printLoadPageSetup, printerRelease},
        {"commands", cmdInit, cmdTerm},
        {"help",
         [] {
             // This step stands above `main loop` and `main window` because both turn to help with
             // their messages: filterAndDispatch asks helpModalFilter, and mainWndProc calls
             // helpHandleMessage before anything else. That includes the messages that Windows
             // sends while createWindow is still running, so with this step below `main window`
             // they would reach help before helpModeInit had run. For the same reason helpModeTerm
             // belongs after the window is gone, which the reverse order of the ends gives.
             helpModeInit();
             // Passes help a function of the control panel to call, so that the toolkit need not
             // know the dialogs folder; this table is where the two meet. Nothing is traced at
             // this point. The steps of the dialogs come much further down, so this line must do
             // no more than hand over the function. Both calls share one entry, and with it the
             // one end function, and the lambda's fixed `true` is the answer of the whole step.
             helpSetTraceWriter(controlPanelTraceLine);
             return true;
         },
         helpModeTerm},
        {"main loop", loopInit, loopTerm},
        {"main window", mainWindowInit, mainWindowTerm},
        {"tooltips", tooltipInit, tooltipTerm},
        {"menu bar", menuBarInit, menuBarTerm},
        {"toolbar", toolbarInit, tbarDestroy},
        {"showing the main window", mainWindowShow},
        {"system menu item", sysMenuFollowPlacement, sysMenuTerm},

        // Text and buttons
        {"text styles", txtStyleTablesStartUp, txtStyleTablesShutDown},
        {"word index", wordIndexStartUp, wordIndexShutDown},
        {"text objects", textObjectsStartUp, textObjectsShutDown},
        {"buttons", buttonStartUp, buttonShutDown},

        // Plug-ins, before the engine and all else that holds their objects
        {"plug-in hosting", kovHostStartup, kovHostShutdown},
        {"plug-in menus", [] { menuBuildZorbMenus(), menuRebuildCommands(); }},
        {"downloads", inetDownloadsInit, inetDownloadsFree},

        // The engine
        {"variables", exVariablesInit, exVariablesTerm},
        {"presentation", presentationStartUp, presentationShutDown},
        {"responses", responsesStartUp, responsesShutDown},
        {"motion", motionStartUp, motionShutDown},
        {"sound", soundStartUp, soundShutDown},
        {"stored sounds", storedSoundStartUp, storedSoundShutDown},
        {"navigation", navigationStartUp, navigationShutDown},
        {"run", exStartup, exShutdown},
        {"engine link", engineLinkInit},
        {"upgrading older files", upgradeStartUp, upgradeShutDown},

        // Display editing
        {"display editor", displayEditorStartUp, displayEditorShutDown},

        // Maps and libraries
        {"map windows", mapWindowsInit, mapWindowsTerm},
        {"icon palette", iconPaletteCreate, iconPaletteShutdown},
        {"knowledge-object palettes", koPalettesStart, koPalettesEnd},
        {"icon clipboard", iconClipInit, iconClipTerm},
        {"libraries", librariesInit, librariesTerm},

        // System functions and variables
        {"jump functions", bindJumpFunctions},
        {"general functions", bindGeneralFunctions},
        {"icon functions", bindIconFunctions},
        {"drawing functions", bindDrawingFunctions},
        {"environment functions", bindEnvironmentFunctions},
        {"script downloads", netDownloadsStart, netDownloadsEnd},
        {"evaluation functions", bindEvaluationFunctions},
        {"framework functions", bindFrameworkFunctions},
        {"target functions", bindTargetFunctions},
        {"importing media", importCommandStartUp, importCommandShutDown},
        {"dropped files", droppedFilesStartUp, droppedFilesShutDown},
        {"icon properties", bindIconPropertyFunctions},
        {"score variables", bindScoreVariables},
        {"tracking functions", bindTrackingFunctions},
        {"diagnostic functions", bindDiagnosticFunctions},
        {"scripting functions", bindScriptingFunctions},
        {"system variables", bindSystemVariables},

        // Dialogs
        {"buttons dialog", btnDlgInit},
        {"batch change", batchDialogRegister, batchChangeFreeAll},
        {"property dialogs and tool windows", dialogsStartUp, dialogsShutDown},
        {"calculation editor", enhCalcStartup, enhCalcShutdown},

        {"tool link", toolLinkStart, toolLinkEnd},
        {"user code", ucdStart, ucdEnd},

        // Last, so that the course closes while all that it uses is still there.
        {"course", courseHostInit, courseHostTerm},
    };
    // The span takes its length from the array, so a new line in the table needs no count changed
    // elsewhere. It only refers to the steps and does not own them; because the array is static,
    // it is filled once, at the first call, and later calls give the same entries. A caller can
    // therefore keep the span from start to shutdown and walk it forwards for the one and
    // backwards for the other. With a local array the span would point at dead storage as soon as
    // this function returned.
    return steps;
}

}  // namespace loom
