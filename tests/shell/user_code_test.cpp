#include <courseloom/user_code.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/alerts/alert_presenter.h"
#include "core/alerts/internal_error.h"
#include "engine/objects/saved_objects.h"
#include "engine/objects/user_code_object.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "mapwin/library/library_files.h"
#include "media/usercode/user_code_call.h"
#include "media/usercode/user_functions.h"
#include "media/usercode/user_libraries.h"
#include "platform/controls/file_chooser.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_types.h"
#include "storage/libraries/open_files.h"
#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/falling_code.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {
namespace {

class UserCode : public ApplicationTest {
protected:
    UserCode() {
        commands["loadfunctions"].play = [](drive::Call&) { cmdPost(Command::LoadFunctions); };
        commands["selectall"].play = [](drive::Call&) { dlgListSelectAll(activeWindow(), kFunctionList); };
        setFileChooserResponder([this](FileChooser& chooser, const FileChooserSpec&) {
            if (choices.empty()) return;
            chooser.setName(choices.front());
            choices.pop_front();
            chooser.accept();
        });
    }
    ~UserCode() override { setFileChooserResponder({}); }

    static std::string library(std::string_view name) {
        return pathToHost(moduleFolder(ModuleFolder::Modules)).value() + '/' + std::string(name);
    }
    /// Loads every function that the library describes, or those that the steps choose.
    std::vector<Alert> load(const std::string& hostPath, const std::string& steps = "selectall\npress Load") {
        choices.push_back(hostPath);
        play("loadfunctions\nwindow Custom functions in " +
             std::filesystem::path(hostPath).filename().string() + "\n" + steps);
        told.clear();
        for (const AlertBox& box : alerts.shown()) told.push_back(box.text);
        return alerts.take();
    }

    static constexpr int kFunctionList = 101;

