/*
 * Finds where an icon's sound is kept and reads it: through the media element in its sound
 * information, from a linked file or from the icon's own records. Each public function first
 * resolves the icon with libResolveIcon and works on that owner, so the icon read may differ from
 * the one passed in. An element is looked for first; without one, the path tag that exSoundPathTag
 * picks leads to the file. Nothing is cached here.
 */
#include "engine/sound/sound_source.h"

#include "engine/kernel/icon_evaluation.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_properties.h"
#include "storage/libraries/link_resolve.h"

namespace loom {

namespace {

/// The sound that a file's bytes hold, or that the viewer services play of them.
Result<StoredSound> soundOfFile(const std::optional<FileRef>& file) {
    if (!file) return Error::FileNotFound;
    const Result<Bytes> bytes = mediaRefTemporary(*file)->playingMedia();
    if (!bytes) return bytes.error();
    return storedSoundFromFile(*bytes);
}

}  // namespace

std::optional<MediaElement> exSoundElement(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    if (!owner || !iconPropHas(owner, PropertyTag::SoundInfo)) return std::nullopt;
    MediaElement element(owner);
    // Callers use ref() without a test of their own, so an element that reads well but has no
    // reference counts as none.
    if (failed(element.read(iconPropView(owner, PropertyTag::SoundInfo))) || !element.ref())
        return std::nullopt;
    return element;
}

PropertyTag exSoundPathTag(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    if (const std::optional<MediaElement> element = exSoundElement(owner);
        element && element->ref()->link().exists()) {
        return element->ref()->tag();
    }
    for (PropertyTag tag = PropertyTag::MediaFile; isMediaFileTag(tag); tag = tag + 1) {
        if (owner && iconPropHas(owner, tag)) return tag;
    }
    return PropertyTag::MediaFile;
}

std::string exSoundPath(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    if (!owner) return {};
    const std::optional<Evaluation> evaluation = exEvalIconExpr(owner, exSoundPathTag(owner));
    if (!evaluation || evaluation->error != ExprError::None) return {};
    return valueToText(evaluation->value);
}

bool exSoundIsLinked(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    // exSoundPathTag answers MediaFile even for an icon that holds no path, so the tag has to be
    // looked up again.
    return owner && iconHasMediaLink(owner) && iconPropHas(owner, exSoundPathTag(owner));
}

Result<StoredSound> exSoundOfIcon(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    if (!owner) return Error::LibraryNotFound;
    if (const std::optional<MediaElement> element = exSoundElement(owner)) {
        const Result<Bytes> bytes = element->ref()->playingMedia();
        if (!bytes) return bytes.error();
        return storedSoundFromFile(*bytes);
    }
    // An icon only marked as linked, as a new one is, names no file: its own sound is all it may have.
    if (!exSoundIsLinked(owner)) return iconStoredSound(owner);
    return soundOfFile(MediaLink(owner, exSoundPathTag(owner)).file());
}

std::optional<SoundHeader> exSoundHeaderOfIcon(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    // With neither a link nor sound information the header alone is enough; any other icon has its
    // whole sound read for it.
    if (owner && !iconHasMediaLink(owner) && !iconPropHas(owner, PropertyTag::SoundInfo))
        return iconSoundHeader(owner);
    const Result<StoredSound> sound = exSoundOfIcon(icon);
    return sound ? std::optional(sound->header) : std::nullopt;
}

}  // namespace loom
