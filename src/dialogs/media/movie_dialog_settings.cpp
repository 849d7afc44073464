// The Movie dialog's play settings and mode: its play buttons, the play modes offered, and its mattes.
#include "core/text/format.h"
#include "dialogs/import/movie_import.h"
#include "dialogs/media/movie_dialog.h"
#include "dialogs/media/typed_file_field.h"
#include "dialogs/properties/list_choices.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/runtime_object.h"
#include "graphics/movies/frame_import.h"
#include "graphics/movies/frame_mattes.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_icons.h"
#include "platform/windows/keys.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/data_records.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom::movie_dialog {
namespace {

constexpr Size kPlayButtonSize{20, 19};
constexpr int kPlayButtonGap = 2;
constexpr int kPlayButtons = 4;
/// Stop and Play are one pair, the two steps the other.
constexpr int kPairGap = 6;
constexpr std::string_view kMattesTitle = "Creating mattes for %s";

// Whether a way of playing stays in the list while the concurrency is WaitUntilDone. The five
// named here are dropped; any other value is kept, so a mode added to the enum is offered with
// waiting unless it is listed here too.
bool playNeedsWaiting(MoviePlay play) {
    switch (play) {
    case MoviePlay::Repeatedly:
    case MoviePlay::OnlyWhileInMotion:
    case MoviePlay::TimesPerCycle:
    case MoviePlay::ControllerPause:
    case MoviePlay::ControllerPlay: return false;
    default: return true;
    }
}

}  // namespace

// Makes room for the row of buttons by taking it off the bottom of the picture: 19 for the height
// and 2 for the gap, 21 in all. Each call takes that much again, so it runs once, from onFilled.
void MovieDialog::placePlayButtons() {
    Rect picture = dlgGetItemRect(dialog(), kPictureItem);
    picture.bottom -= kPlayButtonSize.height + kPlayButtonGap;
    dlgMoveItem(dialog(), kPictureItem, picture);
    // Four buttons of 20 and the one gap of 6 make 86; under a picture 200 wide the row starts 57
    // in from its left edge.
    const int width = kPlayButtons * kPlayButtonSize.width + kPairGap;
    Point at{picture.left + (picture.width() - width) / 2, picture.bottom + kPlayButtonGap};
    const std::pair<int, std::string_view> buttons[] = {{kStopItem, "buttons/stop"},
                                                        {kPlayItem, "buttons/play"},
                                                        {kStepBackItem, "buttons/frame_backward"},
                                                        {kStepForwardItem, "buttons/frame_forward"}};
    for (const auto& [item, art] : buttons) {
        dlgMoveItem(dialog(), item, Rect::at(at, kPlayButtonSize));
        bmpbutSetArt(dlgItem(dialog(), item), art);
        dlgShowItem(dialog(), item, true);
        // The gap follows Play alone, so the buttons stand at 0, 20, 46 and 66 from the start of
        // the row.
        at.x += kPlayButtonSize.width + (item == kPlayItem ? kPairGap : 0);
    }
}

// Call this after showMovie: both movieIsKnown and driverCaps look at the movie object on the
// screen, and find nothing to go by without one.
void MovieDialog::offerPlayModes() {
    const bool waits = setting(sel::kMovieConcurrency) == Concurrency::WaitUntilDone;
    const MovieKind movie = kind();
    const bool known = movieIsKnown();
    // Only a driver that has a controller of its own plays a movie under it.
    const bool hasController = movie == MovieKind::Driver && driverCaps().controller != 0;
    // FixedNumberOfTimes passes the filter in every case, so it is there to fall back on whatever
    // the movie and the concurrency.
    playModes_.offer(
        [waits, known, movie, hasController](const ListChoices::Choice& choice) {
            const auto play = MoviePlay(choice.data);
            if (waits && !playNeedsWaiting(play)) return false;
            // The waiting rule has been applied by now, so it holds for a movie not yet known as
            // well.
            if (!known) return true;
            const bool controller = play == MoviePlay::ControllerPause || play == MoviePlay::ControllerPlay;
            if (movie != MovieKind::Driver) return !controller;
            return play != MoviePlay::OnlyWhileInMotion && play != MoviePlay::TimesPerCycle &&
                   (!controller || hasController);
        },
        raw(MoviePlay::FixedNumberOfTimes));
    showPlayModeField();
}

// Exactly one of the four items is shown: the field that belongs to the way of playing, or
// kNoValueItem for a way that takes no value.
void MovieDialog::showPlayModeField() {
    const MoviePlay play = setting(sel::kMoviePlay);
    dlgShowItemByPlace(dialog(), kTimesItem, play == MoviePlay::FixedNumberOfTimes);
    dlgShowItemByPlace(dialog(), kUntilItem, play == MoviePlay::UntilTrue);
    dlgShowItemByPlace(dialog(), kPerCycleItem, play == MoviePlay::TimesPerCycle);
    const bool none = play != MoviePlay::FixedNumberOfTimes && play != MoviePlay::UntilTrue &&
                      play != MoviePlay::TimesPerCycle;
    dlgShowItemByPlace(dialog(), kNoValueItem, none, false);
}

