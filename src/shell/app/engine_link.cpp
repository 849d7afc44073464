/*
 * Fills the engine's hook table with shell functions, through which the engine can report changes
 * of the run, ask about unsaved work, close the course and suspend the toolbar.
 */
#include "shell/app/engine_link.h"

#include "engine/run/host.h"
#include "shell/app/course_host.h"
#include "shell/commands/executor.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {
namespace {

bool mayLeaveCourse(LeavingFor goal, std::string_view name) {
    const bool forCourse = goal == LeavingFor::OtherCourse;
    return askToSaveCourse(forCourse ? SaveChangesMessage::BeforeFile : SaveChangesMessage::BeforeApplication,
                           name);
}

}  // namespace

void engineLinkInit() {
    engineHooks().runStateChanged = noteAuthoringChange;
    engineHooks().mayLeaveCourse = mayLeaveCourse;
    // Nothing is asked here: changes not saved by now are lost.
    engineHooks().closeCourseForJump = [] { closeCourseDiscarding(PresentationWindow::Stays); };
    engineHooks().closeCourseAsked = closeCourseKeepingRun;
    engineHooks().setJumping = tbarSuspend;
}

}  // namespace loom
