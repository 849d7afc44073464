// The windows, choosers and questions that go with opening, saving and closing the course.
#pragma once

namespace loom {

void courseHostInit();
/// Closes the course without saving.
void courseHostTerm();

/// Asks about unsaved changes first. False when the author keeps the course, or saving it fails.
bool closeCourseAsking();
/// Closes the course with its windows and libraries; what is not saved is lost.
void closeCourseDiscarding();

/// Has the open calculation windows store their texts. False when one cannot, or the author cancels.
bool applyCalculationWindows();

}  // namespace loom
