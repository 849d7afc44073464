// The windows, choosers and questions that go with opening, saving and closing the course.
#pragma once

#include <string_view>

#include "core/alerts/alert_messages.h"

namespace loom {

void courseHostInit();
/// Closes the course without saving.
void courseHostTerm();

/// Offers to save what has changed, before the occasion that the message names. False when the author
/// cancels, or saving fails.
bool askToSaveCourse(SaveChangesMessage occasion = SaveChangesMessage::Plain, std::string_view name = {});
/// Asks about unsaved changes first. False when the author keeps the course, or saving it fails.
bool closeCourseAsking();
/// Closes the course without saving it, but keeps the run for the learner to go on with.
void closeCourseKeepingRun();

enum class PresentationWindow : bool { Closes, Stays };
/// Closes the course with its windows and libraries; what is not saved is lost.
void closeCourseDiscarding(PresentationWindow presentation = PresentationWindow::Closes);

}  // namespace loom
