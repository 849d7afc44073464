#include "dialogs/import/button_sound_import.h"

#include "components/media/media_ref.h"
#include "dialogs/import/import_dialog.h"
#include "media/sound/stored_sound.h"

namespace loom {

Result<ButtonSound> impButtonSound(FileIndex file) {
    const std::optional<ImportChoice> choice = impRunDialog(ImportKind::Sound, false, /*offerLink=*/false);
    if (!choice || choice->files.empty()) return Error::SaveCancelled;
    // A sound of a plug-in's format is kept as the viewer services play it.
    const Result<Bytes> bytes = mediaRefTemporary(choice->files.front())->playingMedia();
    if (!bytes) return bytes.error();
    const Result<StoredSound> sound = storedSoundFromFile(*bytes);
    if (!sound) return sound.error();
    return buttonSoundMake(file, *sound);
}

}  // namespace loom
