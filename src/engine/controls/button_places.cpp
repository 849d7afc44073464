/*
 * Reads and writes the place and the label that an icon stores for its Continue button. A place
 * comes from the stored rectangle, else from a stored corner, else from the last place used, and
 * only this last kind is stored at once. Labels are kept with a mark for their platform, which
 * decides whether they are translated on reading.
 */
#include "engine/controls/button_places.h"

#include "buttons/button_drawing.h"
#include "buttons/button_links.h"
#include "core/rectangles.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/responses/response_areas.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_walk.h"
#include "text/fonts/character_map.h"

namespace loom {
namespace {

constexpr Point kFirstCorner{4, 24};

// Shared by the icons of all files, and set by exContinuePlaceStore alone.
std::optional<Rect> lastPlace;

Rect fitted(IconId icon, const Rect& place) {
    return buttonFitArea(buttonFileDefault(icon.file()), exContinueLabel(icon.file()), place);
}

}  // namespace

std::string exContinueLabel(FileIndex file) { return exButtonLabelText(topIcon(file)); }

Rect exContinuePlace(IconId icon) {
    const Rect window = Rect::at({}, simContentSize());
    if (const std::optional<Rect> place = iconPropGetRect(icon, PropertyTag::ButtonPlace))
        return fitted(icon, *place);
    if (const std::optional<Point> corner = iconPropGetPoint(icon, PropertyTag::ButtonPlace)) {
        // With only a corner stored, the size is worked out and the button is moved into the
        // window. The result is not written back.
        return rectKeepInside(fitted(icon, Rect::at(*corner, {})), window);
    }
    // A last place that sticks out of the window is not followed; the button then starts from the
    // fixed first corner.
    const Point corner = lastPlace && window.contains(*lastPlace) ? lastPlace->topLeft() : kFirstCorner;
    const Rect place = exFreeButtonPlace(icon, fitted(icon, Rect::at(corner, {})));
    exContinuePlaceStore(icon, place);
    return place;
}

void exContinuePlaceStore(IconId icon, const Rect& place) {
    // A place that could not be stored does not become the start for the next button.
    if (!failed(iconPropSetRect(icon, PropertyTag::ButtonPlace, place))) lastPlace = place;
}

void exContinuePlacesInflate(FileIndex file, int by) {
    for (const IconId icon : iconsOfFile(file)) {
        const std::optional<Rect> place = iconPropGetRect(icon, PropertyTag::ButtonPlace);
        // Goes through the store, so lastPlace ends as the last one inflated. With `by` at 0 the
        // buttons are only refreshed, and icons without a place are passed over.
        if (place && by != 0) exContinuePlaceStore(icon, place->inflated(by));
        if (place) exButtonRefresh(icon, ObjectNumber::ContinueButton);
    }
}

std::string exButtonLabelText(IconId icon) {
    std::string text = iconPropGetString(icon, PropertyTag::ButtonLabel);
    const auto platform = TextPlatform(ByteReader(iconPropView(icon, PropertyTag::ButtonLabelPlatform)).u8());
    IconCharacterMap* map = activeCharacterMap();
    if (platform == TextPlatform::Other && map && map->appliesTo(IconCharacterMap::Use::Titles))
        map->translate(text);
    return text;
}

Error exButtonSetLabel(IconId icon, std::string_view text, std::optional<TextPlatform> platform) {
    // Unmarked text is marked as `Own` only if a character map is active and it has high
    // characters; otherwise a zero is stored. exButtonLabelText translates just what is marked
    // `Other`.
    if (!platform && activeCharacterMap() && textHasHighChars(text)) platform = TextPlatform::Own;
    if (const Error error = iconPropSetString(icon, PropertyTag::ButtonLabel, text); failed(error))
        return error;
    return iconPropSet(icon, PropertyTag::ButtonLabelPlatform, Bytes{platform ? raw(*platform) : uint8_t()});
}

}  // namespace loom
