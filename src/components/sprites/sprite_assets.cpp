#include "components/sprites/sprite_assets.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "components/assets/asset_registry.h"
#include "components/core/kov_result.h"
#include "components/host/asset_properties.h"
#include "components/host/host_calls.h"
#include "components/media/media_link.h"
#include "components/services/download_stream.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/memory.h"
#include "core/text/strings.h"
#include "platform/system/clock.h"
#include "storage/document/file_kinds.h"
#include "storage/document/host.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/host.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "toolkit/windows/window_types.h"

namespace loom {

// The purgeable nodes, newest at the head, and the media bytes of every live node.
struct SpriteCache {
    SpriteAssetNode* head = nullptr;
    SpriteAssetNode* tail = nullptr;
    uint32_t total = 0;

    void unlink(SpriteAssetNode& node) {
        if (!node.inCache_) return;
        (node.newer_ ? node.newer_->older_ : head) = node.older_;
        (node.older_ ? node.older_->newer_ : tail) = node.newer_;
        node.newer_ = node.older_ = nullptr;
        node.inCache_ = false;
    }

    void pushFront(SpriteAssetNode& node) {
        node.older_ = head;
        node.newer_ = nullptr;
        (head ? head->newer_ : tail) = &node;
        head = &node;
        node.inCache_ = true;
        node.stamp_ = tickCount();
    }

    uint32_t purgeable() const {
        uint32_t sum = 0;
        for (const SpriteAssetNode* node = head; node; node = node->older_) sum += node->mediaSize();
        return sum;
    }

    std::optional<uint32_t> age() const {
        if (!tail) return std::nullopt;
        return tail->stamp_;
    }
};

namespace {

constexpr int64_t kMemoryForMedia = 1048576;
constexpr int32_t kUnknownSize = -1;
constexpr uint32_t kStoredChanges = KOV_ASSET_CHANGED_MEDIA | KOV_ASSET_CHANGED_PROPERTIES;

SpriteCache cache;
std::vector<std::unique_ptr<SpriteAssetNode>> table;  ///< By icon.

/// Where the icon's node is, or would go.
auto placeOf(IconId icon) {
    return std::lower_bound(
        table.begin(), table.end(), icon,
        [](const std::unique_ptr<SpriteAssetNode>& node, IconId wanted) { return node->icon() < wanted; });
}

auto findEntry(IconId icon) {
    const auto at = placeOf(icon);
    return at != table.end() && (*at)->icon() == icon ? at : table.end();
}

/// Nodes let go of within a call of their own, which still comes back to them: each goes at a later letting
/// go once it is done.
std::vector<std::unique_ptr<SpriteAssetNode>> retired;

/// Takes the chosen nodes out of the table, then destroys them, since an asset is told as it goes and may
/// have the piece make or let go of nodes meanwhile. A node within a call of its own is kept aside instead.
template <class Chosen>
void letGo(Chosen chosen) {
    std::vector<std::unique_ptr<SpriteAssetNode>> leaving;
    for (std::unique_ptr<SpriteAssetNode>& node : table)
        if (chosen(*node)) leaving.push_back(std::move(node));
    std::erase(table, nullptr);
    for (std::unique_ptr<SpriteAssetNode>& node : retired)
        if (!node->busy()) leaving.push_back(std::move(node));
    std::erase(retired, nullptr);
    for (std::unique_ptr<SpriteAssetNode>& node : leaving) {
        if (node->busy())
            retired.push_back(std::move(node));
        else
            node.reset();
    }
}

/// An asset whose editor or property editing is open, or that is within an operation, is in use beside
/// the sprites that show it: letting go of it would end what the plug-in has begun, and the editing would end
/// on another node.
bool inUseBesideItsSprites(const SpriteAssetNode& node) { return node.uses() > int32_t(node.spriteCount()); }

/// The icons of the loaded nodes, for a walk in which assets are called: an asset that writes may have the
/// piece make or let go of nodes.
std::vector<IconId> loadedIcons() {
    std::vector<IconId> icons;
    for (const std::unique_ptr<SpriteAssetNode>& node : table) icons.push_back(node->icon());
    return icons;
}

KovResult setup(SpriteAssetNode& node, const AssetType& type, SpriteNewMedia why) {
    KovResult result = node.create(type);
    if (result != KOV_OK) return result;
    if (iconGetInfo(node.icon(), sel::kSpriteAssetCreated)) {
        result = node.loadProps();
    } else {
        result = node.newMedia(int32_t(why));
        if (result == KOV_OK) {
            iconSetInfo(node.icon(), sel::kSpriteAssetCreated, true);
            iconChanged(node.icon());
        }
    }
    if (result != KOV_OK) node.destroyAsset();
    return result;
}

// When loading a record would go over the memory budget, the record manager frees the media of sprites
// that are not in use beside its own records, from whichever cache went unused for longer.
class SpriteMediaBudget final : public BudgetedCache {
    size_t totalBytes() const override { return cache.total; }
    // With nothing to free, the media count as just used, so that the other cache goes first.
    uint32_t oldestUse() const override { return cache.age().value_or(tickCount()); }
    size_t freeBytes(size_t wanted) override {
        return spriteCachePurge(uint32_t(std::min<size_t>(wanted, UINT32_MAX)));
    }
} spriteMediaBudget;

// Changed sprites are stored before their file is saved, and forgotten with it. What could not be stored
// keeps the file changed once it is saved, so that closing it asks and the next save tries again.
struct SpriteFiles final : DocumentObserver {
    std::optional<SpriteStoreFailure> unstored;

