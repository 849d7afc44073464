/*
 * Shows menus as Qt widgets, either as a window's bar or as a pop-up. A list sends its owner the
 * opening messages and then rebuilds itself from the menu's entries, so changes made by the
 * handlers already show. A bar keeps its titles and updates them in place whenever
 * refreshMenuBar() is called. What becomes of a choice depends on the listener: a bar posts it to
 * the window as a command, while trackPopupMenu() waits in a loop for the list to close and
 * returns the id.
 */
#include "platform/qt/menu_widgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "platform/base/scope.h"
#include "platform/controls/tool_tip.h"
#include "platform/qt/standard_control.h"
#include "platform/qt/window_hosting.h"
#include "platform/system/paths.h"
#include "platform/windows/cursor.h"
#include "platform/windows/focus.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

constexpr int kPointerWatchMs = 40;

using ChoiceListener = std::function<void(int id)>;

PopupMenuResponder& responder() {
    static PopupMenuResponder current;
    return current;
}

/// Shows a menu as it is each time it opens.
class MenuWidget : public QMenu {
public:
    MenuWidget(Menu shown, Window owner, ChoiceListener chosen, QWidget* parent)
        : QMenu(parent), menu(shown), owner_(owner), chosen_(std::move(chosen)) {
        // Qt emits this just before the list shows, in time to replace its contents.
        connect(this, &QMenu::aboutToShow, [this] { callFromQt([this] { refill(); }); });
    }

    Menu menu;
    /// What `Msg::InitMenu` names before this list opens; none for a submenu.
    Menu root;
    /// Asked of a press outside the open list, with its place on the screen; true takes the press.
    std::function<bool(QPoint)> pressOutside;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // An open list gets the presses outside it as well, and Qt would just close on them. One
        // that pressOutside takes ends here.
        if (!rect().contains(event->position().toPoint()) && pressOutside &&
            pressOutside(event->globalPosition().toPoint())) {
            event->accept();
            hide();
            return;
        }
        QMenu::mousePressEvent(event);
    }

private:
    void refill() {
        withdrawToolTip();
        if (root) announceMenu(owner_, Msg::InitMenu, root);
        // The entries must be read after the messages, as the handlers may change them.
        announceMenu(owner_, Msg::InitMenuPopup, menu);
        clear();
        // clear() removes the actions but leaves the submenu widgets, which are children of this
        // list and would pile up with each opening. Deeper ones go with their parents.
        qDeleteAll(findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
        for (const MenuEntry& entry : menuEntries(menu)) addEntry(entry);
    }

    void addEntry(const MenuEntry& entry) {
        if (entry.isSeparator()) {
            addSeparator();
            return;
        }
        QAction* action =
            entry.submenu ? addMenu(new MenuWidget(entry.submenu, owner_, chosen_, this)) : addAction("");
        // A map's title made from a file name beyond the code page reads as the host writes that name.
        action->setText(QString::fromStdString(captionForDisplay(entry.text)));
        action->setIcon(toQPixmap(entry.picture));
        action->setEnabled(entry.enabled);
        // An entry with a picture gets no check mark, as the picture takes its place. Qt's own
        // toggling on a click does not last, since the next opening makes new actions from the
        // entries.
        action->setCheckable(entry.checked && !entry.picture);
        action->setChecked(entry.checked);
        // The id is copied, because the entry may be gone by the time of the choice.
        connect(action, &QAction::triggered, [this, id = entry.id] { chosen_(id); });
    }

    Window owner_;
    ChoiceListener chosen_;
};

class WindowMenuBar : public HostedMenuBar {
public:
    WindowMenuBar(Menu menu, Window window) : menu_(menu), window_(window) {
        // Keeps the bar inside the window on platforms that would show it in a shared bar of the
        // desktop.
        bar_->setNativeMenuBar(false);
        refresh();
    }

    Menu menu() const { return menu_; }
    QWidget* widget() override { return bar_; }

    // Opens the first enabled title, or with a character the first whose mnemonic it is: 'f' opens
    // "&File". Titles hidden by refresh() are disabled as well and so are passed over.
    void openByKey(uint8_t character) override {
        announceMenu(window_, Msg::InitMenu, menu_);
        const QString mnemonic = '&' + toQString(std::string(1, char(character)));
        for (QAction* title : bar_->actions()) {
            if (!title->isEnabled()) continue;
            if (character != 0 && !title->text().contains(mnemonic, Qt::CaseInsensitive)) continue;
            bar_->setActiveAction(title);
            selectFirstEntry(*title->menu());
            return;
        }
    }

    // Lets the owner update the menu as if it were opened, and then tells whether the command may
    // run. A command that is in no list of the menu may.
    bool prepareCommand(int commandId) override {
        std::optional<MenuPlace> place = findMenuCommand(menu_, commandId);
        if (!place) return true;
        announceMenu(window_, Msg::InitMenu, menu_);
        announceMenu(window_, Msg::InitMenuPopup, place->menu);
        // The handlers may have moved or removed the entry, so the old place no longer counts.
        place = findMenuCommand(menu_, commandId);
        return !place || menuEntries(place->menu)[place->position].enabled;
    }

