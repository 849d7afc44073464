#include "components/media/linked_media_tags.h"

#include <algorithm>

#include "components/media/media_element.h"
#include "components/media/media_ref.h"
#include "components/media/media_sprites.h"
#include "graphics/picture/pig_reader.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/records.h"

namespace loom {
namespace {

/// The links of the pictures that a display shows.
class ShownPictureLinks : public PigReader {
public:
    explicit ShownPictureLinks(IconId icon) : PigReader(icon.file()), icon_(icon) {}

    std::vector<PropertyTag> tags;

private:
    PigError onEmbedded(const PigEmbedded& embedded) override {
        if (embedded.kind != PigOpcode::Sprite) return PigError::None;
        const Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon_, embedded.crop);
        if (element && element->isLinked() && isMediaFileTag(element->ref()->tag()))
            tags.push_back(element->ref()->tag());
        return PigError::None;
    }

    IconId icon_;
};

}  // namespace

std::vector<PropertyTag> mediaLinkedFileTags(IconId icon) {
    const IconType type = iconType(icon);
    if (type != IconType::Display && type != IconType::Interaction) return iconMediaLinkTags(icon);
    if (!iconHasContentRecord(icon)) return {};
    const Result<Bytes> picture = rmCopyRecord(iconContentRecord(icon));
    if (!picture) return {};
    ShownPictureLinks links(icon);
    static_cast<void>(links.read(*picture));
    std::ranges::sort(links.tags);
    links.tags.erase(std::unique(links.tags.begin(), links.tags.end()), links.tags.end());
    return links.tags;
}

}  // namespace loom
