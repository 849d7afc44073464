#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "components/tools/command_bank.h"
#include "components/tools/plugin_menus.h"
#include "core/error_text.h"
#include "core/settings/settings.h"
#include "core/time/timer_tasks.h"
#include "displayedit/session/session.h"
#include "engine/presentation/presentation_window.h"
#include "engine/variables/variables.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_kind.h"
#include "mapwin/palette/ko_palette.h"
#include "media/host.h"
#include "media/toolink/tool_link.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/input_block.h"
#include "media/tools/menu_replace.h"
#include "media/tools/tool_launch.h"
#include "media/tools/tool_session.h"
#include "media/tools/tool_wait.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/file_chooser.h"
#include "platform/controls/menu.h"
#include "platform/controls/tool_tip.h"
#include "platform/system/local_link.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/windows/automation.h"
#include "platform/windows/file_drops.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_types.h"
#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/dialog_play.h"
#include "support/patience.h"
#include "support/stand_in_program.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/dialog/dialog_ids.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using test::kPatience;
constexpr uint32_t kGetVariable = uint32_t(SysFn::GetVariable);
constexpr uint32_t kSetVariable = uint32_t(SysFn::SetVariable);

std::string readFile(const std::string& hostPath) {
    std::ifstream in(hostPath);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ToolLink : public ApplicationTest {
protected:
    std::string endpoint() { return *linkFolder() + '/' + std::to_string(wizMainWindowNumber()); }

    /// The start of a shell line that runs the link client against this program.
    std::string linkClientLine() {
        return (std::filesystem::path(pathToHost(programPath()).value()).parent_path() / "link_client")
                   .string() +
               " " + endpoint() + " ";
    }

    /// A tool program that plays the link client's steps against this program, printing into `printed`,
    /// and, when it is to tell its end, "ended" after the client has gone.
    std::string clientTool(std::string_view name, const std::string& printed, const std::string& steps,
                           bool tellsEnd = false) {
        const std::string tool = folder.hostPath(name);
        const std::filesystem::path client =
            std::filesystem::path(pathToHost(programPath()).value()).parent_path() / "link_client";
        std::ofstream(tool) << "#!/bin/sh\n"
                            << (tellsEnd ? "" : "exec ") << client.string() << " " << endpoint() << " "
                            << printed << " " << steps << "\n"
                            << (tellsEnd ? "echo ended >> " + printed + "\n" : "");
        chmod(tool.c_str(), 0755);
        return tool;
    }

    /// Where the programs of `commandsFolderTool` note each of their starts.
    std::string starts() { return folder.hostPath("starts.txt"); }

    /// A program of the Commands folder, at `name` inside it, that notes its start and then runs the rest of
    /// its script. The folder is read again.
    void commandsFolderTool(const std::string& name, const std::string& rest) {
        const std::filesystem::path tool = folder.hostPath("commands/" + name);
        std::filesystem::create_directories(tool.parent_path());
        std::ofstream(tool) << "#!/bin/sh\necho started >> " << starts() << "\n" << rest;
        EXPECT_EQ(chmod(tool.c_str(), 0755), 0);
        EXPECT_TRUE(writeSetting("Commands", "Directory", folder.path("commands")));
        EXPECT_EQ(cmdBankScan(), Error::None);
    }

    /// Runs a program while this one goes on serving, until it ends.
    void serveWhile(ProcessId process) {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (isProcessRunning(process) && std::chrono::steady_clock::now() < deadline) {
            waitMessage(5);
            if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
        }
    }

    /// Dispatches this program's messages until the tool has printed the text.
    void serveUntilPrinted(const std::string& printed, std::string_view text) {
        (void)test::waitUntil([&] {
            waitMessage(5);
            if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
            return readFile(printed).find(text) != std::string::npos;
        });
    }

    /// Plays the link client's steps against this program; what it printed.
    std::string runClient(std::vector<std::string> steps) {
        const std::string output = folder.hostPath("client.txt");
        steps.insert(steps.begin(), {endpoint(), output});
        const std::string client = pathFromHost(pathToHost(programPath()).value() + "/../link_client");
        const Result<ProcessId> process = startProgram(client, steps);
        EXPECT_TRUE(process);
        if (process) serveWhile(*process);
        return readFile(output);
    }

    AlertRecorder alerts;
};

TEST_F(ToolLink, AToolRegistersCallsAndChangesThePiece) {
    play("var score");
    const std::string longText(200, 'w');
    const std::string printed = runClient({
        "patient",
        "register",
        "5",  //
        "call",
        "5",
        std::to_string(kSetVariable),
        "i:42",
        "t:score",  //
        "call",
        "5",
        std::to_string(kGetVariable),
        "t:score",  //
        "call",
        "5",
        std::to_string(kSetVariable),
        "l:[1, \"two\", [#three:point(4, 5)]]",
        "t:score",
        "call",
        "5",
        std::to_string(kGetVariable),
        "t:score",  //
        "call",
        "5",
        std::to_string(kSetVariable),
        "y:Blue",
        "t:score",  //
        "call",
        "5",
        std::to_string(kGetVariable),
        "t:score",  //
        "call",
        "5",
        std::to_string(kSetVariable),
        "t:" + longText,
        "t:score",
        "call",
        "5",
        std::to_string(kGetVariable),
        "t:score",  //
        "die",
    });
    EXPECT_NE(printed.find("register 1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("reply 0 i:42 t: t:\ncall 0"), std::string::npos) << printed;
    EXPECT_NE(printed.find("l:[1, \"two\", [#three:point(4, 5)]]"), std::string::npos) << printed;
    EXPECT_NE(printed.find("y:Blue"), std::string::npos) << printed;
    EXPECT_NE(printed.find("t:" + longText + " t: t:\ncall 0"), std::string::npos) << printed;
    // It died without unregistering, and the wait has ended.
    EXPECT_FALSE(wizPruneToolWindows());
    EXPECT_EQ(valueOf("eval score"), longText);
}

// A tool registers as many windows as the program tracks, and no more: the next is not taken.
TEST_F(ToolLink, WindowsBeyondTheTrackedListAreNotTaken) {
    std::vector<std::string> steps = {"patient"};
    for (size_t window = 1; window <= kMostToolWindows + 1; ++window) {
        steps.push_back("register");
        steps.push_back(std::to_string(window));
    }
    steps.push_back("register");
    steps.push_back("1");
    steps.push_back("die");
    const std::string printed = runClient(steps);
    EXPECT_NE(printed.find("register 1\n"), std::string::npos) << printed.substr(0, 200);
    const size_t last = printed.rfind("register ");
    ASSERT_NE(last, std::string::npos);
    const size_t refused = printed.rfind("register ", last - 1);
    // The window beyond is refused; one that is tracked already is taken again.
    EXPECT_EQ(printed.substr(refused), "register 0\nregister 1\n");
}

TEST_F(ToolLink, AToolThatIsTakenRestoresAMinimisedMainWindow) {
    showWindow(wndMainWindow(), ShowCommand::Minimize);
    ASSERT_TRUE(isWindowMinimized(wndMainWindow()));
    // The tool is asked to come in front of the main window while it waits for its answer.
    EXPECT_EQ(runClient({"register", "5", "unregister", "5"}), "forward 5\nregister 1\nunregister 1\n");
    EXPECT_FALSE(isWindowMinimized(wndMainWindow()));
}

TEST_F(ToolLink, TheProgramComingInFrontOfAToolAsksTheToolInFrontAgain) {
    // Once the tool owns the input, the author clicks the main window, which comes in front of the tool.
    toolLinkHooks().inputOwnerChanged = [] {
        if (!toolInputBlocked()) return;
        postCall(Window(), [] { sendMessage(Message::withFlag(wndMainWindow(), Msg::ActivateApp, true)); });
    };
    EXPECT_EQ(runClient({"register", "5", "serve", "60000", "unregister", "5"}),
              "register 1\nforward 5\nunregister 1\n");
    // A command tool, from the Commands menu, that holds the input.
    toolNoteLaunch(kNoCommand);
    EXPECT_EQ(runClient({"register", "7", "serve", "60000", "unregister", "7"}),
              "register 1\nforward 7\nunregister 1\n");
    toolLinkHooks().inputOwnerChanged = [] {};
}

TEST_F(ToolLink, ThePiecesClocksGoOnWhileAToolOwnsTheInput) {
    constexpr TaskId kClock{-77};
    const std::string ticked = folder.hostPath("ticked.txt");
    int ticks = 0;
    taskSchedule(
        kClock,
        [&](TimerTask&) {
            if (wizardLink().waiting && ++ticks == 1) std::ofstream(ticked) << "ticked\n";
            return TaskResult::Keep;
        },
        10, kRuntimeTaskMask);
    EXPECT_EQ(runClient({"register", "5", "await", ticked, "unregister", "5"}), "register 1\nunregister 1\n");
    taskRemove(kClock);
    EXPECT_GT(ticks, 0);
}

TEST_F(ToolLink, TheMainWindowStaysWhileAToolOwnsTheInput) {
    play("var score\neval score := 1");
    // The desktop asks the main window to close, as its close button does, while the tool works.
    constexpr TaskId kCloser{-76};
    const std::string asked = folder.hostPath("asked.txt");
    taskSchedule(
        kCloser,
        [&](TimerTask&) {
            if (!wizardLink().waiting || std::filesystem::exists(asked)) return TaskResult::Keep;
            postMessage(Message::system(wndMainWindow(), SystemCommand::Close));
            postCall(Window(), [&] { std::ofstream(asked) << "asked\n"; });
            return TaskResult::Keep;
        },
        10, kRuntimeTaskMask);
    EXPECT_EQ(runClient({"register", "5", "await", asked, "patient", "call", "5",
                         std::to_string(kGetVariable), "t:score", "unregister", "5"}),
              "register 1\nreply 0 i:1 t: t:\ncall 0\nunregister 1\n");
    taskRemove(kCloser);
    EXPECT_TRUE(isWindow(wndMainWindow()));
    EXPECT_TRUE(isCourseOpen());
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(ToolLink, FilesDroppedWhileAToolOwnsTheInputAreRefused) {
    const std::string picture = folder.hostPath("red.png");
    play("picture " + picture + " 120 80 FF0000");
    const Point onMap = clientToScreen(wndFindByType(WindowType::Map), {200, 200});
    // Another program drags a picture onto the flowline and lets it go there, while the tool works.
    constexpr TaskId kDropper{-75};
    const std::string dropped = folder.hostPath("dropped.txt");
    std::optional<bool> taken;
    taskSchedule(
        kDropper,
        [&](TimerTask&) {
            if (!wizardLink().waiting || taken) return TaskResult::Keep;
            taken = false;
            injectFileDragMove(onMap, {picture}, false);
            postCall(Window(), [&] {
                taken = fileDragAccepted();
                injectFileDrop(onMap, {picture}, false);
                postCall(Window(), [&] { std::ofstream(dropped) << "dropped\n"; });
            });
            return TaskResult::Keep;
        },
        10, kRuntimeTaskMask);
    EXPECT_EQ(runClient({"register", "5", "await", dropped, "unregister", "5"}),
              "register 1\nunregister 1\n");
    taskRemove(kDropper);
    EXPECT_EQ(taken, false);
    EXPECT_EQ(iconFirstChild(topIcon(kCourseFile)), IconId());
}

TEST_F(ToolLink, TheMenuBarOffersNoMenuWhileAToolOwnsTheInput) {
    const auto offered = [] {
        int count = 0;
        for (const MenuEntry& entry : menuEntries(menuBarObject())) count += entry.enabled;
        return count;
    };
    ASSERT_GT(offered(), 0);
    // The wait runs a loop of its own, in which the program has no idle time to bring the menus up to date.
    constexpr TaskId kLook{-79};
    std::optional<int> duringWait;
    taskSchedule(
        kLook,
        [&](TimerTask&) {
            if (wizardLink().waiting) duringWait = offered();
            return TaskResult::Keep;
        },
        1, kRuntimeTaskMask);
    EXPECT_EQ(runClient({"register", "5", "pause", "200", "unregister", "5"}), "register 1\nunregister 1\n");
    taskRemove(kLook);
    EXPECT_EQ(duringWait, 0);
    EXPECT_GT(offered(), 0);
}

TEST_F(ToolLink, TheWaitForAToolThatWorksDoesNotSpinOnTheTestClock) {
    // The piece's clocks are looked at once each turn of the wait.
    constexpr TaskId kTurns{-78};
    int turns = 0;
    taskSchedule(
        kTurns,
        [&](TimerTask&) {
            if (wizardLink().waiting) ++turns;
            return TaskResult::Keep;
        },
        1, kRuntimeTaskMask);
    const std::string done = folder.hostPath("done.txt");
    ASSERT_TRUE(startProgram(pathFromHost("/bin/sh"), {"-c", "sleep 2; : > " + done}));
    EXPECT_EQ(runClient({"register", "5", "await", done, "unregister", "5"}), "register 1\nunregister 1\n");
    taskRemove(kTurns);
    // Two seconds of the tool's work are a few hundred turns, each waiting for it for real, where a wait
    // that only moves the injected clock on turns tens of thousands of times.
    EXPECT_GT(turns, 0);
    EXPECT_LT(turns, 1500);
}

TEST_F(ToolLink, AProgramWhoseTargetIsGoneRegistersNowhereAndRunsOn) {
    wizSetTarget({0x7FFFFFF0, 5, false});
    EXPECT_EQ(wizRegisterWithTarget(wndMainWindow(), true), 0u);
    wizSetTarget({});
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(ToolLink, AToolThatKeepsSendingIsGivenUpOnWhenItsTimeIsOver) {
    const std::string client = pathFromHost(pathToHost(programPath()).value() + "/../link_client");
    const std::string name = std::to_string(0x7FFFFE00);
    const std::string endpoint = *linkFolder() + '/' + name;
    const std::string printed = folder.hostPath("flood.txt");
    const Result<ProcessId> process = startProgram(client, {endpoint, printed, "flood", "8000", "1"});
    ASSERT_TRUE(process);
    ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(endpoint); }));
    const Result<LinkPeer> tool = linkConnect(name, wizFrameHandler());
    ASSERT_TRUE(tool);
    // The tool says that it came forward only behind thousands of messages of its own, which are all there
    // before it is asked, and which take longer to answer than the time it is given.
    ASSERT_TRUE(test::waitUntil([&] { return readFile(printed) == "flooded\n"; }));
    EXPECT_FALSE(wizBringToolForward({*tool, 5}, 5));
    linkDisconnect(*tool);
    serveWhile(*process);
}

TEST_F(ToolLink, ARefusedRegistrationSaysWhyAndEndsThePiece) {
    int quits = 0;
    toolLinkHooks().quitPiece = [&] { ++quits; };
    const std::string client = pathFromHost(pathToHost(programPath()).value() + "/../link_client");
    const std::string printed = folder.hostPath("target.txt");
    // The flags that the target answers, and why this copy then quits.
    const std::vector<std::pair<uint32_t, std::string>> cases = {
        {0, "CallTarget cannot locate the target file."},
        {2 + 16, "CallTarget cannot locate the target file."},
        {4 + 8, "The target file is running."},
        {8 + 16, "Using toolbox on target."},
        {8, "A modal dialog is changing the target file."},
    };
    uint32_t target = 0x7FFFFF00;
    for (const auto& [flags, reason] : cases) {
        const std::string endpoint = *linkFolder() + '/' + std::to_string(++target);
        const Result<ProcessId> process =
            startProgram(client, {endpoint, printed, "answer", std::to_string(flags)});
        ASSERT_TRUE(process);
        ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(endpoint); }));
        wizSetTarget({target, 5, false});
        EXPECT_EQ(wizRegisterWithTarget(wndMainWindow(), true), flags);
        EXPECT_EQ(alerts.lastText(), reason + " The wizard will quit.") << flags;
        EXPECT_EQ(alerts.take(), std::vector{Alert::WizardQuits});
        linkDisconnect(wizardLink().targetPeer);
        serveWhile(*process);
        EXPECT_EQ(readFile(printed), "register " + std::to_string(wndMainWindow().bits()) + " 1\ngone\n");
        EXPECT_FALSE(std::filesystem::exists(endpoint));
    }
    wizSetTarget({});
    toolLinkHooks().quitPiece = [] {};
    EXPECT_EQ(quits, int(cases.size()));
}

