#include "dialogs/export/media_packaging.h"

#include "components/media/media_element.h"
#include "components/media/media_ref.h"
#include "components/media/media_sprites.h"
#include "displayedit/session/display_storing.h"
#include "engine/sound/sound_source.h"
#include "graphics/picture/pig_copy.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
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
    const Result<StoredSound> sound = exSoundOfIcon(icon);
    if (!sound) return sound.error();
    if (const Error error = iconStoreSound(icon, *sound); failed(error)) return error;
    return iconSetMediaLinked(icon, false);
}

Error importMediaOf(IconId icon) {
    switch (iconType(icon)) {
    case IconType::Display: return iconHasContentRecord(icon) ? importPicture(icon) : Error::None;
    case IconType::Sound: return importSound(icon);
    default: return Error::None;
    }
}

class MediaImporter : public PackagedMediaHost {
    MergeFailure importLinkedMedia(FileIndex file) override {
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
