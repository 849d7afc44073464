// KovAssetMediaLink: whether an asset's icon takes its media from a linked file or address, and a stream
// over a linked address for the asset to read.
#include "components/assets/asset_media_link.h"

#include "components/assets/asset_callback.h"
#include "components/assets/zorb_asset.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/media/media_link.h"
#include "components/services/download_stream.h"
#include "core/files/file_ref_disk.h"
#include "core/files/host.h"
#include "lang/code/source_text.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_properties.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

constexpr int kOperation5 = 5;

constexpr size_t kCopiedTextSize = 260;

// A file specification may be the plug-in's own: its operations are called only where its method table
// can be read.

/// The text of a plug-in's file specification; none when it does not give one that fits `size`.
std::optional<std::string> fileSpecText(KovFileSpec* spec, size_t size) {
    const auto textLength = KOV_MODULE_METHOD(spec, KovFileSpecVtbl, TextLength);
    const auto getText = KOV_MODULE_METHOD(spec, KovFileSpecVtbl, GetText);
    if (!textLength || !getText) return std::nullopt;
    const int32_t length = kovCallPlugin([&] { return textLength(spec); });
    if (length < 0 || size_t(length) >= size) return std::nullopt;
    std::string text(size, '\0');
    if (kovCallPlugin([&] { return getText(spec, text.data(), int32_t(size)); }) != KOV_OK)
        return std::nullopt;
    text.resize(std::string_view(text.c_str()).size());
    return text;
}

KovResult setFileSpecText(KovFileSpec* spec, const std::string& text, int32_t kind) {
    const auto setText = KOV_MODULE_METHOD(spec, KovFileSpecVtbl, SetText);
    if (!setText) return KOV_E_BAD_ARGUMENT;
    return kovCallPlugin([&] { return setText(spec, text.c_str(), kind, 0, 0); });
}

KovResult copyFileSpec(KovAssetMediaLink*, KovFileSpec* from, intptr_t, KovFileSpec* to) noexcept {
    if (!from || !to) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_BAD_ARGUMENT, [&] {
        const std::optional<std::string> text = fileSpecText(from, kCopiedTextSize);
        return text ? setFileSpecText(to, *text, KOV_FILE_SPEC_PATH) : KOV_E_BAD_ARGUMENT;
    });
}

/// A path inside the course's folder is kept relative to it, so that the course can move with its media;
/// an untitled course has no folder yet, and an address stays as it is.
std::string linkedFileText(const ZorbAsset& owner, const std::string& text) {
    const std::optional<FileRef> course = currentCourseFileRef();
    if (text.empty() || !course || fileIsUntitled(owner.icon().file()) || mediaLinkIsAddress(text) ||
        MediaLink(owner.icon(), PropertyTag::MediaFile).isUrl())
        return text;
    FileRef file = fileRefFromPath(text);
    fileRefMakeRelative(file, *course);
    return fileRefGetPath(file);
}

/// The stored expression of a media link and its dependency list, to put back when a new one fails.
struct KeptLink {
    IconId icon;
    PropertyTag tag;
    Bytes code = iconPropGet(icon, tag);
    Bytes dependencies = iconPropGet(icon, dependencyTagOf(tag));

    void restore() const {
        const auto put = [&](PropertyTag at, const Bytes& bytes) {
            static_cast<void>(bytes.empty() ? iconPropDelete(icon, at) : iconPropSet(icon, at, bytes));
        };
        put(tag, code);
        put(dependencyTagOf(tag), dependencies);
    }
};

/// Stores the file as the icon's media link. The icon is marked linked while the link is stored, and
/// unless it was linked before, it is taken off again; a failure leaves the mark as it was. A linked icon
/// reads its media from the new file at once; when they cannot be read there, the icon keeps the link it
/// had, so that it does not name a file whose media it does not show.
KovResult setLinkedFile(KovAssetMediaLink* self, KovFileSpec* fileSpec) noexcept {
    if (!fileSpec) return KOV_E_BAD_ARGUMENT;
    return withAssetOwner(self, [&](ZorbAsset& owner) {
        const IconId icon = owner.icon();
        MediaLink link(icon, PropertyTag::MediaFile);
        const AssetIconEdit edit(icon, link.tag(), link.icon());
        const bool wasLinked = iconHasMediaLink(icon);
        if (failed(iconSetMediaLinked(icon, true))) return KOV_E_OUT_OF_MEMORY;
        const auto restore = [&](KovResult failure) {
            static_cast<void>(iconSetMediaLinked(icon, wasLinked));
            return failure;
        };
        const std::optional<std::string> text = fileSpecText(fileSpec, KOV_FILE_SPEC_MAX_TEXT);
        if (!text) return restore(KOV_E_BAD_ARGUMENT);
        const KeptLink kept{link.icon(), link.tag()};
        if (failed(link.storeText(exprQuoteString(linkedFileText(owner, *text))))) {
            kept.restore();
            return restore(KOV_E_BAD_ARGUMENT);
        }
        if (!wasLinked) return restore(KOV_OK);
        const KovResult reloaded = owner.reloadMedia();
        if (reloaded != KOV_OK) kept.restore();
        return reloaded;
    });
}

