#include "dialogs/export/display_linking.h"

#include "components/media/media_element.h"
#include "components/media/media_ref.h"
#include "core/files/host.h"
#include "displayedit/session/display_storing.h"
#include "graphics/picture/pig_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

class LinkingCopier : public PigCopier {
public:
    LinkingCopier(IconId icon, const std::vector<std::optional<ExportedBitmap>>& exported)
        : PigCopier(icon.file(), icon.file()), icon_(icon), exported_(exported) {}

    Error error = Error::None;

private:
    PigError onBitmap(const PigBitmapHead& head) override {
        const size_t index = next_++;
        if (index >= exported_.size() || !exported_[index]) return PigCopier::onBitmap(head);
        const Result<Bytes> stored = linkedElement(*exported_[index]);
        if (!stored) {
            error = stored.error();
            return PigError::Damaged;
        }
        return PigCopier::onEmbedded(
            PigEmbedded{.kind = PigOpcode::Sprite, .rect = head.destination, .data = *stored});
    }

    Result<Bytes> linkedElement(const ExportedBitmap& bitmap) const {
        FileRef named = bitmap.file;
        // The file is named from the course's folder, or whole while the course has none of its own.
        if (const std::optional<FileRef> course = currentCourseFileRef();
            course && !fileIsUntitled(icon_.file()))
            fileRefMakeRelative(named, *course);
        MediaElement element(icon_);
        element.fit = MediaFit::Scaled;
        element.crop = bitmap.crop;
        if (const Error failure = element.loadFile(named, false); failed(failure)) return failure;
        Result<Bytes> stored = element.write();
        if (!stored) static_cast<void>(element.ref()->deleteStored());
        return stored;
    }

    IconId icon_;
    const std::vector<std::optional<ExportedBitmap>>& exported_;
    size_t next_ = 0;
};

}  // namespace

Error expLinkDisplay(IconId icon, ByteView picture,
                     const std::vector<std::optional<ExportedBitmap>>& exported) {
    LinkingCopier copier(icon, exported);
    const PigResult<Bytes> linked = copier.copy(picture);
    if (failed(copier.error)) return copier.error;
    if (!linked) return Error::MissingRecord;
    if (!dispEditStore(icon, *linked)) return Error::OutOfMemory;
    if (const Error error = iconSetMediaLinked(icon, true); failed(error)) return error;
    iconChanged(icon);
    return Error::None;
}

}  // namespace loom
