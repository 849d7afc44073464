// The icons that do their work in one step.

#include "engine/erasing/erase_options.h"
#include "engine/executors/display_icon.h"
#include "engine/executors/executors.h"
#include "engine/kernel/host.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/session.h"
#include "engine/transitions/transition_settings.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

class DisplayExecutor : public IconExecutor {
public:
    void enter(IconId icon) override {
        exDisplayIcon(icon, DisplayOption::Redisplay | DisplayOption::Restack);
    }
};

// A map does no work of its own: the flow goes on at its first child, and an empty map leaves the
// kernel's state as it stands.
class MapExecutor : public IconExecutor {
public:
    void enter(IconId map) override {
        if (const IconId first = iconFirstChild(map)) exMoveTo(first, KernelState::Enter);
    }
};

class MotionExecutor : public IconExecutor {
public:
    // Pending screen changes are brought up before the motion starts. The flow waits only when the
    // host answers true; otherwise it goes on at once.
    void enter(IconId motion) override {
        exUpdateScreen();
        if (motionHost().runMotion(motion)) exStartWaiting();
    }
};

class EraseExecutor : public IconExecutor {
public:
    void enter(IconId icon) override {
        // With the setting on, the update here shows earlier changes before this icon's transition
        // is set, and the one at the end shows the erasure by itself. With it off, the erasure
        // stays pending and shares the next update with what follows.
        const bool standsAlone = iconGetInfo(icon, sel::kPreventCrossFade);
        if (standsAlone) exUpdateScreen();
        if (transIsZoom(exPendingTransition())) exDropTransition();
        exSetTransition(transIconTransition(icon), icon);

        eraseObjects(icon);
        // When nothing on the screen was touched, the transition just set has nothing to show, so
        // it is cleared here rather than left for a later icon's changes.
        if (!screenIsDirty()) {
            exClearTransition();
            exSyncPassed(icon);
        }
        if (standsAlone) exUpdateScreen();
    }

private:
    static void eraseObjects(IconId icon) {
        const std::vector<IconObjectRef> listed = iconPropGetObjects(icon, PropertyTag::EraseList);
        switch (iconGetInfo(icon, sel::kEraseScope)) {
        case EraseScope::Listed: std::ranges::for_each(listed, eraseListed); break;
        case EraseScope::AllButListed: exEraseMatching(listed, true); break;
        case EraseScope::All: exResetInteractionState(); break;
        }
    }

    static void eraseListed(IconObjectRef listed) {
        // A menu is taken down by the response host, not erased as a display object.
        if (ObjectNumber(listed.object) == ObjectNumber::Menu) {
            responseHost().removeMenu(listed.icon);
        } else {
            exObjectErase(listed.icon, ObjectNumber(listed.object));
        }
    }
};

// One instance for each executor type, made on first call and shared by every icon of that type,
// so an executor must keep no icon's state in itself.
template <typename Executor>
IconExecutor& theOnly() {
    static Executor executor;
    return executor;
}

}  // namespace

IconExecutor& displayExecutor() { return theOnly<DisplayExecutor>(); }
IconExecutor& mapExecutor() { return theOnly<MapExecutor>(); }
IconExecutor& motionExecutor() { return theOnly<MotionExecutor>(); }
IconExecutor& eraseExecutor() { return theOnly<EraseExecutor>(); }
// A Sprite icon shows its sprite as a Display icon shows its display.
IconExecutor& spriteExecutor() { return displayExecutor(); }

}  // namespace loom
