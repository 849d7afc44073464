// Scrolling a flowline of 2,000 icons by one line and repainting it. A 60 Hz frame is 16.7 ms.

#include <benchmark/benchmark.h>

#include "mapwin/map/insertion.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/scrolling.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "shell/app/application.h"
#include "storage/records/file_indexes.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

// Fills a new file's top map with 2,000 icons, scrolls its window to the bottom, and then times
// single line scrolls. Each round sends the scroll message, has the window painted and presents
// it, so the time covers the whole way to the screen and not just the message.
constexpr IconId kTop = topIcon(kCourseFile);
constexpr int kIcons = 2000;

void fillFlowline() {
    constexpr IconType kTypes[] = {IconType::Display, IconType::Wait, IconType::Erase, IconType::Calc,
                                   IconType::Decision};
    for (int count = 0; count < kIcons; ++count) {
        const IconId icon =
            mapCreateIconInList({kTop, ChildList::Main, 1}, kTypes[count % std::size(kTypes)]);
        // Icons for which isInBranch says no stay as they are; the others get three maps, each
        // placed at the end.
        if (!MapPlace{icon}.isInBranch()) continue;
        for (int path = 0; path < 3; ++path) mapCreateIconInList(mapPlaceAtEnd(icon), IconType::Map);
    }
    mapInvalidateMap(kTop);
}

void scrollLongFlowline(benchmark::State& state) {
    isolateTestEnvironment();
    const Application application;
    cmdExecute(Command::NewFile);
    const Window window = mapWindowOfMap(kTop);
    resizeWindow(window, {600, 700});
    fillFlowline();
    mapToggleScrollBars();
    sendMessage(Message::scroll(window, Msg::VerticalScroll, ScrollAction::Bottom));

    bool up = false;
    for (auto _ : state) {
        // Starts upwards, as the view is at the bottom, and then alternates, so that a round does
        // not run into the end of the map.
        up = !up;
        sendMessage(
            Message::scroll(window, Msg::VerticalScroll, up ? ScrollAction::LineUp : ScrollAction::LineDown));
        updateWindow(window);
        presentWindows();
    }
}
BENCHMARK(scrollLongFlowline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
