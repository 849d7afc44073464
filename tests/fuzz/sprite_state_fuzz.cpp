// Damages the block that a Sprite icon's object keeps in a saved run, its media among it, and restores a
// sprite from it. The input is a list of edits of that block: a place, a byte, or the order to cut it.

#include "core/alerts/alert_presenter.h"
#include "engine/executors/display_icon.h"
#include "engine/objects/runtime_object.h"
#include "fuzz/record_edits.h"
#include "fuzz_application.h"
#include "platform/system/clock.h"
#include "shell/app/application.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "support/alert_recorder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

/// The test sprite "ProbeDot" of the build tree's plug-in folder, shown, and what its object saves.
Bytes savedSprite(IconId& icon) {
    cmdExecute(Command::NewFile);
    icon = iconCreate(kCourseFile, IconType::Sprite, "Dot");
    iconLinkFirst(icon, topIcon(kCourseFile));
    (void)iconPropSetString(icon, PropertyTag::SpriteType, "ProbeDot");
    (void)iconPropSetPoint(icon, PropertyTag::DisplayPosition, {10, 10});
    exDisplayIcon(icon);
    DisplayObject* object = exFindObject(icon);
    ByteWriter out;
    if (!object || failed(object->saveState(out))) std::abort();
    return out.take();
}

struct Session {
    InjectedClock clock;
    AlertRecorder alerts;
    Application application;
    IconId icon;
    Bytes saved = savedSprite(icon);
};

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();

    std::vector<Bytes> block{session.saved};
    ByteReader edits({data, size});
    applyRecordEdits(block, edits, [](Bytes& bytes) -> Bytes& { return bytes; });
    const DisplayObjectPtr sprite = exMakeBlankObject(ObjectKind::Sprite);
    if (!sprite) std::abort();
    ByteReader in(block.front());
    const Error restored = sprite->restoreState(in, session.icon);
    if (size == 0 && failed(restored)) std::abort();  // the intact block comes back
    (void)sprite->hitTest(sprite->bounds().topLeft());
    sprite->animate(true);
    ByteWriter again;
    (void)sprite->saveState(again);
    return 0;
}
