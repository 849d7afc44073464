/*
 * Translates between the keys of the fixed window sizes and their measures, both ways through one
 * table.
 */
#include "storage/document/presentation_sizes.h"

namespace loom {
namespace {

struct FixedSize {
    PresentationSize key;
    Size size;
};

/// By ascending area.
constexpr FixedSize kFixedSizes[] = {
    {PresentationSize::Fixed512x342, {512, 342}},   {PresentationSize::Fixed512x384, {512, 384}},
    {PresentationSize::Fixed640x350, {640, 350}},   {PresentationSize::Fixed640x400, {640, 400}},
    {PresentationSize::Fixed640x480, {640, 480}},   {PresentationSize::Fixed800x600, {800, 600}},
    {PresentationSize::Fixed832x624, {832, 624}},   {PresentationSize::Fixed640x870, {640, 870}},
    {PresentationSize::Fixed1024x768, {1024, 768}}, {PresentationSize::Fixed1152x870, {1152, 870}},
};

}  // namespace

std::optional<Size> fixedPresentationSize(PresentationSize key) {
    for (const FixedSize& fixed : kFixedSizes) {
        if (fixed.key == key) return fixed.size;
    }
    return std::nullopt;
}

// The first entry that fits in both directions wins, so the order of the table matters. For
// 640x700, 832x624 is wide enough but too low, and 640x870 is chosen. 1200x900 fits nowhere and
// gets 1152x870.
PresentationSize presentationSizeFor(Size wanted) {
    for (const FixedSize& fixed : kFixedSizes) {
        if (fixed.size.width >= wanted.width && fixed.size.height >= wanted.height) return fixed.key;
    }
    return PresentationSize::Fixed1152x870;
}

}  // namespace loom
