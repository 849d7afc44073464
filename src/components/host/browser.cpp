// KovBrowser: a plug-in shows a web page in the user's web browser.
#include "platform/system/browser.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "core/files/file_ref.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

// A URL that is never handed to a browser is the caller's fault, on every machine; a browser that is not
// there or cannot start is not.
// A module's URL that leads nowhere readable is refused as a missing one is, and one longer than the
// program's URLs as it is everywhere else, rather than cut into another address.
KovResult browserOpen(KovBrowser*, const char* text) {
    if (!text) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_WRONG_STATE, [&] {
        const std::optional<std::string> url = readModuleText(text, kMaxUrlLength + 1);
        if (!url || url->size() > kMaxUrlLength || !kovBrowserTakesUrl(*url)) return KOV_E_BAD_ARGUMENT;
        BrowserInfo browser;
        if (!kovBrowserFind(browser)) return KOV_E_WRONG_STATE;
        return kovBrowserOpenUrl(browser, *url) ? KOV_OK : KOV_E_WRONG_STATE;
    });
}

constexpr KovBrowserVtbl kBrowserMethods = {KOV_HOST_UNKNOWN(KovBrowser), browserOpen};

}  // namespace

KovResult makeBrowser(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kBrowserMethods, out);
}

}  // namespace loom