TEST_F(ToolLink, ATargetsStatusThatTheLanguageCannotCarryIsNoSuccess) {
    const std::string client = pathFromHost(pathToHost(programPath()).value() + "/../link_client");
    const std::string printed = folder.hostPath("target.txt");
    const auto presentation =
        std::exchange(toolLinkHooks().presentationWindow, [] { return wndMainWindow(); });
    // What the target answers a call with, no reply given, and the status that the call then has: the
    // language keeps a code in 16 bits, and one that does not fit there would be cut to another, or to 0.
    const std::vector<std::pair<uint32_t, LinkStatus>> cases = {
        {0x10000, LinkStatus::BadBlock},    {0x10000 + 50, LinkStatus::BadBlock},
        {0xFFFF0000, LinkStatus::BadBlock}, {50, LinkStatus::TargetRunning},
        {0, LinkStatus::BadBlock},
    };
    uint32_t target = 0x7FFFFE80;
    for (const auto& [answer, status] : cases) {
        const std::string endpoint = *linkFolder() + '/' + std::to_string(++target);
        const Result<ProcessId> process =
            startProgram(client, {endpoint, printed, "answer", "1", std::to_string(answer)});
        ASSERT_TRUE(process);
        ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(endpoint); }));
        wizSetTarget({target, 5, false});
        std::array<Value, 3> results;
        EXPECT_EQ(wizCallTarget(SysFn::ABS, std::vector{Value(-3)}, results), status) << answer;
        linkDisconnect(wizardLink().targetPeer);
        serveWhile(*process);
    }
    wizSetTarget({});
    toolLinkHooks().presentationWindow = presentation;

    // A copy of the program that such a target serves tells its piece so.
    const std::string told = folder.hostPath("told.txt");
    play("new\nbuild\ncalc Go: CallTarget(\"SetVariable\", \"changed\", \"score\")\\rWriteExtFile(\"" + told +
         "\", \"[\" ^ EvalStatus ^ \"]\")\\rQuit(0)\n.\nsave " + folder.hostPath("wizard.c6p"));
    play("new");
    const std::string endpoint = *linkFolder() + '/' + std::to_string(++target);
    const Result<ProcessId> process =
        startProgram(client, {endpoint, printed, "answer", "1", std::to_string(0x10000)});
    ASSERT_TRUE(process);
    ASSERT_TRUE(test::waitUntil([&] { return std::filesystem::exists(endpoint); }));
    const std::string program = pathFromHost(pathToHost(programPath()).value() + "/../courseloom");
    const Result<ProcessId> wizard =
        startProgram(program, {folder.hostPath("wizard.c6p"), "-Run", "-TargetWindow", std::to_string(target),
                               "-TargetIcon", "65537"});
    ASSERT_TRUE(wizard);
    serveUntilPrinted(told, "]");
    ::kill(int(*wizard), SIGTERM);
    serveWhile(*process);
    EXPECT_EQ(readFile(told), "[18]");
}

