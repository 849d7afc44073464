// The properties of a Movie icon: its movie, kept in the course as frames or played by a driver from its
// file; how it is drawn, how it plays and where it is placed. The movie shows in the presentation window
// while the dialog is open, and the buttons under the picture play, stop and step it.

#include "dialogs/media/movie_dialog.h"
#include <algorithm>
#include <cctype>
#include "components/media/media_link.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/text/format.h"
#include "core/text/quoting.h"
#include "dialogs/import/movie_import.h"
#include "dialogs/media/media_dialogs.h"
#include "dialogs/media/typed_file_field.h"
#include "dialogs/positioning/layout_page.h"
#include "dialogs/properties/list_choices.h"
#include "engine/executors/movie_icon.h"
#include "engine/executors/movie_making.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/run.h"
#include "graphics/glyphs/glyphs.h"
#include "graphics/movies/frame_import.h"
#include "graphics/movies/frame_mattes.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "mapwin/map/place.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_icons.h"
#include "platform/drawing/file_icon.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace movie_dialog {
namespace {

constexpr int kOkItem = 1;
constexpr int kLayoutOffset = 25;
constexpr int kCounterTimer = 7;
/// Every pass of the message loop, so that the movie advances in the dialog as often as it does in the run.
constexpr int kCounterInterval = 1;
constexpr std::string_view kRemovingMattesTitle = "Removing mattes";

DlgItems movieItems() {
    return {
        item::title(),
        item::expression(kLayerItem, PropertyTag::Layer),
        item::list(kModeItem, sel::kMovieMode),
        item::check(kPreventEraseItem, sel::kPreventErase),
        item::check(kErasePreviousItem, sel::kErasePrevious),
        item::check(kDirectToScreenItem, sel::kMovieDirectToScreen),
        item::check(kAudioItem, sel::kMovieAudio),
        item::check(kPaletteItem, sel::kMoviePalette),
        item::check(kInteractivityItem, sel::kMovieInteractivity),
        item::list(kConcurrencyItem, sel::kMovieConcurrency),
        item::list(kPlayModeItem, sel::kMoviePlay),
        item::expression(kTimesItem, PropertyTag::MovieTimes),
        item::expression(kUntilItem, PropertyTag::MovieUntil),
        item::expression(kPerCycleItem, PropertyTag::MovieTimesPerCycle),
        item::expression(kRateItem, PropertyTag::MovieRate),
        item::check(kEveryFrameItem, sel::kMoviePlayEveryFrame),
        item::expression(kStartFrameItem, PropertyTag::MovieStartFrame),
        item::expression(kEndFrameItem, PropertyTag::MovieEndFrame),
    };
}

}  // namespace

void mattesFailed(int32_t result) {
    alertShow(Alert::MovieMattesFailed, result == IMPORTER_DISK_FULL ? MovieMattesFailedMessage::DiskFull
                                                                     : MovieMattesFailedMessage::NoMemory);
}

bool isPlainNumber(std::string_view text) {
    int points = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == '.')
            ++points;
        else if (std::isdigit(static_cast<unsigned char>(c)))
            ++digits;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

bool plainNumberExceeds(std::string_view text, int32_t count) {
    constexpr size_t kCountDigits = 10;
    const size_t point = std::min(text.find('.'), text.size());
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    // More digits than any count has; fewer are read exactly.
    if (whole.size() > kCountDigits) return true;
    int64_t value = 0;
    for (const char digit : whole) value = value * 10 + (digit - '0');
    return value > count || (value == count && fraction.find_first_not_of('0') != std::string_view::npos);
}

MovieDialog::MovieDialog() : LayoutPageDialog(movieItems(), {kLayoutOffset}) {}

IconId MovieDialog::holder() const { return libResolveIcon(icon()); }
MovieKind MovieDialog::kind() const { return movIconKind(holder()); }
ShownMovie* MovieDialog::shown() const { return dynamic_cast<ShownMovie*>(exFindObject(icon())); }

bool MovieDialog::movieIsKnown() const {
    return MediaLink(icon(), PropertyTag::MediaFile).isFixedName() && exFindObject(icon());
}

XmoCaps MovieDialog::driverCaps() const {
    auto* movie = dynamic_cast<MovieObject*>(exFindObject(icon()));
    return movie ? movie->movie().capabilities().value_or(XmoCaps{}) : XmoCaps{};
}

bool MovieDialog::printsItem(IconId icon, const DlgItemDesc& item) const {
    const MoviePlay play = iconGetInfo(icon, sel::kMoviePlay);
    if (item.control == kTimesItem) return play == MoviePlay::FixedNumberOfTimes;
    if (item.control == kUntilItem) return play == MoviePlay::UntilTrue;
    if (item.control == kPerCycleItem) return play == MoviePlay::TimesPerCycle;
    return LayoutPageDialog::printsItem(icon, item);
}

