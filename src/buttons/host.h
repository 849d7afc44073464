#pragma once

// What buttons need of the running piece. The engine fills these in after `buttonStartUp`.

#include <functional>

#include "buttons/button_sounds.h"

namespace loom {

struct ButtonHooks {
    /// The label of a Button response, with its expressions evaluated. Without this it is the title.
    std::function<std::string(IconId)> responseLabel;
    /// The button or the area of a response has changed: makes its runtime button anew, if it has one.
    std::function<void(IconId)> refreshResponse = [](IconId) {};
    /// The Continue buttons look different now; `grow` is as `buttonAreaAdjust` says.
    std::function<void(int grow)> defaultButtonChanged = [](int) {};
    std::function<void(const ButtonSound&)> playSound = [](const ButtonSound&) {};
    std::function<void()> stopSound = [] {};
};

ButtonHooks& buttonHooks();

}  // namespace loom
