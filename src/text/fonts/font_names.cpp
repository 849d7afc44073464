/*
 * Keeps one table of faces, where an id is the position plus one. Finding a face or asking for its
 * name can derive a missing name through the font map and store it, so even lookups change the
 * table. `fontNamesWrite` saves the faces in table order, and `fontNameFromSection` turns a saved
 * position into an id of this table, which may be another number.
 */
#include "text/fonts/font_names.h"

#include "core/text/strings.h"
#include "text/fonts/font_map.h"

namespace loom {
namespace {

constexpr size_t kMaxFaces = 32767;

// The older form of the section has no marker, a short header, and entries without flags.
constexpr uint16_t kSectionMarker = 0xFFFF;
constexpr uint16_t kSectionVersion = 1;
constexpr size_t kHeaderSize = 128;
// The names and the flags take 2 * 32 + 2 = 66 bytes; zeros fill the rest.
constexpr size_t kEntrySize = 128;
constexpr size_t kOldHeaderSize = 4;
constexpr size_t kOldEntrySize = 2 * kFaceNameSize;
/// Behind the two names.
constexpr size_t kEntryFlagsOffset = 2 * kFaceNameSize;

struct Face {
    std::string otherName;
    std::string ownName;
    Flags<FontNameFlag> flags;

    std::string& name(TextPlatform platform) { return platform == TextPlatform::Own ? ownName : otherName; }
};

// Taking out a single face would shift the ids behind it. A `Face*` holds only until the next add,
// which may move the entries.
std::vector<Face> faces;

Face* faceOf(FontNameId id) {
    return id != FontNameId::None && raw(id) <= faces.size() ? &faces[raw(id) - 1] : nullptr;
}

FontNameFlag givenFor(TextPlatform platform) {
    return platform == TextPlatform::Own ? FontNameFlag::GivenForOwn : FontNameFlag::GivenForOther;
}

const std::string& derivedName(Face& face, TextPlatform platform) {
    const std::string& known = face.name(opposite(platform));
    // The map is asked only while the name is empty. The answer is stored, so a changed map shows
    // only after `fontNamesRemap`.
    if (face.name(platform).empty() && !known.empty()) {
        const MappedFont mapped = fontmap_apply(opposite(platform), known);
        face.name(platform) = mapped.face;
        face.flags.set(FontNameFlag::Derived);
        face.flags.set(FontNameFlag::MapsSizes, mapped.mapsSizes);
    }
    return face.name(platform);
}

std::optional<Face> readFace(ByteView section, uint16_t storedId) {
    ByteReader in(section);
    const uint16_t first = in.u16();
    // The older form starts with its count, so the marker in that place tells the two apart.
    const bool isOld = first != kSectionMarker;
    const uint16_t count = isOld ? first : in.skip(sizeof kSectionVersion).u16();
    const size_t entrySize = in.u16();
    // Id 0 must be refused before the seek, where `storedId - 1` would become a huge offset.
    if (storedId < 1 || storedId > count || entrySize != (isOld ? kOldEntrySize : kEntrySize))
        return std::nullopt;

    // Id 3 lies at 128 + 2 * 128 = 384, or at 4 + 2 * 64 = 132 in the older form.
    in.seek((isOld ? kOldHeaderSize : kHeaderSize) + (storedId - 1) * entrySize);
    Face face;
    face.otherName = strCopyN(in.fixedText(kFaceNameSize), kFaceNameSize);
    face.ownName = strCopyN(in.fixedText(kFaceNameSize), kFaceNameSize);
    if (!isOld) face.flags = Flags<FontNameFlag>::fromBits(in.u16());
    return in.ok() ? std::optional(face) : std::nullopt;
}

}  // namespace

FontNameId fontNameAdd(std::string_view name, TextPlatform platform) {
    if (name.empty() || faces.size() == kMaxFaces) return FontNameId::None;
    // Duplicates are not looked for here. Growing first makes the first id 1 and leaves 0 for
    // `None`.
    faces.emplace_back();
    const auto id = FontNameId(faces.size());
    fontNameSetName(id, platform, name, givenFor(platform));
    return id;
}

FontNameId fontNameFind(std::string_view name, TextPlatform platform) {
    const std::string wanted = strCopyN(name, kFaceNameSize);
    for (size_t index = 0; index < faces.size() && !wanted.empty(); ++index) {
        // Lets a face that was given only its other name be found by its own one. The reverse is
        // not derived, so a search on the other platform sees stored names only.
        derivedName(faces[index], TextPlatform::Own);
        if (strEqualNoCase(faces[index].name(platform), wanted)) return FontNameId(index + 1);
    }
    return FontNameId::None;
}

FontNameId fontNameFindOrAdd(std::string_view name, TextPlatform platform) {
    const FontNameId found = fontNameFind(name, platform);
    return found != FontNameId::None ? found : fontNameAdd(name, platform);
}

void fontNameSetName(FontNameId id, TextPlatform platform, std::string_view name, Flags<FontNameFlag> flags) {
    Face* face = faceOf(id);
    if (!face) return;
    face->name(platform) = strCopyN(name, kFaceNameSize);
    if (!flags.empty()) face->flags = flags;
}

std::string fontNameGet(FontNameId id, TextPlatform platform) {
    Face* face = faceOf(id);
    return face ? derivedName(*face, platform) : "";
}

std::string fontNameGetStored(FontNameId id, TextPlatform platform) {
    Face* face = faceOf(id);
    return face ? face->name(platform) : "";
}

Flags<FontNameFlag> fontNameFlags(FontNameId id) {
    Face* face = faceOf(id);
    if (!face) return {};
    // Deriving can change `Derived` and `MapsSizes`, so it comes before the flags are read.
    derivedName(*face, TextPlatform::Own);
    return face->flags;
}

void fontNamesRemap(TextPlatform kept) {
    for (Face& face : faces) {
        if (face.name(kept).empty()) {
            face.flags.clear(FontNameFlag::MapsSizes | FontNameFlag::Derived);
        } else {
            // The opposite name goes whether it was given or derived, and the map supplies it when
            // next wanted.
            face.name(opposite(kept)).clear();
            face.flags = givenFor(kept);
        }
    }
}

void fontNamesFree() { faces.clear(); }

void fontNamesWrite(ByteWriter& out) {
    const auto padFrom = [&](size_t start, size_t size) { out.zeros(start + size - out.position()); };

    const size_t header = out.position();
    out.u16(kSectionMarker).u16(kSectionVersion).u16(faces.size()).u16(kEntrySize);
    padFrom(header, kHeaderSize);
    for (Face& face : faces) {
        if (!face.flags.has(FontNameFlag::GivenForOther)) face.flags.set(FontNameFlag::GivenForOwn);
        const size_t entry = out.position();
        out.fixedText(face.otherName, kFaceNameSize)
            .fixedText(face.ownName, kFaceNameSize)
            .u16(face.flags.bits());
        padFrom(entry, kEntrySize);
    }
}

FontNameId fontNameFromSection(ByteView section, uint16_t storedId) {
    const std::optional<Face> stored = readFace(section, storedId);
    if (!stored) return FontNameId::None;
    if (stored->ownName.empty()) return fontNameFindOrAdd(stored->otherName, TextPlatform::Other);
    // A face known here keeps its names and flags; the stored ones are dropped.
    if (const FontNameId known = fontNameFind(stored->ownName); known != FontNameId::None) return known;

    const FontNameId added = fontNameAdd(stored->ownName);
    // An older entry has no flags, so the one from `fontNameAdd` stays. With a full table `added`
    // is `None`, and this does nothing.
    fontNameSetName(added, TextPlatform::Other, stored->otherName, stored->flags);
    return added;
}

void fontNamesSwap(Swapper& section) {
    // The marker reads the same in either byte order. The older form has just two words to swap,
    // its count and entry size.
    if (section.u16() != kSectionMarker) {
        section.shorts();
        return;
    }
    const uint16_t version = section.u16();
    const uint16_t count = section.u16();
    section.shorts();
    for (size_t index = 0; version >= kSectionVersion && index < count && section.ok(); ++index) {
        // The flags are the only word in an entry: the first lie at 128 + 64 = 192, the next at
        // 320.
        section.seek(kHeaderSize + index * kEntrySize + kEntryFlagsOffset).shorts();
    }
}

}  // namespace loom