    std::deque<std::string> choices;
    AlertRecorder alerts;
    std::vector<std::string> told;  ///< The texts of the alerts of the last `load`.
};

TEST_F(UserCode, EveryLetterConvertsAsItsTableSays) {
    // The entries whose letters are not valid, one whose entry is missing and one whose entry lies in a
    // library that is not found are told of and left out.
    EXPECT_EQ(load(library("every_letter.u32")), std::vector<Alert>(5, Alert::UserFunctionError));
    // A result of two letters is no result letter.
    EXPECT_EQ(std::ranges::count(told,
                                 "The DLL_HEADER resource for function TwoResults() specifies an invalid "
                                 "return type. It must be exactly one of \"CBIWLUFDPSV\"."),
              1);
    // The library is named as this machine writes its path.
    const std::string missing =
        "The DLL " + std::filesystem::path(library("every_letter.u32")).lexically_normal().string() +
        " does not contain not_there().";
    EXPECT_EQ(std::ranges::count(told, missing), 1) << (told.empty() ? "" : told.back());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"AddL(2, 3)", "5"},
        {"EchoB(300)", "44"},
        {"EchoC(200)", "-56"},
        {"OnesI()", "-1"},
        {"OnesW()", "65535"},
        {"OnesU()", "65535"},
        {"HalfD(5)", "2.5"},
        {"HalfF(3)", "1.5"},
        {"Concat(\"ab\", \"cd\")", "abcd"},
        {"LengthP(\"hello\")", "5"},
        {"Host(1)", "21"},
        {"Answer()", "42"},
        {"Nothing()", "0"},
        {"Fifth()", "5"},
        {"AddL(2, 3, 4)", "5"},
        {"AddL(2)", "2"},
        {"Defaults(\"q\")", "q|0"},
        {"ReadPointer(MakePointer())", "1234"},
        // Once a pointer was given back, a small integer still passes as itself.
        {"PointerNumber(1)", "1"},
        {"PointerNumber(255)", "255"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(valueOf("eval " + expression), expected) << expression;
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(valueOf("eval CharCount(Unterminated(10))"), "9");
    EXPECT_EQ(valueOf("eval CharCount(LongText(40000))"), "30000");
    EXPECT_EQ(alerts.take(), std::vector<Alert>(2, Alert::UserCodeError));
    EXPECT_EQ(valueOf("eval Answer() + 1"), "43");
}

TEST_F(UserCode, AnEntryThatLiesInAnotherLibraryIsCalledThere) {
    play("save " + folder.hostPath("course.c6p"));
    std::filesystem::copy_file(library("undescribed.u32"), folder.hostPath("undescribed.u32"));
    EXPECT_EQ(load(library("every_letter.u32")), std::vector<Alert>(4, Alert::UserFunctionError));
    EXPECT_EQ(valueOf("eval Tripled(4)"), "12");
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(UserCode, ANameThatIsTakenIsRenamedOverwrittenOrSkipped) {
    const std::string every = library("every_letter.u32");
    load(every, "set #101 = AddL\npress Load");
    load(every, "set #101 = AddL\npress Load\nset #109 = Plus\npress Rename");
    EXPECT_EQ(valueOf("eval Plus(2, 3) + AddL(1, 1)"), "7");
    // A new name that is taken too may overwrite that function, which keeps its name.
    load(every, "set #101 = OnesW\npress Load");
    load(every, "set #101 = AddL\npress Load\nset #109 = OnesW\npress Rename\npress Overwrite");
    EXPECT_EQ(valueOf("eval OnesW(2, 3)"), "5");
    // Directly after a Rename to a name that no loaded function has, Overwrite replaces the function of
    // the name that the library gives.
    load(every, "set #101 = OnesW\npress Load\nset #109 = ABS\npress Rename\npress Overwrite");
    EXPECT_EQ(valueOf("eval OnesW()"), "65535");
    // The new name is one of at most 40 characters.
    const std::string longest(40, 'N');
    load(every, "set #101 = AddL\npress Load\ntype " + longest + "MORE\npress Rename");
    EXPECT_NE(ucdFindFunction(kCourseFile, longest), FunctionId::None);
    load(every, "set #101 = HalfD\npress Load");
    load(every, "set #101 = HalfD\npress Load\npress Skip");
    EXPECT_EQ(valueOf("eval HalfD(3)"), "1.5");
    // An entry that the library names by the function's own name is still found under another name.
    load(every, "set #101 = twice\npress Load");
    load(every, "set #101 = twice\npress Load\nset #109 = Doubled\npress Rename");
    load(every, "set #101 = twice\npress Load\nset #109 = Doubled\npress Rename\npress Overwrite");
    EXPECT_EQ(valueOf("eval Doubled(4) + twice(1)"), "10");
    EXPECT_TRUE(alerts.take().empty());
}

// A function renamed, as it is loaded or later, is renamed in the call that its description begins with,
// which Paste copies, also where its library gives the description.
TEST_F(UserCode, ARenamedFunctionIsRenamedInTheCallOfItsDescription) {
    const std::string every = library("every_letter.u32");
    load(every, "set #101 = AddL\npress Load");
    load(every, "set #101 = AddL\npress Load\nset #109 = Adder\npress Rename");
    // With the description that the file kept cleared, the library's shows, and the rename keeps it.
    play("menu Window/Functions\nset #3 = [Untitled]\nset #4 = AddL\nset #13 =\nkey Tab");
    ASSERT_EQ(ucdGetFunction(kCourseFile, ucdFindFunction(kCourseFile, "AddL"))->description, "");
    play("window Functions\npress Rename...\nset #3 = Plus\npress OK");
    play("window Functions\nset #4 = Plus");
    EXPECT_EQ(valueOf("text #13"), "Plus(a, b) adds two integers.");
    const auto description = [](std::string_view name) {
        return ucdGetDescription(*ucdGetFunction(kCourseFile, ucdFindFunction(kCourseFile, name)));
    };
    EXPECT_EQ(description("Adder"), "Adder(a, b) adds two integers.");
    // Overwrite after a Rename to a name that cannot be had loads the function under its own name again.
    load(every, "set #101 = AddL\npress Load");
    load(every, "set #101 = AddL\npress Load\nset #109 = ABS\npress Rename\npress Overwrite");
    EXPECT_EQ(description("AddL"), "AddL(a, b) adds two integers.");
    EXPECT_EQ(valueOf("eval Plus(1, 2) + Adder(3, 4)"), "10");
}

// Of two functions that share an entry, each shows its own description from the library, once the one that
// the course kept is cleared.
TEST_F(UserCode, FunctionsThatShareAnEntryShowTheirOwnDescriptions) {
    const std::string every = library("every_letter.u32");
    load(every, "set #101 = EchoB\npress Load");
    load(every, "set #101 = EchoC\npress Load");
    play("menu Window/Functions\nset #3 = [Untitled]\nset #4 = EchoC\nset #13 =\nkey Tab");
    EXPECT_EQ(valueOf("window Functions\nset #4 = EchoC\ntext #13"), "EchoC(n) gives the low byte, signed.");
}

// Among several entries chosen, the description is that of the one under the caret.
TEST_F(UserCode, TheLoadDialogDescribesTheEntryUnderTheCaret) {
    choices.push_back(library("every_letter.u32"));
    // The script fails at an expect that is not met.
    play(
        "loadfunctions\nwindow Custom functions in every_letter.u32\ntext #102\nexpect AddL(a, b) adds two "
        "integers.\nkey Shift+Down\ntext #102\nexpect EchoB(n) gives the low byte.\nkey Shift+Up\ntext "
        "#102\nexpect AddL(a, b) adds two "
        "integers.\npress Cancel");
    EXPECT_TRUE(ucdFunctions(kCourseFile).empty());
}

TEST_F(UserCode, ALibraryGoesWithItsLastFunctionAndComesBackWhenLoadedAgain) {
    const std::string mine = folder.hostPath("mine.u32");
    std::filesystem::copy_file(library("every_letter.u32"), mine);
    load(mine);
    EXPECT_EQ(valueOf("eval Answer()"), "42");
    const void* entry = ucdLoadLibrary(pathFromHost(mine))->find("answer");
    ASSERT_TRUE(entry);
    std::vector<FunctionId> loaded = ucdFunctions(kCourseFile);
    ASSERT_GT(loaded.size(), 1u);
    const FunctionId last = loaded.back();
    loaded.pop_back();
    for (const FunctionId function : loaded) ucdClearFunction(kCourseFile, function);
    EXPECT_TRUE(SharedLibrary::containing(entry)) << "another function still needs it";
    ucdClearFunction(kCourseFile, last);
    EXPECT_FALSE(SharedLibrary::containing(entry));
    load(mine);
    EXPECT_EQ(valueOf("eval Answer()"), "42");
}

TEST_F(UserCode, ALibraryThatTheAuthorLoadsNothingFromIsLetGo) {
    const std::string mine = folder.hostPath("mine.u32");
    std::filesystem::copy_file(library("every_letter.u32"), mine);
    load(mine, "press Cancel");
    EXPECT_EQ(ucdFunctions(kCourseFile).size(), 0u);
    const void* entry = SharedLibrary::load(mine)->find("answer");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(SharedLibrary::containing(entry));
    // One that a function was loaded from stays.
    load(mine, "set #101 = Answer\npress Load");
    entry = SharedLibrary::load(mine)->find("answer");
    EXPECT_TRUE(SharedLibrary::containing(entry));
}

TEST_F(UserCode, AnOldLibraryThatDoesNotLoadGivesWayToItsNewBuildBesideIt) {
    std::filesystem::copy_file(library("every_letter.u32"), folder.hostPath("mine.u32"));
    // Of whatever name: the old extension, or that of a library built for another system.
    for (const std::string name : {"mine.ucd", "mine.dll"}) {
        SCOPED_TRACE(name);
        folder.write(name, "built for another system");
        const std::string function = "Answer" + std::to_string(ucdFunctions(kCourseFile).size());
        ASSERT_TRUE(ucdAddFunction(kCourseFile,
                                   {function, "answer", "L", "V", "", pathFromHost(folder.hostPath(name))}));
        EXPECT_EQ(valueOf("eval " + function + "()"), "42");
        EXPECT_TRUE(alerts.take().empty());
    }
    // When the new build does not load either, the alert tells why the new build did not.
    std::ifstream in(library("every_letter.u32"), std::ios::binary);
    std::string needsMissing{std::istreambuf_iterator<char>(in), {}};
    const std::string needed("libc.so.6\0", 10);
    for (size_t at = needsMissing.find(needed); at != std::string::npos; at = needsMissing.find(needed, at))
        needsMissing.replace(at, needed.size(), std::string("libq.so.6\0", 10));
    play("save " + folder.hostPath("course.c6p") + "\nclose");
    folder.write("mine.u32", needsMissing);
    play("open " + folder.hostPath("course.c6p"));
    valueOf("eval Answer1()");
    EXPECT_EQ(alerts.lastText(), "Unable to load a component needed by this file (" +
                                     folder.hostPath("mine.u32") + "). [LoadLibrary reports error " +
                                     std::to_string(int(Error::ModuleNotFound)) + ".]");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserCodeError});
}

