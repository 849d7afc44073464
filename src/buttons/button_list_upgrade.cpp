/*
 * Brings a file's button list up to date one version at a time, then rebuilds author information
 * that is missing. `buttonConvertFile` makes one step object per version and runs them in
 * ascending order. A step compares the stored version with its own target, does its work and
 * writes the target into the header item, where the next step reads it, so the order must not
 * change. The first failure ends the chain, and the versions written before it stay. A button's
 * record and its information lie in two groups under the same item number, and steps that touch
 * both must keep them paired.
 */
#include "buttons/button_list_upgrade.h"

#include <optional>

#include "buttons/button_drawing.h"
#include "buttons/button_images.h"
#include "buttons/button_links.h"
#include "buttons/button_record.h"
#include "buttons/button_sounds.h"
#include "buttons/button_store.h"
#include "core/alerts/alerts.h"
#include "core/containers/tag_list.h"
#include "core/text/string_table.h"
#include "graphics/picture/pig_button_image.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

/// Only custom buttons had their sounds checked.
constexpr uint16_t kFirstSoundButton = kOldFirstFileButton;
// Compared with the count given to a step, not with the number of buttons: `Renumber` passes twice
// the number, so its dialog already opens for two buttons.
constexpr int kLeastListedForProgress = 4;
constexpr size_t kOldestHeaderSize = 2;
constexpr size_t kHeaderSize = 4;

/// The texts of the steps, one string apiece from image optimisation on.
enum class StepText { None = 0, OptimizingImages = 7505, RemovingReferences, FixingSounds, FixingBaseBlock };

RecordId buttonList(FileIndex file) { return fileRecordOf(file, HeaderWord::CustomButtons); }
RecordId infoList(FileIndex file) { return fileRecordOf(file, HeaderWord::ButtonInfo); }

// Owns a copy of the stored bytes, so a step can rewrite the list's items while it loops over
// these.
struct ListedButton {
    uint16_t number;
    Bytes record;
};

/// An old list numbers its buttons from 2, where today's built-in buttons are: read them by item.
std::optional<ButtonDefinition> listedDefinition(FileIndex file, uint16_t number) {
    // A record that is not exactly `kButtonRecordSize` bytes gives nothing, but information of a
    // wrong length is merely replaced by an empty `ButtonInfo`, so that such a button is still
    // converted.
    const std::optional<ButtonRecord> record = buttonRecordFromBytes(fg_get_item(buttonList(file), number));
    if (!record) return std::nullopt;
    return ButtonDefinition{file, *record,
                            buttonInfoFromBytes(fg_get_item(infoList(file), number)).value_or(ButtonInfo{})};
}

/// The items of the list other than its header, in stored order.
std::vector<ListedButton> listedButtons(FileIndex file) {
    std::vector<ListedButton> buttons;
    fg_for_each(buttonList(file), [&](uint16_t tag, ByteView data) {
        if (tag != kButtonListHeaderItem) buttons.push_back({tag, copyOf(data)});
        return true;
    });
    return buttons;
}

/// One version's step. `run` answers its error; the others are the same for all steps.
class ButtonListStep {
public:
    ButtonListStep(FileIndex file, int target, StepText text, int count)
        : file_(file), target_(target), text_(text), count_(count) {}
    virtual ~ButtonListStep() = default;

    // Read from the file at each call, so it reflects what the previous step wrote. A list of
    // version 3 skips the steps with targets 2 and 3 and runs those with 4, 5 and 6.
    bool applies() const { return buttonListVersion(file_) < target_; }

    // `opened_` records whether this step has its own dialog; `advance` and `end` do nothing
    // without it.
    Error begin() {
        thermClose();
        if (count_ >= kLeastListedForProgress && text_ != StepText::None) {
            opened_ = thermOpen(strLoadText(raw(text_)), 0, count_);
        }
        return Error::None;
    }
    virtual Error run() = 0;
    void end() {
        if (opened_) thermClose();
        opened_ = false;
    }
    Error writeVersion() {
        Bytes header = fg_get_item(buttonList(file_), kButtonListHeaderItem);
        uint16_t last = target_ > kButtonListVersion ? kFirstFileButton : kOldFirstFileButton;
        // A four-byte header keeps its second word. `Renumber` depends on this: it stores a new
        // value there just before this method runs, and only the version in front of it is
        // replaced.
        if (header.size() == kHeaderSize) last = readAt(header, 2).u16();
        ByteWriter out;
        out.u16(uint16_t(target_)).u16(last);
        return fg_put_item(buttonList(file_), RecordType::Buttons, kButtonListHeaderItem, out.take());
    }
    void markModified() { fileSetModified(file_); }

