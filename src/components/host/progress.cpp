// KovProgress: the program's progress dialog, for plug-ins.
#include <algorithm>

#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "core/text/strings.h"
#include "platform/system/shared_library.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

constexpr int kRange = 1000;
constexpr size_t kLongestText = 63;

/// The part of a plug-in's text that the dialog shows; none when the text leads nowhere readable. A null
/// text shows nothing.
std::optional<std::string> cut(const char* text) {
    if (!text) return std::string();
    // One byte past the longest shown, so that a double-byte character there is not split.
    const std::optional<std::string> read = readModuleText(text, kLongestText + 1);
    if (!read) return std::nullopt;
    return read->substr(0, strFitBytes(*read, kLongestText));
}

/// Shows a plug-in's text with `show`; an unreadable one is refused and the dialog keeps what it showed.
template <typename Show>
KovResult showText(const char* text, Show show) {
    return kovShield(KOV_OK, [&] {
        const std::optional<std::string> shown = cut(text);
        if (!shown) return KOV_E_BAD_ARGUMENT;
        show(*shown);
        return KOV_OK;
    });
}

KovResult progressOpen(KovProgress* self, int32_t showStop) {
    return kovShield(KOV_E_CANNOT_UNLOAD, [&] {
        if (!thermOpen("", 0, kRange, showStop != 0, ProgressLayout::PlugIn)) return KOV_E_CANNOT_UNLOAD;
        // A plug-in may return with the dialog open and never close it; Stop then gives the author the
        // program back.
        thermCloseOnUnheardStop();
        hostFields<HostServicesFields>(self).progress.opened = thermWindow();
        return KOV_OK;
    });
}

KovResult progressTitle(KovProgress*, const char* text) {
    return showText(text, [](const std::string& shown) { thermSetTitle(shown); });
}

KovResult progressText(KovProgress*, const char* text) {
    return showText(text, [](const std::string& shown) { thermSetText(shown); });
}

KovResult progressPosition(KovProgress*, uint32_t done, uint32_t total) {
    return kovShield(KOV_OK, [&] { return thermSetPos(kovProgressBar(done, total)), KOV_OK; });
}

int32_t progressPump(KovProgress*) {
    return kovShield(0, [] { return thermPump() ? 1 : 0; });
}

KovResult progressClose(KovProgress*) {
    return kovShield(KOV_OK, [] { return thermClose(), KOV_OK; });
}

constexpr KovProgressVtbl kProgressMethods = {KOV_HOST_UNKNOWN(KovProgress),
                                              progressOpen,
                                              progressTitle,
                                              progressText,
                                              progressPosition,
                                              progressPump,
                                              progressClose};

}  // namespace

// The dialog disables its owner, the main window among them: left open behind a plug-in that has gone, it
// would keep the author from saving for the rest of the session.
PluginProgressHold::~PluginProgressHold() {
    if (opened && thermWindow() == opened) thermClose();
}

KovResult makeProgress(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kProgressMethods, out);
}

// In 64 bits, and never beyond the end: a done count above 4 million must not wrap the bar.
int32_t kovProgressBar(uint32_t done, uint32_t total) {
    return total == 0 ? 0 : int32_t(uint64_t(std::min(done, total)) * kRange / total);
}

}  // namespace loom