TEST_F(UserCode, NumbersEndAtTheLastAndARemovedOneIsGivenAgainFirst) {
    const UserFunction function{"Last", "answer", "L", "V", "", "C:\\nowhere.u32"};
    ASSERT_EQ(ucdSetFunction(kCourseFile, FunctionId(kMaxUserFunction), function), Error::None);
    EXPECT_FALSE(ucdAddFunction(kCourseFile, function));
    ASSERT_EQ(ucdSetFunction(kCourseFile, FunctionId(7), function), Error::None);
    ucdClearFunction(kCourseFile, FunctionId(7));
    const Result<FunctionId> reused = ucdAddFunction(kCourseFile, function);
    ASSERT_TRUE(reused);
    EXPECT_EQ(*reused, FunctionId(7));
}

TEST_F(UserCode, AFunctionThatCannotBeStoredWholeIsNotAddedInPart) {
    const UserFunction function{"Wordy", "answer", "L", "V", std::string(70000, 'w'), "C:\\nowhere.u32"};
    EXPECT_FALSE(ucdAddFunction(kCourseFile, function));
    EXPECT_EQ(ucdFindFunction(kCourseFile, "Wordy"), FunctionId::None);
    EXPECT_TRUE(ucdFunctions(kCourseFile).empty());
}

TEST_F(UserCode, ALibraryWithoutADescriptionLoadsThroughItsDialog) {
    choices.push_back(library("undescribed.u32"));
    // "void" stands alone, so the first try is refused and the dialog stays.
    const std::string printed = play(
        "loadfunctions\nwindow Load Function\npress #102\ntype Triple=plain\npress #115\ntype long, void\n"
        "press #114\ntype long\npress #100\nselectedtext\npress #115\nkey Ctrl+A\ntype long\npress #100\n"
        "text #103\npress Done");
    // The word that does not fit is selected.
    EXPECT_NE(printed.find("ok void\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("ok Successfully loaded \"Triple()\""), std::string::npos) << printed;
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserFunctionError});
    // A name that is taken is refused as such, before the library is asked for it.
    choices.push_back(library("undescribed.u32"));
    play(
        "loadfunctions\nwindow Load Function\npress #102\ntype ABS\npress #115\ntype long\npress #114\n"
        "type long\npress #100\npress Done");
    EXPECT_EQ(alerts.lastText(),
              "Function names must be unique.  That is already the name of a system function.");
    alerts.take();
    EXPECT_EQ(valueOf("eval Triple(4)"), "12");
}

TEST_F(UserCode, AnUnknownNameAsksForItsLibraryAndCompiles) {
    // A library that describes no functions does not hold it, and the author is asked again.
    choices.push_back(library("undescribed.u32"));
    choices.push_back(library("every_letter.u32"));
    const IconId icon = topIcon(kCourseFile);
    EXPECT_TRUE(compileExpressionInteractive(icon, "Answer() * 2", {}, {}));
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown().front().text,
              "The DLL " + std::filesystem::path(library("undescribed.u32")).lexically_normal().string() +
                  " does not contain Answer().");
    alerts.take();
    EXPECT_EQ(valueOf("eval Answer() * 2"), "84");
    // Nor does one that names it without holding its entry: that is said, and the author is asked again.
    choices.push_back(library("every_letter.u32"));
    choices.push_back(library("every_letter.u32"));
    EXPECT_FALSE(compileExpressionInteractive(icon, "Missing()", {}, {}));
    EXPECT_TRUE(choices.empty());
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown().back().text,
              "The DLL " + std::filesystem::path(library("every_letter.u32")).lexically_normal().string() +
                  " does not contain not_there().");
    alerts.take();
    EXPECT_EQ(ucdFindFunction(kCourseFile, "Missing"), FunctionId::None);
    // Cancelling the question leaves the error.
    EXPECT_FALSE(compileExpressionInteractive(icon, "Unheard()", {}, {}));
}

TEST_F(UserCode, TheLoadCommandLoadsIntoTheCourseAlsoWhileALibraryIsInFront) {
    const LibraryIndex opened = libNewCommand();
    ASSERT_NE(fileKey(opened), FileIndex::None);
    load(library("every_letter.u32"), "set #101 = AddL\npress Load");
    EXPECT_NE(ucdFindFunction(kCourseFile, "AddL"), FunctionId::None);
    EXPECT_EQ(ucdFindFunction(fileKey(opened), "AddL"), FunctionId::None);
}

TEST_F(UserCode, IconsCopiedIntoAnotherCourseTakeTheirFunctionsAlong) {
    load(library("every_letter.u32"));
    play("var x\nbuild\ncalc Ask: x := AddL(Answer(), Fifth())\n.\nselecticon Ask\nmenu Edit/Copy");
    play("new\nmenu Edit/Paste\nrestart\nwait 100");
    EXPECT_EQ(valueOf("eval x"), "47");
    EXPECT_EQ(valueOf("eval Answer()"), "42");
}

TEST_F(UserCode, AFileThatIsNoLibraryOfThisProgramIsRefusedBeforeLoading) {
    folder.write("notes.u32", "MZ and some text");
    choices.push_back(folder.hostPath("notes.u32"));
    play("loadfunctions");
    EXPECT_EQ(alerts.take(), std::vector{Alert::WrongLibraryWidth});
    EXPECT_TRUE(ucdFunctions(kCourseFile).empty());
}

TEST_F(UserCode, ALibraryWhoseTableOfFunctionsCannotBeReadIsRefusedAsOneThatDoesNotLoad) {
    choices.push_back(library("damaged_table.u32"));
    play("loadfunctions");
    EXPECT_EQ(alerts.lastText(), "The DLL could not be loaded. Please select another.");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserFunctionError});
    EXPECT_TRUE(ucdFunctions(kCourseFile).empty());
}

