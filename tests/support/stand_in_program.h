#pragma once

// A program of a given name that stands in for the desktop's own while it lives: found first along PATH, it
// writes down the arguments that it was started with and ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/patience.h"
#include "support/temp_folder.h"

namespace loom {

class StandInProgram {
public:
    /// It ends with `exitStatus`, as a program that failed at its work does when that is not 0.
    explicit StandInProgram(const std::string& name, int exitStatus = 0)
        : previousPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        // One argument a line, written aside and then renamed, so that a reader never sees half of it.
        const std::string record = folder_.hostPath("arguments");
        folder_.write(name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record +
                                ".$$\"\necho >> '" + record + ".starts'\nmv \"" + record + ".$$\" '" +
                                record + "'\nexit " + std::to_string(exitStatus) + "\n");
        std::filesystem::permissions(folder_.hostPath(name), std::filesystem::perms::owner_all);
        setenv("PATH", (folder_.hostPath() + ":" + previousPath_).c_str(), 1);
    }
    StandInProgram(const StandInProgram&) = delete;
    StandInProgram& operator=(const StandInProgram&) = delete;
    ~StandInProgram() { setenv("PATH", previousPath_.c_str(), 1); }

    /// The arguments of its last start, after waiting for it; empty when it did not start. Each call waits
    /// for a start after the previous call.
    std::vector<std::string> arguments() {
        const std::string record = folder_.hostPath("arguments");
        (void)test::waitUntil([&] { return std::filesystem::exists(record); });
        std::vector<std::string> lines;
        std::ifstream in(record);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        in.close();
        std::filesystem::remove(record);
        return lines;
    }

    /// How often it has been started.
    int starts() const {
        std::ifstream in(folder_.hostPath("arguments.starts"));
        int count = 0;
        for (std::string line; std::getline(in, line);) ++count;
        return count;
    }

    bool started() const { return std::filesystem::exists(folder_.hostPath("arguments")); }

private:
    std::string previousPath_;
    TempFolder folder_;
};

}  // namespace loom
