// monkey SEED ACTIONS [COURSE]: lets the monkey loose on the real application, on a copy of COURSE or on a
// new course, and then opens every course and library that it saved. With MONKEY_LOG set it prints each
// action.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "core/files/fs_paths.h"
#include "drive/application.h"
#include "mapwin/library/library_files.h"
#include "monkey/monkey.h"
#include "platform/system/clock.h"
#include "platform/windows/message_queue.h"
#include "shell/app/course_host.h"
#include "storage/document/course.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "support/test_environment.h"

using namespace loom;

namespace {

constexpr std::chrono::seconds kLongestSilence{60};

std::atomic<int64_t> stepCount;

/// A hang ends like a crash, so that a debugger shows where it is.
void watchForHangs() {
    std::thread([] {
        for (int64_t seen = -1; seen != stepCount;) {
            seen = stepCount;
            std::this_thread::sleep_for(kLongestSilence);
        }
        std::cerr << "monkey: the program hangs\n";
        std::abort();
    }).detach();
}

bool openInstead(const FileRef& course) {
    closeCourseDiscarding();
    return !failed(fileOpenCourse(course));
}

/// Starts the application again whenever the monkey has made it end.
bool play(uint32_t seed, int actions, const TempFolder& folder) {
    Monkey monkey(seed, folder, [isWanted = std::getenv("MONKEY_LOG") != nullptr](const std::string& line) {
        if (isWanted) std::cout << line << std::endl;
    });
    const auto begin = [&] {
        if (fsExists(folder.ref("start.c6p"))) openInstead(folder.ref("start.c6p"));
        setIdleHandler([&](IdleKind) {
            ++stepCount;
            monkey.step();
            if (monkey.actionCount() >= actions) postQuitMessage(EXIT_SUCCESS);
            return true;
        });
    };
    while (monkey.actionCount() < actions) {
        if (!drive::runApplication(begin)) return false;
    }
    return true;
}

void tellIcons(const FileRef& saved, std::optional<IconId> root) {
    std::cout << fileRefGetName(saved) << ": "
              << (root ? std::to_string(iconDescendants(*root).size()) + " icons" : "does not open") << '\n';
}

/// The root of the library's icons once it is open.
std::optional<IconId> openLibrary(const FileRef& saved) {
    if (!libOpenFile(saved)) return std::nullopt;
    const LibraryIndex library = fileFindByPath(saved);
    return library == LibraryIndex::None ? std::nullopt : std::optional(libraryRoot(fileKey(library)));
}

bool savedFilesOpen(const TempFolder& folder) {
    const AlertRecorder alerts;
    bool allOpen = true;
    const bool ran = drive::runApplication([&] {
        for (const FsMatch& saved : fsFind(folder.ref(), "*.c6p").valueOr({})) {
            const bool opens = openInstead(saved.ref);
            tellIcons(saved.ref, opens ? std::optional(topIcon(kCourseFile)) : std::nullopt);
            allOpen &= opens;
        }
        for (const FsMatch& saved : fsFind(folder.ref(), "*.c6l").valueOr({})) {
            const std::optional<IconId> root = openLibrary(saved.ref);
            tellIcons(saved.ref, root);
            allOpen &= root.has_value();
        }
        setIdleHandler([](IdleKind) {
            postQuitMessage(EXIT_SUCCESS);
            return true;
        });
    });
    return ran && allOpen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: monkey SEED ACTIONS [COURSE]\n";
        return EXIT_FAILURE;
    }
    isolateTestEnvironment();
    setenv("PATH", "/nonexistent", 1);  // So that no other program starts.
    const InjectedClock clock;
    const TempFolder folder;
    if (argc == 4) std::filesystem::copy_file(argv[3], folder.hostPath("start.c6p"));
    std::filesystem::current_path(folder.hostPath());

    watchForHangs();
    const bool survived = play(std::stoul(argv[1]), std::stoi(argv[2]), folder);
    return survived && savedFilesOpen(folder) ? EXIT_SUCCESS : EXIT_FAILURE;
}
