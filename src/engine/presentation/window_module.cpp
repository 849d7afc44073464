#include "components/notify/notifications.h"
#include "engine/executors/sprite_media_state.h"
#include "engine/objects/saved_objects.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/presentation/host.h"
#include "engine/presentation/object_focus.h"
#include "engine/presentation/presentation_modules.h"
#include "engine/presentation/screen_update.h"
#include "engine/state/state_slots.h"
#include "graphics/colors/program_palette.h"
#include "graphics/display/display_list.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/screen/presentation_screen.h"

namespace loom {
namespace {

void notifyObjects(ObjectNotice notice) {
    for (DisplayObject& object : screenList().backToFront()) object.notify(notice);
}

void pauseObjects(bool paused) {
    for (DisplayObject& object : screenList().backToFront()) {
        if (object.isDeleted()) continue;
        object.setPaused(paused);
        const EngineTrailer* trailer = exTrailer(object);
        if (trailer && trailer->motion) trailer->motion->setPaused(paused);
    }
}

class WindowModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        slots_ = {};
        colorUseFilePalette();
        exDropTransition();
        exKeepTransition(false);
        exSetPendingTransition(Transition::NeverSet);
        exResetInteractionState();
        return Error::None;
    }

    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        // Until the run has set a transition, what has changed waits for the first one: the new piece comes
        // in over the picture that it replaces, also when its state file is made.
        if (exPendingTransition() != Transition::NeverSet) exUpdateScreen();
        Result<SavedObjects> saved = exSaveObjects();
        if (!saved) return saved.error();
        std::array<Bytes, kSlotCount> records{std::move(saved->list), std::move(saved->data),
                                              std::move(saved->index), colorSaveState()};
        for (size_t i = 0; i < kSlotCount; ++i) {
            if (const Error error = exSlotStore(slots_[i], std::move(records[i])); failed(error))
                return error;
            descriptor.u16(raw(slots_[i]));
        }
        const uint32_t nextSerial = exObjectCount() + 1;
        descriptor.u32(exFocusObject().icon.bits()).i16(exFocusObject().object).u32(exFocusIsShown());
        descriptor.u32(nextSerial);
        return Error::None;
    }

    Error restore(ByteReader& descriptor) override {
        std::array<Bytes, kSlotCount> records;
        for (size_t i = 0; i < kSlotCount; ++i) {
            slots_[i] = StateSlot(descriptor.u16());
            Result<Bytes> record = exSlotGet(slots_[i]);
            if (!record) return kUnusableState;
            records[i] = std::move(*record);
        }
        const IconObjectRef focus{IconId(descriptor.u32()), descriptor.i16()};
        descriptor.rest();  // the focus is not shown yet, and objects are numbered anew

        auto& [list, data, index, palette] = records;
        exDropTransition();
        colorRestoreState(palette);
        const Error error = exRestoreObjects({std::move(list), std::move(data), std::move(index)});
        exRestoreFocus(exFindObject(focus) ? focus : IconObjectRef());
        screenInvalidate(screenClientRect(), ScreenLayer::Background);
        // A resumed run goes on where it was, with its moves, its animations and the tempo's steps, also
        // when no task of theirs was saved because nothing moved.
        if (!failed(error)) presentationHooks().startMotionTask();
        return error;
    }

    void release() override {
        exRestoreFocus({});
        screenList().clear();
        // The sprites are gone with the objects that showed them.
        exSpritesReleaseAll();
        screenInvalidate(screenClientRect(), ScreenLayer::Background);
        cacheFlush();
        slots_ = {};
    }

    void stop() override {
        exResetInteractionState();
        // A run started again loads its sprites anew, as the first one did.
        exSpritesReleaseAll();
        cacheFlush();
        for (StateSlot& slot : slots_) exSlotDelete(slot);
    }

    void pause() override { pauseObjects(true); }
    void resume() override {
        pauseObjects(false);
        if (screenWindow()) presentationHooks().startMotionTask();
    }

    void authoringChanged(const AuthoringChange& change) override {
        if (change.kind == AuthoringChange::Kind::PropertiesChanged) return simApplyFileOptions();
        if (change.kind == AuthoringChange::Kind::IconsRemoved) {
            exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
                if (change.removes(trailer.icon)) object.erase();
            });
        }
        exUpdateScreen();
        if (change.kind == AuthoringChange::Kind::IconsRemoved) exSpritesDrop(change.removed);
    }

    void windowActivated(bool active) override { exShowFocus(active); }
    void windowShown() override {
        notifyObjects(ObjectNotice::PieceShown);
        kovNotify(NotifyKind::WindowShown);
    }

    // The plug-ins hear that the window has gone while their sprites are still as it left them.
    void windowDestroyed() override {
        kovNotify(NotifyKind::WindowDestroyed);
        notifyObjects(ObjectNotice::PieceLeft);
        dispListPurge(screenList());
    }

private:
    static constexpr size_t kDescriptorSize = 22;
    static constexpr size_t kSlotCount = 4;

    /// The display list, the objects' data, its index, and the palette.
    std::array<StateSlot, kSlotCount> slots_{};
};

class SelectionModule : public RuntimeModule {
public:
    void stop() override { forget(); }
    void pause() override { forget(); }
    void resume() override { forget(); }
    void windowDestroyed() override { forget(); }

private:
    static void forget() {
        simForgetSelection();
        presentationHooks().discardEditorUndo();
    }
};

}  // namespace

RuntimeModule& windowModule() {
    static WindowModule module;
    return module;
}

RuntimeModule& selectionModule() {
    static SelectionModule module;
    return module;
}

}  // namespace loom
