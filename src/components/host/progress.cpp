// KovProgress: the program's progress dialog, for plug-ins.
#include <algorithm>

#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "core/text/strings.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

constexpr int kRange = 1000;
constexpr size_t kLongestText = 63;

std::string cut(const char* text) {
    const std::string_view whole = text ? text : "";
    return std::string(whole.substr(0, strFitBytes(whole, kLongestText)));
}

KovResult progressOpen(KovProgress*, int32_t showStop) {
    return kovShield(KOV_E_CANNOT_UNLOAD, [&] {
        return thermOpen("", 0, kRange, showStop != 0, ProgressLayout::PlugIn) ? KOV_OK : KOV_E_CANNOT_UNLOAD;
    });
}

KovResult progressTitle(KovProgress*, const char* text) {
    return kovShield(KOV_OK, [&] { return thermSetTitle(cut(text)), KOV_OK; });
}

KovResult progressText(KovProgress*, const char* text) {
    return kovShield(KOV_OK, [&] { return thermSetText(cut(text)), KOV_OK; });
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

KovResult makeProgress(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kProgressMethods, out);
}

// In 64 bits, and never beyond the end: a done count above 4 million must not wrap the bar.
int32_t kovProgressBar(uint32_t done, uint32_t total) {
    return total == 0 ? 0 : int32_t(uint64_t(std::min(done, total)) * kRange / total);
}

}  // namespace loom