    /// Changes the titles in place, since one of them may be opening.
    void refresh() {
        const std::span<const MenuEntry> entries = menuEntries(menu_);
        while (titles_.size() < entries.size()) titles_.push_back(createTitle());
        // Surplus titles are hidden and disabled, not deleted: going from 3 entries to 2 hides the
        // third, which is used again when the bar grows.
        for (size_t i = 0; i < titles_.size(); ++i) {
            QAction* title = titles_[i]->menuAction();
            title->setVisible(i < entries.size());
            title->setEnabled(i < entries.size() && entries[i].enabled);
            if (i >= entries.size()) continue;
            titles_[i]->menu = entries[i].submenu;
            title->setText(toQString(entries[i].text));
            // An old icon must also be replaced when the entry no longer has a picture.
            if (entries[i].picture || !title->icon().isNull()) title->setIcon(toQPixmap(entries[i].picture));
        }
    }

private:
    MenuWidget* createTitle() {
        // Posted, not sent, so the command does not run inside Qt's handling of the click.
        const auto post = [window = window_](int id) { postMessage(Message::command(window, id)); };
        auto* list = new MenuWidget({}, window_, post, bar_);
        list->root = menu_;
        list->pressOutside = [this, list](QPoint onScreen) { return closeByDoubleClick(*list, onScreen); };
        QObject::connect(list, &QMenu::aboutToShow, [this] { opened_.start(); });
        bar_->addMenu(list);
        return list;
    }

    /// A title that shows only a picture and opens a system menu closes the window when it is
    /// double-clicked, as a caption's system menu does: the second press comes while its list is open.
    bool closeByDoubleClick(const MenuWidget& list, QPoint onScreen) {
        QAction* title = list.menuAction();
        if (!title->text().isEmpty() || title->icon().isNull()) return false;
        if (!findMenuCommand(list.menu, raw(SystemCommand::Close))) return false;
        // Counts from the opening by the first press: with an interval of 400 ms, a second press
        // after 250 ms closes the window, and one after 600 ms does not.
        if (!opened_.isValid() || opened_.elapsed() > QApplication::doubleClickInterval()) return false;
        // The second press must be on the same title; the place is on the screen and is converted
        // to the bar's coordinates.
        if (!bar_->actionGeometry(title).contains(bar_->mapFromGlobal(onScreen))) return false;
        postMessage(Message::system(window_, SystemCommand::Close));
        return true;
    }

    // Stops at the first usable entry even when that is a submenu, and then leaves nothing
    // selected.
    static void selectFirstEntry(QMenu& list) {
        for (QAction* action : list.actions()) {
            if (action->isSeparator() || !action->isEnabled()) continue;
            // Making the title of a submenu active would open it.
            if (!action->menu()) list.setActiveAction(action);
            return;
        }
    }

    Menu menu_;
    Window window_;
    QMenuBar* bar_ = new QMenuBar;
    QElapsedTimer opened_;  ///< since a list of the bar last opened
    std::vector<MenuWidget*> titles_;
};

WindowMenuBar* barOf(Window window) { return dynamic_cast<WindowMenuBar*>(hostedMenuBar(window)); }

}  // namespace

void refreshMenuBar(Menu menu) {
    // Does nothing for a pop-up or submenu, which belongs to no bar.
    if (WindowMenuBar* bar = barOf(menuBarWindow(menu))) bar->refresh();
}

void detachMenuBar(Menu menu) {
    const Window window = menuBarWindow(menu);
    if (menu && windowMenu(window) == menu) setWindowMenu(window, {});
}

void setWindowMenu(Window window, Menu bar) {
    if (!isWindow(window)) return;
    // The old menu is unlinked before the new one is linked. The other way round, setting the same
    // menu again would leave it without its window.
    setMenuBarWindow(windowMenu(window), {});
    setMenuBarWindow(bar, window);
    setHostedMenuBar(window, bar ? std::make_shared<WindowMenuBar>(bar, window) : nullptr);
}

Menu windowMenu(Window window) {
    const WindowMenuBar* bar = barOf(window);
    return bar ? bar->menu() : Menu();
}

std::optional<int> trackPopupMenu(Menu menu, Point onScreen, Window owner,
                                  const std::function<bool(Point)>& shouldClose,
                                  const std::function<bool(Point)>& takesPress) {
    // Calls a copy, so the responder may replace itself while it runs.
    if (const PopupMenuResponder answer = responder()) return answer(menu, owner);
    releaseMouseCapture();

    std::optional<int> choice;
    // The owner's widget is the parent and may be destroyed while the menu is open. The QPointer
    // then becomes null, which ends the loop and makes the final delete harmless.
    const QPointer<MenuWidget> popup = new MenuWidget(
        menu, owner, [&choice](int id) { choice = id; }, windowWidget(owner));
    const ScopeExit discard([&] { delete popup.data(); });
    popup->root = menu;
    if (takesPress) popup->pressOutside = [&takesPress](QPoint at) { return takesPress(fromQPoint(at)); };
    popup->popup(toQPoint(onScreen));
    rethrowFromQt();

    // Has no slot: its ticks wake the event loop, so that shouldClose is asked even while no input
    // arrives.
    QTimer wakeUp;
    if (shouldClose) wakeUp.start(kPointerWatchMs);
    runQtUntil(
        [&] { return !popup || !popup->isVisible() || (shouldClose && shouldClose(cursorPosition())); });
    return choice;
}

// An empty responder brings the real menus back.
void setPopupMenuResponder(PopupMenuResponder next) { responder() = std::move(next); }

}  // namespace loom
