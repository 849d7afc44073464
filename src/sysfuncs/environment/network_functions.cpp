// The network functions: downloads, the figures of the network profiler, and fixed answers for what only a
// piece in a web player does (going to a page, the size and date of a file on a server).

#include "core/files/net_profile.h"
#include "lang/functions/binding.h"
#include "sysfuncs/environment/environment_functions.h"
#include "sysfuncs/environment/net_downloads.h"
#include "sysfuncs/reporting.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

constexpr int kUnknown = -1;

Value lastModified(std::string_view /*url*/, int /*option*/, int form) {
    constexpr int kAsNumber = 1;
    (void)reportIoStatus(Error::None);
    return form == kAsNumber ? Value(double(kUnknown)) : Value();
}

/// An integer as it is, or the symbol of a source's name.
std::optional<NetSource> sourceOf(const Value& source) {
    if (source.isInteger())
        return source.integer() >= 0 && source.integer() < kNetSourceCount
                   ? std::optional(NetSource(source.integer()))
                   : std::nullopt;
    const SymbolId symbol = valueToSymbol(source);
    for (int at = 0; at < kNetSourceCount; ++at) {
        if (symbolIs(symbol, netSourceName(NetSource(at)))) return NetSource(at);
    }
    return std::nullopt;
}

int bandwidth(const Value& source, std::optional<Value> which) {
    const std::optional<NetSource> from = sourceOf(source);
    if (!from) return 0;
    const int figure = which && which->isInteger() ? which->integer() : 0;
    if (figure < 0 || figure > int(NetFigure::ElapsedTime)) return 0;
    return netProfQuery(*from, NetFigure(figure));
}

int resetBandwidth(const Value& source) {
    const std::optional<NetSource> from = sourceOf(source);
    if (from && netProfQuery(*from, NetFigure::Bandwidth) != 0) netProfResetSource(*from);
    return 0;
}

}  // namespace

void bindNetworkFunctions() {
    using enum SysFn;
    sysfnBind(GoToNetPage, [] {});
    for (const SysFn function : {NetFileSize, Unnamed}) sysfnBind(function, [] { return kUnknown; });
    sysfnBind(NetDownload, netDownloadNow);
    sysfnBind(NetDownloadBackground, netDownloadBackground);
    sysfnBind(NetPercentDone, netDownloadPercent);
    sysfnBind(NetError, netDownloadError);
    sysfnBind(NetDownloadName, netDownloadName);
    sysfnBind(NetAbort, [](int32_t id) {
        netDownloadAbort(id);
        return 0;
    });
    sysfnBind(NetLastModDate, lastModified);
    sysfnBind(SurgelloStatus, [] { return std::string("Authoring enabled"); });

    sysfnBind(Bandwidth, bandwidth);
    sysfnBind(ResetBandwidth, resetBandwidth);
}

}  // namespace loom
