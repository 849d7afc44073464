/*
 * Decides which font family stands for a requested face and describes the families that Qt
 * reports. familyFor tries the table of classic names first, then the installed faces, and last
 * falls back on the pitch and family bits. The installed faces are listed once and then shared by
 * the lookups, which compare names without regard to case.
 */
#include "platform/drawing/font_faces.h"

#include <QFontDatabase>
#include <algorithm>

#include "platform/qt/application.h"
#include "platform/qt/window_hosting.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kSans = "Liberation Sans";
constexpr std::string_view kSerif = "Liberation Serif";
constexpr std::string_view kMono = "Liberation Mono";

struct FaceAlias {
    std::string_view face;
    std::string_view family;
};

constexpr FaceAlias kClassicFaces[] = {
    {"Arial", kSans},
    {"Helv", kSans},
    {"Helvetica", kSans},
    {"Geneva", kSans},
    {"Chicago", kSans},
    {"MS Sans Serif", kSans},
    {"Microsoft Sans Serif", kSans},
    {"MS Shell Dlg", kSans},
    {"Small Fonts", kSans},
    {"System", kSans},
    {"Tahoma", kSans},
    {"Times", kSerif},
    {"Times New Roman", kSerif},
    {"Tms Rmn", kSerif},
    {"MS Serif", kSerif},
    {"New York", kSerif},
    {"Courier", kMono},
    {"Courier New", kMono},
    {"Fixedsys", kMono},
    {"Terminal", kMono},
    {"Monaco", kMono},
};

// Classic names are matched before installed ones, so "Arial" gives Liberation Sans even on a
// machine that has Arial.
std::optional<std::string_view> classicFamily(std::string_view face) {
    for (const FaceAlias& alias : kClassicFaces) {
        if (collateNoCase(alias.face, face) == 0) return alias.family;
    }
    return std::nullopt;
}

// "Sans" is tested first because a name such as "MS Sans Serif" also contains "Serif"; it gives
// 0x02 | 0x20 = 0x22. A fixed-pitch family gives 0x31 whatever its name.
uint8_t pitchAndFamilyOf(const QString& family) {
    if (QFontDatabase::isFixedPitch(family)) return kFixedPitch | kMonospaceFamily;
    const bool serif = !family.contains("Sans") && (family.contains("Serif") || family.contains("Roman"));
    return kVariablePitch | (serif ? kSerifFamily : kSansSerifFamily);
}

std::vector<FontFace> listFaces() {
    ensureQtApplication();
    std::vector<FontFace> faces;
    for (const QString& listed : QFontDatabase::families()) {
        // A family that several foundries supply is listed once for each, as "Family [Foundry]".
        const auto name = fromUtf8Exact(listed.section(" [", 0, 0).toStdString());
        // A family whose name has no exact form in the program's code page is left out, since no
        // request could name it.
        if (!name || QFontDatabase::isPrivateFamily(listed)) continue;
        // A symbol font is one whose sole writing system is Symbol; one that also covers Latin
        // counts as western.
        const bool symbols = QFontDatabase::writingSystems(listed) == QList{QFontDatabase::Symbol};
        faces.push_back({*name, pitchAndFamilyOf(listed), symbols ? kSymbolCharSet : kWesternCharSet});
    }
    // The sort must come before the erase, because std::unique drops only neighbours.
    std::ranges::sort(faces,
                      [](const FontFace& a, const FontFace& b) { return collateNoCase(a.name, b.name) < 0; });
    const auto sameName = [](const FontFace& a, const FontFace& b) { return a.name == b.name; };
    faces.erase(std::unique(faces.begin(), faces.end(), sameName), faces.end());
    return faces;
}

}  // namespace

// The list is taken at the first call, so fonts installed while the program runs do not appear.
const std::vector<FontFace>& installedFontFaces() {
    static const std::vector<FontFace> faces = listFaces();
    return faces;
}

std::optional<FontFace> findInstalledFontFace(std::string_view name) {
    for (const FontFace& face : installedFontFaces()) {
        if (collateNoCase(face.name, name) == 0) return face;
    }
    return std::nullopt;
}

bool isClassicFontFace(std::string_view name) { return classicFamily(name).has_value(); }

std::vector<int> fontBitmapSizes(std::string_view face) {
    // A classic name yields no sizes even when a bitmap face of that name is installed, because
    // familyFor would replace it by a Liberation family.
    const std::optional<FontFace> installed =
        classicFamily(face) ? std::nullopt : findInstalledFontFace(face);
    if (!installed) return {};
    const QString family = toQString(installed->name);
    if (QFontDatabase::isScalable(family)) return {};
    std::vector<int> sizes;
    for (const int size : QFontDatabase::pointSizes(family)) {
        if (size > 0) sizes.push_back(size);
    }
    std::ranges::sort(sizes);
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::string familyFor(const FontRequest& request) {
    if (const auto family = classicFamily(request.face)) return std::string(*family);
    if (const auto face = findInstalledFontFace(request.face)) return face->name;
    // Fixed pitch outweighs the family bits: 0x11 gives the monospace family although its upper
    // half says serif, while 0x12 gives the serif one. Anything else ends up sans serif.
    const uint8_t family = request.pitchAndFamily & kFontFamilyBits;
    if ((request.pitchAndFamily & kFontPitchBits) == kFixedPitch || family == kMonospaceFamily)
        return std::string(kMono);
    return std::string(family == kSerifFamily ? kSerif : kSans);
}

}  // namespace loom