    void fileSaving(FileIndex file) override {
        unstored.reset();
        for (const SpriteStoreFailure& failure : spriteSaveAll()) {
            if (failure.icon.file() == file && !unstored) unstored = failure;
        }
    }
    void fileSaved(FileIndex file, bool quiet) override {
        if (!unstored || unstored->icon.file() != file) return;
        const SpriteStoreFailure failure = *unstored;
        unstored.reset();
        fileSetModified(file);
        if (!quiet)
            alertShow(Alert::SpriteNotSaved, iconGetTitle(failure.icon),
                      fileErrorText(kovResultToError(failure.result)));
    }
    void fileReleased(FileIndex file) override {
        if (unstored && unstored->icon.file() == file) unstored.reset();
        spriteReleaseFile(file);
    }
} spriteFiles;

// The node of a deleted icon goes with it: a new icon that gets its number has an asset of its own. A copied
// icon takes what its asset changed and has not stored yet.
struct SpriteIcons final : IconObserver {
    void iconDeleting(IconId icon) override { spriteReleaseIcons({&icon, 1}); }
    Error iconCopying(IconId icon) override {
        SpriteAssetNode* node = spriteTableFind(icon);
        if (!node) return Error::None;
        KovResult result = node->saveMedia();
        if (const KovResult props = node->saveProps(); result == KOV_OK) result = props;
        return kovResultToError(result);
    }
} spriteIcons;

}  // namespace

void spriteTableStartUp() {
    addDocumentObserver(spriteFiles);
    addIconObserver(spriteIcons);
    rmSetAssetMediaCache(&spriteMediaBudget);
    windSetSpriteEditable(spriteTypeCaps);
}

void spriteTableShutDown() {
    rmSetAssetMediaCache(nullptr);
    windSetSpriteEditable({});
    removeIconObserver(spriteIcons);
    removeDocumentObserver(spriteFiles);
    spriteReleaseAll();
    // Nothing calls an asset any more.
    retired.clear();
}

SpriteAssetNode::~SpriteAssetNode() {
    cache.unlink(*this);
    cache.total -= mediaSize_;
    mediaSize_ = 0;
    destroyAsset();
    // Destroying frees the media, which reports a size again.
    cache.unlink(*this);
    cache.total -= mediaSize_;
}

void SpriteAssetNode::touch() {
    if (!inCache_) return;
    cache.unlink(*this);
    cache.pushFront(*this);
}

void SpriteAssetNode::cacheUpdate() {
    // What the asset changed is stored when its file is saved, so the file has unsaved changes until then. A
    // flag of the plug-in's own names nothing that a save stores.
    if ((dirty() & kStoredChanges) && iconIsValid(icon_)) fileSetModified(icon_.file());
    if (purgeable() && !inCache_)
        cache.pushFront(*this);
    else if (!purgeable() && inCache_)
        cache.unlink(*this);
}

void SpriteAssetNode::addUse() {
    if (uses_++ == 0)
        cacheUpdate();
    else
        touch();
}

void SpriteAssetNode::dropUse() {
    if (--uses_ == 0) cacheUpdate();
}

void SpriteAssetNode::mediaSizeChanged() {
    cache.total -= mediaSize_;
    mediaSize_ = 0;
    if (mediaLoaded() && asset()) {
        int32_t size = 0;
        KovAsset* raw = asset();
        if (kovCallPlugin([&] { return raw->vtbl->MediaSize(raw, &size); }) == KOV_OK &&
            size != kUnknownSize && size > 0)
            mediaSize_ = uint32_t(size);
    }
    cache.total += mediaSize_;
}

KovResult SpriteAssetNode::loadPropsFromStorage() {
    return kovLoadAssetProperties(asset(), iconPropView(icon_, PropertyTag::SpriteProperties));
}

KovResult SpriteAssetNode::storeProps() {
    const Result<Bytes, KovResult> bytes = kovSaveAssetProperties(asset());
    if (!bytes) return bytes.error();
    // Properties that came to nothing replace those stored before, which would come back on reading.
    if (bytes->empty() && !iconPropHas(icon_, PropertyTag::SpriteProperties)) return KOV_OK;
    if (bytes->size() > kLargestSpriteProperties) return KOV_E_BLOCK_TOO_LARGE;
    if (failed(iconPropSet(icon_, PropertyTag::SpriteProperties, *bytes))) return KOV_E_OUT_OF_MEMORY;
    iconChanged(icon_);
    return KOV_OK;
}

namespace {

/// Only a record of sprite media is an icon's own: a number that names another kind of record, as a damaged
/// or reused number may, is none, so that its bytes are neither read into the asset nor written over. A
/// record of a directory too old to tell types is taken at its word.
bool holdsSpriteMedia(RecordId record) {
    if (!record) return false;
    const RecordType type = rmRecordType(record);
    return type == RecordType::SpriteMedia || (type == RecordType::Unknown && rmRecordExists(record));
}

/// The path of the file or URL that the icon's media link names; none when the media are the icon's own.
std::optional<std::string> linkedMediaPath(IconId icon, int32_t caps) {
    if ((caps & KOV_SPRITE_CAP_NO_LINKED_MEDIA) || !iconHasMediaLink(icon)) return std::nullopt;
    const std::optional<std::string> path = MediaLink(icon, PropertyTag::MediaFile).pathText();
    if (!path || path->empty()) return std::nullopt;
    return mlinkNormalizePath(*path);
}

/// The asset reads its media from an open stream, which is closed afterwards.
KovResult readMediaFromStream(KovAsset* asset, KovStream* stream) {
    const KovResult read = kovCallPlugin([&] { return asset->vtbl->ReadMedia(asset, stream); });
    stream->vtbl->Close(stream);
    return read;
}

KovResult readMediaFromUrl(KovAsset* asset, const std::string& url) {
    KovPtr<KovStream> stream;
    if (const KovResult opened = urlOpenStream(url.c_str(), reinterpret_cast<KovStream**>(stream.out()));
        opened != KOV_OK)
        return opened;
    KovStream* raw = stream.get();
    if (const KovResult reopened = raw->vtbl->Open(raw, KOV_STREAM_READ, KOV_SEEK_SEQUENTIAL);
        reopened != KOV_OK)
        return reopened;
    return readMediaFromStream(asset, raw);
}

/// Why a linked file could not be read, as opening it for the asset answers: a file or folder that is not
/// there is not found.
KovResult linkedFileFailure(Error error) {
    return error == Error::PathNotFound ? KOV_E_NOT_FOUND : kovErrorToResult(error);
}

/// A relative path starts at the course's folder; a file that is not there is looked for where media
/// files are found. The asset reads whatever the file holds, nothing included, so that an emptied file does
/// not leave it showing what it read before.
KovResult readMediaFromFile(KovAsset* asset, const std::string& path) {
    FileRef file = fileRefFromPath(path);
    fileRefResolveAgainstDefault(file);
    const Result<Bytes> bytes = fsReadFile(fileLocate(file).value_or(file));
    if (!bytes) return linkedFileFailure(bytes.error());
    const KovPtr<KovStream> stream = kovReadingStream(*bytes);
    if (!stream) return KOV_E_OUT_OF_MEMORY;
    return readMediaFromStream(asset, stream.get());
}

}  // namespace

KovResult SpriteAssetNode::loadMediaFromStorage() {
    spriteEnsureMemory(kMemoryForMedia);
    if (const std::optional<std::string> linked = linkedMediaPath(icon_, caps())) {
        return mediaLinkIsAddress(*linked) ? readMediaFromUrl(asset(), *linked)
                                           : readMediaFromFile(asset(), *linked);
    }
    const RecordId record = libResolvedIconMedia(icon_);
    if (!holdsSpriteMedia(record)) return kovLoadAssetMedia(asset(), {});
    Result<Bytes> bytes = rmCopyRecord(record);
    if (!bytes) return kovErrorToResult(bytes.error());
    return kovLoadAssetMedia(asset(), *bytes);
}

KovResult SpriteAssetNode::storeMedia() {
    // A number that names no sprite media is none of the icon's: its media go into a record of their own.
    if (const RecordId named = iconContentRecord(icon_); named && !holdsSpriteMedia(named))
        iconSetInfo(icon_, sel::kContentRecordNumber, 0);
    const bool isNew = !iconContentRecord(icon_);
    const RecordId record = iconNewContentRecord(icon_);
    if (!record) return KOV_E_TOO_MANY_RECORDS;
    Result<Bytes, KovResult> bytes = kovSaveAssetMedia(asset());
    // Media that come to nothing get no record of their own; a record the icon had takes the nothing, so
    // that the media it held do not come back.
    if (isNew && (!bytes || bytes->empty())) iconDeleteContentRecord(icon_);
    if (!bytes) return bytes.error();
    if (isNew && bytes->empty()) return KOV_OK;
    if (const Error error = rmPutRecord(record, RecordType::SpriteMedia, std::move(*bytes)); failed(error)) {
        if (isNew) iconDeleteContentRecord(icon_);
        return kovErrorToResult(error);
    }
    iconChanged(icon_);
    return KOV_OK;
}

KovResult spriteGetAsset(IconId icon, SpriteNewMedia why, SpriteAssetNode** out) {
    *out = spriteTableFind(icon);
    if (*out) return KOV_OK;
    if (iconPropGetString(icon, PropertyTag::SpriteType).empty()) return KOV_E_WRONG_STATE;
    const AssetType* type = spriteTypeOf(icon);
    if (!type) return KOV_E_TYPE_NOT_REGISTERED;
    auto node = std::make_unique<SpriteAssetNode>(icon);
    SpriteAssetNode* made = node.get();
    table.insert(placeOf(icon), std::move(node));
    const KovResult result = setup(*made, *type, why);
    if (result != KOV_OK) {
        letGo([made](const SpriteAssetNode& node) { return &node == made; });
        return result;
    }
    *out = made;
    return KOV_OK;
}

const AssetType* spriteTypeOf(IconId icon) {
    const std::string name = iconPropGetString(icon, PropertyTag::SpriteType);
    return zorbAssetRegFindName(std::string_view(name).substr(0, strIdentifierLength(name)));
}

SpriteAssetNode* spriteTableFind(IconId icon) {
    const auto at = findEntry(icon);
    return at == table.end() ? nullptr : at->get();
}

size_t spriteTableCount() { return table.size(); }

std::vector<SpriteAssetNode*> spriteTableNodes() {
    std::vector<SpriteAssetNode*> nodes;
    for (const std::unique_ptr<SpriteAssetNode>& node : table) nodes.push_back(node.get());
    return nodes;
}

IconId spriteIconOfAsset(const KovAsset* asset) {
    for (const std::unique_ptr<SpriteAssetNode>& node : table)
        if (asset && node->asset() == asset) return node->icon();
    return {};
}

SpriteAssetNode* spriteNodeOfInstance(const void* sprite) {
    for (const std::unique_ptr<SpriteAssetNode>& node : table)
        if (sprite && node->madeSprite(sprite)) return node.get();
    return nullptr;
}

std::optional<std::string> spriteDisplayName(IconId icon) {
    const AssetType* type = spriteTypeOf(icon);
    if (!type || type->displayName.empty()) return std::nullopt;
    return type->displayName;
}

Cursor spriteDragCursor(IconId icon) {
    const AssetType* type = spriteTypeOf(icon);
    return type ? type->dragCursor : Cursor();
}

bool spriteTypeCaps(IconId icon) {
    const AssetType* type = spriteTypeOf(icon);
    return type && zorbAssetRegCaps(type->symbol);
}

bool spriteIsNew(IconId icon) { return !iconGetInfo(icon, sel::kSpriteAssetCreated); }

std::vector<SpriteStoreFailure> spriteSaveAll() {
    std::vector<SpriteStoreFailure> failures;
    const std::vector<IconId> icons = loadedIcons();
    for (auto icon = icons.rbegin(); icon != icons.rend(); ++icon) {
        SpriteAssetNode* node = spriteTableFind(*icon);
        if (!node) continue;
        KovResult result = node->saveMedia();
        if (const KovResult props = node->saveProps(); result == KOV_OK) result = props;
        if (result != KOV_OK) failures.push_back({*icon, result});
    }
    return failures;
}

void spriteReleaseAll() {
    while (!table.empty())
        letGo([last = table.back().get()](const SpriteAssetNode& node) { return &node == last; });
}

void spriteReleaseStored() {
    std::vector<IconId> kept;
    for (const SpriteStoreFailure& failure : spriteSaveAll()) kept.push_back(failure.icon);
    letGo([&kept](const SpriteAssetNode& node) {
        return !inUseBesideItsSprites(node) && std::ranges::find(kept, node.icon()) == kept.end();
    });
}

void spriteReleaseFile(FileIndex file) {
    letGo([file](const SpriteAssetNode& node) { return node.icon().file() == file; });
}

void spriteReleaseIcons(std::span<const IconId> icons) {
    const std::vector<IconId> chosen(icons.begin(), icons.end());
    letGo([&chosen](const SpriteAssetNode& node) {
        return std::ranges::find(chosen, node.icon()) != chosen.end();
    });
}

void spriteDropUnused() {
    for (const IconId icon : loadedIcons()) {
        SpriteAssetNode* node = spriteTableFind(icon);
        if (!node || node->uses() != 0 || node->saveMedia() != KOV_OK || node->saveProps() != KOV_OK)
            continue;
        letGo([node](const SpriteAssetNode& each) { return &each == node; });
    }
}

uint32_t spriteCacheTotal() { return cache.total; }

uint32_t spritePurgeableTotal() { return cache.purgeable(); }

std::optional<uint32_t> spriteCacheAge() { return cache.age(); }

uint32_t spriteCachePurge(uint32_t bytes) {
    uint32_t freed = 0;
    while (freed < bytes && cache.tail) {
        SpriteAssetNode& node = *cache.tail;
        const uint32_t size = node.mediaSize();
        node.freeMedia();
        if (cache.tail == &node) cache.unlink(node);
        freed += size;
    }
    return freed;
}

void spriteEnsureMemory(int64_t bytes) {
    while (memAvailable() < bytes) {
        if (spriteCachePurge(uint32_t(std::min<int64_t>(bytes - memAvailable(), UINT32_MAX))) == 0) return;
    }
}

}  // namespace loom
