#include "dialogs/export/media_packaging.h"

#include "components/core/kov_result.h"
#include "components/media/media_element.h"
#include "components/media/media_link.h"
#include "components/media/media_ref.h"
#include "components/media/media_sprites.h"
#include "components/sprites/sprite_assets.h"
#include "displayedit/session/display_storing.h"
#include "engine/sound/sound_import.h"
#include "engine/sound/sound_source.h"
#include "graphics/picture/pig_copy.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "media/import/picture_import.h"
#include "media/movies/packaged_movies.h"
#include "media/sound/stored_sound.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/packaging/host.h"
#include "storage/records/records.h"

namespace loom {
namespace {

/// Copies a picture, with imported data in place of each linked file that a sprite of it shows.
class ImportingCopier : public PigCopier {
public:
    explicit ImportingCopier(IconId icon) : PigCopier(icon.file(), icon.file()), icon_(icon) {}

    Error error = Error::None;
    bool changed = false;

private:
    PigError onEmbedded(const PigEmbedded& embedded) override {
        if (embedded.kind != PigOpcode::Sprite) return PigCopier::onEmbedded(embedded);
        Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon_, embedded.crop);
        if (!element || !element->isLinked()) return PigCopier::onEmbedded(embedded);
        // A file of the program's own pictures that no longer holds one, or an address that sends none,
        // would come in as bytes that draw nothing; what a plug-in reads is its plug-in's to judge.
        if (const std::optional<FileRef> file = element->ref()->file();
            file && impIsPictureExtension(*file)) {
            const Result<Bytes> bytes = mediaFileBytes(*file);
            if (!bytes) return fail(bytes.error());
            if (const Result<Size> checked = impCheckPictureBytes(*bytes); !checked)
                return fail(checked.error());
        }
        Result<std::unique_ptr<MediaRef>> imported = mediaRefFromFile(*element->ref(), icon_);
        if (!imported) return fail(imported.error());
        element->setRef(std::move(*imported));
        const Result<Bytes> stored = element->write();
        if (!stored) return fail(stored.error());
        changed = true;
        PigEmbedded inside = embedded;
        inside.data = *stored;
        return PigCopier::onEmbedded(inside);
    }

    PigError fail(Error why) {
        error = why;
        return PigError::Damaged;
    }

    IconId icon_;
};

Error importPicture(IconId icon) {
    const Result<Bytes> picture = rmCopyRecord(iconContentRecord(icon));
    if (!picture) return Error::None;
    ImportingCopier copier(icon);
    const PigResult<Bytes> copied = copier.copy(*picture);
    if (failed(copier.error)) return copier.error;
    if (!copied) return Error::DamagedFile;
    if (!copier.changed) return Error::None;
    return dispEditStore(icon, *copied) ? Error::None : Error::OutOfMemory;
}

/// A path that is a plain string names one file; one that is computed may name another on each run, so
/// that sound stays linked.
bool soundPathIsFixed(IconId icon) {
    const Result<CompiledCode> code = iconPropCode(icon, exSoundPathTag(icon));
    return code && exprIsSingleString(*code);
}

/// A Sound icon linked to a file gets the file's sound in records of its own, and keeps its path.
Error importSound(IconId icon) {
    if (!exSoundIsLinked(icon) || !soundPathIsFixed(icon)) return Error::None;
    const std::optional<FileRef> file = MediaLink(icon, exSoundPathTag(icon)).file();
    if (!file) return Error::FileNotFound;
    return exSoundImport(icon, *file, /*link=*/false);
}

/// A Sprite icon's media are kept in its plug-in's own form: the plug-in reads them from the linked file
/// once more, and they are stored as the icon's own. A calculated name and an address stay linked.
Error importSprite(IconId icon) {
    const MediaLink link(icon, PropertyTag::MediaFile);
    const std::optional<std::string> path = link.pathText();
    if (!link.isFixedName() || !path || path->empty() || mediaLinkIsAddress(*path)) return Error::None;
    SpriteAssetNode* node = nullptr;
    KovResult result = spriteGetAsset(icon, SpriteNewMedia::Engine, &node);
    if (result == KOV_OK && (node->caps() & KOV_SPRITE_CAP_NO_LINKED_MEDIA)) return Error::None;
    if (result == KOV_OK) result = node->reloadMedia();
    if (result != KOV_OK) return kovResultToError(result);
    if (const Error error = iconSetMediaLinked(icon, false); failed(error)) return error;
    node->changed(KOV_ASSET_CHANGED_MEDIA);
    return kovResultToError(node->saveMedia());
}

/// A driver plays its movie from a file, which goes inside whole; a calculated name stays linked.
Error importMovie(IconId icon) {
    if (!iconPropHas(icon, PropertyTag::ExternalMovie) ||
        !MediaLink(icon, PropertyTag::MediaFile).isFixedName())
        return Error::None;
    return xmoStoreMovieInside(icon);
}

Error importMediaOf(IconId icon) {
    switch (iconType(icon)) {
    case IconType::Display:
    case IconType::Interaction: return iconHasContentRecord(icon) ? importPicture(icon) : Error::None;
    case IconType::Sound: return importSound(icon);
    case IconType::Sprite: return importSprite(icon);
    case IconType::Movie: return importMovie(icon);
    default: return Error::None;
    }
}

class MediaImporter : public PackagedMediaHost {
    MergeFailure importLinkedMedia(FileIndex file) override {
        // The assets made to read sprites' media go before the copy closes, which tells nobody.
        const struct SpritesReleased {
            FileIndex file;
            ~SpritesReleased() { spriteReleaseFile(file); }
        } released{file};
        std::vector<IconId> icons = iconSubtree(topIcon(file));
        std::ranges::copy(iconChildren(libraryRoot(file)), std::back_inserter(icons));
        for (const IconId icon : icons) {
            if (iconLinkIndex(icon) || !iconPropHas(icon, PropertyTag::MediaLinked)) continue;
            if (const Error error = importMediaOf(icon); failed(error)) return {error, icon};
        }
        return {};
    }
} importer;

}  // namespace

void mediaPackagingInit() { setPackagedMediaHost(&importer); }
void mediaPackagingTerm() { setPackagedMediaHost(nullptr); }

}  // namespace loom