TEST_F(ToolLink, ASecondCopyRunsAsAWizardAndChangesThisPiece) {
    // The wizard is a course whose piece calls its target and then ends.
    play(
        "new\nbuild\ncalc Go: CallTarget(\"SetVariable\", [1, #two, \"three\"], \"score\")\\r"
        // The target's statuses and message come back with its answers.
        "CallTarget(\"Catalog\", \"/nonexistent-folder/x\")\\rCallTarget(\"GetVariable\", \"nobody\")\\r"
        "CallTarget(\"SetVariable\", IOStatus ^ \"|\" ^ EvalStatus ^ \"|\" ^ EvalMessage, \"report\")\\r"
        "CallTarget(\"SetVariable\", CallTarget(\"GetVariable\", \"seed\") ^ \"!\", \"echo\")\\rQuit(0)\n.\n"
        "save " +
        folder.hostPath("wizard.c6p"));
    play("new\nvar score\nvar seed\nvar echo\nvar report\ncalc\nseed := \"" + std::string(40, 's') + "\"\n.");

    const std::string program = pathFromHost(pathToHost(programPath()).value() + "/../courseloom");
    const std::string icon = std::to_string(topIcon(kCourseFile).bits());
    const Result<ProcessId> wizard =
        startProgram(program, {folder.hostPath("wizard.c6p"), "-Run", "-TargetWindow",
                               std::to_string(wizMainWindowNumber()), "-TargetIcon", icon});
    ASSERT_TRUE(wizard);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The driver is not played meanwhile: its end would end the wait too, as a quitting program does.
    const auto echo = [] {
        return exVarGet(topIcon(kCourseFile), varLookup(fileHolder(kCourseFile), "echo"));
    };
    while (echo().isInteger() && std::chrono::steady_clock::now() < deadline) {
        waitMessage(5);
        if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    }
    ::kill(int(*wizard), SIGTERM);
    EXPECT_EQ(valueOf("eval score"), "[1, #two, \"three\"]");
    EXPECT_EQ(valueOf("eval echo"), std::string(40, 's') + "!");
    EXPECT_EQ(valueOf("eval report"), "2|22|Variable 'nobody' is not defined.");
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(ToolLink, ASecondCopyStartedForNoIconCallsNothingHere) {
    const std::string told = folder.hostPath("told.txt");
    play("new\nbuild\ncalc Go: CallTarget(\"SetVariable\", \"changed\", \"score\")\\rWriteExtFile(\"" + told +
         "\", \"\" ^ EvalStatus)\\rQuit(0)\n.\nsave " + folder.hostPath("wizard.c6p"));
    play("new\nvar score");
    const std::string program = pathFromHost(pathToHost(programPath()).value() + "/../courseloom");
    const Result<ProcessId> wizard = startProgram(
        program,
        {folder.hostPath("wizard.c6p"), "-Run", "-TargetWindow", std::to_string(wizMainWindowNumber())});
    ASSERT_TRUE(wizard);
    serveUntilPrinted(told, "4");
    ::kill(int(*wizard), SIGTERM);
    EXPECT_EQ(readFile(told), "48");
    EXPECT_EQ(valueOf("eval score"), "0");
}

TEST_F(ToolLink, OpenIconOpensNoEditorForAWizardAndTakesACommandToolOutOfItsModalState) {
    play("build\ndisplay Sky\n.");
    const std::string open = std::to_string(uint32_t(SysFn::OpenIcon));
    const std::string sky = "i:" + std::to_string(iconFindByTitle(kCourseFile, "Sky").bits());
    // A wizard keeps the input: no toolbox opens.
    const std::string asWizard =
        runClient({"patient", "register", "5", "call", "5", open, sky, "y:display", "unregister", "5"});
    EXPECT_EQ(asWizard, "register 1\nreply 0 i:0 t: t:\ncall 0\nunregister 1\n");

    // A command tool gives the input up to the author, who edits the display.
    const std::string printed = folder.hostPath("command.txt");
    const std::string served = folder.hostPath("served.txt");
    const std::string tool = folder.hostPath("tool.exe");
    const std::filesystem::path client =
        std::filesystem::path(pathToHost(programPath()).value()).parent_path() / "link_client";
    std::ofstream(tool) << "#!/bin/sh\nexec " << client.string() << " " << endpoint() << " " << printed
                        << " patient register 7 call 7 " << open << " " << sky << " y:display await "
                        << served << " modal 7 0 unregister 7\n";
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
    ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(tool)));
    // Its registration and its call are served before the session that the registration began is
    // dispatched, as when both arrive in one look at the queue.
    EXPECT_TRUE(test::waitUntil([&] {
        waitMessage(5);
        return readFile(printed).find("call ") != std::string::npos;
    }));
    while (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    std::ofstream(served) << "served\n";
    serveUntilPrinted(printed, "unregister");
    // It has left its modal state already, and the late session does not bring it back.
    EXPECT_NE(readFile(printed).find("call 0\nmodal 58\n"), std::string::npos) << readFile(printed);
    EXPECT_EQ(dispEditCurrentIcon(), iconFindByTitle(kCourseFile, "Sky"));
}

TEST_F(ToolLink, WhileAToolOwnsTheInputKeysDoNotReachAnOpenEditor) {
    play("var x\nbuild\ncalc Sum: x := 1\n.\nopenicon Sum");
    const IconId sum = iconFindByTitle(kCourseFile, "Sum");
    // Once the tool owns the input, the author types into the open calculation window.
    const std::string typed = folder.hostPath("typed.txt");
    toolLinkHooks().inputOwnerChanged = [this, typed] {
        if (!wizardLink().waiting) return;
        postCall(Window(), [this, typed] {
            play("window Sum\nkey End\ntype  + 2\nwindow");
            std::ofstream(typed) << "typed\n";
        });
    };
    EXPECT_EQ(runClient({"register", "5", "await", typed, "unregister", "5"}), "register 1\nunregister 1\n");
    toolLinkHooks().inputOwnerChanged = [] {};
    ASSERT_TRUE(applyCalculationWindows());
    EXPECT_EQ(valueOf("eval GetCalc(" + std::to_string(sum.bits()) + ")"), "x := 1");
}

TEST_F(ToolLink, WhileAToolOwnsTheInputClicksReachOnlyTheProgramsDialogs) {
    play("build\ndisplay Sky\n.\nmenu Edit/Find...");
    const std::string clickSky = "window [Untitled]\nclick 24 25\nwindow\nselection";
    toolBlockInput();
    EXPECT_EQ(valueOf(clickSky), "");
    play("window Find\npress Done\nwindow");
    EXPECT_FALSE(wndFindByType(windowTypeOf(DialogId::Find)));
    toolUnblockInput();
    EXPECT_EQ(valueOf(clickSky), "Sky");
}

