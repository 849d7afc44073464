// These are for a piece in a web player. Here they give fixed answers, so that such a piece runs all the
// same.

#include "lang/functions/binding.h"
#include "sysfuncs/environment/environment_functions.h"
#include "sysfuncs/reporting.h"

namespace loom {
namespace {

constexpr int kAllDone = 100;
constexpr int kNoWebPlayer = -15;
constexpr int kUnknown = -1;

Value lastModified(std::string_view /*url*/, int /*option*/, int form) {
    constexpr int kAsNumber = 1;
    (void)reportIoStatus(Error::None);
    return form == kAsNumber ? Value(double(kUnknown)) : Value();
}

}  // namespace

void bindNetworkFunctions() {
    using enum SysFn;
    for (const SysFn function : {GoToNetPage, NetDownload, NetDownloadBackground, NetDownloadName, NetAbort})
        sysfnBind(function, [] {});
    for (const SysFn function : {NetFileSize, Unnamed}) sysfnBind(function, [] { return kUnknown; });
    sysfnBind(NetPercentDone, [] { return kAllDone; });
    sysfnBind(NetError, [] { return kNoWebPlayer; });
    sysfnBind(NetLastModDate, lastModified);
    sysfnBind(SurgelloStatus, [] { return std::string("Authoring enabled"); });

    // Nothing comes over the network, so every figure of every source is 0, and stays so.
    for (const SysFn function : {Bandwidth, ResetBandwidth}) sysfnBind(function, [] { return 0; });
}

}  // namespace loom
