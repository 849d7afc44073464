#pragma once

// The desktop's program for web pages while it lives: a stand-in program that the throw-away user folders
// name as the default application of HTML documents, with the system's own folders out of sight.

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/stand_in_program.h"
#include "support/temp_folder.h"

namespace loom {

class StandInBrowser : public StandInProgram {
public:
    static constexpr const char* kName = "courseloom-test-browser";

    /// `command` is the entry's Exec line, the stand-in's own when it is not given; with `registered` false
    /// the desktop names no program for web pages at all.
    explicit StandInBrowser(int exitStatus = 0, bool registered = true, std::string command = {})
        : StandInProgram(kName, exitStatus) {
        for (Variable& variable : variables_) {
            const char* value = std::getenv(variable.name);
            variable.previous = value ? value : "";
            variable.wasSet = value != nullptr;
        }
        setenv("XDG_CONFIG_DIRS", system_.hostPath().c_str(), 1);
        setenv("XDG_DATA_DIRS", system_.hostPath().c_str(), 1);
        if (!registered) return;
        const std::string data = std::getenv("XDG_DATA_HOME");
        std::filesystem::create_directories(data + "/applications");
        entry_ = data + "/applications/" + kName + ".desktop";
        std::ofstream(entry_) << "[Desktop Entry]\nType=Application\nName=Test browser\nExec="
                              << (command.empty() ? std::string(kName) + " %u" : command) << "\n";
        defaults_ = std::string(std::getenv("XDG_CONFIG_HOME")) + "/mimeapps.list";
        std::ofstream(defaults_) << "[Default Applications]\ntext/html=missing.desktop;" << kName
                                 << ".desktop;\n";
    }
    StandInBrowser(const StandInBrowser&) = delete;
    StandInBrowser& operator=(const StandInBrowser&) = delete;
    ~StandInBrowser() {
        std::error_code ignored;
        if (!entry_.empty()) std::filesystem::remove(entry_, ignored);
        if (!defaults_.empty()) std::filesystem::remove(defaults_, ignored);
        for (const Variable& variable : variables_) {
            if (variable.wasSet) {
                setenv(variable.name, variable.previous.c_str(), 1);
            } else {
                unsetenv(variable.name);
            }
        }
    }

private:
    struct Variable {
        const char* name;
        std::string previous;
        bool wasSet = false;
    };
    Variable variables_[2] = {{"XDG_CONFIG_DIRS"}, {"XDG_DATA_DIRS"}};
    TempFolder system_;
    std::string entry_;
    std::string defaults_;
};

}  // namespace loom
