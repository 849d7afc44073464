#include "dialogs/media/media_dialogs.h"
#include "dialogs/media/typed_file_field.h"

#include <charconv>

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_file.h"
#include "core/text/format.h"
#include "core/text/quoting.h"
#include "core/text/string_table.h"
#include "dialogs/import/import_dialog.h"
#include "dialogs/properties/property_frame.h"
#include "engine/sound/sound_import.h"
#include "engine/sound/sound_playback.h"
#include "engine/sound/sound_source.h"
#include "graphics/glyphs/glyphs.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "platform/drawing/file_icon.h"
#include "platform/system/paths.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/dialog/control_classes.h"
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
    kOptionsItem,
    kAboutItem,
    kConcurrencyItem = 23,
    kPlayModeItem = 25,
    kTimesItem,
    kUntilItem,
    kNoCountItem,
    kRateItem = 30,
    kBeginItem = 33,
    kWaitPreviousItem,
    kFileItem = 37,
    kStorageItem = 39,
    kSizeItem = 41,
    kFormatItem = 43,
    kChannelsItem = 45,
    kSampleSizeItem = 47,
    kSampleRateItem = 49,
    kDataRateItem = 51,
};

constexpr Size kPlayButtonSize{20, 19};
constexpr int kPlayButtonStep = 19;
constexpr int kPlayButtonsWidth = 39;
constexpr int kPlayButtonGap = 2;

constexpr std::string_view kUnknown = "Unknown";
constexpr int kRateNotAboveZeroText = 6995;
constexpr const char* kStoredWaveName = "sound.wav";
constexpr const char* kStoredAiffName = "sound.aif";

class SoundDialog : public IconPropertyDialog {
public:
    SoundDialog()
        : IconPropertyDialog({
              item::title(),
              item::list(kConcurrencyItem, sel::kSoundConcurrency).printedAs(1),
              item::list(kPlayModeItem, sel::kSoundPlay).printedAs(5),
              item::expression(kTimesItem, PropertyTag::SoundTimes).printedAs(9),
              item::expression(kUntilItem, PropertyTag::SoundUntil).printedAs(10),
              item::expression(kRateItem, PropertyTag::SoundRate).printedAs(11),
              item::expression(kBeginItem, PropertyTag::SoundBegin).printedAs(12),
              item::check(kWaitPreviousItem, sel::kSoundWaitPrevious).printedAs(13),
          }) {}

    /// The count prints only for a fixed number of plays, the condition only for playing until true.
    bool printsItem(IconId icon, const DlgItemDesc& item) const override {
        const SoundPlay mode = iconGetInfo(icon, sel::kSoundPlay);
        if (item.control == kTimesItem) return mode == SoundPlay::FixedNumberOfTimes;
        if (item.control == kUntilItem) return mode == SoundPlay::UntilTrue;
        return true;
    }

private:
    bool onFill() override {
        // A linked icon's sound is the library's.
        if (!iconLinkIndex(icon()) && !iconPropHas(icon(), PropertyTag::DataRecords) &&
            !iconHasMediaLink(icon()))
            static_cast<void>(iconSetMediaLinked(icon(), true));
        return IconPropertyDialog::onFill();
    }

    void onLoad() override {
        IconPropertyDialog::onLoad();
        loadFile();
        fillSoundPage();
    }

    void onFilled() override {
        IconPropertyDialog::onFilled();
        if (iconChildCount(icon()) > 0)
            dlgListDeleteData(dialog(), kConcurrencyItem, raw(Concurrency::Perpetual));
        placePlayButtons();
        if (setting(sel::kSoundPlay) == SoundPlay::Once) {
            setSetting(sel::kSoundPlay, SoundPlay::FixedNumberOfTimes);
            items().load(kPlayModeItem);
            if (dlgGetItemText(dialog(), kTimesItem).empty()) dlgSetItemText(dialog(), kTimesItem, "1");
        }
        dlgShowItem(dialog(), kOptionsItem, false);
        dlgShowItem(dialog(), kAboutItem, false);
        showPlayModeField();
        dlgEnableItem(dialog(), kImportItem, !iconLinkIndex(icon()));
        // A preview stops as soon as the author goes for OK or Cancel.
        const auto stop = [] { exSoundStop(false); };
        okWatch_.emplace(dialog(), kOkItem, stop);
        cancelWatch_.emplace(dialog(), kCancelItem, stop);
    }

