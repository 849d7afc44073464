// What a new icon starts with. Settings that are not named here start as zero.

#include "core/text/string_table.h"
#include "engine/responses/response_options.h"
#include "engine/tracking/stored_expression.h"
#include "mapwin/map/insertion.h"
#include "platform/base/color.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// Number of the string that becomes the HotKey property of a new Interaction.
constexpr int kReturnKeyText = 1433;
constexpr uint16_t kOpaqueDrawMode = 4;

// Turns flags on and never off; flags that are not listed stay as they are.
void setFlags(IconId icon, std::initializer_list<IconFlag> flags) {
    for (IconFlag flag : flags) iconSetInfo(icon, flag, true);
}

// A new icon's few properties always fit, and every one of them may be absent, so failures are passed over.
void setToOne(IconId icon, PropertyTag expression) { (void)exStoreExpression(icon, expression, "1"); }

}  // namespace

// Meant for an icon that has just been created: the settings are written without a look at their
// present values, so calling this on an edited icon would lose the author's choices.
void iconApplyNewDefaults(IconId icon) {
    // Depends on the icon having content and not on its type, so it stands outside the switch.
    if (iconHasContent(icon)) iconSetInfo(icon, sel::kPositioning, Positioning::NoChange);
    switch (iconType(icon)) {
    case IconType::Interaction:
        setFlags(icon, {sel::kEraseTextOnExit, sel::kShowEntryMarker, sel::kIgnoreNullEntries});
        iconSetInfo(icon, sel::kEraseWhen, EraseWhen::UponExit);
        (void)iconPropSetString(icon, PropertyTag::HotKey, strLoadText(kReturnKeyText));
        break;
    case IconType::Wait: setFlags(icon, {sel::kWaitKeypress, sel::kShowWaitButton}); break;
    case IconType::Movie:
        iconSetInfo(icon, sel::kMovieConcurrency, Concurrency::Concurrent);
        // Goes with the expressions stored below: a count of 1 and a start frame of 1, which is
        // one showing from the first frame.
        iconSetInfo(icon, sel::kMoviePlay, MoviePlay::FixedNumberOfTimes);
        iconSetInfo(icon, sel::kMovieMode, MovieMode::Opaque);
        setToOne(icon, PropertyTag::MovieTimes);
        setToOne(icon, PropertyTag::MovieStartFrame);
        break;
    case IconType::Sound:
        // The count that this setting needs is the expression "1" stored next.
        iconSetInfo(icon, sel::kSoundPlay, SoundPlay::FixedNumberOfTimes);
        setToOne(icon, PropertyTag::SoundTimes);
        break;
    case IconType::Video:
        iconSetInfo(icon, sel::kVideoRate, VideoRate::Normal);
        iconSetInfo(icon, sel::kVideoFreeze, VideoFreeze::LastFrameShown);
        setFlags(icon, {sel::kVideoFrameNumbers, sel::kVideoAudioChannel1, sel::kVideoAudioChannel2,
                        sel::kVideoShown});
        break;
    case IconType::Navigate:
        // In a library the icon starts as Next, which names no particular icon; elsewhere it
        // starts as Specific.
        iconSetInfo(icon, sel::kNavKind, iconIsInLibrary(icon) ? NavKind::Next : NavKind::Specific);
        break;
    case IconType::Sprite:
        // The draw mode is an info field, while the two colours are separate 32-bit properties,
        // black on white.
        iconSetInfo(icon, sel::kSpriteDrawMode, kOpaqueDrawMode);
        (void)iconPropSetLong(icon, PropertyTag::SpriteForeground, int32_t(kBlack.value));
        (void)iconPropSetLong(icon, PropertyTag::SpriteBackground, int32_t(kWhite.value));
        break;
    // Types without a case get no more than the Positioning set above, and that just when they
    // have content.
    default: break;
    }
}

}  // namespace loom