KovResult getLinkedFile(KovAssetMediaLink* self, KovFileSpec* fileSpec) noexcept {
    if (!fileSpec) return KOV_E_BAD_ARGUMENT;
    return withAssetOwner(self, [&](ZorbAsset& owner) {
        const MediaLink link(owner.icon(), PropertyTag::MediaFile);
        const std::optional<std::string> path = link.pathText();
        if (!path || path->empty()) return KOV_E_BAD_ARGUMENT;
        // An address, as a path, is never set longer than a file specification holds.
        if (link.isUrl())
            return path->size() < KOV_FILE_SPEC_MAX_TEXT ? setFileSpecText(fileSpec, *path, KOV_FILE_SPEC_URL)
                                                         : KOV_E_BAD_ARGUMENT;
        FileRef file = fileRefFromPath(mlinkNormalizePath(*path));
        if (!fileIsUntitled(owner.icon().file())) fileRefResolveAgainstDefault(file);
        std::string full = fileRefGetAbsolutePath(file);
        if (full.size() >= KOV_FILE_SPEC_MAX_TEXT) return KOV_E_BAD_ARGUMENT;
        return setFileSpecText(fileSpec, full, KOV_FILE_SPEC_PATH);
    });
}

KovResult callOperation5(KovAssetMediaLink*, KovUnknown* object, intptr_t value) noexcept {
    // The object is the plug-in's: an operation is called only where its method table can be read.
    using Call = KovResult (*)(KovUnknown*, intptr_t);
    const Call operation = kovModuleSlot<Call>(object, kOperation5);
    if (!operation) return KOV_E_BAD_ARGUMENT;
    // What a host function that the object calls meanwhile holds is raised again once the plug-in's own
    // call into the host returns.
    return kovShield(KOV_E_BAD_ARGUMENT,
                     [&] { return kovCallPlugin([&] { return operation(object, value); }); });
}

/// Taken off its link, the asset first reads its media once more from there, to keep them: they are the
/// icon's own from then on, and are stored with it.
KovResult setLinked(KovAssetMediaLink* self, int32_t flag) noexcept {
    return withAssetOwner(self, [&](ZorbAsset& owner) {
        const AssetIconEdit edit(owner.icon(), PropertyTag::MediaFile);
        const bool unlinking = iconHasMediaLink(owner.icon()) && !flag;
        if (unlinking)
            if (const KovResult reloaded = owner.reloadMedia(); reloaded != KOV_OK) return reloaded;
        if (failed(iconSetMediaLinked(owner.icon(), flag != 0))) return KOV_E_OUT_OF_MEMORY;
        if (unlinking) owner.changed(KOV_ASSET_CHANGED_MEDIA);
        return KOV_OK;
    });
}

KovResult isLinked(KovAssetMediaLink* self) noexcept {
    return withAssetOwner(self, [](ZorbAsset& owner) { return iconHasMediaLink(owner.icon()) ? 1 : 0; });
}

/// The stream goes to the plug-in only where its out argument can take it; else the stream is let go.
KovResult openLinkedStream(KovAssetMediaLink* self, KovStream** out) noexcept {
    if (!out || !writeModuleOut(out, static_cast<KovStream*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    return withAssetOwner(self, [&](ZorbAsset& owner) {
        const MediaLink link(owner.icon(), PropertyTag::MediaFile);
        const std::optional<std::string> path = link.pathText();
        if ((owner.caps() & KOV_SPRITE_CAP_NO_LINKED_MEDIA) || !iconHasMediaLink(owner.icon()) || !path ||
            !link.isUrl())
            return KOV_E_BAD_ARGUMENT;
        KovPtr<KovStream> stream;
        if (const KovResult opened =
                urlOpenStream(path->c_str(), reinterpret_cast<KovStream**>(stream.out()));
            opened != KOV_OK)
            return opened;
        if (!writeModuleOut(out, stream.get())) return KOV_E_BAD_ARGUMENT;
        (void)stream.release();
        return KOV_OK;
    });
}

KovResult reserved10(KovAssetMediaLink*, intptr_t, intptr_t, intptr_t, intptr_t) noexcept { return KOV_OK; }

KovResult setFlag14(KovAssetMediaLink* self, int32_t flag) noexcept {
    return withAssetOwner(self, [&](ZorbAsset& owner) {
        owner.setRuntimeFlag(flag != 0);
        return KOV_OK;
    });
}

KovResult getFlag14(KovAssetMediaLink* self) noexcept {
    return withAssetOwner(
        self, [](ZorbAsset& owner) { return owner.caps() & KOV_SPRITE_CAP_RUNTIME_FLAG ? 1 : 0; });
}

constexpr KovAssetMediaLinkVtbl kLinkMethods = {KOV_HOST_UNKNOWN(KovAssetMediaLink),
                                                copyFileSpec,
                                                setLinkedFile,
                                                getLinkedFile,
                                                callOperation5,
                                                setLinked,
                                                isLinked,
                                                openLinkedStream,
                                                reserved10,
                                                setFlag14,
                                                getFlag14};

}  // namespace

KovResult makeAssetMediaLinkInterface(KovInstance* instance, void** out) noexcept {
    return makeHostInterface<kLinkMethods>(instance, out);
}

}  // namespace loom
