#pragma once

// The host's asset callback: the object through which an asset of a sprite plug-in reports its changes and
// reaches its icon and media links.

#include <courseloom/plugin_core.h>

#include "components/host/host_calls.h"
#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/icons/property_tags.h"

namespace loom {

class ZorbAsset;

/// What an asset's call stores in its icon, an expression or the file its media are linked to, leaves the
/// icon's file with unsaved changes, so that closing offers to save it. The property and the icon's linked
/// mark are compared when the call ends; a call that changed neither changes nothing. The property may be
/// held by another icon, the library icon that the asset's icon is linked to.
class AssetIconEdit {
public:
    AssetIconEdit(IconId icon, PropertyTag tag, IconId holder = {});
    ~AssetIconEdit();
    AssetIconEdit(const AssetIconEdit&) = delete;
    AssetIconEdit& operator=(const AssetIconEdit&) = delete;

private:
    IconId icon_;
    IconId holder_;
    PropertyTag tag_;
    Bytes before_;
    bool wasLinked_;
};

/// The wrapper that an interface object of the host's asset callback serves; null when none is set.
ZorbAsset* assetCallbackOwner(const void* interfaceObject);

/// Runs an operation of the asset callback that needs its wrapper: without one, and when the body raises an
/// error, it answers `KOV_E_WRONG_STATE`.
template <typename Body>
KovResult withAssetOwner(const void* interfaceObject, Body body) {
    ZorbAsset* owner = assetCallbackOwner(interfaceObject);
    if (!owner) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_WRONG_STATE, [&] { return body(*owner); });
}

/// The host's asset callback class, for the start of hosting.
Error assetCallbackRegister();

}  // namespace loom
