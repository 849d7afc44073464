#pragma once

#include <functional>

#include "mapwin/library/linked_updates.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom {

/// A dialog's list of linked course icons, with its three buttons.
class LinkedIconList : public DlgHandler {
protected:
    struct Items {
        int list;
        int showIcon;
        int selectAll;
        int update;
    };

    explicit LinkedIconList(Items items) : items_(items) {}

    /// Lists the icons of the course that pass the test.
    void listIcons(const std::function<bool(IconId)>& wanted);
    void enableButtons();
    IconId iconAt(int position) const;

    /// Asks the author.
    virtual bool confirmUpdate(bool several) = 0;
    virtual bool allowsUpdate() const { return true; }

    void onCommand(const DlgCommand& command) override;
    /// After Close, Undo takes back all updates.
    void onClosing(int item) override;

private:
    void updateSelected();

    Items items_;
    LinkedIconUpdates updates_;
};

}  // namespace loom