void MovieDialog::showState() {
    const MovieKind movie = kind();
    const bool linked = iconLinkIndex(icon()) != 0;
    dlgSetItemText(dialog(), kStorageItem, mediaStorageText(movie != MovieKind::Frames, linked));
    // What a movie not yet known can do is left to the author.
    const bool known = movieIsKnown();
    // For a movie not yet known both flags are false, which leaves all six options below enabled.
    const bool frames = known && movie == MovieKind::Frames;
    const bool driver = known && movie == MovieKind::Driver;
    const bool opaque = setting(sel::kMovieMode) == MovieMode::Opaque;
    dlgEnableItem(dialog(), kEveryFrameItem, !driver);
    dlgEnableItem(dialog(), kDirectToScreenItem, frames ? opaque && !linked : !driver);
    dlgEnableItem(dialog(), kModeItem, frames ? !linked : !driver);
    dlgEnableItem(dialog(), kAudioItem, !frames);
    // A driver movie has a palette of its own and interactivity only when its driver says so.
    const XmoCaps caps = driver ? driverCaps() : XmoCaps{};
    dlgEnableItem(dialog(), kPaletteItem, driver ? caps.palette != 0 : !frames);
    dlgEnableItem(dialog(), kInteractivityItem, driver ? caps.interactivity != 0 : !frames);
    dlgSetItemText(dialog(), kHeaderSizeItem, iconFacts(icon()).size);
}

// With 120 frames, "200" and "120.5" become "120", while "120.0", an empty field and an expression
// stay. A count of zero or less gives nothing to clamp to, so the text is left alone.
void MovieDialog::clampEndFrame() {
    const std::string text = dlgGetItemText(dialog(), kEndFrameItem);
    const int32_t count = frameCount();
    if (count <= 0 || !isPlainNumber(text) || !plainNumberExceeds(text, count)) return;
    dlgSetItemText(dialog(), kEndFrameItem, fmtPrintf("%ld", int64_t(count)));
    items().store(kEndFrameItem);
}

void MovieDialog::changeMode() {
    const MovieMode mode = setting(sel::kMovieMode);
    // With Shift held the colour that is transparent, black or white, changes too, whatever the mode.
    const bool blackBefore = setting(sel::kMovieBlackIsTransparent);
    const bool black = keyModifiers().has(KeyModifier::Shift) ? !blackBefore : blackBefore;
    // Mattes still there from an earlier spell in Matted are used again, unless Shift turns the
    // transparent colour over; other modes and driver movies need none.
    const bool remake =
        kind() == MovieKind::Frames && mode == MovieMode::Matted && (!hasMattes() || black != blackBefore);
    if (remake && !recode(mode, black)) {
        // A failed or cancelled remake puts the former mode back and leaves the transparent colour
        // as it was.
        setSetting(sel::kMovieMode, modeBefore_);
        items().load(kModeItem);
    } else {
        setSetting(sel::kMovieBlackIsTransparent, black);
    }
    // Read again rather than taken from `mode`, which may just have been undone. This is what the
    // next failed change goes back to.
    modeBefore_ = setting(sel::kMovieMode);
    const bool opaque = setting(sel::kMovieMode) == MovieMode::Opaque;
    if (!opaque) setSetting(sel::kMovieDirectToScreen, false);
    items().load(kDirectToScreenItem);
    showState();
    // Only an opaque movie goes to the screen directly, whether or not it is known yet.
    if (!opaque) dlgEnableItem(dialog(), kDirectToScreenItem, false);
    showMovie();
}

// Judges by the first frame alone, where a matte chunk of 0 means none. No records, an unreadable
// header or an empty frame list also count as no mattes.
bool MovieDialog::hasMattes() const {
    const std::optional<ChunkList> list = iconRecordListGet(holder());
    if (!list) return false;
    const Result<Bytes> header = rmCopyRecord(chunkRecordId(*list, kFrameMovieHeaderChunk));
    const std::optional<FrameMovieHeader> decoded = header ? FrameMovieHeader::decode(*header) : std::nullopt;
    return decoded && !decoded->frames.empty() && decoded->frames.front().matte.chunk != 0;
}

bool MovieDialog::recode(MovieMode mode, bool black) {
    // Taken before the frames are remade, since afterwards the icon gives the new list.
    const std::optional<ChunkList> before = iconRecordListGet(holder());
    int32_t result = IMPORTER_OK;
    {
        // The inner block ends the progress display before an alert can be shown.
        const ProgressScope progress(fmtPrintf(kMattesTitle, iconQualifiedTitle(icon())), 0, 1);
        result = fmovieReimport(holder(), mode, black, movShowFrameProgress, false);
    }
    if (result != IMPORTER_OK) {
        // The author who cancelled gets no alert, but the caller still sees false and restores the
        // mode.
        if (result != IMPORTER_CANCELLED) mattesFailed(result);
        return false;
    }
    replaced(before);
    return true;
}

// Call this once the icon holds its new list. Say it opened with list A: making B leaves A alone,
// as nothing was imported before; making C finds B in both `before` and imported_, and deletes it.
// Cancel then deletes C, and OK deletes A.
void MovieDialog::replaced(const std::optional<ChunkList>& before) {
    if (imported_ && before && before->records == imported_->records) chunkListDeleteAll(*imported_);
    imported_ = iconRecordListGet(holder());
    ++imports_;
}

}  // namespace loom::movie_dialog