    /// Runs the step when it applies.
    Error runStep() {
        if (!applies()) return Error::None;
        if (const Error error = begin(); failed(error)) return error;
        const Error result = run();
        // Comes before the result is tested, so that the dialog also closes when the step failed.
        end();
        if (failed(result)) return result;
        // Written only after success. A failed step leaves the older version in place, so the same
        // step applies again at the next conversion.
        if (const Error error = writeVersion(); failed(error)) return error;
        markModified();
        return Error::None;
    }

protected:
    FileIndex file() const { return file_; }
    bool showsProgress() const { return opened_; }
    void advance() const {
        if (opened_) thermAdvance();
    }

private:
    FileIndex file_;
    int target_;
    StepText text_;
    int count_;
    bool opened_ = false;
};

// With target 2 it applies to versions below 2. It always fails, so no version is written and the
// later steps do not run.
class RefuseOldest : public ButtonListStep {
public:
    RefuseOldest(FileIndex file, int count) : ButtonListStep(file, 2, StepText::None, count) {}
    Error run() override {
        alertShow(Alert::OldButtonData, OldButtonDataMessage::TooOld);
        return Error::FileTooOld;
    }
};

// Limits the stored image sizes, rebuilds the pictures from them, and then fits the responses that
// show these buttons.
class OptimizeImages : public ButtonListStep {
public:
    OptimizeImages(FileIndex file, int count) : ButtonListStep(file, 3, StepText::OptimizingImages, count) {}
    Error run() override {
        alertShow(Alert::OldButtonData, OldButtonDataMessage::Optimizing);
        for (const ListedButton& listed : listedButtons(file())) {
            advance();
            std::optional<ButtonDefinition> button = listedDefinition(file(), listed.number);
            // Buttons in a standard style or with a glyph have no picture record; both of their
            // items stay as they are.
            if (!button || !buttonHasPictureRecord(button->record)) continue;
            for (ButtonState state : kButtonStates) {
                Size& image = button->info[state].imageSize;
                if (button->record[state].owns(ButtonPart::Graphic)) {
                    // Width and height are limited separately: an image of 120 by 40 in a button
                    // of 100 by 50 becomes 100 by 40.
                    image = {std::min(image.width, button->record.size.width),
                             std::min(image.height, button->record.size.height)};
                } else {
                    // A state that borrows its graphic or shows none has no image of its own, so
                    // its size is zero.
                    image = {};
                }
            }
            (void)buttonBuildImages(*button);
            if (const Error error = storeListed(listed.number, *button); failed(error)) return error;
        }
        // Must follow the loop, because it reads the definitions back from the lists that the loop
        // has just stored.
        fitResponses();
        return Error::None;
    }

private:
    /// The strip has replaced its predecessor already.
    Error storeListed(uint16_t number, const ButtonDefinition& button) const {
        // The information goes first, and the record is written only if that succeeded.
        const Error error =
            fg_put_item(infoList(file()), RecordType::ButtonInfo, number, buttonInfoToBytes(button.info));
        return failed(error) ? error
                             : fg_put_item(buttonList(file()), RecordType::Buttons, number,
                                           buttonRecordToBytes(button.record));
    }

    /// Responses that show a file button take the size that its optimised images give.
    void fitResponses() const {
        for (IconId icon : iconSubtree(topIcon(file()))) {
            // An icon with `kMatchCursorInArea` set keeps its rectangle, even when it is a Button
            // response.
            if (iconAttachKind(icon) != AttachKind::Button || iconGetInfo(icon, sel::kMatchCursorInArea))
                continue;
            // The header shares the numbering of the buttons, so its number must not be looked up
            // as one. A number that the list does not hold gives no definition, and that icon is
            // left alone.
            const uint16_t number = buttonIdOfIcon(icon).number();
            const std::optional<ButtonDefinition> button =
                number == kButtonListHeaderItem ? std::nullopt : listedDefinition(file(), number);
            if (!button) continue;
            iconSetResponseRect(icon, buttonBounds(*button, iconGetTitle(icon), iconGetResponseRect(icon)));
        }
    }
};

