/*
 * Builds, stores and reads back the strip that holds a button's imported images. Setting, pasting
 * and rebuilding all go through `rebuild`, which cuts the images still owned out of the old strip,
 * stacks them in a new one, stores that as a picture record and only then updates sizes, bands and
 * flags. The order matters, because cutting relies on the old band size and band numbers. Several
 * states may share a band, and the strip is deleted once no state owns an image.
 */
#include "buttons/button_images.h"

#include <functional>
#include <map>

#include "core/alerts/alerts.h"
#include "core/rectangles.h"
#include "core/text/string_table.h"
#include "core/time/wait_cursor.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/pig_button_image.h"
#include "graphics/picture/pig_records.h"
#include "platform/drawing/blit.h"
#include "platform/windows/clipboard.h"
#include "storage/records/records.h"
#include "toolkit/controls/progress.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kStripDepth = 24;
constexpr int kBuildingTitleString = 1132;
enum BuildingStep { kCombiningString = 1133, kConvertingString, kStoringString };

/// The images of a strip, and for each state that owns one its place among them.
struct StripContent {
    std::vector<Bitmap> images;
    // An index into `images`. States that share an image hold the same index.
    std::map<ButtonState, size_t> bands;
};

// Answers false, so that a caller can report and fail in one statement.
bool report(ButtonErrorMessage message) {
    alertShow(Alert::ButtonError, message);
    return false;
}

// Registering the same name again gives the same format, so copying and pasting agree without
// keeping the number.
ClipboardFormat pictureFormat() { return registerClipboardFormat("VID4"); }

Size enclosing(Size a, Size b) { return {std::max(a.width, b.width), std::max(a.height, b.height)}; }

void deleteStrip(ButtonDefinition& button) {
    if (!buttonHasPictureRecord(button.record)) return;
    // The number is cleared in the button first, so the record is no longer referred to when it
    // goes. What the picture refers to must be freed while its bytes can still be read, hence
    // before the record is deleted.
    const RecordId strip(button.file, std::exchange(button.record.picture, 0));
    (void)pigFreeReferences(rmCopyRecord(strip).valueOr({}), button.file);
    rmDeleteRecord(strip);
    cacheRemoveKey(strip);
    button.info.pictureChecksum = 0;
}

// The picture must start at the origin and be as wide as the button's bands. A shortage of memory
// does not count as damage, because `rebuild` answers damage by removing the images of all states.
bool stripIsDamaged(const ButtonDefinition& button) {
    const Result<Bytes> picture = rmCopyRecord({button.file, button.record.picture});
    if (!picture) return picture.error() != Error::OutOfMemory;
    const Rect bounds = pigGetBounds(*picture);
    return bounds.topLeft() != Point{} || bounds.width() != button.record.size.width;
}

/// The image without the margin that its band has around it.
Bitmap cutImage(const ButtonDefinition& button, const Bitmap& strip, uint8_t band) {
    Size size;
    // A state that took over a band through buttonPartOn has no image size recorded there, so the
    // largest size among the owners of the band is used.
    for (const ButtonState state : kButtonStates) {
        const ButtonStateEntry& entry = button.record[state];
        if (entry.owns(ButtonPart::Graphic) && entry.band == band)
            size = enclosing(size, button.info[state].imageSize);
    }
    const Rect rect = buttonBandRect(button.record.size, band);
    // With bands of 40 by 20 and an image of 30 by 10, the cut leaves out 5 pixels on each side.
    // Without a recorded size the whole band is taken, and a size beyond the band is clipped to
    // it.
    return strip.copyOf(size.empty() ? rect : rectCentered(size, rect).intersected(rect));
}

/// Bands are numbered in the order of the states. Nothing when the old strip cannot be had.
std::optional<StripContent> gatherImages(const ButtonDefinition& button, ButtonState target,
                                         const Bitmap& image) {
    const Bitmap strip = buttonStrip(button);
    StripContent content;
    std::map<uint8_t, size_t> renumbered;
    for (const ButtonState state : kButtonStates) {
        const ButtonStateEntry& entry = button.record[state];
        // The target gets an image of its own even if it shared a band before; the other owners of
        // that band keep the old one.
        if (image && state == target) {
            content.bands[state] = content.images.size();
            content.images.push_back(image);
        } else if (entry.owns(ButtonPart::Graphic)) {
            // The old strip is needed only when a state other than the target owns an image, so a
            // first image can be added without one.
            if (!strip) return std::nullopt;
            // Old band numbers map to new ones, which keeps shared bands shared and drops unowned
            // ones. Owners of bands 0, 2 and 2 get 0, 1 and 1 when no new image is given.
            const auto [place, isNew] = renumbered.emplace(entry.band, content.images.size());
            if (isNew) content.images.push_back(cutImage(button, strip, entry.band));
            content.bands[state] = place->second;
        }
    }
    return content;
}