TEST_F(UserCode, AnOrdinalThatLeadsOutsideTheLibrarysCodeIsNoEntry) {
    EXPECT_EQ(load(library("stray_ordinals.u32")),
              (std::vector{Alert::UserFunctionError, Alert::UserFunctionError}));
    EXPECT_EQ(ucdFunctions(kCourseFile).size(), 1u);
    EXPECT_EQ(valueOf("eval Answer()"), "42");
}

// A table of another version is not read for ordinals either: its library is described by hand, and an
// entry "@1" is not there.
TEST_F(UserCode, ATableOfAnotherVersionNamesNoOrdinals) {
    const std::string other = library("other_version.u32");
    choices.push_back(other);
    play(
        "loadfunctions\nwindow Load Function\npress #102\ntype Answer=@1\npress #115\ntype void\npress #114\n"
        "type long\npress #100\npress Done");
    EXPECT_EQ(alerts.lastText(), "Function Answer() cannot be loaded because the DLL " +
                                     std::filesystem::path(other).lexically_normal().string() +
                                     " does not contain the ordinal entry point @1.");
    EXPECT_TRUE(ucdFunctions(kCourseFile).empty());
}

// A library whose code falls as it loads, or as it is let go, is refused as one that does not load, and the
// program goes on.
TEST_F(UserCode, ALibraryWhoseStartOrEndCodeFallsIsRefusedAsOneThatDoesNotLoad) {
    std::ifstream in(library("every_letter.u32"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    for (const int64_t list : {DT_INIT_ARRAY, DT_FINI_ARRAY}) {
        SCOPED_TRACE(list);
        const std::string name = list == DT_INIT_ARRAY ? "start.u32" : "end.u32";
        folder.write(name, withFallingCode(bytes, list));
        choices.push_back(folder.hostPath(name));
        play("loadfunctions");
        EXPECT_EQ(alerts.lastText(), "The DLL could not be loaded. Please select another.");
        EXPECT_EQ(alerts.take(), std::vector{Alert::UserFunctionError});
        EXPECT_TRUE(ucdFunctions(kCourseFile).empty());
    }
    EXPECT_EQ(valueOf("eval 6 * 7"), "42");
}

TEST_F(UserCode, TheListSurvivesReopeningAndAMissingLibraryIsSaidUntilTheFileCloses) {
    const std::string copy = folder.hostPath("mine.u32");
    std::filesystem::copy_file(library("every_letter.u32"), copy);
    load(copy);
    const std::string course = folder.hostPath("course.c6p");
    play("save " + course + "\nclose\nopen " + course);
    EXPECT_EQ(valueOf("eval Answer()"), "42");

    std::filesystem::remove(copy);
    play("close\nopen " + course);
    alerts.answerNext(AlertAnswer::Second);  // Don't Show Further Errors
    valueOf("eval Answer()");
    valueOf("eval Answer()");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserCodeError});
    play("close\nopen " + course);
    valueOf("eval Answer()");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserCodeError});

    // A file in the library's place that is no library of this program says so; one that is, but does not
    // load, says what the loader said: cut off, needing a library that is not there, or a function that no
    // library has.
    std::ifstream in(library("every_letter.u32"), std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    const auto changed = [&](std::string_view from, std::string_view to) {
        std::string bytes = whole;
        for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
            bytes.replace(at, from.size(), to);
        return bytes;
    };
    constexpr size_t kMachineOffset = 18;
    std::string otherMachine = whole;
    otherMachine[kMachineOffset] = char(otherMachine[kMachineOffset] ^ 0x40);
    const std::string notNative =
        "This file is not loadable as a native 64 bit dll on this platform (" + copy + ").";
    const auto notLoaded = [&](int error) {
        return "Unable to load a component needed by this file (" + copy + "). [LoadLibrary reports error " +
               std::to_string(error) + ".]";
    };
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"MZ and some text", notNative},
        {std::string("\x7F"
                     "ELF\x02\x01\x01",
                     7) +
             " and no more",
         notNative},
        {otherMachine, notNative},
        {whole.substr(0, 64), notLoaded(int(Error::BadExecutable))},
        {changed(std::string("libc.so.6\0", 10), std::string("libq.so.6\0", 10)),
         notLoaded(int(Error::ModuleNotFound))},
        {changed("courseloom_memory_unlock", "courseloom_memory_unlocq"),
         notLoaded(int(Error::ProcedureNotFound))},
    };
    for (const auto& [bytes, said] : refusals) {
        folder.write("mine.u32", bytes);
        play("close\nopen " + course);
        valueOf("eval Answer()");
        EXPECT_EQ(alerts.lastText(), said);
        EXPECT_EQ(alerts.take(), std::vector{Alert::UserCodeError});
    }

    // A call with fewer values than the function declares, written while the library was there, names the
    // calling icon once the library is gone.
    std::filesystem::copy_file(library("every_letter.u32"), copy,
                               std::filesystem::copy_options::overwrite_existing);
    play("close\nopen " + course + "\nvar x\nbuild\ncalc Adding: x := AddL(1)\n.\nsave " + course +
         "\nclose");
    std::filesystem::remove(copy);
    play("open " + course + "\nrestart");
    EXPECT_EQ(alerts.lastText(),
              "Unable to execute a user code function in icon \"Adding\". The number of "
              "parameters in the function definition differ from the number passed to "
              "the function. Open the icon and correct the function call.");
}

TEST_F(UserCode, ALibraryMovedBesideTheCourseIsFoundThere) {
    std::filesystem::create_directory(folder.hostPath("elsewhere"));
    const std::string away = folder.hostPath("elsewhere/mine.u32");
    std::filesystem::copy_file(library("every_letter.u32"), away);
    load(away);
    const std::string course = folder.hostPath("course.c6p");
    play("save " + course + "\nclose");
    std::filesystem::rename(away, folder.hostPath("mine.u32"));
    play("open " + course);
    // It loads with the course's folder current, and the folder that was current is current again.
    ASSERT_EQ(setCurrentFolder(pathFromHost(folder.hostPath("elsewhere"))), Error::None);
    EXPECT_EQ(valueOf("eval Answer()"), "42");
    EXPECT_EQ(valueOf("eval LoadedIn()"), std::filesystem::canonical(folder.hostPath("")).string());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.hostPath("elsewhere")));
    EXPECT_TRUE(alerts.take().empty());
    // The function keeps the place where it was found.
    const std::optional<UserFunction> answer =
        ucdGetFunction(kCourseFile, ucdFindFunction(kCourseFile, "Answer"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->library, pathFromHost(folder.hostPath("mine.u32")));
}

