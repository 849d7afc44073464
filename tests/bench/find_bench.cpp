// Find through a course of 3,000 icons and one of 30,000, which may take at most 10 times as long.

#include <benchmark/benchmark.h>

#include "dialogs/find/find_scope.h"
#include "graphics/picture/pig_writer.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/icon_expressions.h"
#include "mapwin/map/insertion.h"
#include "shell/app/application.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"
#include "support/test_environment.h"
#include "support/test_text.h"
#include "text/packing/packed_text.h"
#include "text/search/find_engine.h"
#include "text/search/word_index.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

constexpr int kIconsPerMap = 100;
// Each icon's texts hold its number, written from this one on so that it has five digits at both sizes:
// the two courses differ only in how many icons they have, not in how long their texts are.
constexpr int kFirstNumber = 10000;

void giveText(IconId display, const std::string& characters) {
    PigWriter picture;
    picture.write(PigEmbedded{PigOpcode::Text, {0, 0, 300, 100}, textObjPack(*sampleText(characters))});
    (void)rmPutRecord(iconNewContentRecord(display), RecordType::Picture, picture.finish());
    wordIndexRebuildIcon(display);
}

/// Maps of displays, calculations and waits, each with a title and a keyword. False once the file holds
/// no more icons.
bool fillCourse(int icons) {
    // A full file tells the author with an alert, which nobody answers here.
    const AlertRecorder alerts;
    constexpr IconType kTypes[] = {IconType::Display, IconType::Calc, IconType::Wait};
    IconId map;
    for (int count = 0; count < icons; ++count) {
        if (count % kIconsPerMap == 0) {
            map = mapCreateIconInList({topIcon(kCourseFile), ChildList::Main, 1}, IconType::Map);
            if (!map) return false;
            continue;
        }
        const IconType type = kTypes[count % std::size(kTypes)];
        const std::string number = std::to_string(kFirstNumber + count);
        const IconId icon = iconCreate(kCourseFile, type, "Step " + number);
        if (!icon) return false;
        iconLinkFirst(icon, map);
        (void)iconSetKeywords(icon, {"topic" + number});
        if (type == IconType::Display) giveText(icon, "Read page " + number + " and answer its questions.");
        if (type == IconType::Calc)
            (void)iconPropSet(icon, PropertyTag::Calculation,
                              exprCompileCalculation(icon, "Beep(" + number + ")")->bytes());
    }
    return true;
}

/// In all four places, for a text that is nowhere.
void findThroughCourse(benchmark::State& state) {
    isolateTestEnvironment();
    const Application application;
    cmdExecute(Command::NewFile);
    if (!fillCourse(int(state.range(0)))) return state.SkipWithError("the file cannot hold so many icons");

    const FindOptions options{
        .query = {.pattern = "nowhere", .wholeWord = state.range(1) != 0},
        .places = FindPlace::Title | FindPlace::Display | FindPlace::Calculation | FindPlace::Keyword};
    for (auto _ : state) {
        FindState search({options, findSetupScope(FindScope::ThisFile, {}, false)});
        if (search.findNext()) state.SkipWithError("there is a match");
    }
}
BENCHMARK(findThroughCourse)
    ->ArgNames({"icons", "wholeWord"})
    ->ArgsProduct({{3000, 30000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
