/*
 * Lists the installed faces and their sizes, and keeps the default fonts as settings of the form
 * "face,size". Reading a default that is missing also writes the factory one, so a read can change
 * the settings.
 */
#include "text/fonts/font_choices.h"

#include "core/settings/settings.h"
#include "core/text/format.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr std::string_view kSection = "Fonts";
constexpr std::string_view kFactorySetting = "System,10";
constexpr int kSizeWhenUnnamed = 12;
constexpr int kStandardSizes[] = {8, 9, 10, 12, 14, 18, 24, 36, 48, 60, 72};

std::string_view keyOf(DefaultFont which) {
    return which == DefaultFont::Text ? "DefaultFont" : "DefaultButtonFont";
}

}  // namespace

bool fontIsInstalled(std::string_view face) { return findInstalledFontFace(face).has_value(); }

std::vector<std::string> fontEnumAll() {
    std::vector<std::string> names;
    for (const FontFace& face : installedFontFaces()) {
        // Windows lists a face for vertical writing a second time, with "@" before its name.
        const bool isVertical = face.name.starts_with('@');
        // The name must be shorter than `kFaceNameSize`, not equal to it, which leaves room for a
        // NUL.
        if (!isVertical && face.name.size() < kFaceNameSize) names.push_back(face.name);
    }
    return names;
}

std::span<const int> fontStandardSizes() { return kStandardSizes; }

std::vector<int> fontSizesOf(std::string_view face) {
    std::vector<int> sizes = fontBitmapSizes(face);
    // An empty list means that the face has no bitmap sizes.
    if (sizes.empty()) sizes.assign(std::begin(kStandardSizes), std::end(kStandardSizes));
    return sizes;
}

FaceAndSize fontSettingRead(DefaultFont which) {
    std::string setting = readSetting(kSection, keyOf(which));
    if (setting.empty()) {
        setting = kFactorySetting;
        writeSetting(kSection, keyOf(which), setting);
    }
    const std::vector<std::string_view> fields = strSplit(setting, ',');
    // A size that is missing or not positive gives 12: "Arial" and "Arial,0" both do, while
    // "System,10" gives 10.
    const int size = fields.size() > 1 ? strToInt(fields[1]) : 0;
    return {std::string(fields[0]), size > 0 ? size : kSizeWhenUnnamed};
}

void fontSettingDefaults() {
    for (const DefaultFont which : {DefaultFont::Text, DefaultFont::Button})
        writeSetting(kSection, keyOf(which), kFactorySetting);
}

void fontSaveDefault(std::string_view face, int size) {
    writeSetting(kSection, keyOf(DefaultFont::Text), fmtPrintf("%ls,%d", face, size));
}

FontSpec fontLoadDefault() {
    const FaceAndSize setting = fontSettingRead(DefaultFont::Text);
    FontSpec spec;
    fontSpecSet(spec, setting.face, setting.size);
    return spec;
}

}  // namespace loom