TEST_F(UserCode, ACourseMovedWithTheFolderOfItsLibraryFindsItThere) {
    std::filesystem::create_directories(folder.hostPath("lesson/code"));
    std::filesystem::copy_file(library("every_letter.u32"), folder.hostPath("lesson/code/mine.u32"));
    load(folder.hostPath("lesson/code/mine.u32"));
    play("save " + folder.hostPath("lesson/course.c6p") + "\nclose");
    std::filesystem::rename(folder.hostPath("lesson"), folder.hostPath("moved"));
    play("open " + folder.hostPath("moved/course.c6p"));
    EXPECT_EQ(valueOf("eval Answer()"), "42");
    EXPECT_TRUE(alerts.take().empty());

    // Saved into another folder, the course still names the library where it is.
    play("save " + folder.hostPath("course.c6p") + "\nclose\nopen " + folder.hostPath("course.c6p"));
    EXPECT_EQ(valueOf("eval Answer()"), "42");
    const std::optional<UserFunction> answer =
        ucdGetFunction(kCourseFile, ucdFindFunction(kCourseFile, "Answer"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->library, pathFromHost(folder.hostPath("moved/code/mine.u32")));
}

// An exception that a library lets out of a function or of an object's entry ends at the call, which is told
// of as failed, and the program goes on; the object is not called again.
TEST_F(UserCode, AnExceptionOutOfALibraryEndsAtItsCall) {
    load(library("every_letter.u32"), "set #101 = Throws\npress Load");
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    EXPECT_EQ(valueOf("eval Throws(0)"), "0");
    EXPECT_EQ(valueOf("eval Throws(1)"), "");
    EXPECT_EQ(alerts.lastText(), "Unable to execute a user code function. [Error code 1.]");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserCodeError});

    play("var box\nbuild\ncalc Go: box := PlaceObject(\"" + drawing +
         "\", 20, 20, 80, 60, 255)\n.\nrestart\nwait 100");
    const std::string box = valueOf("eval box");
    ASSERT_GT(std::stoi(box), 0) << box;
    EXPECT_EQ(valueOf("eval CommandObject(" + box + ", 104, 3)"), "0");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserCodeError});
    // Unbound, it answers 0 where the library would answer the command's number.
    EXPECT_EQ(valueOf("eval CommandObject(" + box + ", 101, 3)"), "0");
    EXPECT_TRUE(alerts.take().empty());
    EXPECT_EQ(valueOf("eval Throws(0) + 1"), "1");

    // One that lets it out as it draws is told of once, and draws nothing.
    const std::string thrower = valueOf("eval PlaceObject(\"" + drawing + "\", 100, 20, 160, 60, 14593280)");
    ASSERT_GT(std::stoi(thrower), 0) << thrower;
    EXPECT_EQ(valueOf("wait 50\nwindow Presentation Window\npixel 130 50"), "FFFFFF");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserCodeError});
    EXPECT_EQ(valueOf("eval RemoveObject(" + thrower + ")"), "0");
}

TEST_F(UserCode, ALibrarysObjectDrawsAnswersHitsAndMakesRequests) {
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    // Null records, and data missing behind its size, are refused.
    EXPECT_EQ(valueOf("eval Refused(\"" + drawing + "\")"), "0");
    EXPECT_EQ(valueOf("eval EvaluateText(\"3 * 4\")"), "12");
    EXPECT_EQ(valueOf("eval EvaluateText(\"3 *\")"), "");
    // Records and texts that lead nowhere readable, or a record that may not be written, are refused too.
    EXPECT_EQ(valueOf("eval HostileRequests(\"" + drawing + "\")"),
              "0 0 0 0 0 0 0 0 0 -1 0 0 + 0 kept 20 20 22 20");

    play("var box\nvar answer\nbuild\ncalc Go: box := PlaceObject(\"" + drawing +
         "\", 20, 20, 80, 60, 255)\\rSetVar(\"made\", 9)\\ranswer := GetVar(\"made\")\n.\nrestart\nwait 100");
    // A variable that a library sets is made when it does not exist.
    EXPECT_EQ(valueOf("eval answer"), "9");
    const std::string box = valueOf("eval box");
    ASSERT_GT(std::stoi(box), 0) << box;
    // Below the presentation's menu bar.
    const std::string window = "window Presentation Window\n";
    EXPECT_EQ(valueOf(window + "pixel 30 50"), "0000FF");
    EXPECT_EQ(valueOf(window + "pixel 90 50"), "FFFFFF");
    // Only its left half is hit.
    play(window + "click 30 50\nwait 50\nclick 70 50\nwait 50");
    EXPECT_EQ(valueOf("eval PressCount()"), "1");
    // A command of the library's own repaints it in another colour.
    EXPECT_EQ(valueOf("eval CommandObject(" + box + ", 100, 65280)"), "7");
    EXPECT_EQ(valueOf("wait 50\n" + window + "pixel 30 50"), "00FF00");
    // Other commands are the library's, but for the program's own repaint command.
    EXPECT_EQ(
        valueOf("eval CommandObject(" + box + ", 101, 3) ^ \" \" ^ CommandObject(" + box + ", 28672, 3)"),
        "101 0");
    // Data up to 1024 bytes, an entry by its ordinal, and no name; a missing entry and more data refused.
    const std::string placing = "eval PlaceWith(\"" + drawing + "\", ";
    EXPECT_GT(std::stoi(valueOf(placing + "\"@1\", 1024, 0)")), 0);
    // Only a request of exactly the whole size names the object.
    const std::string named = "Named";
    EXPECT_GT(std::stoi(valueOf(placing + "\"object_entry\", 4, 2)")), 0);
    EXPECT_FALSE(exUserObjectAsk(named, UserObjectAsk::GetProperty, "", ""));
    EXPECT_GT(std::stoi(valueOf(placing + "\"object_entry\", 4, 1)")), 0);
    EXPECT_TRUE(exUserObjectAsk(named, UserObjectAsk::GetProperty, "", ""));
    EXPECT_EQ(valueOf(placing + "\"object_entry\", 1025, 1)"), "-3");
    EXPECT_EQ(valueOf(placing + "\"missing\", 4, 1)"), "-1");
    EXPECT_EQ(valueOf(placing + "\"@2\", 4, 1)"), "-1");
    // Nor is the name of the library's data an entry.
    EXPECT_EQ(valueOf(placing + "\"courseloom_user_code\", 4, 1)"), "-1");
    // A path too long for a file reference.
    EXPECT_EQ(valueOf("eval PlaceWith(\"" + std::string(261, 'a') + "\", \"object_entry\", 4, 1)"), "-2");
    // An object that is not there answers the second value.
    EXPECT_EQ(valueOf("eval CommandObject(12345, 100, 3)"), "3");
    const Result<SavedObjects> saved = exSaveObjects();
    ASSERT_TRUE(saved);
    // The icon's drawing is the first object saved, a group whose one member is the library's object,
    // stored as the kind of objects that external code draws.
    constexpr size_t kGroupHead = 2 + 1 + 16 + 16 + 4;
    EXPECT_EQ(ByteReader(saved->data).skip(kGroupHead).i16(), 2);
    EXPECT_EQ(valueOf("eval RemoveObject(" + box + ")"), "0");
    EXPECT_EQ(valueOf("wait 50\n" + window + "pixel 30 50"), "FFFFFF");
    // Once removed it is not kept: a run saved now gives it not back.
    const Result<SavedObjects> afterRemoval = exSaveObjects();
    ASSERT_TRUE(afterRemoval);
    EXPECT_EQ(exRestoreObjects(*afterRemoval), Error::None);
    exInvalidateAll();
    EXPECT_EQ(valueOf("wait 50\n" + window + "pixel 30 50"), "FFFFFF");
    EXPECT_EQ(valueOf("eval CommandObject(" + box + ", 100, 3)"), "3");

    // A saved run gives it back, drawn by the library of its stored path with what it kept; but only a
    // library that the course's functions come from is loaded.
    const auto restored = [&] {
        EXPECT_EQ(exRestoreObjects(*saved), Error::None);
        exInvalidateAll();
        return valueOf("wait 50\n" + window + "pixel 30 50");
    };
    EXPECT_EQ(restored(), "00FF00");
    EXPECT_EQ(valueOf("eval CommandObject(" + box + ", 101, 3)"), "101");
    for (const FunctionId function : ucdFunctions(kCourseFile)) ucdClearFunction(kCourseFile, function);
    EXPECT_EQ(restored(), "FFFFFF");
    EXPECT_TRUE(alerts.take().empty());
}

