// The knowledge-objects folder of the user, emptied before and after each test, and what fills it.
#pragma once

#include <filesystem>

#include <sys/stat.h>

#include <fstream>

#include "media/knowledge/ko_bank.h"
#include "media/toolink/tool_link.h"
#include "platform/system/paths.h"
#include "platform/windows/message_queue.h"
#include "support/application_test.h"
#include "support/patience.h"
#include "toolkit/commands/commands.h"

namespace loom {

class KnowledgeObjects : public ApplicationTest {
protected:
    // The folder outlives the program, and other tests may have put palettes into it.
    KnowledgeObjects() { std::filesystem::remove_all(pathToHost(koFolder()).value()); }
    ~KnowledgeObjects() override { std::filesystem::remove_all(pathToHost(koFolder()).value()); }

    /// A model of one Calculation icon, saved into a category of the knowledge-objects folder.
    void saveObject(const std::string& category, const std::string& name) {
        const std::string folderPath = pathToHost(koFolder()).value() + category;
        std::filesystem::create_directories(folderPath);
        play("insert calc " + name + "\nselecticon " + name + "\nchoose " + folderPath + '/' + name + ".c6d");
        cmdExecute(Command::SaveInModel);
    }

    /// A wizard that writes its arguments beside itself, and never registers; its path in the drive form.
    std::string recordingWizard() {
        const std::string wizard = folder.hostPath("wizard.exe");
        std::ofstream(wizard) << "#!/bin/sh\necho \"$@\" > " << wizard << ".txt\n";
        EXPECT_EQ(chmod(wizard.c_str(), 0755), 0);
        return pathFromHost(wizard);
    }

    /// What the wizard was started with, written while the program goes on.
    std::string recordedArguments() {
        std::string arguments;
        (void)test::waitUntil([&] {
            waitMessage(5);
            std::ifstream recorded(folder.hostPath("wizard.exe.txt"));
            arguments.assign(std::istreambuf_iterator<char>(recorded), {});
            return !arguments.empty();
        });
        return arguments;
    }

    static std::string argumentsFor(IconId icon) {
        return "-Run -TargetWindow " + std::to_string(wizMainWindowNumber()) + " -TargetIcon " +
               std::to_string(icon.bits()) + "\n";
    }
};

}  // namespace loom
