#include "components/host/host_services.h"

#include "components/host/host_table.h"

namespace loom {
namespace {

constexpr HostInterface kHostServicesInterfaces[] = {
    {&IID_KovHandleMemory, makeHandleMemory},
    {&IID_KovHandleIndex, makeHandleIndex},
    {&IID_KovProgress, makeProgress},
    {&IID_KovUtilities, makeUtilities},
    {&IID_KovListOps, makeListOps},
    {&IID_KovPieceLink, makePieceLink},
    {&IID_KovBitmapConvert, makeBitmapConvert},
    {&IID_KovAppInfo, makeAppInfo},
    {&IID_KovUtilitiesOld, makeUtilitiesOld},
    {&IID_KovValues, makeValues},
    {&IID_KovPlayerStubs, makePlayerStubs},
    {&IID_KovDialogs, makeDialogs},
    {&IID_KovNotifier, makeNotifier},
    {&IID_KovLists, makeLists},
    {&IID_KovPropLists, makePropLists},
    {&IID_KovValueCoerce, makeValueCoerce},
    {&IID_KovBrowser, makeBrowser},
    {&IID_KovMessageBox, makeMessageBox},
    // Beyond the classic table: plug-ins play the metafile pictures that the piece gives them.
    {&IID_KovMetafiles, makeMetafiles},
};

}  // namespace

const HostClass& hostServicesClass() {
    // Blocks still held in slots when the instance goes stay allocated: a plug-in may have taken them.
    static const HostClass hostClass =
        hostClassOf<HostServicesFields>(&CLSID_KovHostServices, kHostServicesInterfaces);
    return hostClass;
}

}  // namespace loom
