#include "components/host/browser.h"

#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "core/files/file_ref.h"
#include "platform/system/process.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kDesktopBrowser = "xdg-open";
constexpr std::string_view kSchemes[] = {"http://", "https://", "file:"};

struct Browser {
    std::string testProgram;
} browserState;

bool isWebUrl(std::string_view url) {
    const std::string lower = textToLower(url.substr(0, 8));
    for (const std::string_view scheme : kSchemes)
        if (std::string_view(lower).starts_with(scheme)) return true;
    return false;
}

KovResult browserOpen(KovBrowser*, const char* url) {
    if (!url) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_WRONG_STATE, [&] {
        BrowserInfo browser;
        if (!kovBrowserFind(browser)) return KOV_E_WRONG_STATE;
        return kovBrowserOpenUrl(browser, url) == Error::None ? KOV_OK : KOV_E_WRONG_STATE;
    });
}

constexpr KovBrowserVtbl kBrowserMethods = {KOV_HOST_UNKNOWN(KovBrowser), browserOpen};

}  // namespace

bool kovBrowserFind(BrowserInfo& browser) {
    browser = {};
    const std::string program =
        browserState.testProgram.empty() ? std::string(kDesktopBrowser) : browserState.testProgram;
    const FileRef ref = fileRefFromPath(program);
    const bool named = fileRefGetFolder(ref).empty();
    if (!(named ? isProgramOnPath(program) : isProgramFile(program))) return false;
    browser.program = program;
    browser.service = fileRefGetBaseName(ref);
    return true;
}

Error kovBrowserOpenUrl(const BrowserInfo& browser, std::string_view url) {
    if (url.empty() || url.front() == '-' || !isWebUrl(url)) return Error::InvalidArgument;
    if (browser.program.empty()) return Error::NoApplication;
    const Result<ProcessId> started = startProgram(browser.program, {toUtf8(url)});
    return started ? Error::None : started.error();
}

void setBrowserForTesting(std::string_view program) { browserState.testProgram = program; }

KovResult makeBrowser(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kBrowserMethods, out);
}

}  // namespace loom
