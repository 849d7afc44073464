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
        // A number that is not wholly decimal digits, or does not fit 32 bits, would start the program for
        // some other window or icon than the one meant; it is refused.
        const auto takeNumber = [&] {
            uint32_t number = 0;
            if (argument + 1 == arguments.end()) return number;
            const std::string_view option = *argument;
            const std::string_view text = *++argument;
            const std::from_chars_result read =
                std::from_chars(text.data(), text.data() + text.size(), number);
            if ((read.ec != std::errc() || read.ptr != text.data() + text.size()) && line.error.empty()) {
                line.error = std::string(option) + " takes a decimal number from 0 to 4294967295, not \"" +
                             std::string(text) + "\"";
            }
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
            // What follows is the command's own text, which the program that started this one was handed
            // by a tool or a piece: it can neither name other targets, nor print, nor add to the file.
            break;
        } else {
            line.file += (line.file.empty() ? "" : " ") + *argument;
        }
    }
    return line;
}

}  // namespace loom
