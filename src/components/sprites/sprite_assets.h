#pragma once

// The assets of Sprite icons: a node joins an icon to its plug-in asset, keeps the asset's properties in
// the icon and its media in the icon's content record, and lends its media to the sprite media cache,
// which frees the least recently used media that are loaded, unchanged and not in use.

#include <courseloom/plugin.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/assets/zorb_asset.h"
#include "core/containers/tag_list.h"
#include "core/ids.h"
#include "platform/windows/cursor.h"

namespace loom {

/// The largest property block an icon keeps.
constexpr size_t kLargestSpriteProperties = TagList::kMaxItemLength;

/// Why the asset is made for the first time; handed to the plug-in's new-media call. `Engine` is also what
/// dialogs and preloading pass; `Editing` is the plug-in's editor.
enum class SpriteNewMedia : int32_t { Engine = 0, Editing = 1, Script = 2, Inserted = 3 };

class SpriteAssetNode : public ZorbAsset {
public:
    explicit SpriteAssetNode(IconId icon) : icon_(icon) {}
    ~SpriteAssetNode() override;

    IconId icon() const override { return icon_; }
    void touch() override;
    void cacheUpdate() override;
    void addUse() override;
    void dropUse() override;
    void mediaSizeChanged() override;
    KovResult loadPropsFromStorage() override;
    KovResult storeProps() override;
    KovResult loadMediaFromStorage() override;
    KovResult storeMedia() override;

    bool purgeable() const { return uses_ == 0 && mediaLoaded() && !(dirty() & KOV_ASSET_CHANGED_MEDIA); }
    uint32_t mediaSize() const { return mediaSize_; }
    int32_t uses() const { return uses_; }

private:
    friend struct SpriteCache;
    IconId icon_;
    bool inCache_ = false;
    SpriteAssetNode* newer_ = nullptr;
    SpriteAssetNode* older_ = nullptr;
    uint32_t stamp_ = 0;
    int32_t uses_ = 0;
    uint32_t mediaSize_ = 0;
};

/// The icon's loaded node, else a new one: its asset is made, and on the icon's first use given new
/// media and properties, which are stored at once.
KovResult spriteGetAsset(IconId icon, SpriteNewMedia why, SpriteAssetNode** out);
SpriteAssetNode* spriteTableFind(IconId icon);
size_t spriteTableCount();
/// Every loaded node, by icon.
std::vector<SpriteAssetNode*> spriteTableNodes();
/// The icon whose node holds this asset; none when no node does.
IconId spriteIconOfAsset(const KovAsset* asset);
/// The node whose asset made this sprite instance; none when no node did.
SpriteAssetNode* spriteNodeOfInstance(const void* sprite);

/// The registered sprite type that the icon names: the identifier that its type name starts with, looked
/// up without adding it to the symbols; null when there is none.
const AssetType* spriteTypeOf(IconId icon);
/// The type's display name; none when the icon names no registered type or it has no display name.
std::optional<std::string> spriteDisplayName(IconId icon);
/// What the pointer shows while the icon is dragged: its type's cursor, none when its type has no glyph.
Cursor spriteDragCursor(IconId icon);
/// Whether opening the icon runs its asset's editor.
bool spriteTypeCaps(IconId icon);
/// The icon's asset was never made.
bool spriteIsNew(IconId icon);

/// With plug-in hosting.
void spriteTableStartUp();
void spriteTableShutDown();

/// A node whose changed media or properties could not be stored: they stay changed, for the next attempt.
struct SpriteStoreFailure {
    IconId icon;
    KovResult result;
};

/// Stores the changed media and properties of every node (before a file is saved); the stores that failed.
std::vector<SpriteStoreFailure> spriteSaveAll();
/// Destroys every node (when a course closes).
void spriteReleaseAll();
/// Stores what every node changed and destroys the nodes stored (when a run stops); a node whose change
/// cannot be stored stays, keeping the change for the next save, and so does one whose editing is open.
void spriteReleaseStored();
/// Destroys the nodes of the file's icons (when it closes).
void spriteReleaseFile(FileIndex file);
/// Destroys the nodes of these icons (they are being removed).
void spriteReleaseIcons(std::span<const IconId> icons);
/// Destroys the nodes that are not in use (no sprite instance, no open editing), once what their assets
/// changed is stored; a node whose change cannot be stored stays, keeping the change for the next save.
void spriteDropUnused();

uint32_t spriteCacheTotal();
uint32_t spritePurgeableTotal();
/// The stamp of the least recently used media; none when nothing can be freed.
std::optional<uint32_t> spriteCacheAge();
/// Frees media from the least recently used until at least `bytes` were freed; the bytes freed.
uint32_t spriteCachePurge(uint32_t bytes);
/// Frees media while less than `bytes` of memory are available.
void spriteEnsureMemory(int64_t bytes);

}  // namespace loom
