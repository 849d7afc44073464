#pragma once

// The steps of mouse gestures, with points on the screen. The program gets its turn between them.

#include "drive/command.h"
#include "platform/windows/message.h"

namespace loom::drive {

void addClick(Call& call, Point at, MouseKey button = MouseKey::Left);
void addDoubleClick(Call& call, Point at);
void addDrag(Call& call, Point from, Point to);

}  // namespace loom::drive
