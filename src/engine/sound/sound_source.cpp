#include "engine/sound/sound_source.h"

#include "core/files/fs_file.h"
#include "engine/kernel/icon_evaluation.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_properties.h"
#include "storage/libraries/link_resolve.h"

namespace loom {

PropertyTag exSoundPathTag(IconId icon) {
    const IconId owner = libResolveIcon(icon);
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
    return owner && iconHasMediaLink(owner) && iconPropHas(owner, exSoundPathTag(owner));
}

Result<StoredSound> exSoundOfIcon(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    if (!owner) return Error::LibraryNotFound;
    if (!iconHasMediaLink(owner)) return iconStoredSound(owner);
    const std::string path = exSoundPath(owner);
    if (path.empty()) return Error::FileNotFound;
    const Result<Bytes> file = fsReadFile(fileRefFromPath(path));
    if (!file) return file.error();
    return storedSoundFromFile(*file);
}

std::optional<SoundHeader> exSoundHeaderOfIcon(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    if (owner && !iconHasMediaLink(owner)) return iconSoundHeader(owner);
    const Result<StoredSound> sound = exSoundOfIcon(icon);
    return sound ? std::optional(sound->header) : std::nullopt;
}

}  // namespace loom