// The step does not call `advance` itself; its count only sets the length of the dialog that the
// walk moves on.
class ClearDeletedReferences : public ButtonListStep {
public:
    ClearDeletedReferences(FileIndex file, int count)
        : ButtonListStep(file, 4, StepText::RemovingReferences, count) {}
    Error run() override {
        // Without a set of deleted numbers the walk changes no response. It shows its progress in the
        // step's dialog, which a list of a few buttons does without.
        buttonClearDeletedRefs(file(), {}, showsProgress());
        return Error::None;
    }
};

// Recomputes the checksums from the stored sound data. Only states that own a sound are touched;
// the others keep the value they had.
class FixSoundChecksums : public ButtonListStep {
public:
    FixSoundChecksums(FileIndex file, int count) : ButtonListStep(file, 5, StepText::FixingSounds, count) {}
    Error run() override {
        for (const ListedButton& listed : listedButtons(file())) {
            advance();
            if (listed.number < kFirstSoundButton) continue;
            const std::optional<ButtonRecord> record = buttonRecordFromBytes(listed.record);
            std::optional<ButtonInfo> info =
                buttonInfoFromBytes(fg_get_item(infoList(file()), listed.number));
            // A button without readable information is passed over here.
            // `buttonRebuildMissingInfo`, which runs after the steps, computes its checksums along
            // with the rest.
            if (!record || !info) continue;
            for (ButtonState state : kButtonStates) {
                if (!(*record)[state].owns(ButtonPart::Sound)) continue;
                // When the sound cannot be read, the old checksum stays.
                if (const auto sound = buttonStateSound(file(), *record, state)) {
                    (*info)[state].soundChecksum = chunkListChecksum(sound->data);
                }
            }
            const Error error = fg_put_item(infoList(file()), RecordType::ButtonInfo, listed.number,
                                            buttonInfoToBytes(*info));
            if (failed(error)) return error;
        }
        return Error::None;
    }
};

// Moves the buttons numbered below `kOldFirstFileButton` behind the highest number in use; the
// others keep theirs. It goes through the list twice, hence the doubled count.
class Renumber : public ButtonListStep {
public:
    Renumber(FileIndex file, int count) : ButtonListStep(file, 6, StepText::FixingBaseBlock, 2 * count) {}
    Error run() override {
        const std::vector<ListedButton> buttons = listedButtons(file());
        // After the first loop, `next` is one past the highest number in use, and `low` counts the
        // buttons to move. With F for `kOldFirstFileButton` and buttons 2, 3, F and F+4, `next` is
        // F+5 and `low` is 2. Button 2 then becomes F+5, button 3 becomes F+6, and the header gets
        // F+7.
        uint16_t next = kOldFirstFileButton;
        int low = 0;
        for (const ListedButton& listed : buttons) {
            advance();
            if (listed.number < kOldFirstFileButton) {
                ++low;
            } else if (listed.number >= next) {
                next = listed.number + 1;
            }
        }
        TagList newButtons;
        TagList newInfo;
        bool fits = true;
        ByteWriter header;
        // The version is still the old one, as `writeVersion` raises it later. The second word is
        // the first number that is free once the low buttons have moved.
        header.u16(uint16_t(buttonListVersion(file()))).u16(uint16_t(next + low));
        fits = newButtons.setItem(kButtonListHeaderItem, header.take(), TagList::Limit::Large);
        for (const ListedButton& listed : buttons) {
            advance();
            const uint16_t number = listed.number < kOldFirstFileButton ? next++ : listed.number;
            // Both lists are built in memory first. After one failure nothing more is added, and
            // the step ends before it has written to the file.
            fits = fits && newButtons.setItem(number, listed.record, TagList::Limit::Large);
            const Bytes info = fg_get_item(infoList(file()), listed.number);
            // The information moves to the same new number as its record. A button without any
            // gets no item here.
            if (!info.empty()) fits = fits && newInfo.setItem(number, info, TagList::Limit::Large);
        }
        if (!fits) return Error::OutOfMemory;
        // Taken before the first write, because the old list is needed again if the information
        // cannot be stored.
        const Result<Bytes> oldButtons = rmCopyRecord(buttonList(file()));
        if (!oldButtons) return Error::OutOfMemory;
        Error error = rmPutRecord(buttonList(file()), RecordType::Buttons, copyOf(newButtons.bytes()));
        // With no information to store, the step is finished and does not ask for an information
        // record.
        if (failed(error) || newInfo.isEmpty()) return failed(error) ? Error::OutOfMemory : Error::None;
        const Result<RecordId> info = fileEnsureRecord(file(), HeaderWord::ButtonInfo);
        error =
            info ? rmPutRecord(*info, RecordType::ButtonInfo, copyOf(newInfo.bytes())) : Error::OutOfMemory;
        if (!failed(error)) return Error::None;
        // Both lists keep the old numbers, so that every button keeps its information.
        (void)rmPutRecord(buttonList(file()), RecordType::Buttons, *oldButtons);
        return Error::OutOfMemory;
    }
};

