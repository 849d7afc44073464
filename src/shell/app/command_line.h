#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace loom {

struct CommandLine {
    std::string file;  ///< In the host's form; empty when none is named.
    bool print = false;
    bool run = false;
    /// The icon that this copy of the program was started for, as a tool of another.
    uint32_t targetIcon = 0;
    /// The link number of the main window of that other program.
    uint32_t targetWindow = 0;
    /// Started as a command tool of that program, not as a wizard.
    bool commandTool = false;
    /// Why the command line cannot be followed; empty when it can.
    std::string error;
};

/// An option is a whole argument, in any case and at any place before -CMD; what follows -CMD is the text of
/// the command that this copy serves, and is not read. All the rest is the name of the file. The number
/// after -TARGETICON or -TARGETWINDOW is decimal and fits 32 bits.
CommandLine cmdlineParse(std::span<const std::string> arguments);

}  // namespace loom
