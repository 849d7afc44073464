/*
 * Runs the application from start to end around the caller's `started`, which is called once a new
 * course exists but before the main loop; internal errors are printed and reported as false.
 */
#include "drive/application.h"

#include <iostream>

#include "core/alerts/internal_error.h"
#include "shell/app/application.h"
#include "shell/app/main_loop.h"
#include "toolkit/commands/commands.h"

namespace loom::drive {

bool runApplication(const std::function<void()>& started) {
    try {
        const Application application;
        cmdExecute(loom::Command::NewWithoutPalette);
        started();
        runMainLoop();
        return true;
    } catch (const InternalError& error) {
        std::cerr << "internal error: " << error.what() << '\n';
        return false;
    }
}

}  // namespace loom::drive
