/*
 * Turns a face name and a size in points or pixels into a full set of display measures, and
 * carries an optional second description from the other platform beside them. The setters store
 * their input, drop that second description and end in fontSpecResolve, which works out a missing
 * height and then measures. A heightPx of 0 signals that the height is still to be found, so a
 * spec that fontSpecNormalize has reset must be resolved before use.
 */
#include "text/fonts/font_spec.h"

#include "core/text/strings.h"
#include "platform/base/arithmetic.h"
#include "platform/drawing/system_colors.h"
#include "text/fonts/font_map.h"

namespace loom {
namespace {

constexpr int kMaxFontSize = 16384;  ///< In pixels and in points alike.
constexpr int kPointsPerInch = 72;
constexpr int16_t kNoHeight = -1;
constexpr int kHeavyWeight = 900;
constexpr std::string_view kSampleText = "MMMMMMMMMMi Quorvantis";

// The cap keeps the negated height within int16_t. At 96 dots per inch, 12 points would give 16
// pixels, so -16.
int16_t heightFor(int points) { return int16_t(-std::min(pointsToPixels(points), kMaxFontSize)); }

void measure(FontSpec& spec) {
    const Font font = fontSpecCreateFont(spec, {});
    const FontMetrics& metrics = fontMetrics(font);
    spec.cellHeight = saturate<int16_t>(metrics.height);
    spec.ascent = saturate<int16_t>(metrics.ascent);
    spec.descent = saturate<int16_t>(metrics.descent);
    spec.internalLeading = saturate<int16_t>(metrics.internalLeading);
    spec.externalLeading = saturate<int16_t>(metrics.externalLeading);
    spec.maxCharWidth = saturate<int16_t>(metrics.maxCharWidth);
    spec.overhang = 0;
    spec.outlineMetrics = {0, int16_t(-spec.descent), spec.ascent, int16_t(-spec.descent)};
    spec.sampleWidth = saturate<int16_t>(textWidth(font, kSampleText));
    spec.sampleWidthBold =
        saturate<int16_t>(textWidth(fontSpecCreateFont(spec, FontStyle::Bold), kSampleText));
    // A height of 0 or more gives way to the negated character height: a cell of 20 with an
    // internal leading of 4 becomes -16.
    if (spec.heightPx >= 0) spec.heightPx = saturate<int16_t>(metrics.internalLeading - metrics.height);
    spec.measured = spec.outlineRead = spec.scalable = true;
}

// Once pointSize is 0, fontSpecSetMode refuses ByMetrics, so the mode has to go back to the own
// description as well.
void dropOtherPart(FontSpec& spec) {
    spec.otherPart.pointSize = 0;
    spec.otherPart.present = 0;
    fontSpecSetMode(spec, FontMode::ByNameAndSize);
}

}  // namespace

int pointsToPixels(int points) { return mulDiv(points, kScreenDotsPerInch, kPointsPerInch); }

int pixelsToPoints(int pixels) { return mulDiv(pixels, kPointsPerInch, kScreenDotsPerInch); }

void fontSpecSet(FontSpec& spec, std::string_view face, int size) {
    spec.face = strCopyN(face, kFaceNameSize);
    fontSpecSetSize(spec, size);
}

void fontSpecSetFace(FontSpec& spec, std::string_view face) {
    spec.face = strCopyN(face, kFaceNameSize);
    dropOtherPart(spec);
    fontSpecResolve(spec);
}

void fontSpecSetSize(FontSpec& spec, int size) {
    const auto given = saturate<int16_t>(size);
    // The sign picks the unit. At 96 dots per inch, 12 gives 12 points and -16 pixels, and -16
    // gives the same pair. A size of 0 leaves heightPx at 0, which fontSpecResolve turns into -1.
    spec.pointSize = given >= 0 ? given : int16_t(std::min(pixelsToPoints(-given), kMaxFontSize));
    spec.heightPx = given >= 0 ? heightFor(given) : given;
    dropOtherPart(spec);
    fontSpecResolve(spec);
}

void fontSpecResolve(FontSpec& spec, FontNameId name) {
    // Has to precede measure, which creates its fonts with this pitchAndFamily. A face that is not
    // found gets the defaults of FontFace.
    const FontFace installed = findInstalledFontFace(spec.face).value_or(FontFace());
    spec.pitchAndFamily = installed.pitchAndFamily;
    spec.charSet = installed.charSet;

    // Without a name the other platform's size counts as it stands; with one it goes through the
    // font map. If no positive size results, -1 marks the height as settled.
    if (spec.heightPx == 0) {
        int size = spec.otherPart.pointSize;
        if (name != FontNameId::None) {
            size = fontmap_apply(TextPlatform::Other, fontNameGet(name, TextPlatform::Other), size).size;
        }
        spec.pointSize = saturate<int16_t>(size);
        spec.heightPx = size > 0 ? heightFor(size) : kNoHeight;
    }
    measure(spec);
}

int fontSpecPointSize(const FontSpec& spec) {
    // Beside a height of -1, a pointSize of 0 is a real answer. Otherwise 0 means unrecorded, and
    // the character height is converted instead.
    const bool isKnown = spec.pointSize != 0 || spec.heightPx == kNoHeight;
    return isKnown ? spec.pointSize : pixelsToPoints(spec.cellHeight - spec.internalLeading);
}

bool fontSpecSetMode(FontSpec& spec, FontMode mode) {
    if (mode == FontMode::ByMetrics && spec.otherPart.pointSize == 0) return false;
    spec.mode = spec.mode.without(FontMode::ByMetrics | FontMode::ByNameAndSize) | mode;
    return true;
}

void fontSpecNormalize(FontSpec& spec, TextPlatform kept) {
    if (kept == TextPlatform::Own) {
        if (spec.measured && spec.heightPx != 0 && spec.pointSize > 0) dropOtherPart(spec);
    } else if (spec.otherPart.present && spec.otherPart.pointSize > 0) {
        // Zeros make fontSpecResolve derive the size again from otherPart. The old measures stay
        // in their fields, hence the cleared flags.
        spec.heightPx = spec.pointSize = 0;
        spec.measured = spec.outlineRead = false;
        fontSpecSetMode(spec, FontMode::ByMetrics);
    }
}

FontLineMetrics fontMetricSet(const FontSpec& spec, std::optional<TextPlatform> platform) {
    const bool useOther = platform ? *platform == TextPlatform::Other : spec.mode.has(FontMode::ByMetrics);
    if (useOther) return {spec.otherPart.ascent, spec.otherPart.descent, spec.otherPart.leading};
    return {spec.ascent, spec.descent, spec.externalLeading};
}

Font fontSpecCreateFont(const FontSpec& spec, FontStyles styles) {
    // The system face is bold to begin with.
    const int boldWeight = spec.face == "System" || spec.face == "@System" ? kHeavyWeight : kBoldWeight;
    return fontFor({.face = spec.face,
                    .height = spec.heightPx,
                    .weight = styles.has(FontStyle::Bold) ? boldWeight : kNormalWeight,
                    .italic = styles.has(FontStyle::Italic),
                    .underline = styles.has(FontStyle::Underline),
                    .pitchAndFamily = spec.pitchAndFamily});
}

}  // namespace loom
