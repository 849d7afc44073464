#include "buttons/buttons_start.h"

#include "buttons/button_control.h"
#include "buttons/button_links.h"
#include "buttons/button_list_upgrade.h"
#include "buttons/button_store.h"
#include "buttons/host.h"
#include "core/alerts/alerts.h"
#include "storage/byteorder/host.h"
#include "storage/document/host.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_types.h"
#include "storage/slots/host.h"

namespace loom {
namespace {

ButtonHooks hooks;

class ButtonKeeper : public FileSlotPart, public IconResourceHost, public DocumentObserver {
    void fileCreated(FileIndex file) override { buttonMarkLabelStyles(file); }
    Error fileLoaded(FileIndex file) override {
        // A list too old to convert has told the author so; the rest of the file can still be used.
        (void)buttonConvertFile(file);
        buttonMarkLabelStyles(file);
        return Error::None;
    }

    bool copyUse(IconId from, IconId to) override { return buttonCopyIconButton(from, to); }
    void releaseUse(IconId icon) override { buttonUnlinkIcon(icon); }

    void courseDefaultsSet(FileIndex file) override {
        buttonAssignToIcon(topIcon(file), builtInButtonId(kNewCourseButton));
    }
} keeper;

// A bad item stays as it is, so that the rest of the file can be used.

Error buttonSwapRecord(uint16_t item, Swapper& data) {
    if (item == kButtonListHeaderItem) {
        const bool fits = data.remaining() == 2 * sizeof(uint16_t);
        if (!fits || data.u16() != kButtonListVersion)
            alertShow(Alert::ButtonError, ButtonErrorMessage::ForeignVersion);
        if (fits) data.shorts();
    } else if (data.remaining() == kButtonRecordSize) {
        data.skip(2).shorts(4);
        // Turning a point as one word also exchanges its coordinates, as the other platform has them.
        while (data.remaining() > 0) data.skip(4).longs(3).shorts();
    } else {
        alertShow(Alert::ButtonError, ButtonErrorMessage::BadForeignData);
    }
    return data.error();
}

Error buttonSwapInfo(uint16_t, Swapper& data) {
    if (data.remaining() != kButtonInfoSize) return Error::None;
    data.skip(2).shorts().skip(kButtonNameSize).longs();
    while (data.remaining() > 0) data.skip(2).shorts(2).longs();
    return data.error();
}

}  // namespace

ButtonHooks& buttonHooks() { return hooks; }

void buttonStartUp() {
    installFileSlotPart(FilePartRole::Buttons, &keeper);
    iconHosts().buttons = &keeper;
    addDocumentObserver(keeper);
    swapSetConverter(ForeignLayout::Button, buttonSwapRecord);
    swapSetConverter(ForeignLayout::ButtonInfo, buttonSwapInfo);
    custbuttRegisterClass();
}

void buttonShutDown() {
    installFileSlotPart(FilePartRole::Buttons, nullptr);
    iconHosts().buttons = nullptr;
    removeDocumentObserver(keeper);
    hooks = {};
}

}  // namespace loom