    void onCommand(const DlgCommand& command) override {
        if (command.item == kFileItem) return fileCommand(command);
        if (command.item == kPlayItem && command.kind == DlgCommandKind::Clicked) return play();
        if (command.item == kStopItem && command.kind == DlgCommandKind::Clicked) return exSoundStop(false);
        if (command.clicked(kImportItem)) return importSound();
        IconPropertyDialog::onCommand(command);
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kPlayModeItem)) showPlayModeField();
    }

    bool onValidate(const DlgCommand& command) override {
        if (file_.typed() && !applyPath()) return false;
        if (command.item != kHelpItem && !rateAccepted()) return false;
        return IconPropertyDialog::onValidate(command);
    }

    /// A rate of 0 % Normal or less plays nothing, and a flow that waited for it would wait for ever. Only a
    /// plain number can be judged here; the run tells of an expression that comes to one.
    bool rateAccepted() {
        const std::string text = dlgGetItemText(dialog(), kRateItem);
        const auto first = text.find_first_not_of(" \t");
        // Names such as "nan" or "inf" are variables here, not numbers.
        if (first == std::string::npos || text.find_first_not_of("0123456789.-eE \t") != std::string::npos)
            return true;
        const auto last = text.find_last_not_of(" \t") + 1;
        double percent = 0;
        const auto [end, error] = std::from_chars(text.data() + first, text.data() + last, percent);
        if (error != std::errc() || end != text.data() + last || percent > 0) return true;
        alertShow(Alert::PlainText, strLoadText(kRateNotAboveZeroText));
        dlgSetFocusItem(dialog(), kRateItem);
        dlgSelectText(dialog(), kRateItem);
        return false;
    }

    void onCancel() override {
        exSoundStop(false);
        IconPropertyDialog::onCancel();
        // The snapshot has given the icon back the list of its first sound; what was imported since goes.
        if (wasCancelled() && imported_) chunkListDeleteAll(*imported_);
    }

    void onClosing(int item) override {
        okWatch_.reset();
        cancelWatch_.reset();
        exSoundStop(false);
        if (!wasCancelled()) {
            if (original_) chunkListDeleteAll(*original_);
            if (!iconGone()) dropOtherPaths();
        }
        IconPropertyDialog::onClosing(item);
    }

    /// The desktop's picture of the sound file's kind, or the sound glyph where it has none.
    void drawPicture(Dc dc, const Rect& inside) override {
        constexpr int kGlyphScale = 2;
        if (!drawFileTypeIcon(dc, soundFileName(), inside))
            drawGlyphCentered(dc, Glyph::Sound, inside, {}, kGlyphScale);
    }

    /// A stored sound is of the kind that its data were in.
    std::string soundFileName() const {
        const IconId owner = libResolveIcon(icon());
        if (exSoundIsLinked(owner)) {
            if (const std::optional<FileRef> file = MediaLink(owner, exSoundPathTag(owner)).file())
                return fileRefGetHostPath(*file);
        }
        const std::optional<SoundHeader> header = exSoundHeaderOfIcon(owner);
        return header && header->format == SoundDataFormat::Expanded ? kStoredAiffName : kStoredWaveName;
    }

    // ---- The sound page

    void fillSoundPage() {
        const bool external = iconHasMediaLink(libResolveIcon(icon()));
        dlgSetItemText(dialog(), kStorageItem, mediaStorageText(external, iconLinkIndex(icon()) != 0));
        const std::optional<SoundHeader> header = exSoundHeaderOfIcon(icon());
        if (!header) {
            for (const int item :
                 {kSizeItem, kFormatItem, kChannelsItem, kSampleSizeItem, kSampleRateItem, kDataRateItem})
                dlgSetItemText(dialog(), item, kUnknown);
            return;
        }
        dlgSetItemText(dialog(), kSizeItem, fmtPrintf("%ld bytes", int64_t(header->dataSize)));
        dlgSetItemText(dialog(), kFormatItem, soundCompressionName(*header));
        dlgSetItemText(dialog(), kChannelsItem, header->channels == 1 ? "Mono" : "Stereo");
        dlgSetItemText(dialog(), kSampleSizeItem, fmtPrintf("%d bits", int(header->bitsPerSample)));
        dlgSetItemText(dialog(), kSampleRateItem, fmtPrintf("%ld Hz", int64_t(header->sampleRate())));
        dlgSetItemText(dialog(), kDataRateItem, fmtPrintf("%ld bytes/sec", int64_t(header->bytesPerSecond)));
    }

    void refreshAfterChange() {
        fillSoundPage();
        dlgSetItemText(dialog(), kHeaderSizeItem, iconFacts(icon()).size);
        repaintPicture();
    }

    // ---- The path

    void loadFile() {
        const IconId owner = libResolveIcon(icon());
        pathTag_ = exSoundPathTag(owner);
        // Only the file of a sound that is played from it can be typed; a stored sound names where it came
        // from.
        const bool external = iconHasMediaLink(owner);
        std::string text = external ? "" : std::string(kUnknown);
        if (const Result<CompiledCode> code = iconPropCode(owner, pathTag_)) {
            text = exprIsSingleString(*code) ? pathForField(exSoundPath(owner))
                   : external                ? shownFileExpression(exprTokensToText(owner, *code))
                                             : "";
        }
        file_.show(dialog(), kFileItem, text);
        dlgSetItemReadOnly(dialog(), kFileItem, !external || iconLinkIndex(icon()) != 0);
    }

    /// Leaving the field for OK leaves the path to OK, which applies it; for Cancel, which drops it.
    void fileCommand(const DlgCommand& command) {
        if (file_.leftForApplying(command, dialog(), okWatch_, cancelWatch_)) static_cast<void>(applyPath());
    }

    /// The typed path becomes the sound's: a file that holds a sound links the icon to it.
    bool applyPath() {
        file_.settle();
        const std::string typed = dlgGetItemText(dialog(), kFileItem);
        const IconId owner = libResolveIcon(icon());
        if (typed.empty()) {
            static_cast<void>(iconPropDelete(owner, pathTag_));
            static_cast<void>(iconPropDelete(owner, dependencyTagOf(pathTag_)));
        } else {
            if (!file_.store(dialog(), kFileItem, owner, pathTag_, typed)) return false;
            if (iconHasMediaLink(owner) || readsAsSound(owner)) {
                static_cast<void>(iconSetMediaLinked(owner, true));
                static_cast<void>(exSoundLinkTo(owner, pathTag_));
            }
        }
        refreshAfterChange();
        return true;
    }

    bool readsAsSound(IconId owner) const {
        const std::optional<FileRef> file = MediaLink(owner, pathTag_).file();
        if (!file) return false;
        const Result<Bytes> bytes = mediaRefTemporary(*file)->playingMedia();
        return bytes && storedSoundFromFile(*bytes);
    }

    /// OK keeps only the path that the sound has now.
    void dropOtherPaths() {
        const IconId owner = libResolveIcon(icon());
        for (PropertyTag tag = PropertyTag::MediaFile; isMediaFileTag(tag); tag = tag + 1) {
            if (tag == pathTag_ || !iconPropHas(owner, tag)) continue;
            static_cast<void>(iconPropDelete(owner, tag));
            static_cast<void>(iconPropDelete(owner, dependencyTagOf(tag)));
        }
    }

    // ---- Playing

    /// Under the picture, which gives up the room for them.
    void placePlayButtons() {
        Rect picture = dlgGetItemRect(dialog(), kPictureItem);
        picture.bottom -= kPlayButtonSize.height + kPlayButtonGap;
        dlgMoveItem(dialog(), kPictureItem, picture);
        const int left = picture.left + (picture.width() - kPlayButtonsWidth) / 2;
        const Point first{left, picture.bottom + kPlayButtonGap};
        dlgMoveItem(dialog(), kPlayItem, Rect::at(first, kPlayButtonSize));
        dlgMoveItem(dialog(), kStopItem, Rect::at({first.x + kPlayButtonStep, first.y}, kPlayButtonSize));
        bmpbutSetArt(dlgItem(dialog(), kPlayItem), "buttons/play");
        bmpbutSetArt(dlgItem(dialog(), kStopItem), "buttons/stop");
        dlgShowItem(dialog(), kPlayItem, true);
        dlgShowItem(dialog(), kStopItem, true);
    }

    void play() {
        if (!libResolveIcon(icon())) return;
        if (file_.typed() && iconHasMediaLink(icon()) && !applyPath()) return;
        if (!rateAccepted() || !items().storeEnabled()) return;
        exSoundPlay(icon(), false);
    }

    // ---- Importing

    void importSound() {
        exSoundStop(false);
        if (!items().storeEnabled()) return;
        if (dlgGetItemText(dialog(), kRateItem).empty()) {
            dlgSetItemText(dialog(), kRateItem, kNormalRateText);
            if (!items().store(kRateItem)) return;
        }
        const std::optional<ImportChoice> choice = impRunDialog(ImportKind::Sound, false);
        if (!choice || choice->files.empty()) return;
        const Error error = importFile(choice->files.front(), choice->link);
        // The author's own cancel needs no word.
        if (failed(error) && error != Error::SaveCancelled)
            alertShow(Alert::ImportError, fileErrorText(error));
        items().loadAll();
        loadFile();
        showPlayModeField();
        refreshAfterChange();
    }

    /// A file that is no sound, or cannot be stored, changes nothing. A linked one stays in its file.
    Error importFile(const FileRef& file, bool link) {
        const IconId owner = libResolveIcon(icon());
        // The records of the first sound stay until OK, for Cancel; those of a sound imported since then
        // go once another one is in. The import makes new ones without touching them.
        const std::optional<ChunkList> before = iconRecordListGet(owner);
        if (before && failed(iconRecordListStore(owner, {}))) return Error::LibraryNotFound;
        if (const Error error = exSoundImport(owner, file, link); failed(error)) {
            if (before) static_cast<void>(iconRecordListStore(owner, *before));
            return error;
        }
        if (imported_) {
            chunkListDeleteAll(*imported_);
        } else {
            original_ = before.value_or(ChunkList());
        }
        imported_ = iconRecordListGet(owner).value_or(ChunkList());
        pathTag_ = exSoundPathTag(owner);
        return Error::None;
    }

    void showPlayModeField() {
        const SoundPlay mode = setting(sel::kSoundPlay);
        dlgShowItemByPlace(dialog(), kTimesItem, mode == SoundPlay::FixedNumberOfTimes);
        dlgShowItemByPlace(dialog(), kUntilItem, mode == SoundPlay::UntilTrue);
        dlgShowItemByPlace(dialog(), kNoCountItem, mode == SoundPlay::Once, false);
    }

    PropertyTag pathTag_ = PropertyTag::MediaFile;
    TypedFileField file_;
    std::optional<ButtonWatch> okWatch_;
    std::optional<ButtonWatch> cancelWatch_;
    std::optional<ChunkList> original_;  ///< The records of the sound the icon had, once one is imported.
    std::optional<ChunkList> imported_;  ///< Those of the sound imported last.
};

}  // namespace

void soundDialogRegister() { dlgSetHandler<SoundDialog>(DialogId::SoundProperties); }

}  // namespace loom