/// Bounds that a library asks for beyond any screen reach no farther than a saved run can keep.
TEST_F(UserCode, ALibrarysObjectFarOffTheScreenDoesNotSpoilASavedRun) {
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    const std::string placing = "eval PlaceObject(\"" + drawing + "\", ";
    play("build\ncalc Go: PlaceObject(\"" + drawing + "\", 20, 20, 80, 60, 255)\n.\nrestart\nwait 100");
    for (const char* far : {"-2147483648, -2147483648, 2147483647, 2147483647",
                            "-30000000, 20, -20000000, 60", "90000000, 20, 20, 60"})
        EXPECT_GT(std::stoi(valueOf(placing + far + ", 65280)")), 0) << far;
    const std::string window = "window Presentation Window\n";
    EXPECT_EQ(valueOf("wait 50\n" + window + "pixel 30 50"), "0000FF");

    const Result<SavedObjects> saved = exSaveObjects();
    ASSERT_TRUE(saved);
    EXPECT_EQ(exRestoreObjects(*saved), Error::None);
    exInvalidateAll();
    EXPECT_EQ(valueOf("wait 50\n" + window + "pixel 30 50"), "0000FF");
    EXPECT_TRUE(alerts.take().empty());
}

/// Whether the program has the file mapped, as it has every library that it holds loaded.
bool mapped(const std::string& hostPath) {
    std::ifstream maps("/proc/self/maps");
    const std::string all{std::istreambuf_iterator<char>(maps), {}};
    return all.find(std::filesystem::canonical(hostPath).string()) != std::string::npos;
}

TEST_F(UserCode, ALibraryThatOnlyObjectsUseGoesWithTheirRequestOrTheirLast) {
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    const std::string apart = folder.hostPath("apart.u32");
    std::filesystem::copy_file(drawing, apart);
    play("var box\nbuild\ncalc Go: box := PlaceWith(\"" + apart +
         "\", \"missing\", 4, 1)\n.\nrestart\nwait 100");
    EXPECT_EQ(valueOf("eval box"), "-1");
    EXPECT_FALSE(mapped(apart));
    const std::string box = valueOf("eval PlaceObject(\"" + apart + "\", 20, 20, 80, 60, 255)");
    ASSERT_GT(std::stoi(box), 0) << box;
    EXPECT_TRUE(mapped(apart));
    EXPECT_EQ(valueOf("eval RemoveObject(" + box + ")"), "0");
    EXPECT_FALSE(mapped(apart));
    // One that deletes itself from inside its own call stays loaded until the call has returned.
    const std::string itself = valueOf("eval PlaceObject(\"" + apart + "\", 20, 20, 80, 60, 255)");
    ASSERT_GT(std::stoi(itself), 0) << itself;
    EXPECT_EQ(valueOf("eval CommandObject(" + itself + ", 102, 0)"), "9");
    EXPECT_FALSE(mapped(apart));
    EXPECT_EQ(valueOf("wait 50\nwindow Presentation Window\npixel 30 50"), "FFFFFF");
    // One that the course's functions come from stays for them.
    EXPECT_GT(std::stoi(valueOf("eval RemoveObject(PlaceObject(\"" + drawing + "\", 20, 20, 80, 60, 255))")),
              -1);
    EXPECT_TRUE(mapped(drawing));
    // One that deletes itself again as it is freed is freed once.
    const std::string place = "eval PlaceObject(\"" + drawing + "\", 20, 20, 80, 60, 255)";
    const std::string again = valueOf(place), witness = valueOf(place);
    const int frees = std::stoi(valueOf("eval CommandObject(" + again + ", 103, 0)"));
    EXPECT_EQ(valueOf("eval RemoveObject(" + again + ")"), "0");
    EXPECT_EQ(std::stoi(valueOf("eval CommandObject(" + witness + ", 103, 0)")), frees + 1);
    EXPECT_TRUE(alerts.take().empty());
}