bool MovieDialog::onCreate() {
    if (!LayoutPageDialog::onCreate()) return false;
    hadObject_ = exFindObject(icon()) != nullptr;
    original_ = iconRecordListGet(holder());
    canUndoImports_ = original_ || !iconPropHas(holder(), PropertyTag::DataRecords);
    hadMattes_ = kind() == MovieKind::Frames && setting(sel::kMovieMode) == MovieMode::Matted;
    return true;
}

void MovieDialog::onLoad() {
    // A linked icon's frames are drawn in its library icon's mode, which is shown here.
    if (kind() == MovieKind::Frames && holder() != icon()) {
        const MovieMode mode = iconGetInfo(holder(), sel::kMovieMode);
        setSetting(sel::kMovieMode, mode);
        setSetting(sel::kMovieDirectToScreen,
                   mode == MovieMode::Opaque && iconGetInfo(holder(), sel::kMovieDirectToScreen));
    }
    // An icon without a movie yet takes one that is kept in a file of its own, whether a path or an
    // expression names it; frames brought in later are kept in the course instead.
    if (kind() == MovieKind::None) static_cast<void>(iconSetMediaLinked(holder(), true));
    LayoutPageDialog::onLoad();
    loadFile();
}

void MovieDialog::onFilled() {
    LayoutPageDialog::onFilled();
    if (iconChildCount(icon()) > 0)
        dlgListDeleteData(dialog(), kConcurrencyItem, raw(Concurrency::Perpetual));
    placePlayButtons();
    dlgEnableItem(dialog(), kImportItem, !iconLinkIndex(icon()));
    clampEndFrame();
    showMovie();
    // What the movie's driver offers is known once the movie is shown.
    offerPlayModes();
    showState();
    setWindowTimer(dialog(), kCounterTimer, kCounterInterval, [this] { advance(); });
    okWatch_.emplace(dialog(), kOkItem);
    cancelWatch_.emplace(dialog(), kCancelItem);
}

void MovieDialog::onCommand(const DlgCommand& command) {
    if (command.item == kFileItem) return fileCommand(command);
    if (command.clicked(kStopItem)) return pause();
    if (command.clicked(kPlayItem)) return play();
    if (command.clicked(kStepBackItem)) return step(-1);
    if (command.clicked(kStepForwardItem)) return step(1);
    if (command.clicked(kImportItem)) return importMovie();
    if (command.clicked(kOkItem)) clampEndFrame();
    LayoutPageDialog::onCommand(command);
}

void MovieDialog::onChanged(const DlgCommand& command) {
    if (command.changed(kConcurrencyItem)) offerPlayModes();
    if (command.changed(kPlayModeItem)) showPlayModeField();
    if (command.changed(kModeItem)) changeMode();
    if (command.clicked(kEveryFrameItem) || command.clicked(kDirectToScreenItem)) showMovie();
    if (command.clicked(kAudioItem) || command.clicked(kPaletteItem)) reshowWhereItIs();
    LayoutPageDialog::onChanged(command);
}

bool MovieDialog::onValidate(const DlgCommand& command) {
    if (file_.typed() && !applyPath()) return false;
    return LayoutPageDialog::onValidate(command);
}

void MovieDialog::onCancel() {
    LayoutPageDialog::onCancel();
    // The snapshot has given back the icon's header, properties and former list; frames imported
    // since go.
    if (wasCancelled() && imported_) chunkListDeleteAll(*imported_);
}

void MovieDialog::onClosing(int item) {
    okWatch_.reset();
    cancelWatch_.reset();
    killWindowTimer(dialog(), kCounterTimer);
    // A library icon's movie that the run shows through the icons linked to it is shown again from what the
    // library icon holds now; the frames it held before may be gone.
    const std::vector<IconId> linked = wasCancelled() ? std::vector<IconId>() : linkedOnScreen();
    for (const IconId each : linked) exObjectErase(each);
    if (!wasCancelled()) {
        dropFormerFrames();
        removeMattes();
    }
    exObjectErase(icon());
    // A movie that the run showed stays on the screen, played as its icon says now, and held while the run
    // is paused.
    const auto showAgain = [](IconId each) {
        exMovieShow(each);
        auto* movie = dynamic_cast<ShownMovie*>(exFindObject(each));
        if (movie && exIsPaused()) movie->setPaused(true);
    };
    if (hadObject_) showAgain(icon());
    for (const IconId each : linked) showAgain(each);
    exUpdateScreen();
    LayoutPageDialog::onClosing(item);
}

void MovieDialog::dropFormerFrames() {
    const std::optional<ChunkList> now = iconRecordListGet(holder());
    if (kind() != MovieKind::Frames) static_cast<void>(iconRecordsDelete(holder()));
    if (original_ && (kind() != MovieKind::Frames || !now || now->records != original_->records))
        chunkListDeleteAll(*original_);
}

