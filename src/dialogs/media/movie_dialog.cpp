// The properties of a Movie icon: its movie, kept in the course as frames or played by a driver from its
// file; how it is drawn, how it plays and where it is placed. The movie shows in the presentation window
// while the dialog is open, and the buttons under the picture play, stop and step it.

#include <cctype>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/text/format.h"
#include "core/text/quoting.h"
#include "dialogs/import/import_dialog.h"
#include "dialogs/import/movie_import.h"
#include "dialogs/media/media_dialogs.h"
#include "dialogs/media/typed_file_field.h"
#include "dialogs/positioning/layout_page.h"
#include "dialogs/properties/list_choices.h"
#include "engine/executors/movie_icon.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/screen_update.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/glyphs/glyphs.h"
#include "graphics/movies/frame_import.h"
#include "graphics/movies/frame_mattes.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_icons.h"
#include "platform/windows/keys.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item {
    kHeaderSizeItem = 11,
    kImportItem = 17,
    kStopItem,
    kPlayItem,
    kStepBackItem,
    kStepForwardItem,
    kFrameItem = 23,
    kFrameCountItem = 25,
    kConcurrencyItem = 51,
    kPlayModeItem = 53,
    kTimesItem,
    kUntilItem,
    kPerCycleItem,
    kNoValueItem,
    kRateItem = 59,
    kEveryFrameItem = 61,
    kStartFrameItem = 63,
    kEndFrameItem = 65,
    kFileItem = 68,
    kStorageItem = 70,
    kLayerItem = 72,
    kModeItem = 74,
    kPreventEraseItem = 76,
    kErasePreviousItem,
    kDirectToScreenItem,
    kAudioItem,
    kPaletteItem,
    kInteractivityItem,
};

constexpr int kOkItem = 1;
constexpr int kLayoutOffset = 25;
constexpr int kCounterTimer = 7;
constexpr int kCounterInterval = 30;
constexpr Size kPlayButtonSize{20, 19};
constexpr int kPlayButtonGap = 2;
constexpr int kPlayButtons = 4;
/// Author-facing frame numbers count from 1.
constexpr int32_t kFirstAuthorFrame = 1;

constexpr std::string_view kInternal = "Internal";
constexpr std::string_view kExternal = "External";
constexpr std::string_view kMattesTitle = "Creating mattes for %s";
constexpr std::string_view kFrameText = "Processing frame %d";
constexpr std::string_view kRemovingMattesTitle = "Removing mattes";

/// Shows the frame about to be written in the open progress dialog; false when it was cancelled.
bool showFrameProgress(int frame, int count) {
    thermSetRange(0, count);
    thermSetPos(frame);
    thermSetText(fmtPrintf(kFrameText, frame));
    return !thermPump();
}

/// The alert for a failure to make or remove the mattes.
void mattesFailed(int32_t result) {
    alertShow(Alert::MovieMattesFailed, result == IMPORTER_DISK_FULL ? MovieMattesFailedMessage::DiskFull
                                                                     : MovieMattesFailedMessage::NoMemory);
}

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

/// Digits with at most one decimal point.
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

class MovieDialog : public LayoutPageDialog {
public:
    MovieDialog() : LayoutPageDialog(movieItems(), {kLayoutOffset}) {}

private:
    IconId holder() const { return libResolveIcon(icon()); }
    MovieKind kind() const { return movIconKind(holder()); }
    ShownMovie* shown() const { return dynamic_cast<ShownMovie*>(exFindObject(icon())); }
    /// What the driver of the shown driver movie says it has; nothing without one.
    XmoCaps driverCaps() const {
        auto* movie = dynamic_cast<MovieObject*>(exFindObject(icon()));
        return movie ? movie->movie().capabilities().value_or(XmoCaps{}) : XmoCaps{};
    }

    bool onCreate() override {
        if (!LayoutPageDialog::onCreate()) return false;
        original_ = iconRecordListGet(holder());
        hadMattes_ = kind() == MovieKind::Frames && setting(sel::kMovieMode) == MovieMode::Matted;
        return true;
    }