/// The object and the library that it alone holds stay until the call in which it removes itself returns.
TEST_F(UserCode, ALibrarysObjectThatRemovesItselfOnReleaseGoesOnceItsCallEnds) {
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    const std::string apart = folder.hostPath("apart.u32");
    std::filesystem::copy_file(drawing, apart);
    play("var box\nbuild\ncalc Go: box := PlaceObject(\"" + apart +
         "\", 20, 20, 80, 60, 11259375)\n.\nrestart\nwait 100");
    ASSERT_GT(std::stoi(valueOf("eval box")), 0);
    const std::string window = "window Presentation Window\n";
    EXPECT_EQ(valueOf(window + "pixel 30 50"), "ABCDEF");
    play(window + "click 30 50\nwait 50");
    EXPECT_EQ(valueOf("wait 50\n" + window + "pixel 30 50"), "FFFFFF");
    EXPECT_EQ(valueOf("eval CommandObject(box, 101, 3)"), "3");
    EXPECT_FALSE(mapped(apart));
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(UserCode, ALibrarysObjectGoesWithTheDisplaysOfItsPath) {
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    // Placed on a decision's path that is erased upon exit, it goes with the path's other displays.
    play("build\ndecision Pick\n  calc Go erase=exit: PlaceObject(\"" + drawing +
         "\", 20, 20, 80, 60, 255)\n.\nrestart\nwait 100");
    EXPECT_EQ(valueOf("window Presentation Window\npixel 30 50"), "FFFFFF");
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(UserCode, AResumedRunKeepsTheNumbersOfALibrarysObjects) {
    const std::string drawing = library("drawing_object.u32");
    const std::string course = folder.hostPath("resumed.c6p");
    EXPECT_TRUE(load(drawing).empty());
    play("var box\nbuild\n file resume\n calc Go: box := PlaceObject(\"" + drawing +
         "\", 20, 20, 80, 60, 255)\n wait Here click\n.\nsave " + course + "\nrestart\nwait 100\nsave " +
         course);
    const std::string box = valueOf("eval box");
    restartApplication();
    play("open " + course + "\nwait 100");
    EXPECT_EQ(valueOf("window Presentation Window\npixel 30 50"), "0000FF");
    // A new object gets a number of its own.
    EXPECT_EQ(valueOf("eval CommandObject(" + box + ", 101, 3) ^ \" \" ^ (PlaceObject(\"" + drawing +
                      "\", 100, 20, 160, 60, 255) > " + box + ")"),
              "101 1");
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(UserCode, ALibrarysObjectHearsOfThePresentationWindowComingAndGoing) {
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    play("build\ncalc Go: PlaceObject(\"" + drawing + "\", 20, 20, 80, 60, 255)\n.\nrestart\nwait 100");
    const int before = std::stoi(valueOf("eval WindowNotices()"));
    play("menu Control/Stop");
    EXPECT_EQ(std::stoi(valueOf("eval WindowNotices()")) - before, 1);
    play("menu Window/Presentation\nwait 50");
    EXPECT_EQ(std::stoi(valueOf("eval WindowNotices()")) - before, 101);
}

TEST_F(UserCode, ALibrarysRequestsReadVariablesCompileAndMarkDrawings) {
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    play("var box\nvar word\nvar ratio\nbuild\ncalc Go: box := PlaceObject(\"" + drawing +
         "\", 20, 20, 80, 60, 255)\\rword := \"hi\"\\rratio := 1.5\n.\nrestart\nwait 100");
    const std::string go = std::to_string(std::stoi(valueOf("eval IconID@\"Go\"")) & 0xFFFF);
    // Only an icon that has drawn something has a drawing to mark.
    EXPECT_EQ(valueOf("eval SetErasable(" + go + ", 1) ^ SetErasable(1, 1)"), "0-1");
    // A variable read as its own type tells which it is.
    EXPECT_EQ(valueOf("eval VariableType(\"box\") ^ VariableType(\"word\") ^ VariableType(\"ratio\")"),
              "102");
    // A variable is made only when the request names no icon; an IconId that is no icon is refused.
    EXPECT_EQ(valueOf("eval SetForIcon(\"fresh\", " + go + ", 0) ^ SetForIcon(\"fresh\", 0, 99999999)"),
              "2223");
    // Nor is one of a name that no script could write, nor of a reserved word.
    EXPECT_EQ(
        valueOf("eval SetVar(\"1x\", 1) ^ SetVar(\"x+y\", 1) ^ SetVar(\"if\", 1) ^ SetVar(\"two words\", 1)"),
        "2222220");
    EXPECT_EQ(valueOf("eval GetVar(\"two words\")"), "1");
    EXPECT_EQ(valueOf("eval CompileThenEvaluate(\"3 * 4\")"), "12");
    EXPECT_LT(std::stoi(valueOf("eval CompileThenEvaluate(\"3 *\")")), 0);
    EXPECT_NE(valueOf("eval CompileThenEvaluate(\"3 *\")"), "-1000");
    EXPECT_EQ(valueOf("eval PaletteRoundTrip()"), "10");
    // A request from another thread of the library is served on the program's, once the calculation that
    // is running is over; on a loaded machine the thread may take a while to make it.
    EXPECT_EQ(valueOf("eval StartSetter(\"threaded\", 5)"), "-1");
    std::string answered;
    for (int turn = 0; turn < 200; ++turn) {
        play("wait 50");
        answered = valueOf("eval SetterAnswer() ^ \" \" ^ GetVar(\"threaded\")");
        if (!answered.starts_with("-1 ")) break;
    }
    EXPECT_EQ(answered, "0 5");
    // Its memory calls are served there too, where the program's own allocations cannot run meanwhile.
    play("var words\ncalc\nwords := \"seven letters\"\n.");
    EXPECT_EQ(valueOf("eval StartReader(\"words\")"), "-1");
    for (int turn = 0; turn < 200 && answered != "13"; ++turn) {
        play("wait 50");
        answered = valueOf("eval ReaderAnswer()");
    }
    EXPECT_EQ(answered, "13");
    // A thread that a call waits for is served at once.
    EXPECT_EQ(valueOf("eval MadeByWorker(\"joined\")"), "joined");
    EXPECT_TRUE(alerts.take().empty());
}

// An internal error that the program meets while it serves a request of a library's own thread goes on from
// where it was served, and is not held for the next call of a library's function.
TEST_F(UserCode, AnInternalErrorWhileServingALibrarysThreadGoesOnFromThere) {
    load(library("every_letter.u32"), "set #101 = Throws\npress Load");
    // The alert that tells of the library's exception meets the error.
    const auto previous =
        setAlertPresenter([](const AlertBox&) -> AlertAnswer { throw InternalError("broken"); });
    CourseloomExpressionRequest request{};
    request.text = "Throws(1)";
    request.type = COURSELOOM_OWN_TYPE;
    std::atomic<bool> answered = false;
    std::thread own([&] {
        (void)courseloom_request(COURSELOOM_COMPILE_EVALUATE, 0, &request);
        answered = true;
    });
    bool raised = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!raised && !answered && std::chrono::steady_clock::now() < deadline) {
        try {
            waitMessage(5);
            if (const std::optional<Message> message = takeMessage()) dispatchMessage(*message);
        } catch (const InternalError&) {
            raised = true;
        }
    }
    own.join();
    setAlertPresenter(previous);
    EXPECT_TRUE(raised);
    EXPECT_NO_THROW(ucdRaiseHeld());
}

TEST_F(UserCode, ScriptsReachALibrarysObjectByItsName) {
    const std::string drawing = library("drawing_object.u32");
    EXPECT_TRUE(load(drawing).empty());
    play("var box\nbuild\ncalc Go: box := PlaceObject(\"" + drawing +
         "\", 20, 20, 80, 60, 255)\n.\nrestart\nwait 100");
    play("eval SetProperty(\"box\", #colour, \"red\")");
    EXPECT_EQ(valueOf("eval GetProperty(\"BOX\", \"size\")"), "#colour=red size");
    EXPECT_EQ(valueOf("eval GetProperty(\"BOX\", \"bare\")"), "#colour=red bar");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserCodeError});
    EXPECT_EQ(valueOf("eval GetProperty(\"Other\", \"size\") ^ CloseWindow(\"Other\")"), "0");
    const std::string window = "window Presentation Window\n";
    EXPECT_EQ(valueOf(window + "pixel 30 50"), "0000FF");
    play("eval CloseWindow(\"Box\")");
    EXPECT_EQ(valueOf("wait 50\n" + window + "pixel 30 50"), "FFFFFF");
    EXPECT_TRUE(alerts.take().empty());
}

