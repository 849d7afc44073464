// Damages the records in which a saved run keeps what the loaded sprite assets keep of their media, the table
// of icons and the block, and gives the assets their media back from them. The input is a list of edits of
// the two: a record, a place in it, and a byte to put there or the order to cut it there.

#include <cstdlib>
#include <vector>

#include "components/host/asset_properties.h"
#include "components/sprites/sprite_assets.h"
#include "core/alerts/alert_presenter.h"
#include "engine/executors/sprite_media_state.h"
#include "engine/run/runtime_module.h"
#include "engine/state/state_file.h"
#include "engine/state/state_slots.h"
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

/// Two test sprites "ProbeDot" of the build tree's plug-in folder, whose assets keep a label as their media,
/// and the records of what a saved run keeps of them.
struct Session {
    InjectedClock clock;
    AlertRecorder alerts;
    Application application;
    std::vector<SpriteAssetNode*> nodes;
    Bytes descriptor;
    std::vector<std::pair<StateSlot, Bytes>> records;

    Session() {
        cmdExecute(Command::NewFile);
        if (failed(exStateFileOpen(std::nullopt))) std::abort();
        for (const char* label : {"kept", "also kept"}) {
            const IconId icon = iconCreate(kCourseFile, IconType::Sprite, label);
            iconLinkFirst(icon, topIcon(kCourseFile));
            (void)iconPropSetString(icon, PropertyTag::SpriteType, "ProbeDot");
            SpriteAssetNode* node = nullptr;
            if (spriteGetAsset(icon, SpriteNewMedia::Inserted, &node) != KOV_OK ||
                kovLoadAssetMedia(node->asset(), asBytes(label)) != KOV_OK)
                std::abort();
            nodes.push_back(node);
        }
        ByteWriter out;
        if (failed(exModSprites().save(out))) std::abort();
        descriptor = out.take();
        ByteReader slots(descriptor);
        for (int record = 0; record < 2; ++record) {
            const StateSlot slot = StateSlot(slots.u16());
            records.emplace_back(slot, exSlotGet(slot).valueOr({}));
        }
    }
};

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();

    auto records = session.records;
    ByteReader edits({data, size});
    applyRecordEdits(records, edits, [](auto& record) -> Bytes& { return record.second; });
    for (const auto& [slot, bytes] : records)
        if (failed(exSlotPut(slot, bytes))) std::abort();
    RuntimeModule& sprites = exModSprites();
    ByteReader descriptor(session.descriptor);
    // Both records are there, so whatever they hold, the run goes on.
    if (failed(sprites.restore(descriptor))) std::abort();
    for (SpriteAssetNode* node : session.nodes)
        if (!kovSaveAssetMedia(node->asset())) std::abort();
    // Saving anew takes new records; the next input damages the first ones' bytes again.
    ByteWriter again;
    if (failed(sprites.save(again))) std::abort();
    session.descriptor = again.take();
    ByteReader slots(session.descriptor);
    for (auto& record : session.records) record.first = StateSlot(slots.u16());
    return 0;
}
