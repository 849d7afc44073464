/*
 * Plays a script, from the file named by the single argument or else from standard input, against
 * the running program. The player gets its turn from the idle handler, so commands run only when
 * the application is idle.
 */
#include <fstream>
#include <iostream>

#include "drive/alert_commands.h"
#include "drive/application.h"
#include "drive/player.h"
#include "drive/topics.h"
#include "platform/system/clock.h"
#include "support/test_environment.h"

int main(int argc, char** argv) {
    using namespace loom;
    std::ifstream file;
    if (argc == 2) file.open(argv[1]);
    if (argc > 1 && !file.is_open()) {
        std::cerr << "usage: drive [SCRIPT], where SCRIPT is a file that can be read\n";
        return EXIT_FAILURE;
    }

    isolateTestEnvironment();
    const InjectedClock clock;
    drive::Player player(file.is_open() ? file : std::cin, drive::allCommands());
    drive::takeOverAlerts();
    const bool ran =
        drive::runApplication([&] { setIdleHandler([&](IdleKind) { return player.playNext(); }); });
    const int status = player.finish();
    // The player's status counts only if the application ran.
    return ran ? status : EXIT_FAILURE;
}