/// `placed` is told after each band and answers whether to go on.
Bitmap combineImages(const std::vector<Bitmap>& images, Size size, const std::function<bool()>& placed) {
    // One row separates neighbouring bands, with none after the last: three images in bands 20
    // high need 3 * 21 - 1 = 62 rows.
    const Bitmap strip({size.width, int(images.size()) * (size.height + 1) - 1});
    if (!strip) return {};
    strip.fill(kWhite);
    const OwnedDc dc(strip);
    for (int band = 0; const Bitmap& image : images) {
        drawBlended(dc, rectCentered(image.size(), buttonBandRect(size, band++)).topLeft(), image);
        if (!placed()) return {};
    }
    return strip;
}

// Looks inside the bands only, since the white rows between them would otherwise make any strip of
// several bands transparent. The margins do count, so an image smaller than its band is enough.
bool hasWhite(const Bitmap& strip, Size size, size_t bandCount) {
    for (size_t band = 0; band < bandCount; ++band) {
        const Bitmap image = strip.copyOf(buttonBandRect(size, int(band)));
        if (std::ranges::count(image.pixels(), kWhitePixel) > 0) return true;
    }
    return false;
}

std::optional<Bytes> pictureOf(const Bitmap& image, FileIndex file, bool transparent, PigBitmapPlace place) {
    const std::optional<Dib> dib = dibFromBitmap(image, kStripDepth);
    if (!dib) return std::nullopt;
    PigResult<Bytes> picture = pigBuildButtonImage(*dib, image.bounds(), file,
                                                   transparent ? DrawMode::Matted : DrawMode::Opaque, place);
    return picture ? std::optional(*std::move(picture)) : std::nullopt;
}

/// The old strip goes only once the new one is stored.
bool storeStrip(ButtonDefinition& button, const Bitmap& strip, bool transparent) {
    const auto picture = pictureOf(strip, button.file, transparent, PigBitmapPlace::RecordIfLarge);
    if (!picture) return report(ButtonErrorMessage::NoMemoryToEdit);
    const Result<RecordId> record = rmNewRecord(button.file, RecordType::Picture, *picture);
    // The picture may already refer to data stored in the file, which would stay behind without a
    // record to own it.
    if (!record) {
        (void)pigFreeReferences(*picture, button.file);
        return report(ButtonErrorMessage::ImageNotAdded);
    }
    deleteStrip(button);
    // Anything still cached under this record's id belongs to an earlier use of it and must not be
    // shown for the new strip.
    cacheRemoveKey(*record);
    button.record.picture = record->number();
    button.record.imageDepth = kStripDepth;
    button.record.flags.set(ButtonFlag::Transparent, transparent);
    // Comes after deleteStrip, which sets the checksum to 0.
    button.info.pictureChecksum = pigScanButtonImage(*picture, button.file);
    return true;
}

/// The progress of building a strip of more than one band, which the user may cancel.
class StripProgress {
public:
    StripProgress(bool shown, size_t bands) {
        // Without a scope `show` answers true at once, so a single band is built without a window
        // and cannot be cancelled.
        if (!shown || bands < 2) return;
        const std::string title = strLoadText(kBuildingTitleString);
        scope_.emplace(title, 0, int(bands) + 2);
        thermSetTitle(title);
        thermSetText(strLoadText(kCombiningString));
    }
    /// False once the user has cancelled.
    bool show(BuildingStep step) {
        if (!scope_) return true;
        thermSetText(strLoadText(step));
        thermAdvance();
        return !thermPump();
    }

private:
    std::optional<ProgressScope> scope_;
};

bool storeImages(ButtonDefinition& button, const StripContent& content, ButtonStripOptions options) {
    StripProgress progress(options.showProgress, content.images.size());
    Size size;
    for (const Bitmap& image : content.images) size = enclosing(size, image.size());
    // An empty strip can mean a cancel or a lack of memory. The flag tells them apart, so that a
    // cancel ends without an alert.
    bool cancelled = false;
    const Bitmap strip = combineImages(content.images, size, [&] {
        cancelled = !progress.show(kConvertingString);
        return !cancelled;
    });
    if (cancelled) return false;
    // Five bands 7000 high would need 35004 rows, more than 32767, and are refused here before
    // anything is stored.
    if (!strip || strip.height() > INT16_MAX || strip.width() > INT16_MAX)
        return report(ButtonErrorMessage::NoMemoryToEdit);
    const bool transparent = !options.opaque && hasWhite(strip, size, content.images.size());
    if (!progress.show(kStoringString)) return false;
    if (!storeStrip(button, strip, transparent)) return false;

    // From here on the new strip is in place, so the record may take its size and band numbers.
    // Bands of states without an image go back to 0.
    button.record.size = size;
    for (ButtonStateEntry& entry : button.record.states) entry.band = 0;
    for (const auto& [state, band] : content.bands) {
        button.record[state].band = uint8_t(band);
        button.record[state].setOwns(ButtonPart::Graphic, true);
        button.record[state].setBorrows(ButtonPart::Graphic, false);
        button.info[state].imageSize = content.images[band].size();
    }
    buttonUpdateIrregular(button.record);
    return true;
}