TEST_F(ToolLink, WhileAToolOwnsTheInputAFloatingPaletteTakesNoClick) {
    play("new");
    koPaletteOpen();
    const Window palette = wndFindByType(WindowType::KnowledgeObjectPalette);
    ASSERT_TRUE(palette);
    // Its close button, at the right end of its caption.
    const Rect frame = windowRect(palette);
    const Point closeButton{frame.right - 8, frame.top + 8};
    toolBlockInput();
    injectClick(closeButton);
    play("wait 10");
    EXPECT_TRUE(isWindow(palette));
    toolUnblockInput();
    injectClick(closeButton);
    play("wait 10");
    EXPECT_FALSE(isWindow(palette));
}

TEST_F(ToolLink, AClickOnTheMainWindowWhileAToolOwnsTheInputBringsItInFrontOfTheTool) {
    play("build\ndisplay Sky\n.");
    std::string selected = "none";
    bool active = false;
    // Once the tool owns the input and its window is in front, the author clicks the main window.
    toolLinkHooks().inputOwnerChanged = [&] {
        if (!toolInputBlocked()) return;
        postCall(Window(), [&] {
            injectOtherProgramInFront();
            selected = valueOf("window [Untitled]\nclick 24 25\nwindow\nselection");
            active = activeWindow() == wndMainWindow();
        });
    };
    // The click beeps and reaches no window; the main window comes to the front, and asks the tool in
    // front of it again.
    EXPECT_EQ(runClient({"register", "5", "serve", "60000", "unregister", "5"}),
              "register 1\nforward 5\nunregister 1\n");
    toolLinkHooks().inputOwnerChanged = [] {};
    EXPECT_EQ(selected, "");
    EXPECT_TRUE(active);
}

TEST_F(ToolLink, ADialogThatOpensWhileAToolOwnsTheInputTakesIt) {
    const std::string typed = folder.hostPath("typed.txt");
    std::string found;
    toolLinkHooks().inputOwnerChanged = [&] {
        if (!wizardLink().waiting) return;
        postCall(Window(), [&] {
            // Its menu is off meanwhile; the program itself opens it.
            windOpen(windowTypeOf(DialogId::Find));
            found = valueOf("window Find\ntype cat\nget #3");
            play("key Escape\nwindow");
            std::ofstream(typed) << "typed\n";
        });
    };
    EXPECT_EQ(runClient({"register", "5", "await", typed, "unregister", "5"}), "register 1\nunregister 1\n");
    toolLinkHooks().inputOwnerChanged = [] {};
    EXPECT_EQ(found, "cat");
}

TEST_F(ToolLink, ADialogThatOpensWhileTheToolIsInFrontComesInFrontOfIt) {
    bool active = false;
    toolLinkHooks().inputOwnerChanged = [&] {
        if (!wizardLink().waiting) return;
        postCall(Window(), [&] {
            injectOtherProgramInFront();
            windOpen(windowTypeOf(DialogId::Find));
            active = activeWindow() == wndMainWindow();
        });
    };
    // The tool is not asked in front of the dialog that the author is to answer, which is still open as the
    // tool unregisters.
    EXPECT_EQ(runClient({"register", "5", "serve", "2000", "unregister", "5"}), "register 1\nunregister 8\n");
    toolLinkHooks().inputOwnerChanged = [] {};
    EXPECT_TRUE(active);
    play("window Find\npress Done\nwindow");
}

TEST_F(ToolLink, AFileChooserThatOpensWhileTheToolIsInFrontStaysInFrontOfIt) {
    toolLinkHooks().inputOwnerChanged = [&] {
        if (!wizardLink().waiting) return;
        postCall(Window(), [&] {
            injectOtherProgramInFront();
            // The desktop activates the program as the chooser comes to the front.
            const ModalSteps steps{[] { setActiveWindow(wndMainWindow()); }, [] { injectKeys({"Escape"}); }};
            EXPECT_EQ(runFileChooser({.owner = wndMainWindow()}).result, kCancelItem);
        });
    };
    EXPECT_EQ(runClient({"register", "5", "serve", "2000", "unregister", "5"}), "register 1\nunregister 1\n");
    toolLinkHooks().inputOwnerChanged = [] {};
}

TEST_F(ToolLink, AReplyCarriesTheStatusMessageAndIoStatusOfItsFunction) {
    const std::string read = std::to_string(uint32_t(SysFn::ReadExtFile));
    const std::string write = std::to_string(uint32_t(SysFn::WriteExtFile));
    const std::string missing = "t:" + folder.hostPath("missing.txt");
    const std::string made = "t:" + folder.hostPath("made.txt");
    const std::string listVariables = std::to_string(uint32_t(SysFn::GetVariableList));
    const std::string media = std::to_string(uint32_t(SysFn::GetExternalMedia));
    const std::string libraryChanged = std::to_string(uint32_t(SysFn::IsLibraryChanged));
    const std::string printed = runClient({"patient",
                                           "register",
                                           "5",
                                           "call",
                                           "5",
                                           std::to_string(kGetVariable),
                                           "t:nosuch",
                                           "call",
                                           "5",
                                           read,
                                           missing,
                                           "call",
                                           "5",
                                           write,
                                           made,
                                           "t:1234567",
                                           "call",
                                           "5",
                                           read,
                                           made,
                                           "call",
                                           "5",
                                           listVariables,
                                           "i:13",
                                           "call",
                                           "5",
                                           media,
                                           "i:13",
                                           "call",
                                           "5",
                                           libraryChanged,
                                           "i:9",
                                           "unregister",
                                           "5"});
    // The function's own status and message, or its I/O status beside a success.
    EXPECT_EQ(printed,
              "register 1\n"
              "reply 22 t: t:Variable 'nosuch' is not defined. t:\ncall 0\n"
              "reply 0 t: t: i:2\ncall 0\n"
              "reply 0 i:0 t: i:0\ncall 0\n"
              "reply 0 t:1234567 t: i:0\ncall 0\n"
              "reply 52 l:[] t:Bad parameter. t:\ncall 0\n"
              "reply 52 l:[] t:Bad parameter. t:\ncall 0\n"
              "reply 0 i:0 t: i:2\ncall 0\n"
              "unregister 1\n");
}