// Recovers what the record and its sounds and picture still tell. The name stays empty and the use
// count 0, each state's image size becomes that of the button, and a checksum whose data cannot be
// read stays 0.
ButtonInfo rebuiltInfo(FileIndex file, const ButtonRecord& record) {
    ButtonInfo info;
    for (ButtonState state : kButtonStates) {
        info[state].imageSize = record.size;
        if (!record[state].owns(ButtonPart::Sound)) continue;
        if (const auto sound = buttonStateSound(file, record, state)) {
            info[state].soundChecksum = chunkListChecksum(sound->data);
        }
    }
    if (buttonHasPictureRecord(record)) {
        if (const Result<Bytes> picture = rmCopyRecord(RecordId(file, record.picture))) {
            info.pictureChecksum = pigScanButtonImage(*picture, file);
        }
    }
    return info;
}

}  // namespace

// An empty or odd-sized header counts as current, so `buttonConvertFile` runs no step on such a
// list.
int buttonListVersion(FileIndex file) {
    const Bytes header = fg_get_item(buttonList(file), kButtonListHeaderItem);
    if (header.size() == kOldestHeaderSize) return 1;
    if (header.size() != kHeaderSize) return kButtonListVersion;
    return readAt(header, 0).u16();
}

Error buttonConvertFile(FileIndex file) {
    Error result = Error::None;
    if (buttonListVersion(file) < kButtonListVersion) {
        const int count = int(listedButtons(file).size());
        RefuseOldest refuse(file, count);
        OptimizeImages optimize(file, count);
        ClearDeletedReferences clear(file, count);
        FixSoundChecksums sounds(file, count);
        Renumber renumber(file, count);
        result = refuse.runStep();
        if (!failed(result)) result = optimize.runStep();
        if (!failed(result)) result = clear.runStep();
        if (!failed(result)) result = sounds.runStep();
        if (!failed(result)) result = renumber.runStep();
    }
    // Runs for current lists as well, and after a failed step; it does not change the answer.
    buttonRebuildMissingInfo(file);
    return result;
}

void buttonRebuildMissingInfo(FileIndex file) {
    bool told = false;
    for (const ListedButton& listed : listedButtons(file)) {
        // Information of another length is no information.
        if (fgItemLength(infoList(file), listed.number) == kButtonInfoSize) continue;
        const std::optional<ButtonRecord> record = buttonRecordFromBytes(listed.record);
        if (!record) continue;
        if (!told) alertShow(Alert::ButtonWarning, ButtonWarningMessage::AuthoringDataLost);
        told = true;
        // Asked for only once a button needs it, so a file with complete information is not
        // touched. If it cannot be had, the remaining buttons are given up too.
        const Result<RecordId> info = fileEnsureRecord(file, HeaderWord::ButtonInfo);
        if (!info) return;
        (void)fg_put_item(*info, RecordType::ButtonInfo, listed.number,
                          buttonInfoToBytes(rebuiltInfo(file, *record)));
    }
}

}  // namespace loom
