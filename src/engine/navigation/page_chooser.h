// What the navigation windows have in common: a list of pages to go to, and a place that is remembered.
#pragma once

#include "engine/navigation/navigate.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom {

class PageChooser : public DlgHandler {
public:
    /// Opens the dialog, or brings the open one forward and has it serve the record from now on.
    template <typename Chooser>
    static void open(DialogId id, const NavRecord& record) {
        open(id, record, std::make_shared<Chooser>());
    }

protected:
    PageChooser(int listItem, PageVisit visit) : listItem_(listItem), visit_(visit) {}

    const NavRecord& record() const { return record_; }
    static bool closesWhenChosen();
    /// Of an entry of the list, from 1.
    virtual IconId pageAt(int position) const = 0;
    /// May close the window.
    void goToSelectedPage();
    /// Takes the place that it had last. The first time it grows until its list shows that many lines.
    void takePlace(int lines);

    void onCommand(const DlgCommand& command) override;
    void onClosing(int item) override;
    bool toleratesOtherWindows() override { return true; }
    void onCloseBox() override;

private:
    static void open(DialogId id, const NavRecord& record, std::shared_ptr<PageChooser> fresh);

    NavRecord record_;
    int listItem_;
    PageVisit visit_;
};

}  // namespace loom