TEST_F(ToolLink, ARequestWhileAnAlertIsUpIsAnsweredBusy) {
    play("var score");
    const std::string output = folder.hostPath("client.txt");
    const std::string alertUp = folder.hostPath("alert.txt");
    // Once the tool owns the input, the program shows an alert, which stays until the tool was told. The
    // tool calls once the alert is up, and again after it, asking once more while the alert still closes.
    toolLinkHooks().inputOwnerChanged = [] {
        if (wizardLink().waiting) postCall(Window(), [] { alertShow(Alert::WizardSilent); });
    };
    setAlertPresenter([&](const AlertBox& box) {
        std::ofstream(alertUp) << "up\n";
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (readFile(output).find("call 57") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            waitMessage(5);
        return box.defaultAnswer();
    });
    const std::string get = std::to_string(kGetVariable);
    const std::string printed = runClient({"register", "5", "await", alertUp, "call", "5", get, "t:score",
                                           "patient", "call", "5", get, "t:score", "unregister", "5"});
    EXPECT_EQ(printed, "register 1\ncall 57\nreply 0 i:0 t: t:\ncall 0\nunregister 1\n");
}

TEST_F(ToolLink, RequestsThatCannotBeServedChangeNothing) {
    play("var score\ncalc\nscore := 7\n.");
    const std::string unregistered = runClient({"call", "9", std::to_string(kSetVariable), "i:1", "t:score"});
    EXPECT_EQ(unregistered, "call 18\n");

    // Blocks that lie about their size or their texts' places, a function that no tool may call, one that
    // does not exist, and a variable's value that is an expression.
    const std::string printed = runClient({
        "patient",
        "register",
        "5",  //
        "raw",
        "5",
        "0d7a00002800000001000000010000000200000003000000",  //
        "raw",
        "5",
        "0d7a000028000000010000000100000002000000030000000000050020000000ff00000000000000",
        "call",
        "5",
        std::to_string(uint32_t(SysFn::JumpOut)),
        "t:x",  //
        "call",
        "5",
        "40000",
        "t:x",  //
        "call",
        "5",
        std::to_string(kSetVariable),
        "l:[score, 2]",
        "t:score",
        "call",
        "5",
        std::to_string(kSetVariable),
        "i:1",  //
        "unregister",
        "5",
    });
    EXPECT_EQ(printed, "register 1\nraw 18\nraw 18\ncall 47\ncall 21\ncall 18\ncall 29\nunregister 1\n");

    // A window without a number is none, for a wizard and for a command tool.
    for (const bool commandTool : {false, true}) {
        if (commandTool) toolNoteLaunch(kNoCommand);
        EXPECT_EQ(runClient({"register", "0", "call", "0", std::to_string(kSetVariable), "i:1", "t:score"}),
                  "register 0\ncall 18\n")
            << commandTool;
    }
    EXPECT_EQ(valueOf("eval score"), "7");
}

TEST_F(ToolLink, AToolThatCallsAgainFromInsideItsReplyIsToldToWait) {
    play("var score\ncalc\nscore := 7\n.");
    // The tool takes no reply before it calls once more, and would do so again and again: the program
    // serves its first call only, and the second hears that the program is busy. The first call, made before
    // the wizard's wait has begun, is asked again as a tool does.
    const std::string printed = runClient({"patient", "register", "5", "nest", "5", "3",
                                           std::to_string(kGetVariable), "t:score", "unregister", "5"});
    EXPECT_EQ(printed, "register 1\nreply 0 i:7 t: t:\nnested 57\nnest 0\nunregister 1\n");
}

TEST_F(ToolLink, AnOpenToolboxOrDialogRefusesAllButTheWindowsKeptBesideTheCourse) {
    play("var x\nbuild\ndisplay Sky\n.");
    struct Case {
        std::string opening, closing, printed;
    };
    const std::string served = "register 1\nreply 0 i:0 t: t:\ncall 0\nunregister 1\n";
    const std::vector<Case> cases = {
        {"openicon Sky", "endedit", "register 16\ncall 51\nunregister 16\n"},
        {"menu Edit/Find...", "window Find\nkey Escape\nwindow", "register 8\ncall 49\nunregister 8\n"},
        {"menu Window/Panels/Control Panel", "window Control Panel\nclosebox\nwindow",
         "register 8\ncall 49\nunregister 8\n"},
        {"menu Window/Variables", "menu Window/Variables", served},
        {"menu Window/Functions", "menu Window/Functions", served},
        {"menu Window/Knowledge Objects", "menu Window/Knowledge Objects", served},
    };
    for (const Case& each : cases) {
        play(each.opening);
        EXPECT_EQ(runClient({"patient", "register", "5", "call", "5", std::to_string(kGetVariable), "t:x",
                             "unregister", "5"}),
                  each.printed)
            << each.opening;
        play(each.closing);
    }
}

TEST_F(ToolLink, AnotherUsersProcessIsRefused) {
    linkSetAcceptedUser(getuid() + 1);
    EXPECT_EQ(runClient({"register", "5"}), "gone\n");
    EXPECT_FALSE(wizPruneToolWindows());

    struct stat about {};
    ASSERT_EQ(stat(linkFolder()->c_str(), &about), 0);
    EXPECT_EQ(about.st_mode & 0777, 0700u);
}

TEST_F(ToolLink, AToolThatNeverRegistersEndsTheWaitWithAnAlert) {
    const uint64_t start = tickCount64();
    const std::string silent = pathFromHost("/bin/true");
    EXPECT_FALSE(failed(wizLaunchTool(topIcon(kCourseFile), silent, 0)));
    EXPECT_GE(tickCount64() - start, kToolStartTimeoutMs);
    ASSERT_EQ(alerts.take(), std::vector{Alert::WizardSilent});

    // A wizard or a command tool that registers while the alert is up ends it.
    for (const bool commandTool : {false, true}) {
        bool ended = false;
        setAlertPresenter([&](const AlertBox& box) {
            if (commandTool) toolNoteLaunch(kNoCommand);
            const std::string printed = runClient({"register", "7", "unregister", "7"});
            ended = !wizardLink().alertUp;
            EXPECT_EQ(printed, "register 1\nunregister 1\n") << commandTool;
            return box.defaultAnswer();
        });
        EXPECT_FALSE(failed(wizLaunchTool(topIcon(kCourseFile), silent, 0)));
        EXPECT_TRUE(ended) << commandTool;
    }

    // One started while the program waits for another tool has the whole time from its own start, also
    // where that wait had none; here it is started as the other tool goes.
    uint64_t launched = 0, alerted = 0;
    constexpr TaskId kStartAnother{-80};
    taskSchedule(
        kStartAnother,
        [&](TimerTask&) {
            if (!wizardLink().waiting || launched || wizPruneToolWindows()) return TaskResult::Keep;
            launched = tickCount64();
            EXPECT_FALSE(failed(wizLaunchTool(topIcon(kCourseFile), silent, 0)));
            return TaskResult::Keep;
        },
        1, kRuntimeTaskMask);
    setAlertPresenter([&](const AlertBox& box) {
        alerted = tickCount64();
        return box.defaultAnswer();
    });
    EXPECT_EQ(runClient({"register", "5", "unregister", "5"}), "register 1\nunregister 1\n");
    taskRemove(kStartAnother);
    ASSERT_NE(launched, 0u);
    EXPECT_GE(alerted - launched, kToolStartTimeoutMs);
}

TEST_F(ToolLink, ALateRegistrationEndsTheWaitsAlertAndNotOneThatOpenedOverIt) {
    const std::string silent = pathFromHost("/bin/true");
    // Over the alert that the wait gave up with comes a question, and while that is up a wizard registers
    // after all. Then the author says OK to whatever is still open.
    std::optional<AlertAnswer> question;
    std::function<void()> answerTheRest = [&] {
        bool open = false;
        for (const Window box : topLevelWindows()) {
            if (!isModalDialog(box)) continue;
            clickButton(childWindowById(box, raw(AlertAnswer::First)));
            open = true;
        }
        if (open) postCall(Window(), answerTheRest);
    };
    setAlertPresenter([&](const AlertBox& box) {
        if (box.alert == Alert::WizardSilent) {
            postCall(Window(), [] { alertShow(Alert::ChangeWizardFile); });
        } else {
            postCall(Window(), [&] {
                EXPECT_EQ(runClient({"register", "7", "unregister", "7"}), "register 1\nunregister 1\n");
                postCall(Window(), answerTheRest);
            });
        }
        const AlertAnswer answer = runAlertDialog(box);
        if (box.alert == Alert::ChangeWizardFile) question = answer;
        return answer;
    });
    EXPECT_FALSE(failed(wizLaunchTool(topIcon(kCourseFile), silent, 0)));
    EXPECT_EQ(question, AlertAnswer::First);
    EXPECT_FALSE(wizardLink().alertUp);
}

/// A program that writes its arguments into a file beside it.
std::string recordingProgram(const TempFolder& folder, std::string_view name) {
    const std::string script = folder.hostPath(name);
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" > " << script << ".txt\n";
    chmod(script.c_str(), 0755);
    return script;
}

std::string waitForFile(const std::string& hostPath,
                        std::chrono::steady_clock::duration patience = kPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (readFile(hostPath).empty() && std::chrono::steady_clock::now() < deadline) waitMessage(5);
    return readFile(hostPath);
}

TEST_F(ToolLink, TheCommandsMenuAndAMenuReplacementStartTheirPrograms) {
    const std::string icon = std::to_string(topIcon(kCourseFile).bits());
    const std::string expected =
        "-Run -TargetWindow " + std::to_string(wizMainWindowNumber()) + " -TargetIcon " + icon + " -CMD\n";

    std::filesystem::create_directory(folder.hostPath("commands"));
    const std::string listed = recordingProgram(folder, "commands/listed.exe");
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path("commands")));
    ASSERT_EQ(cmdBankScan(), Error::None);
    cmdExecute(Command(kCommandsMenuCommands.first));
    EXPECT_EQ(waitForFile(listed + ".txt"), expected);

    // A replacement runs in place of the command, which does nothing of its own.
    const std::string replacing = recordingProgram(folder, "replacing");
    ASSERT_TRUE(writeSetting("MenuReplace", std::to_string(raw(Command::About)), pathFromHost(replacing)));
    menuReplaceLoad();
    // The tip of the button under the pointer goes as well.
    play("window C3W16_TBAR_CLASS\nmove 20 15");
    sleepPresenting(600);
    play("wait 0");
    ASSERT_NE(shownToolTipText(), "");
    cmdExecute(Command::About);
    EXPECT_EQ(shownToolTipText(), "");
    EXPECT_EQ(waitForFile(replacing + ".txt"), expected);
    EXPECT_TRUE(alerts.take().empty());

    // One whose program has gone away says so, and then the command runs.
    ASSERT_TRUE(writeSetting("MenuReplace", std::to_string(raw(Command::Toolbar)), pathFromHost(replacing)));
    menuReplaceLoad();
    std::filesystem::remove(replacing);
    ASSERT_TRUE(tbarVisible());
    cmdExecute(Command::Toolbar);
    EXPECT_EQ(alerts.take(), std::vector{Alert::WizardLaunchFailed});
    EXPECT_FALSE(tbarVisible());
}