std::vector<IconId> MovieDialog::linkedOnScreen() const {
    std::vector<IconId> linked;
    if (!iconIsInLibrary(holder())) return linked;
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        if (trailer.icon != icon() && dynamic_cast<ShownMovie*>(&object) &&
            libResolveIcon(trailer.icon) == holder() &&
            std::ranges::find(linked, trailer.icon) == linked.end())
            linked.push_back(trailer.icon);
    });
    return linked;
}

void MovieDialog::removeMattes() {
    if (kind() != MovieKind::Frames || setting(sel::kMovieMode) == MovieMode::Matted || !hasMattes()) return;
    const ProgressScope progress(kRemovingMattesTitle, 0, 1, false);
    const int32_t result = fmovieUpdateMattes(
        holder(), [](int frame, int count) { static_cast<void>(movShowFrameProgress(frame, count)); });
    if (result != IMPORTER_OK) mattesFailed(result);
}

void MovieDialog::drawPicture(Dc dc, const Rect& inside) {
    constexpr int kGlyphScale = 2;
    // The desktop's picture of the movie file's kind, or the movie glyph where it has none.
    const std::optional<FileRef> file = xmoGetMovieFileRef(holder());
    if (file && drawFileTypeIcon(dc, fileRefGetHostPath(*file), inside)) return;
    drawGlyphCentered(dc, Glyph::Movie, inside, {}, kGlyphScale);
}

void MovieDialog::showMovie(bool open) {
    exObjectErase(icon());
    const Bytes named = copyOf(iconPropView(holder(), PropertyTag::MediaFile));
    if (open && canShowMovie()) exMovieShow(icon());
    // A file that the author has just found in place of a missing one is the icon's now, and shown as it.
    if (!std::ranges::equal(iconPropView(holder(), PropertyTag::MediaFile), named)) {
        loadFile();
        repaintPicture();
    }
    if (ShownMovie* movie = shown()) movie->pause(true);
    // Only a movie on the screen can be played and stepped.
    for (const int item : {kStopItem, kPlayItem, kStepBackItem, kStepForwardItem})
        dlgEnableItem(dialog(), item, shown() != nullptr);
    exUpdateScreen();
    showFrame();
    dlgSetItemText(dialog(), kFrameCountItem, fmtPrintf("%ld", int64_t(frameCount())));
}

// The driver is told the icon's settings as the movie opens.
void MovieDialog::reshowWhereItIs() {
    ShownMovie* before = shown();
    if (!before || kind() != MovieKind::Driver) return;
    const int32_t frame = std::max(before->currentFrame(), 0);
    const bool playing = !before->isPaused() && !before->isFinished();
    showMovie();
    ShownMovie* movie = shown();
    if (!movie) return;
    // A movie that plays starts from its start frame, so it starts before it goes to the frame.
    if (playing) {
        movie->pause(false);
        movie->animate(true);
    }
    movie->seek(frame);
    exUpdateScreen();
    showFrame();
}

// A file named as it stands is looked for, asking the author where it went; one that an expression names
// may be made by the run before the movie plays.
bool MovieDialog::canShowMovie() const {
    const Result<CompiledCode> code = iconPropCode(holder(), PropertyTag::MediaFile);
    if (!code || exprIsSingleString(*code)) return true;
    const std::optional<FileRef> file = xmoGetMovieFileRef(holder());
    return file && fsExistsEx(*file, true);
}

int32_t MovieDialog::frameCount() const {
    if (ShownMovie* movie = shown()) return movie->frameCount();
    return exMediaLength(icon());
}

void MovieDialog::advance() {
    if (ShownMovie* movie = shown(); movie && !movie->isPaused() && !movie->isFinished()) {
        movie->animate(true);
        exUpdateScreen();
    }
    showFrame();
}

void MovieDialog::showFrame() {
    ShownMovie* movie = shown();
    const int32_t frame = movie ? std::max(movie->currentFrame(), 0) + kFirstAuthorFrame : 0;
    if (frame == lastFrame_) return;
    lastFrame_ = frame;
    dlgSetItemText(dialog(), kFrameItem, fmtPrintf("%ld", int64_t(frame)));
}

void MovieDialog::pause() {
    if (ShownMovie* movie = shown()) movie->pause(true);
    showFrame();
}

void MovieDialog::play() {
    if (file_.typed() && !applyPath()) return;
    clampEndFrame();
    if (!items().storeEnabled()) return;
    showMovie();
    exMovieResume(icon());
}

void MovieDialog::step(int by) {
    if (file_.typed() && !applyPath()) return;
    if (!items().storeEnabled()) return;
    if (!shown()) showMovie();
    ShownMovie* movie = shown();
    if (!movie || movie->frameCount() <= 0) return;
    movie->pause(true);
    movie->stepFrame(by > 0);
    exUpdateScreen();
    showFrame();
}

}  // namespace movie_dialog

void movieDialogRegister() { dlgSetHandler<movie_dialog::MovieDialog>(DialogId::MovieProperties); }

}  // namespace loom
