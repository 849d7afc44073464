// KovAppInfo: what a plug-in may ask about the program.
#include <cstring>

#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "core/program_info.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr int kProgramKindString = 7895;

std::optional<std::string> infoText(int32_t selector) {
    switch (selector) {
    case KOV_APP_KIND: return strLoadText(kProgramKindString);
    // In the host's form, which the plug-in can open.
    case KOV_APP_PROGRAM_PATH: return pathToHost(programPath());
    case KOV_APP_PRODUCT_NAME: return productName();
    case KOV_APP_VERSION: return versionText();
    default: return std::nullopt;
    }
}

KovResult appInfoGet(KovAppInfo*, int32_t selector, char* buffer, int32_t size) {
    if (!buffer || size < 1) return KOV_E_BAD_ARGUMENT;
    if (selector > KOV_APP_VERSION) return KOV_E_BAD_SELECTOR;
    return kovShield(KOV_E_WRONG_STATE, [&] {
        const std::optional<std::string> text = infoText(selector);
        if (!text || text->empty()) return KOV_E_WRONG_STATE;
        // A name or a version cut short still reads; a path cut short names another file.
        const size_t room = size_t(size) - 1;
        if (selector == KOV_APP_PROGRAM_PATH && text->size() > room) return KOV_E_WRONG_STATE;
        return kovCopyTextOut(std::string_view(*text).substr(0, strFitBytes(*text, room)), buffer)
                   ? KOV_OK
                   : KOV_E_BAD_ARGUMENT;
    });
}

constexpr KovAppInfoVtbl kAppInfoMethods = {KOV_HOST_UNKNOWN(KovAppInfo), appInfoGet};

}  // namespace

KovResult makeAppInfo(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kAppInfoMethods, out);
}

}  // namespace loom
