// The engine's answers to the lower folders.

#include "components/host/host_services.h"
#include "components/media/kept_files.h"
#include "components/media/media_link.h"
#include "components/media/media_sprites.h"
#include "components/notify/notifications.h"
#include "core/files/host.h"
#include "core/random.h"
#include "engine/executors/content_object.h"
#include "engine/executors/media_sync.h"
#include "engine/executors/movie_icon.h"
#include "engine/executors/sprite_object.h"
#include "engine/jumps/jump_stack.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/run_settings.h"
#include "engine/objects/user_code_object.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/idle_loop.h"
#include "engine/run/module_table.h"
#include "engine/run/piece_paths.h"
#include "engine/run/records_folder.h"
#include "engine/run/run.h"
#include "engine/run/saved_run.h"
#include "engine/sound/sound_playback.h"
#include "engine/state/state_file.h"
#include "engine/tracking/stored_expression.h"
#include "engine/variables/variables.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/host.h"
#include "lang/values/conversion.h"
#include "storage/document/course.h"
#include "storage/icons/host.h"

namespace loom {
namespace {

// Lets the document, icon and calculation code reach the run through their own interfaces. It has
// no state of its own and passes calls on to the engine's functions, so one static object can fill
// all four roles.
class RunOfCourse : public CourseStateHost,
                    public DocumentObserver,
                    public IconObserver,
                    public CalculationHost {
public:
    // Settles the common folder anew, as `exStartup` did, by reading the setting again.
    void prepareRecordsFolder() override { exRecordsFolderInit(); }
    Result<FileRef> stateFileFor(const FileRef& course) override { return exStateFileFor(course); }
    Error restoreState(const FileRef& stateFile, bool force) override {
        return exStateRestore(stateFile, force);
    }
    Error createState(const std::optional<FileRef>& stateFile) override { return exStateCreate(stateFile); }
    // Without force, a save that is skipped, because resuming is off or a run alert was shown,
    // also reports no error.
    Error saveState() override { return exStateSave(false); }
    bool stateIsIntact() override { return exStateFileExists(); }
    void endRun() override { exEndRun(); }
    std::string searchPath() override { return std::string(exVarGet(SysVar::SearchPath).text()); }

    void courseOpened(const CourseOpening& opening) override {
        if (!opening.flags.has(CourseOpenFlag::NoResumeIcon)) exRunResumeIcon();
    }

    void titleChanged(IconId icon) override { exBroadcastEvent({AuthoringChange::Kind::TitleChanged, icon}); }

    // A pause leaves the piece running: a calculation that opens a library window (which pauses the piece)
    // goes on to its end.
    State presentationState() override { return {exRunIsActive(), screenWindow().bits()}; }
    // This pauses the run and does not end it: the modules keep their state and the state file
    // stays open.
    void cmdStopPresentation() override { exPauseOrResume(false); }
};

RunOfCourse runOfCourse;

/// Media links name their files with expressions that only the engine evaluates.
std::optional<std::string> mediaLinkPath(IconId icon, PropertyTag tag) {
    // Having no evaluation and having one that ended in an error come to the same for the caller:
    // no path.
    const std::optional<Evaluation> evaluation = exEvalIconExpr(icon, tag);
    if (!evaluation || evaluation->error != ExprError::None) return std::nullopt;
    return std::string(valueToText(evaluation->value));
}

}  // namespace

// Prepares the services first, then registers the run with the lower folders, and tells the
// modules last, so that `programStarted` finds the hooks, hosts and observers in place. The
// records folder must be settled before the state host is registered, since `stateFileFor` falls
// back on it.
void exStartup() {
    kovSetEngineWaker(exWakeNow);
    kovSetSoundStopper([] { exSoundStop(true); });
    randomStart();
    exOrigWorkingDirInit();
    exRecordsFolderInit();
    exContentStartUp();
    exMovieStartUp();
    exSyncStartUp();
    exSpriteStartUp();
    exUserObjectStartUp();
    mediaLinkHooks() = {.storeExpression = exStoreExpression, .evaluate = mediaLinkPath};
    mediaSpritesStart();

    documentHosts().state = &runOfCourse;
    addDocumentObserver(runOfCourse);
    addIconObserver(runOfCourse);
    setCalculationHost(&runOfCourse);
    // Asks for the current course at each call, so the answer follows a change of course or state
    // file.
    setRecordsFileQuery([] { return currentCourse().stateRef; });
    exBroadcast(&RuntimeModule::programStarted);
}

// Detaches the wakers and media hooks, then ends the run while the hosts and observers are still
// registered, so that modules being released can still be answered. The registrations are then
// withdrawn in the reverse of the order in which `exStartup` made them.
void exShutdown() {
    kovSetEngineWaker(nullptr);
    kovSetSoundStopper(nullptr);
    mediaLinkHooks() = {};
    mediaSpritesEnd();
    mediaForgetAllFiles();
    // Harmless when no run is active: the modules are then not told, and the remaining steps go on
    // as usual.
    exEndRun();
    exMovieShutdown();
    jumpStackClear();

    setRecordsFileQuery({});
    setCalculationHost(nullptr);
    removeIconObserver(runOfCourse);
    removeDocumentObserver(runOfCourse);
    documentHosts().state = nullptr;
}

}  // namespace loom
