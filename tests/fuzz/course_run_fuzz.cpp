// Damages the records of a saved course, then opens it, runs it as a learner would, packages it and saves it
// again. The input is a list of edits: a record, a place in it, and a byte to put there or the order to cut
// it there. The course holds what a run reads from its records: pictures and texts, responses of each kind,
// motions, a Framework's pages and its navigation, variables and their values, built-in and plug-in
// transitions.

#include <filesystem>

#include "core/files/file_ref.h"
#include "drive/flowline_builder.h"
#include "engine/kernel/kernel.h"
#include "engine/run/idle_loop.h"
#include "engine/run/run.h"
#include "engine/transitions/transition_ids.h"
#include "engine/transitions/transition_settings.h"
#include "fuzz/stored_records.h"
#include "fuzz_application.h"
#include "lang/variables/user_variables.h"
#include "shell/app/course_host.h"
#include "storage/document/course.h"
#include "storage/document/file_save.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/packaging/packager.h"
#include "storage/records/records.h"

namespace loom {
namespace {

constexpr std::string_view kPiece = R"(
calc Start: items := [1, #two, [#three: "text"]]\r count := count + 1\r name := "Learner"
display Sky box=20,20,90,90 color=0000FF layer=2 text={items}{name} transition=12
display Wiped box=100,20,160,80 color=FF0000
motion Slide moves=Sky motion=point x=200 y=120 time=0.2
interaction Ask erasedisplay=after
  map Pressed on=button flow=continue
  map Spot on=spot area=10,10,60,60 flow=exit
  map Typed on=text
  map Later on=time after=0.3 flow=exit
  map Heard on=event flow=exit
decision Loop repeat=times times=2 branch=any
  display Kept box=0,0,9,9 erase=exit
  wait Pause seconds=0.1
framework Book
  entry display Panel box=5,5,30,30
  display Page box=40,40,60,60 text=Page{count}
  map Second
    navigate Back go=previous
  exit wait Midway seconds=0.1
calc End: count := count * 2
)";

struct Session {
    FuzzApplication program;
    std::vector<StoredRecord> records = builtCourse();

    /// The session lives on to the end, but the folder of its courses goes as the program ends.
    static FileRef pathOf(std::string_view name) {
        static const TempFolder folder;
        return fileRefFromHost(folder.hostPath(name));
    }

    std::vector<StoredRecord> builtCourse() {
        for (const std::string_view name : {"items", "count", "name"})
            (void)varCreate(fileHolder(kCourseFile), name);
        buildFlowline(kPiece);
        // The second display is wiped by the test transition plug-in, with its settings kept in the icon.
        const IconId wiped = iconTitled("Wiped");
        const TransitionTags tags = transSlotTags(TransitionSlot::Main);
        iconSetSetting(wiped, transPlaceOf(wiped)->id, raw(Transition::PlugIn));
        (void)iconPropSetString(wiped, tags.registryName, "ProbeWipe");
        (void)iconPropSet(wiped, tags.settings, Bytes{3, 0, 0, 0});
        // The test sprite ProbeDot comes first, as inserted, and posts an event when it is clicked.
        const IconId sprite = iconCreate(kCourseFile, IconType::Sprite, "Dot");
        iconLinkFirst(sprite, topIcon(kCourseFile));
        (void)iconPropSetString(sprite, PropertyTag::SpriteType, "ProbeDot");
        (void)iconPropSetPoint(sprite, PropertyTag::DisplayPosition, {10, 10});
        iconSetInfo(sprite, sel::kSpriteAssetCreated, true);
        if (failed(fileSaveAs(kCourseFile, pathOf("built.c6p")))) std::abort();
        std::vector<StoredRecord> kept = copyOfRecords(kCourseFile);
        closeCourseKeepingRun();
        return kept;
    }
};

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();

    // The damage goes into a copy of the course, as a damaged file comes to the author.
    if (failed(fileOpenCourse(session.pathOf("built.c6p")))) std::abort();
    std::vector<StoredRecord> records = session.records;
    ByteReader edits({data, size});
    putDamagedRecords(std::move(records), edits);
    const bool savedDamaged = !failed(fileSaveAs(kCourseFile, session.pathOf("damaged.c6p")));
    closeCourseKeepingRun();
    if (!savedDamaged) return 0;

    if (failed(fileOpenCourse(session.pathOf("damaged.c6p")))) return 0;
    runAsALearner(session.program.clock, {Point{30, 30}, Point{120, 40}, Point{}});
    // The course as it was built packages.
    if (packageFile({.output = session.pathOf("packed.c6r"), .file = kCourseFile}) && size == 0) std::abort();
    // What the author saves after the run opens again.
    const bool saved = !failed(fileSaveAs(kCourseFile, session.pathOf("again.c6p")));
    closeCourseKeepingRun();
    if (saved && failed(fileOpenCourse(session.pathOf("again.c6p")))) std::abort();
    closeCourseKeepingRun();
    return 0;
}
