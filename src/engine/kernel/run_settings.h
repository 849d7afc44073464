#pragma once

// The system variables and functions by which a piece adjusts the kernel.

#include "storage/icons/icon_types.h"

namespace loom {

/// The course is set to resume where a learner left it.
bool exFileResumes();
/// Only a file that resumes on return can; there the variable `Resume` switches it.
bool exIsResumeOn();
void exSetResume(bool on);

bool exIsTrackingAll();
void exSetTrackingAll(bool on);

/// The setters take a Calc icon of the course, and answer the type of the icon that they were given.
IconId exGetResumeIcon();
IconType exSetResumeIcon(IconId icon);
/// After a resume, and after a return from another file.
void exRunResumeIcon();

IconId exExitIcon();
IconType exSetExitIcon(IconId icon);
/// When the presentation window closes. Holding Ctrl skips it.
void exRunExitIcon();

// The log of the icons last entered.

inline constexpr int kMaxIconLogSize = 100;

int exIconLogSize();
/// 0 ends the logging.
void exSetIconLogSize(int size);
/// The icon that many steps back; the null id beyond the log's size.
IconId exIconLogGet(int stepsBack);

}  // namespace loom