    void onLoad() override {
        LayoutPageDialog::onLoad();
        loadFile();
    }

    void onFilled() override {
        LayoutPageDialog::onFilled();
        if (iconChildCount(icon()) > 0)
            dlgListDeleteData(dialog(), kConcurrencyItem, raw(Concurrency::Perpetual));
        placePlayButtons();
        offerPlayModes();
        dlgEnableItem(dialog(), kImportItem, !iconLinkIndex(icon()));
        clampEndFrame();
        showMovie();
        showState();
        setWindowTimer(dialog(), kCounterTimer, kCounterInterval, [this] { advance(); });
    }

    void onCommand(const DlgCommand& command) override {
        if (command.item == kFileItem) return fileCommand(command);
        if (command.clicked(kStopItem)) return pause();
        if (command.clicked(kPlayItem)) return play();
        if (command.clicked(kStepBackItem)) return step(-1);
        if (command.clicked(kStepForwardItem)) return step(1);
        if (command.clicked(kImportItem)) return importMovie();
        if (command.clicked(kOkItem)) clampEndFrame();
        LayoutPageDialog::onCommand(command);
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kConcurrencyItem)) offerPlayModes();
        if (command.changed(kPlayModeItem)) showPlayModeField();
        if (command.changed(kModeItem)) changeMode();
        if (command.clicked(kEveryFrameItem) || command.clicked(kDirectToScreenItem)) showMovie();
        LayoutPageDialog::onChanged(command);
    }

    bool onValidate(const DlgCommand& command) override {
        if (file_.typed() && !applyPath()) return false;
        return LayoutPageDialog::onValidate(command);
    }

    void onCancel() override {
        LayoutPageDialog::onCancel();
        // The snapshot has given back the icon's header, properties and former list; frames imported
        // since go.
        if (wasCancelled() && imported_) chunkListDeleteAll(*imported_);
    }

    void onClosing(int item) override {
        killWindowTimer(dialog(), kCounterTimer);
        if (!wasCancelled()) {
            dropFormerFrames();
            removeMattes();
        }
        exObjectErase(icon());
        exUpdateScreen();
        LayoutPageDialog::onClosing(item);
    }

    /// After OK: the frames that the icon had at opening go when it holds others now, or none.
    void dropFormerFrames() {
        const std::optional<ChunkList> now = iconRecordListGet(holder());
        if (kind() != MovieKind::Frames) static_cast<void>(iconRecordsDelete(holder()));
        if (original_ && (kind() != MovieKind::Frames || !now || now->records != original_->records))
            chunkListDeleteAll(*original_);
    }

    /// After OK: a movie that has left Matted keeps no mattes.
    void removeMattes() {
        if (kind() != MovieKind::Frames || setting(sel::kMovieMode) == MovieMode::Matted || !hasMattes())
            return;
        const ProgressScope progress(kRemovingMattesTitle, 0, 1, false);
        const int32_t result = fmovieUpdateMattes(
            holder(), [](int frame, int count) { static_cast<void>(showFrameProgress(frame, count)); });
        if (result != IMPORTER_OK) mattesFailed(result);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        constexpr int kGlyphScale = 2;
        drawGlyphCentered(dc, Glyph::Movie, inside, {}, kGlyphScale);
    }

    // ---- The movie in the presentation window

    /// Shows it afresh, held at its first frame.
    void showMovie() {
        exObjectErase(icon());
        exMovieShow(icon());
        if (ShownMovie* movie = shown()) movie->pause(true);
        exUpdateScreen();
        showFrame();
        dlgSetItemText(dialog(), kFrameCountItem, fmtPrintf("%ld", int64_t(frameCount())));
    }

    int32_t frameCount() const {
        if (ShownMovie* movie = shown()) return movie->frameCount();
        return exMediaLength(icon());
    }

    /// The piece is paused while the dialog is open, so the dialog moves a playing movie on itself.
    void advance() {
        if (ShownMovie* movie = shown(); movie && !movie->isPaused() && !movie->isFinished()) {
            movie->animate(true);
            exUpdateScreen();
        }
        showFrame();
    }

    void showFrame() {
        ShownMovie* movie = shown();
        const int32_t frame = movie ? std::max(movie->currentFrame(), 0) + kFirstAuthorFrame : 0;
        if (frame == lastFrame_) return;
        lastFrame_ = frame;
        dlgSetItemText(dialog(), kFrameItem, fmtPrintf("%ld", int64_t(frame)));
    }

    void pause() {
        if (ShownMovie* movie = shown()) movie->pause(true);
        showFrame();
    }

    void play() {
        if (file_.typed() && !applyPath()) return;
        clampEndFrame();
        if (!items().storeEnabled()) return;
        showMovie();
        exMovieResume(icon());
    }

    /// One frame on or back, from the last round to the first.
    void step(int by) {
        if (file_.typed() && !applyPath()) return;
        if (!items().storeEnabled()) return;
        if (!shown()) showMovie();
        ShownMovie* movie = shown();
        if (!movie || movie->frameCount() <= 0) return;
        movie->pause(true);
        const int32_t count = movie->frameCount();
        movie->seek((std::max(movie->currentFrame(), 0) + by + count) % count);
        exUpdateScreen();
        showFrame();
    }

    // ---- Settings

    void placePlayButtons() {
        Rect picture = dlgGetItemRect(dialog(), kPictureItem);
        picture.bottom -= kPlayButtonSize.height + kPlayButtonGap;
        dlgMoveItem(dialog(), kPictureItem, picture);
        const int width = kPlayButtons * kPlayButtonSize.width;
        Point at{picture.left + (picture.width() - width) / 2, picture.bottom + kPlayButtonGap};
        const std::pair<int, std::string_view> buttons[] = {{kStopItem, "buttons/stop"},
                                                            {kPlayItem, "buttons/play"},
                                                            {kStepBackItem, "buttons/frame_backward"},
                                                            {kStepForwardItem, "buttons/frame_forward"}};
        for (const auto& [item, art] : buttons) {
            dlgMoveItem(dialog(), item, Rect::at(at, kPlayButtonSize));
            bmpbutSetArt(dlgItem(dialog(), item), art);
            dlgShowItem(dialog(), item, true);
            at.x += kPlayButtonSize.width;
        }
    }

    void offerPlayModes() {
        const bool waits = setting(sel::kMovieConcurrency) == Concurrency::WaitUntilDone;
        const MovieKind movie = kind();
        playModes_.offer(
            [waits, movie](const ListChoices::Choice& choice) {
                const auto play = MoviePlay(choice.data);
                if (waits && !playNeedsWaiting(play)) return false;
                const bool controller =
                    play == MoviePlay::ControllerPause || play == MoviePlay::ControllerPlay;
                if (movie == MovieKind::Frames && controller) return false;
                if (movie == MovieKind::Driver &&
                    (controller || play == MoviePlay::OnlyWhileInMotion || play == MoviePlay::TimesPerCycle))
                    return false;
                return true;
            },
            raw(MoviePlay::FixedNumberOfTimes));
        showPlayModeField();
    }

    void showPlayModeField() {
        const MoviePlay play = setting(sel::kMoviePlay);
        dlgShowItemByPlace(dialog(), kTimesItem, play == MoviePlay::FixedNumberOfTimes);
        dlgShowItemByPlace(dialog(), kUntilItem, play == MoviePlay::UntilTrue);
        dlgShowItemByPlace(dialog(), kPerCycleItem, play == MoviePlay::TimesPerCycle);
        const bool none = play != MoviePlay::FixedNumberOfTimes && play != MoviePlay::UntilTrue &&
                          play != MoviePlay::TimesPerCycle;
        dlgShowItemByPlace(dialog(), kNoValueItem, none, false);
    }

    /// The options that the movie's kind has.
    void showState() {
        const MovieKind movie = kind();
        const bool linked = iconLinkIndex(icon()) != 0;
        dlgSetItemText(dialog(), kStorageItem, movie == MovieKind::Frames ? kInternal : kExternal);
        const bool frames = movie == MovieKind::Frames;
        const bool driver = movie == MovieKind::Driver;
        const bool opaque = setting(sel::kMovieMode) == MovieMode::Opaque;
        dlgEnableItem(dialog(), kEveryFrameItem, !driver);
        dlgEnableItem(dialog(), kDirectToScreenItem, frames ? opaque && !linked : !driver);
        dlgEnableItem(dialog(), kModeItem, frames ? !linked : !driver);
        dlgEnableItem(dialog(), kAudioItem, !frames);
        // A driver movie has a palette of its own and interactivity only when its driver says so.
        const XmoCaps caps = driver ? driverCaps() : XmoCaps{};
        dlgEnableItem(dialog(), kPaletteItem, driver ? caps.palette != 0 : movie == MovieKind::None);
        dlgEnableItem(dialog(), kInteractivityItem,
                      driver ? caps.interactivity != 0 : movie == MovieKind::None);
        dlgSetItemText(dialog(), kHeaderSizeItem, iconFacts(icon()).size);
    }

    /// An End Frame beyond the movie becomes its last frame; an expression stays.
    void clampEndFrame() {
        const std::string text = dlgGetItemText(dialog(), kEndFrameItem);
        const int32_t count = frameCount();
        if (count <= 0 || !isPlainNumber(text) || std::stod(text) <= count) return;
        dlgSetItemText(dialog(), kEndFrameItem, fmtPrintf("%ld", int64_t(count)));
        items().store(kEndFrameItem);
    }

    /// Matted frames need mattes, which are made from the frames; those of a movie that leaves Matted
    /// stay for Cancel, and go after OK.
    void changeMode() {
        const MovieMode mode = setting(sel::kMovieMode);
        bool black = setting(sel::kMovieBlackIsTransparent);
        if (keyModifiers().has(KeyModifier::Shift)) black = !black;
        const bool remake = kind() == MovieKind::Frames && mode == MovieMode::Matted &&
                            (!hasMattes() || black != setting(sel::kMovieBlackIsTransparent));
        if (remake && !recode(mode, black)) {
            setSetting(sel::kMovieMode, modeBefore_);
            items().load(kModeItem);
        }
        modeBefore_ = setting(sel::kMovieMode);
        if (setting(sel::kMovieMode) != MovieMode::Opaque) setSetting(sel::kMovieDirectToScreen, false);
        items().load(kDirectToScreenItem);
        showState();
        showMovie();
    }

    bool hasMattes() const {
        const std::optional<ChunkList> list = iconRecordListGet(holder());
        if (!list) return false;
        const Result<Bytes> header = rmCopyRecord(chunkRecordId(*list, kFrameMovieHeaderChunk));
        const std::optional<FrameMovieHeader> decoded =
            header ? FrameMovieHeader::decode(*header) : std::nullopt;
        return decoded && !decoded->frames.empty() && decoded->frames.front().matte.chunk != 0;
    }

    bool recode(MovieMode mode, bool black) {
        const std::optional<ChunkList> before = iconRecordListGet(holder());
        int32_t result = IMPORTER_OK;
        {
            const ProgressScope progress(fmtPrintf(kMattesTitle, iconPathTitle(icon())), 0, 1);
            result = fmovieReimport(holder(), mode, black, showFrameProgress, false);
        }
        if (result != IMPORTER_OK) {
            if (result != IMPORTER_CANCELLED) mattesFailed(result);
            return false;
        }
        replaced(before);
        return true;
    }

    /// A new list has taken the place of `before`: the list the icon had when the dialog opened stays for
    /// Cancel, one made in the dialog goes at once.
    void replaced(const std::optional<ChunkList>& before) {
        if (imported_ && before && before->records == imported_->records) chunkListDeleteAll(*imported_);
        imported_ = iconRecordListGet(holder());
        ++imports_;
    }

    // ---- Importing

    void importMovie() {
        if (!original_ && iconPropHas(holder(), PropertyTag::DataRecords)) {
            alertShow(Alert::NoMemoryToUndoMovie);
            return;
        }
        exObjectErase(icon());
        if (!items().storeEnabled()) return;
        const std::optional<ImportChoice> choice = impRunDialog(ImportKind::Movie, false);
        if (!choice || choice->files.empty()) return showMovie();
        importFile(choice->files.front());
    }

    void importFile(const FileRef& file) {
        const std::optional<ChunkList> before = iconRecordListGet(holder());
        const MovieImported imported =
            movImportIntoIcon(icon(), {.file = file, .deleteOld = false, .settings = impMovieSettings()});
        if (imported.result == MovieImportResult::Done) {
            movSetPlaceDefaults(holder());
            if (kind() == MovieKind::Frames) replaced(before);
            const std::string start = dlgGetItemText(dialog(), kStartFrameItem);
            if (start.empty() || isPlainNumber(start))
                static_cast<void>(exStoreExpression(holder(), PropertyTag::MovieStartFrame, "1"));
            hadMattes_ = false;
        } else if (imported.result == MovieImportResult::NotAMovie) {
            alertShow(Alert::ImportFailed, ImportFailedMessage::NoImporter, fileRefGetName(file));
        }
        items().loadAll();
        loadFile();
        modeBefore_ = setting(sel::kMovieMode);
        offerPlayModes();
        showMovie();
        if (imported.result == MovieImportResult::Done) adoptDriverOptions();
        showState();
        repaintPicture();
    }

    /// A newly imported movie uses its palette and interactivity when its driver has them; frames have
    /// neither.
    void adoptDriverOptions() {
        const XmoCaps caps = kind() == MovieKind::Driver ? driverCaps() : XmoCaps{};
        setSetting(sel::kMoviePalette, caps.palette != 0);
        setSetting(sel::kMovieInteractivity, caps.interactivity != 0 ? 1 : 0);
        items().load(kPaletteItem);
        items().load(kInteractivityItem);
    }

    // ---- The file

    void loadFile() {
        std::string text;
        if (const Result<CompiledCode> code = iconPropCode(holder(), PropertyTag::MediaFile)) {
            const std::optional<FileRef> file = xmoGetMovieFileRef(holder());
            text = exprIsSingleString(*code) && file ? file->path : exprTokensToText(holder(), *code);
        }
        file_.show(dialog(), kFileItem, text);
        modeBefore_ = setting(sel::kMovieMode);
    }

    void fileCommand(const DlgCommand& command) {
        if (file_.leftTyped(command)) static_cast<void>(applyPath());
    }

    /// A typed movie file that a driver plays becomes the icon's movie; any other text is kept as the
    /// file's expression.
    bool applyPath() {
        file_.settle();
        const std::string typed = dlgGetItemText(dialog(), kFileItem);
        if (typed.empty()) return true;
        const FileRef file = fileRefFromPath(typed);
        if (movFileKind(impLoadImporters(ImporterPurpose::Movie), file) == MovieFileKind::Driver) {
            exObjectErase(icon());
            if (movImportIntoIcon(icon(), {.file = file, .deleteOld = false}).result ==
                MovieImportResult::Done)
                movSetPlaceDefaults(holder());
        } else if (failed(exStoreExpression(holder(), PropertyTag::MediaFile, typed))) {
            alertShow(Alert::ImportError, fileErrorText(Error::InvalidArgument));
            dlgSetFocusItem(dialog(), kFileItem);
            return false;
        }
        items().loadAll();
        offerPlayModes();
        showState();
        showMovie();
        return true;
    }

    ListChoices playModes_{*this, kPlayModeItem};
    std::optional<ChunkList> original_;  ///< The records of the movie the icon had when the dialog opened.
    std::optional<ChunkList> imported_;  ///< Those made in the dialog last.
    int imports_ = 0;
    bool hadMattes_ = false;
    MovieMode modeBefore_ = MovieMode::Opaque;
    TypedFileField file_;
    int32_t lastFrame_ = -1;
};

}  // namespace

void movieDialogRegister() { dlgSetHandler<MovieDialog>(DialogId::MovieProperties); }

}  // namespace loom