TEST_F(ToolLink, AWizardStartedAfterACommandProgramThatNeverRegisteredIsServedAsAWizard) {
    play("var x");
    // Any program may stand in the Commands folder; this one ends without a word to the link.
    const std::string plain = recordingProgram(folder, "plain.exe");
    ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(plain)));
    ASSERT_NE(waitForFile(plain + ".txt"), "");

    // The wizard is let register in the wait's first turn, before the injected clock passes its start
    // time-out.
    const std::string printed = folder.hostPath("wizard.txt");
    const std::string wizard =
        clientTool("wizard.exe", printed,
                   "patient register 7 call 7 " + std::to_string(kGetVariable) + " t:x unregister 7");
    constexpr TaskId kLetRegister{-79};
    taskSchedule(
        kLetRegister,
        [&](TimerTask&) {
            if (wizardLink().waiting) serveUntilPrinted(printed, "register ");
            return TaskResult::Keep;
        },
        1, kRuntimeTaskMask);
    EXPECT_FALSE(failed(wizLaunchTool(topIcon(kCourseFile), pathFromHost(wizard), 0)));
    taskRemove(kLetRegister);
    EXPECT_TRUE(alerts.take().empty());
    // The wizard prints its last step after the link has it.
    serveUntilPrinted(printed, "unregister");
    EXPECT_EQ(readFile(printed), "register 1\nreply 0 i:0 t: t:\ncall 0\nunregister 1\n");
    EXPECT_FALSE(toolInputBlocked());
}

TEST_F(ToolLink, ACommandToolThatDiesHoldingTheInputGivesItBackThoughAnotherIsRegistered) {
    // The input comes back when the watch finds the holder gone, or at once when another tool asks to
    // leave the bracket, which is then closed.
    for (const bool asks : {false, true}) {
        const std::string round = asks ? "asks" : "waits";
        const std::string holdingPrinted = folder.hostPath(round + "-holding.txt"),
                          besidePrinted = folder.hostPath(round + "-beside.txt");
        const std::string dying = folder.hostPath(round + "-dying"),
                          leaving = folder.hostPath(round + "-leaving");
        const std::string holding =
            clientTool(round + "-holding.exe", holdingPrinted, "register 5 await " + dying + " die", true);
        const std::string beside =
            clientTool(round + "-beside.exe", besidePrinted,
                       "register 6 await " + leaving + (asks ? " modal 6 0" : "") + " unregister 6");

        ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(holding)));
        serveUntilPrinted(holdingPrinted, "register ");
        while (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
        ASSERT_TRUE(toolInputBlocked());
        ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(beside)));
        serveUntilPrinted(besidePrinted, "register ");
        std::ofstream(dying) << "now\n";
        serveUntilPrinted(holdingPrinted, "ended");
        if (!asks) {
            play("wait 3500");
            EXPECT_FALSE(toolInputBlocked());
        }
        std::ofstream(leaving) << "now\n";
        serveUntilPrinted(besidePrinted, "unregister");
        EXPECT_FALSE(toolInputBlocked()) << round;
        if (asks) {
            EXPECT_EQ(readFile(besidePrinted), "register 1\nmodal 58\nunregister 1\n");
        }
    }
}

TEST_F(ToolLink, ACommandToolBesideAWizardLeavesTheInputToTheWizard) {
    // A command tool registered beside the course asks for its bracket while a wizard owns the input: it is
    // told that a wizard is being served. Its going, by unregistering or by dying and being found gone by
    // the watch, leaves the input with the wizard.
    for (const bool dies : {false, true}) {
        const std::string round = dies ? "dies" : "leaves";
        const std::string go = folder.hostPath(round + "-go"), done = folder.hostPath(round + "-done");
        const std::string commandPrinted = folder.hostPath(round + "-command.txt");
        const std::string command = clientTool(
            round + "-command.exe", commandPrinted,
            "register 5 modal 5 0 await " + go + (dies ? " die" : " modal 5 1 unregister 5"), true);
        ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(command)));
        serveUntilPrinted(commandPrinted, "modal ");
        while (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
        ASSERT_FALSE(toolInputBlocked());

        const std::string wizardPrinted = folder.hostPath(round + "-wizard.txt");
        const std::string wizard =
            clientTool(round + "-wizard.exe", wizardPrinted, "register 7 await " + done + " unregister 7");
        std::optional<bool> blockedAfterCommand;
        constexpr TaskId kServeBoth{-81};
        taskSchedule(
            kServeBoth,
            [&](TimerTask&) {
                if (!wizardLink().waiting || blockedAfterCommand) return TaskResult::Keep;
                serveUntilPrinted(wizardPrinted, "register ");
                std::ofstream(go) << "now\n";
                serveUntilPrinted(commandPrinted, "ended");
                play("wait 3500");
                blockedAfterCommand = toolInputBlocked();
                std::ofstream(done) << "now\n";
                return TaskResult::Keep;
            },
            1, kRuntimeTaskMask);
        EXPECT_FALSE(failed(wizLaunchTool(topIcon(kCourseFile), pathFromHost(wizard), 0)));
        taskRemove(kServeBoth);
        if (!dies) {
            EXPECT_EQ(readFile(commandPrinted), "register 1\nmodal 0\nmodal 49\nunregister 1\nended\n");
        }
        EXPECT_EQ(blockedAfterCommand, true) << round;
        EXPECT_FALSE(toolInputBlocked()) << round;
    }
}

TEST_F(ToolLink, ACommandToolThatComesBeforeARegisteredWizardsWaitBeginsLeavesTheInputToTheWizard) {
    // A wizard that nothing here started registers, and its wait is posted. Before that is dispatched, a
    // command tool registers and asks for its bracket: it is told that a wizard is being served, and holds
    // nothing that its leaving could give back while the wizard runs.
    const std::string go = folder.hostPath("go");
    const std::string wizardPrinted = folder.hostPath("wizard.txt");
    const Result<ProcessId> wizard =
        startProgram(pathFromHost(pathToHost(programPath()).value() + "/../link_client"),
                     {endpoint(), wizardPrinted, "register", "5", "await", go, "unregister", "5"});
    ASSERT_TRUE(wizard);
    const auto printedWithout = [&](const std::string& printed, std::string_view text) {
        return test::waitUntil([&] {
            waitMessage(5);
            return readFile(printed).find(text) != std::string::npos;
        });
    };
    ASSERT_TRUE(printedWithout(wizardPrinted, "register 1"));
    ASSERT_TRUE(wizardLink().waitPosted);

    toolNoteLaunch(kNoCommand);
    const std::string commandPrinted = folder.hostPath("command.txt");
    const Result<ProcessId> command =
        startProgram(pathFromHost(pathToHost(programPath()).value() + "/../link_client"),
                     {endpoint(), commandPrinted, "register", "7", "modal", "7", "1", "unregister", "7"});
    ASSERT_TRUE(command);
    ASSERT_TRUE(printedWithout(commandPrinted, "unregister"));
    EXPECT_EQ(readFile(commandPrinted), "register 1\nmodal 49\nunregister 1\n");
    EXPECT_FALSE(toolModalWindow());

    std::ofstream(go) << "now\n";
    serveWhile(*wizard);
    EXPECT_EQ(readFile(wizardPrinted), "register 1\nunregister 1\n");
    EXPECT_FALSE(toolInputBlocked());
}

TEST_F(ToolLink, ACalculationBeingEditedGoesInBeforeACommandToolStartsOrKeepsItFromStarting) {
    play("var x\nbuild\ncalc Sum: x := 1\n.\nopenicon Sum\nkey End\ntype  +");
    const std::string tool = recordingProgram(folder, "tool.exe");
    EXPECT_FALSE(toolRunProgram(kNoCommand, pathFromHost(tool)));
    EXPECT_EQ(waitForFile(tool + ".txt", std::chrono::seconds(1)), "");
    EXPECT_FALSE(alerts.take().empty());

    play("window Sum\nkey End\ntype  2\nwindow");
    EXPECT_TRUE(toolRunProgram(kNoCommand, pathFromHost(tool)));
    EXPECT_NE(waitForFile(tool + ".txt"), "");
    EXPECT_EQ(valueOf("restart\nwait 100\neval x"), "3");
}

TEST_F(ToolLink, WhatTheAuthorTypesWhileACommandToolStartsGoesInBeforeItIsServed) {
    play("var x\nbuild\ncalc Sum: x := 1\n.\nopenicon Sum");
    const std::string sum = "i:" + std::to_string(iconFindByTitle(kCourseFile, "Sum").bits());
    const std::string printed = folder.hostPath("command.txt");
    const std::string started = folder.hostPath("started.txt");
    const std::string tool = folder.hostPath("tool.exe");
    const std::filesystem::path client =
        std::filesystem::path(pathToHost(programPath()).value()).parent_path() / "link_client";
    std::ofstream(tool) << "#!/bin/sh\nexec " << client.string() << " " << endpoint() << " " << printed
                        << " await " << started << " patient register 7 call 7 " << uint32_t(SysFn::GetCalc)
                        << " " << sum << " unregister 7\n";
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
    ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(tool)));
    play("window Sum\nkey End\ntype  + 2\nwindow");
    std::ofstream(started) << "typed\n";
    serveUntilPrinted(printed, "unregister");
    EXPECT_NE(readFile(printed).find("reply 0 t:x := 1 + 2 "), std::string::npos) << readFile(printed);
}

