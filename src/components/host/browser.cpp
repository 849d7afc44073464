// KovBrowser: a plug-in shows a web page in the user's web browser.
#include "platform/system/browser.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"

namespace loom {
namespace {

KovResult browserOpen(KovBrowser*, const char* url) {
    if (!url) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_WRONG_STATE, [&] {
        BrowserInfo browser;
        if (!kovBrowserFind(browser)) return KOV_E_WRONG_STATE;
        const Result<ProcessId> started = kovBrowserOpenUrl(browser, url);
        if (started) return KOV_OK;
        // A URL that is never handed to a browser is the caller's fault; a browser that cannot start is not.
        return started.error() == Error::InvalidArgument ? KOV_E_BAD_ARGUMENT : KOV_E_WRONG_STATE;
    });
}

constexpr KovBrowserVtbl kBrowserMethods = {KOV_HOST_UNKNOWN(KovBrowser), browserOpen};

}  // namespace

KovResult makeBrowser(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kBrowserMethods, out);
}

}  // namespace loom
