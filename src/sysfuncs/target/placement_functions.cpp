// The stored place and size of an icon's display, and of a response's area. A size is a point to scripts.

#include "engine/controls/entry_fields.h"
#include "graphics/glyphs/glyphs.h"
#include "lang/functions/binding.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "sysfuncs/icons/icon_functions.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

// Bytes that a movie's size takes in its header: two 16-bit numbers, width and then height.
constexpr size_t kStoredSizeLength = 4;

bool isDisplay(IconId icon, SymbolId which) { return symbolIs(which, "display") && iconHasContent(icon); }
bool isClock(IconId icon, SymbolId which) {
    return symbolIs(which, "response") && iconIsResponse(icon, AttachKind::TimeLimit);
}

// Coordinates are kept as 16-bit numbers, so each must lie from -32768 to 32767; a larger one
// would change its value when narrowed.
bool isStorable(Point point) { return std::in_range<int16_t>(point.x) && std::in_range<int16_t>(point.y); }

std::optional<Point> storablePoint(const Value& value) {
    const std::optional<Point> point = pointValueGet(value);
    return point && isStorable(*point) ? point : std::nullopt;
}

// Announces the icon only once the property was written, so a failed write causes no refresh for a
// change that did not happen.
void announceUnlessFailed(IconId icon, Error error) {
    if (!failed(error)) iconChanged(icon);
}

// ---- Responses

/// From a clock's corner to the centre that is stored.
Point clockOffset() { return {symdimGlyphOffsetX(Glyph::Clock), symdimGlyphOffsetY(Glyph::Clock)}; }

// The rectangle of a text entry is a property of the parent icon, not of the response, and has a
// default until one is stored. Other kinds, a time limit among them, have no area, which is why a
// clock has a point but no size.
std::optional<Rect> responseArea(IconId response, SymbolId which) {
    if (!symbolIs(which, "response") || !iconIsResponse(response)) return std::nullopt;
    switch (iconAttachKind(response)) {
    case AttachKind::TextEntry:
        return iconPropGetRect(iconParent(response), PropertyTag::EntryFieldRect)
            .value_or(kFirstEntryFieldRect);
    case AttachKind::HotSpot:
    case AttachKind::TargetArea:
    case AttachKind::Button: return iconGetResponseRect(response);
    default: return std::nullopt;
    }
}

// The far corner needs its own test, since moving or resizing can push it out of range though the
// script's point is in it: an area 1000 wide moved to x 32000 would end at 33000, and is left
// where it was.
void setResponseArea(IconId response, const Rect& area) {
    if (!isStorable({area.right, area.bottom})) return;
    if (iconAttachKind(response) != AttachKind::TextEntry) return iconSetResponseRect(response, area);
    const IconId interaction = iconParent(response);
    // The interaction is announced, not the response, because it holds the changed property.
    announceUnlessFailed(interaction, iconPropSetRect(interaction, PropertyTag::EntryFieldRect, area));
}

// ---- Displays

Point displaySize(IconId icon) {
    if (iconType(icon) != IconType::Movie)
        return iconPropGetPoint(icon, PropertyTag::DisplaySize).value_or(Point());
    const Size size = sfMovieSize(icon);
    return {size.width, size.height};
}

// A sprite keeps its size as a property of its own. For other types the size is patched into the
// stored movie header, and the rest of the header is written back as read.
Error setDisplaySize(IconId icon, Point size) {
    if (iconType(icon) == IconType::Sprite) return iconPropSetPoint(icon, PropertyTag::DisplaySize, size);
    // The movie of a linked icon is its library icon's.
    const IconId movie = libResolveIcon(icon);
    Bytes header = iconPropGet(movie, PropertyTag::ExternalMovie);
    // An icon without a movie header, or with a short one, stops here; the copy below would
    // otherwise run past the end of the bytes.
    if (header.size() < kExternalMovieSizeOffset + kStoredSizeLength) return Error::WrongKind;
    std::ranges::copy(ByteWriter().i16(int16_t(size.x)).i16(int16_t(size.y)).view(),
                      header.begin() + kExternalMovieSizeOffset);
    const Error error = iconPropSet(movie, PropertyTag::ExternalMovie, header);
    // The callers announce `icon` themselves, so the library icon is announced here only when it
    // is a different one.
    if (!failed(error) && movie != icon) iconChanged(movie);
    return error;
}

// ---- The functions

Value getPoint(IconId icon, SymbolId which) {
    // A position that was never stored counts as the point 0, 0.
    const auto stored = [icon](PropertyTag tag) { return iconPropGetPoint(icon, tag).value_or(Point()); };
    if (isDisplay(icon, which)) return valueNewPoint(stored(PropertyTag::DisplayPosition));
    // Takes off the offset that `setPoint` adds, so a script reads back the corner it set. With an
    // offset of 16, 16, corner 100, 50 is stored as 116, 66.
    if (isClock(icon, which)) return valueNewPoint(stored(PropertyTag::ClockPosition) - clockOffset());
    const std::optional<Rect> area = responseArea(icon, which);
    return area ? valueNewPoint({area->left, area->top}) : Value();
}

// A value that is no point, or is out of range, changes nothing and reports nothing. The clock is
// tried before the response areas because `responseArea` gives nothing for it.
void setPoint(IconId icon, SymbolId which, const Value& value) {
    const std::optional<Point> point = storablePoint(value);
    if (!point) return;
    if (isDisplay(icon, which)) {
        announceUnlessFailed(icon, iconPropSetPoint(icon, PropertyTag::DisplayPosition, *point));
    } else if (isClock(icon, which)) {
        announceUnlessFailed(icon,
                             iconPropSetPoint(icon, PropertyTag::ClockPosition, *point + clockOffset()));
    } else if (const std::optional<Rect> area = responseArea(icon, which)) {
        setResponseArea(icon, area->movedTo(*point));
    }
}

Value getSize(IconId icon, SymbolId which) {
    if (isDisplay(icon, which)) return valueNewPoint(displaySize(icon));
    const std::optional<Rect> area = responseArea(icon, which);
    return area ? valueNewPoint({area->width(), area->height()}) : Value();
}

void setSize(IconId icon, SymbolId which, const Value& value) {
    const std::optional<Point> size = storablePoint(value);
    if (!size) return;
    if (isDisplay(icon, which)) {
        announceUnlessFailed(icon, setDisplaySize(icon, *size));
    } else if (const std::optional<Rect> area = responseArea(icon, which)) {
        // The top left corner stays: an area at 10, 20 given the size 100, 50 ends at 110, 70.
        setResponseArea(icon, {area->left, area->top, area->left + size->x, area->top + size->y});
    }
}

}  // namespace

void bindPlacementFunctions() {
    sysfnBind(SysFn::GetPostPoint, getPoint);
    sysfnBind(SysFn::SetPostPoint, setPoint);
    sysfnBind(SysFn::GetPostSize, getSize);
    sysfnBind(SysFn::SetPostSize, setSize);
}

}  // namespace loom