TEST_F(ToolLink, CommandToolsGetTheLinkArgumentsAndMissingOnesAreNamed) {
    const std::string recorded = folder.hostPath("arguments.txt");
    const std::string script = folder.hostPath("tool.sh");
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" > " << recorded << "\n";
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);

    const std::string icon = std::to_string(topIcon(kCourseFile).bits());
    const std::string link =
        "-Run -TargetWindow " + std::to_string(wizMainWindowNumber()) + " -TargetIcon " + icon + " -CMD";
    for (const auto& [command, added] :
         {std::pair{Command::Publish, " -P"}, std::pair{Command::PublishSettings, " -S"},
          std::pair{Command::BatchPublish, ""}}) {
        std::filesystem::remove(recorded);
        ASSERT_TRUE(toolRunProgram(raw(command), pathFromHost(script)));
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (readFile(recorded).empty() && std::chrono::steady_clock::now() < deadline) waitMessage(5);
        EXPECT_EQ(readFile(recorded), link + added + "\n") << raw(command);
    }
    // A further text, as LaunchCommand gives it, is split at blanks outside quotes and reaches the tool in
    // the desktop's characters.
    std::filesystem::remove(recorded);
    ASSERT_EQ(toolLaunch(topIcon(kCourseFile), pathFromHost(script), kNoCommand, "caf\xE9 \"x  y\" \xA9"),
              Error::None);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (readFile(recorded).empty() && std::chrono::steady_clock::now() < deadline) waitMessage(5);
    EXPECT_EQ(readFile(recorded), link + " caf\xC3\xA9 x  y \xC2\xA9\n");

    const std::string missing = pathFromHost(folder.hostPath("gone.sh"));
    EXPECT_FALSE(toolRunProgram(raw(Command::Publish), missing));
    // The author reads the path as the desktop writes it.
    EXPECT_NE(alerts.lastText().find("(" + folder.hostPath("gone.sh") + ")"), std::string::npos)
        << alerts.lastText();
    EXPECT_EQ(alerts.take(), std::vector{Alert::WizardLaunchFailed});
}

TEST_F(ToolLink, ADocumentThatTheDesktopHasNoProgramForIsToldSo) {
    const std::string document = folder.hostPath("notes.txt");
    std::ofstream(document) << "notes\n";
    // The opener ends so when it finds no program for the document.
    StandInProgram opener("xdg-open", 3);
    EXPECT_TRUE(toolRunProgram(kNoCommand, pathFromHost(document)));
    EXPECT_EQ(opener.arguments(), std::vector{document});
    (void)runUntil([&] { return !alerts.shown().empty(); });
    EXPECT_EQ(alerts.lastText(), "Can't launch the wizard because the following error occured: " +
                                     fileErrorText(Error::NoApplication) + ".");
    alerts.take();

    // A wizard that is such a document is not awaited once the opener has ended so.
    const uint64_t start = tickCount64();
    EXPECT_EQ(wizLaunchTool(topIcon(kCourseFile), pathFromHost(document), 0), Error::NoApplication);
    EXPECT_LT(tickCount64() - start, kToolStartTimeoutMs);
    EXPECT_FALSE(toolInputBlocked());
    EXPECT_FALSE(wizIsWaitingForTool());
    while (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(ToolLink, ChoosingARunningToolsCommandAsksItToComeForward) {
    const std::string printed = folder.hostPath("front.txt");
    commandsFolderTool("front.exe",
                       "exec " + linkClientLine() + printed + " register 7 serve 60000 unregister 7\n");

    const Command front = Command(kCommandsMenuCommands.first);
    cmdExecute(front);
    const auto unregistered = [&] { return !toolWindowOfCommand(kCommandsMenuCommands.first).has_value(); };
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (unregistered() && std::chrono::steady_clock::now() < deadline) {
        waitMessage(5);
        if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    }
    cmdExecute(front);
    EXPECT_NE(waitForFile(printed).find("register 1\nforward 7\n"), std::string::npos) << readFile(printed);
    EXPECT_EQ(readFile(starts()), "started\n");
    EXPECT_TRUE(alerts.take().empty());
}

// Reading the Commands folder again numbers its commands anew, where a tool that runs was known by the number
// of its command: choosing its entry started it again, and a new entry that took that number brought the
// running tool forward in place of starting.
TEST_F(ToolLink, ARunningToolIsKnownByItsProgramAfterTheCommandsAreNumberedAnew) {
    const std::string printed = folder.hostPath("front.txt");
    commandsFolderTool("b.exe",
                       "exec " + linkClientLine() + printed + " register 7 serve 60000 unregister 7\n");
    const int first = kCommandsMenuCommands.first;
    cmdExecute(Command(first));
    ASSERT_TRUE(test::waitUntil([&] {
        waitMessage(5);
        if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
        return toolWindowOfCommand(first).has_value();
    }));

    const std::string added = folder.hostPath("a.txt");
    commandsFolderTool("a.exe", "echo a > " + added + "\n");
    ASSERT_EQ(menuRebuildCommands(), 2);
    cmdExecute(Command(first + 1));
    cmdExecute(Command(first));
    EXPECT_EQ(waitForFile(added), "a\n");
    EXPECT_NE(waitForFile(printed).find("register 1\nforward 7\n"), std::string::npos) << readFile(printed);
    EXPECT_EQ(readFile(starts()), "started\nstarted\n");
}

// Publish and Publish Settings run one program as two tools, so one that runs keeps the other from nothing.
TEST_F(ToolLink, PublishStartsThoughPublishSettingsRunsItsProgram) {
    const std::string program =
        clientTool("qroll.exe", folder.hostPath("qroll.txt"), "register 7 serve 60000 unregister 7");
    const auto registered = [&](Command command) {
        return test::waitUntil([&] {
            waitMessage(5);
            if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
            return toolWindowOfCommand(raw(command)).has_value();
        });
    };
    ASSERT_TRUE(toolRunProgram(raw(Command::PublishSettings), pathFromHost(program)));
    ASSERT_TRUE(registered(Command::PublishSettings));
    ASSERT_TRUE(toolRunProgram(raw(Command::Publish), pathFromHost(program)));
    ASSERT_TRUE(registered(Command::Publish));
    EXPECT_NE(toolWindowOfCommand(raw(Command::Publish)), toolWindowOfCommand(raw(Command::PublishSettings)));
}

TEST_F(ToolLink, ASecondCopyServingAsACommandToolComesForwardWhenAsked) {
    play("new\nbuild\nwait Hold key\n.\nsave " + folder.hostPath("tool.c6p") + "\nnew");
    // Started as the Commands menu starts a course, which in a test would start the test program.
    const std::string program = pathFromHost(pathToHost(programPath()).value() + "/../courseloom");
    const int command = kCommandsMenuCommands.first;
    toolNoteLaunch(command);
    std::vector<std::string> arguments = toolLinkArguments(topIcon(kCourseFile), true);
    arguments.insert(arguments.begin(), folder.hostPath("tool.c6p"));
    // Behind them, as LaunchCommand hands on a tool's text: they are the command's, not the copy's.
    arguments.insert(arguments.end(), {"-P", "/P", "-TargetWindow", "1", "-TargetIcon", "x", "more"});
    const Result<ProcessId> copy = startProgram(program, arguments);
    ASSERT_TRUE(copy);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!toolWindowOfCommand(command) && std::chrono::steady_clock::now() < deadline) {
        waitMessage(5);
        if (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    }
    const std::optional<ToolWindow> tool = toolWindowOfCommand(command);
    ASSERT_TRUE(tool);
    // Asked at once, so that the request reaches the copy together with the answer to its registration,
    // and given as long as a loaded machine needs to answer.
    EXPECT_TRUE(wizBringToolForward(*tool, uint32_t(std::chrono::milliseconds(kPatience).count())));
    ::kill(int(*copy), SIGTERM);
}

TEST_F(ToolLink, ACommandToolThatAnotherStartsAsItLeavesTakesTheInputAtOnce) {
    play("var x");
    const std::filesystem::path client =
        std::filesystem::path(pathToHost(programPath()).value()).parent_path() / "link_client";
    const std::string first = folder.hostPath("first.exe"), second = folder.hostPath("second.exe");
    const std::string firstPrinted = folder.hostPath("first.txt"),
                      secondPrinted = folder.hostPath("second.txt");
    const std::string begun = folder.hostPath("begun.txt"), called = folder.hostPath("called.txt");
    std::ofstream(second) << "#!/bin/sh\nexec " << client.string() << " " << endpoint() << " "
                          << secondPrinted << " register 7 call 7 " << kGetVariable << " t:x unregister 7\n";
    // The first gives up the input as it starts the second.
    std::ofstream(first) << "#!/bin/sh\nexec " << client.string() << " " << endpoint() << " " << firstPrinted
                         << " register 5 await " << begun << " call 5 " << uint32_t(SysFn::LaunchCommand)
                         << " i:5 't:" << pathFromHost(second) << "' await " << called << " unregister 5\n";
    for (const std::string& script : {first, second}) ASSERT_EQ(chmod(script.c_str(), 0755), 0);

    ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(first)));
    serveUntilPrinted(firstPrinted, "register ");
    while (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    ASSERT_TRUE(toolInputBlocked());
    std::ofstream(begun) << "begun\n";
    // The second registers and calls before the first's leaving has given the input back.
    EXPECT_TRUE(test::waitUntil([&] {
        waitMessage(5);
        return readFile(secondPrinted).find("call ") != std::string::npos;
    }));
    std::ofstream(called) << "called\n";
    serveUntilPrinted(firstPrinted, "unregister");
    serveUntilPrinted(secondPrinted, "unregister");
    EXPECT_EQ(readFile(secondPrinted), "register 1\nreply 0 i:0 t: t:\ncall 0\nunregister 1\n");
    EXPECT_FALSE(toolInputBlocked());
}

TEST_F(ToolLink, ACommandToolThatAnotherStartsAndThatRegistersAfterItLeftIsACommandTool) {
    const std::string firstPrinted = folder.hostPath("first.txt"),
                      secondPrinted = folder.hostPath("second.txt");
    const std::string firstGone = folder.hostPath("first.gone");
    const std::string second = clientTool(
        "second.exe", secondPrinted, "await " + firstGone + " register 7 modal 7 1 modal 7 0 unregister 7");
    // The first only starts the second and goes.
    const std::string first =
        clientTool("first.exe", firstPrinted,
                   "register 5 call 5 " + std::to_string(uint32_t(SysFn::LaunchCommand)) +
                       " i:5 't:" + pathFromHost(second) + "' unregister 5");
    ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(first)));
    serveUntilPrinted(firstPrinted, "unregister");
    std::ofstream(firstGone) << "gone\n";
    serveUntilPrinted(secondPrinted, "unregister");
    EXPECT_EQ(readFile(secondPrinted), "register 1\nmodal 0\nmodal 0\nunregister 1\n");
    while (std::optional<Message> message = takeMessage()) dispatchMessage(*message);
    EXPECT_FALSE(toolInputBlocked());
}

