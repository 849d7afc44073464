/*
 * The kind is the first 16-bit word of the first header property long enough to hold one, else
 * None.
 */
#include "media/movies/movie_icons.h"

#include "storage/icons/icon_properties.h"

namespace loom {

MovieKind movIconKind(IconId icon) {
    for (const PropertyTag tag : {PropertyTag::InternalMovie, PropertyTag::ExternalMovie}) {
        ByteReader in(iconPropView(icon, tag));
        const uint16_t kind = in.u16();
        if (in.ok()) return MovieKind(kind);
    }
    return MovieKind::None;
}

}  // namespace loom
