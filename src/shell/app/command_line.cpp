#include "shell/app/command_line.h"

#include <charconv>

#include "core/text/strings.h"

namespace loom {

CommandLine cmdlineParse(std::span<const std::string> arguments) {
    CommandLine line;
    for (auto argument = arguments.begin(); argument != arguments.end(); ++argument) {
        const auto is = [&](std::string_view option) {
            return strCompareNoCaseAscii(*argument, option) == 0;
        };
        const auto takeNumber = [&] {
            uint32_t number = 0;
            if (argument + 1 == arguments.end()) return number;
            ++argument;
            std::from_chars(argument->data(), argument->data() + argument->size(), number);
            return number;
        };
        if (is("/P")) {
            line.print = true;
        } else if (is("-RUN")) {
            line.run = true;
        } else if (is("-TARGETICON")) {
            line.targetIcon = takeNumber();
        } else if (is("-TARGETWINDOW")) {
            line.targetWindow = takeNumber();
        } else if (is("-CMD")) {
            line.commandTool = true;
        } else {
            line.file += (line.file.empty() ? "" : " ") + *argument;
        }
    }
    return line;
}

}  // namespace loom