TEST_F(UserCode, TheFunctionsWindowShowsRenamesAndUnloadsLoadedFunctions) {
    const std::string every = library("every_letter.u32");
    load(every, "set #101 = AddL\npress Load");
    load(every, "set #101 = HalfD\npress Load");
    const std::string window = "menu Window/Functions\nwindow Functions\nset Category: = [Untitled]\n";
    EXPECT_EQ(valueOf(window + "choices #4"), "AddL, HalfD");
    // Each script picks the window anew.
    const std::string in = "window Functions\n";
    EXPECT_EQ(valueOf(in + "set #4 = AddL\ntext #18"), "add_l");
    // The library's path is shortened in its middle, so that its name shows.
    const std::string shownLibrary = valueOf(in + "text #19");
    EXPECT_TRUE(shownLibrary.size() <= 40 && shownLibrary.ends_with("/every_letter.u32")) << shownLibrary;
    EXPECT_EQ(valueOf(in + "fieldstate Unload"), "enabled");

    // The description is the author's; a rename rewrites the call in it, and the library's entry stays.
    play(in + "set #13 = r := AddL(a, b) adds\\rAddL( is not rewritten twice\nkey Tab");
    play(in + "press Rename...\nwindow Rename Function\nset #3 = HalfD\npress OK\nset #3 = Plus\npress OK");
    EXPECT_EQ(alerts.take(), std::vector{Alert::UserFunctionError});
    EXPECT_EQ(valueOf(in + "choices #4"), "HalfD, Plus");
    EXPECT_EQ(valueOf(in + "text #13"), "r := Plus(a, b) adds\\r\\nAddL( is not rewritten twice");
    EXPECT_EQ(valueOf(in + "text #18"), "add_l");
    EXPECT_EQ(valueOf("eval Plus(2, 3)"), "5");

    // A function that a calculation calls stays; unloading the last one selects the one before.
    play("plaineditor\ninsert calc Ask\nopenicon Ask\ntype Plus(1, 2)\nkey KeypadEnter\n" + in +
         "set #4 = Plus");
    EXPECT_EQ(valueOf(in + "choices #10"), "Ask");
    EXPECT_EQ(valueOf(in + "fieldstate Unload"), "disabled");
    play(in + "set #4 = HalfD\npress Unload");
    EXPECT_EQ(valueOf(in + "choices #4"), "Plus");
    EXPECT_EQ(valueOf(in + "text #18"), "add_l");
    EXPECT_EQ(ucdFindFunction(kCourseFile, "HalfD"), FunctionId::None);

    // The library's own name for its entry stays also when only the case of the name changes.
    load(every, "set #101 = twice\npress Load");
    play(in + "set #4 = twice\npress Rename...\nwindow Rename Function\nset #3 = Twice\npress OK");
    EXPECT_EQ(valueOf("eval Twice(3)"), "6");
    EXPECT_TRUE(alerts.take().empty());
    // A name too long is told as that, whatever else it has wrong, and the dialog stays for another.
    play(in + "press Rename...\nwindow Rename Function\nset #3 = " + std::string(41, 'x') +
         " y\npress OK\nset #3 = ABS\npress OK\npress Cancel");
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[0].text,
              "That name is too long.  Function names must be 40 characters or less.");
    EXPECT_EQ(alerts.shown()[1].text,
              "Function names must be unique.  That is already the name of a system function.");
    (void)alerts.take();
    EXPECT_EQ(valueOf(in + "choices #4"), "Plus, Twice");
}

}  // namespace
}  // namespace loom