bool rebuild(ButtonDefinition& button, ButtonState target, const Bitmap& image, ButtonStripOptions options) {
    if (!buttonHasCustomGraphic(button.record)) return false;
    const WaitCursor waiting;
    // Owning a graphic without a picture record is fine only when a new image is being set.
    // Otherwise the images are lost: the states give them up, and the new image, if any, is not
    // added either.
    if (button.record.picture != 0 ? stripIsDamaged(button) : !image) {
        for (const ButtonState state : kButtonStates) buttonRemoveStateImage(button, state);
        return report(ButtonErrorMessage::ImageNotAdded);
    }
    const std::optional<StripContent> content = gatherImages(button, target, image);
    return content ? storeImages(button, *content, options) : report(ButtonErrorMessage::NoMemoryToEdit);
}

Bitmap imageOnClipboard() {
    if (const auto picture = clipboardData(pictureFormat())) return pigToBitmap(*picture, kCourseFile);
    // The view reads from these bytes, so they are kept in a variable that outlives it.
    const Bytes packed = clipboardData(ClipboardFormat::Dib).value_or(Bytes{});
    const std::optional<DibView> dib = dibUnpack(packed);
    return dib ? dibToBitmap(*dib) : Bitmap();
}

}  // namespace

bool buttonBuildImages(ButtonDefinition& button, ButtonStripOptions options) {
    // The empty image makes gatherImages ignore the target, so Up is only a placeholder here.
    return rebuild(button, ButtonState::Up, {}, options);
}

bool buttonSetStateImage(ButtonDefinition& button, ButtonState state, const Bitmap& image,
                         ButtonStripOptions options) {
    return image ? rebuild(button, state, image, options) : report(ButtonErrorMessage::ImageNotAdded);
}

Bitmap buttonStrip(const ButtonDefinition& button) {
    if (!buttonHasPictureRecord(button.record)) return {};
    return pigToBitmap(rmCopyRecord({button.file, button.record.picture}).valueOr({}), button.file);
}

Bitmap buttonStateImage(const ButtonDefinition& button, ButtonState state) {
    // Follows "Same as" to the state that supplies the graphic. The result is the whole band with
    // its margin, unlike what cutImage gives.
    const ButtonStateEntry& shown = button.record[buttonStatePart(button.record, state, ButtonPart::Graphic)];
    const Bitmap strip = shown.owns(ButtonPart::Graphic) ? buttonStrip(button) : Bitmap();
    return strip ? strip.copyOf(buttonBandRect(button.record.size, shown.band)) : Bitmap();
}

bool buttonImageIsSole(const ButtonRecord& button, ButtonState state) {
    // Ownership is checked along with the band, because states without an image also carry a band
    // number, usually 0.
    const auto hasIt = [&](const ButtonStateEntry& entry) {
        return entry.owns(ButtonPart::Graphic) && entry.band == button[state].band;
    };
    return hasIt(button[state]) && std::ranges::count_if(button.states, hasIt) == 1;
}

void buttonRemoveStateImage(ButtonDefinition& button, ButtonState state) {
    button.record[state].setOwns(ButtonPart::Graphic, false);
    button.info[state].imageSize = {};
    const auto ownsImage = [](const ButtonStateEntry& entry) { return entry.owns(ButtonPart::Graphic); };
    // While another state owns an image the strip stays as it is, and an abandoned band lies in it
    // until the next rebuild.
    if (std::ranges::none_of(button.record.states, ownsImage)) deleteStrip(button);
}

bool buttonCopyImage(const ButtonDefinition& button, ButtonState state) {
    const Bitmap image = buttonStateImage(button, state);
    const std::optional<Dib> dib = dibFromBitmap(image, kStripDepth);
    auto picture = pictureOf(image, button.file, button.record.flags.has(ButtonFlag::Transparent),
                             PigBitmapPlace::AlwaysInline);
    if (!dib || !picture) {
        alertShow(Alert::ClipboardError, ClipboardErrorMessage::TooManyObjects);
        return false;
    }
    // Both forms are ready before the clipboard is emptied, so that a failure leaves its contents
    // alone.
    emptyClipboard(wndMainWindow());
    setClipboardData(pictureFormat(), *std::move(picture));
    setClipboardData(ClipboardFormat::Dib, dibPack(*dib));
    return true;
}

bool buttonCanPasteImage() {
    return isClipboardFormatAvailable(pictureFormat()) || isClipboardFormatAvailable(ClipboardFormat::Dib);
}

bool buttonPasteImage(ButtonDefinition& button, ButtonState state) {
    return buttonSetStateImage(button, state, imageOnClipboard(), {.showProgress = true});
}

}  // namespace loom