TEST_F(ToolLink, LaunchCommandOfAPieceThatIsNotThereStartsNothing) {
    // Neither this program nor the player is started for a piece that is not there.
    const std::string launch = std::to_string(uint32_t(SysFn::LaunchCommand));
    std::string steps = "register 5";
    for (const char* name : {"gone.c6p", "gone.c6r", "gone.exe"})
        steps += " modal 5 1 call 5 " + launch + " i:5 't:" + pathFromHost(folder.hostPath(name)) + "'";
    const std::string printed = folder.hostPath("printed.txt");
    ASSERT_TRUE(
        toolRunProgram(kNoCommand, pathFromHost(clientTool("tool.exe", printed, steps + " unregister 5"))));
    serveUntilPrinted(printed, "unregister");
    const std::string missing = "modal 0\nreply 0 i:2 t: i:2\ncall 0\n";
    EXPECT_EQ(readFile(printed), "register 1\n" + missing + missing + missing + "unregister 1\n");
}

TEST_F(ToolLink, ACommandsMenuCourseThatIsOpenAlreadyIsNotStartedAgain) {
    std::filesystem::create_directory(folder.hostPath("commands"));
    // This program holds the course open, as another copy of it would.
    play("save " + folder.hostPath("commands/lesson.c6p"));
    ASSERT_TRUE(writeSetting("Commands", "Directory", folder.path("commands")));
    ASSERT_EQ(cmdBankScan(), Error::None);
    // A disk that marks every file as a program does not make the course one.
    for (const bool executable : {false, true}) {
        if (executable) {
            ASSERT_EQ(chmod(folder.hostPath("commands/lesson.c6p").c_str(), 0755), 0);
        }
        cmdExecute(Command(kCommandsMenuCommands.first));
        EXPECT_NE(alerts.lastText().find("lesson.c6p"), std::string::npos) << alerts.lastText();
        EXPECT_EQ(alerts.take(), std::vector{Alert::WizardInUse}) << executable;
    }
}

TEST_F(ToolLink, LaunchCommandOnlyBringsForwardACommandThatRuns) {
    const std::string client = linkClientLine();
    const auto launching = [](int window, const std::string& program) {
        return "call " + std::to_string(window) + " " + std::to_string(uint32_t(SysFn::LaunchCommand)) +
               " i:" + std::to_string(window) + " 't:" + pathFromHost(program) + "'";
    };
    // A command that, once registered, launches itself again; each start is counted, and a few at most
    // are let run. The tool that launched it stays until it has done so.
    const std::string counted = folder.hostPath("commands/counted.exe");
    const std::string printed = folder.hostPath("counted.txt");
    const std::string done = folder.hostPath("counted.done");
    commandsFolderTool("counted.exe", "[ $(wc -l < " + starts() + ") -gt 3 ] && exit\n" + client + printed +
                                          " patient register 7 " + launching(7, counted) +
                                          " unregister 7\n: > " + done + "\n");
    const std::string asking = folder.hostPath("asking.exe");
    std::ofstream(asking) << "#!/bin/sh\nexec " << client << folder.hostPath("asking.txt")
                          << " patient register 5 " << launching(5, counted) << " await " << done
                          << " unregister 5\n";
    ASSERT_EQ(chmod(asking.c_str(), 0755), 0);

    ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(asking)));
    serveUntilPrinted(printed, "unregister");
    EXPECT_NE(readFile(printed).find("reply 0 i:0"), std::string::npos) << readFile(printed);
    // A second start would have been counted by now.
    (void)waitForFile(folder.hostPath("never.txt"), std::chrono::seconds(1));
    EXPECT_EQ(readFile(starts()), "started\n");
}

TEST_F(ToolLink, LaunchCommandKnowsAToolThatTheCommandsMenuStartedByItsName) {
    // Started from the menu, the tool launches itself by name and then waits to be let go.
    const std::string printed = folder.hostPath("front.txt");
    commandsFolderTool("aa/front.exe",
                       "[ $(wc -l < " + starts() + ") -gt 2 ] && exit\nexec " + linkClientLine() + printed +
                           " patient register 7 call 7 " + std::to_string(uint32_t(SysFn::LaunchCommand)) +
                           " i:7 't:" + pathFromHost(folder.hostPath("commands/aa/front.exe")) +
                           "' unregister 7\n");
    ASSERT_EQ(cmdBankFindByName("front"), kCommandsMenuCommands.first);
    EXPECT_EQ(cmdBankFindByName("aa"), kNoCommand);  // a folder is no command

    cmdExecute(Command(kCommandsMenuCommands.first));
    serveUntilPrinted(printed, "unregister");
    EXPECT_NE(readFile(printed).find("reply 0 i:0"), std::string::npos) << readFile(printed);
    (void)waitForFile(folder.hostPath("never.txt"), std::chrono::seconds(1));
    EXPECT_EQ(readFile(starts()), "started\n");
}

TEST_F(ToolLink, ACommandToolOpensAnotherCourseAtOnceThoughItsStartPausedThePiece) {
    play("save " + folder.hostPath("other.c6p") + "\ninsert wait Wait\nsave " + folder.hostPath("own.c6p") +
         "\nrestart\nwait 100");
    const std::string printed = folder.hostPath("command.txt");
    const std::string tool = folder.hostPath("tool.exe");
    const std::filesystem::path client =
        std::filesystem::path(pathToHost(programPath()).value()).parent_path() / "link_client";
    std::ofstream(tool) << "#!/bin/sh\nexec " << client.string() << " " << endpoint() << " " << printed
                        << " patient register 7 call 7 " << uint32_t(SysFn::OpenFile)
                        << " t:" << folder.hostPath("other.c6p") << " unregister 7\n";
    ASSERT_EQ(chmod(tool.c_str(), 0755), 0);
    ASSERT_TRUE(toolRunProgram(kNoCommand, pathFromHost(tool)));
    serveUntilPrinted(printed, "unregister");
    // The open is done when the tool is answered, which is told that it is, not that it ended a calculation.
    EXPECT_NE(readFile(printed).find("reply 0 i:0 t: i:0\n"), std::string::npos) << readFile(printed);
    EXPECT_EQ(courseTitle(), "other");
    EXPECT_FALSE(simGetWindow());
}
}  // namespace
}  // namespace loom
