#pragma once

// The host-services class: its own fields and the makers of its interfaces, each in the file of its service.

#include <string_view>
#include "components/host/host_classes.h"

#include "components/host/plugin_handles.h"
#include "platform/drawing/dc.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// The progress dialog that a plug-in opened through this instance. Should the plug-in let go of the instance
/// with the dialog still open, the dialog closes and its owner is enabled again.
struct PluginProgressHold {
    Window opened;
    PluginProgressHold() = default;
    PluginProgressHold(const PluginProgressHold&) = delete;
    PluginProgressHold& operator=(const PluginProgressHold&) = delete;
    ~PluginProgressHold();
};

struct HostServicesFields {
    PluginHandleTable handles;
    PluginProgressHold progress;
};

KovResult makeHandleMemory(KovInstance* instance, void** out) noexcept;
KovResult makeHandleIndex(KovInstance* instance, void** out) noexcept;
KovResult makeNotifier(KovInstance* instance, void** out) noexcept;
KovResult makeBrowser(KovInstance* instance, void** out) noexcept;
KovResult makeAppInfo(KovInstance* instance, void** out) noexcept;
KovResult makeValues(KovInstance* instance, void** out) noexcept;
KovResult makeValueCoerce(KovInstance* instance, void** out) noexcept;
KovResult makeUtilities(KovInstance* instance, void** out) noexcept;
KovResult makeUtilitiesOld(KovInstance* instance, void** out) noexcept;
KovResult makePlayerStubs(KovInstance* instance, void** out) noexcept;
KovResult makeDialogs(KovInstance* instance, void** out) noexcept;
KovResult makeMessageBox(KovInstance* instance, void** out) noexcept;
KovResult makeProgress(KovInstance* instance, void** out) noexcept;
KovResult makeListOps(KovInstance* instance, void** out) noexcept;
KovResult makeLists(KovInstance* instance, void** out) noexcept;
KovResult makePropLists(KovInstance* instance, void** out) noexcept;
KovResult makePieceLink(KovInstance* instance, void** out) noexcept;
KovResult makeBitmapConvert(KovInstance* instance, void** out) noexcept;
KovResult makeMetafiles(KovInstance* instance, void** out) noexcept;

/// Where a plug-in's progress puts the bar of 1000 steps.
int32_t kovProgressBar(uint32_t done, uint32_t total);

/// A drawing context over a surface of kind 1, 2, 3 or 7, neither owned nor locked.
KovResult kovNewSurfaceContext(const KovGraphicsSurface* surface, KovGraphics** out);

/// A drawing context over a window's drawing context, which it owns and releases; locked.
KovResult kovNewWindowContext(OwnedDc dc, Window window, KovGraphics** out);

/// The same over a drawing context of kind 1 or 3.
KovResult kovNewOwnedContext(OwnedDc dc, int32_t kind, Window window, KovGraphics** out);

/// Who stops the sound that plays, also one that is not flagged to stop: the engine, which sets it.
void kovSetSoundStopper(void (*stop)());

/// Where plug-ins' trace lines go: the Control Panel's trace, which sets it.
void kovSetTraceSink(void (*sink)(std::string_view line));

}  // namespace loom
