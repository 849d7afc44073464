/*
 * Plays whole dialogs against a handler that logs the calls it gets, and compares the log with the
 * expected order of events. The fixture builds a main window with a toolbar and a map, since much
 * of what is checked is which windows are disabled, enabled or activated around a dialog. A test
 * opens the dialog, injects keys, lets the dialog handle them and reads the log. For file dialogs
 * a responder takes the place of the user.
 */
#include "toolkit/dialog/dialogs.h"

#include "core/alerts/alerts.h"
#include "platform/controls/tab_control.h"
#include "platform/windows/application.h"
#include "platform/windows/focus.h"
#include "support/alert_recorder.h"
#include "support/dialog_play.h"
#include "support/locale_scope.h"
#include "support/temp_folder.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/dialog/title_edit.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

constexpr std::string_view kLayout = R"(
dialog "Sample" resizable
  edit 10 | edit 11 class=sedit | check 12 "Option"
  text 13 class=calcedit
  tabs 500
    page 1 "One"
      list 20 sorted
    page 2 "Two"
      list 21 drawn
  buttons
    button 1 "OK" default
    button 2 "Cancel"
)";
// These follow the ids in kLayout: the names after kName count on to 11, 12 and 13, and kDrawnList
// is 21.
enum Item { kName = 10, kSearch, kOption, kScript, kSortedList = 20, kDrawnList };

/// Writes down what it is told.
class Witness : public DlgHandler {
public:
    std::string take() { return std::exchange(log_, ""); }

    std::string_view layout = kLayout;
    bool tolerant = false;
    std::string refuses;

private:
    // Logs first and decides after, so a refused step is in the log too.
    bool note(const std::string& what) {
        log_ += (log_.empty() ? "" : " ") + what;
        return what != refuses;
    }

    std::optional<LayoutNode> ownLayout() override { return layoutFrom(layout); }
    bool toleratesOtherWindows() override { return tolerant; }
    bool onCreate() override { return note("create"); }
    bool onFill() override {
        dlgSetItemText(dialog(), kName, "Untitled");
        // Together with dlgRememberPlacement in onClosing, this brings place, size and tab back on
        // the next opening.
        dlgApplyPlacement(dialog());
        return note("fill");
    }
    void onShown() override { note("shown"); }
    bool onValidate(const DlgCommand&) override { return note("validate"); }
    void onCancel() override { note("cancel"); }
    void onClosing(int item) override {
        note("closing" + std::to_string(item));
        dlgRememberPlacement(dialog());
        dlgCloseModeless(dialog(), item);  // Ending twice must do no harm.
    }
    void onRelease() override { note("release"); }
    void onCommand(const DlgCommand& command) override {
        // OK and Cancel are left out, as they show in the log as validate or cancel. The base
        // class still gets each command, logged or not.
        if (command.kind == DlgCommandKind::Clicked && command.item > kCancelItem)
            note("click" + std::to_string(command.item));
        DlgHandler::onCommand(command);
    }
    void onDrawItem(const DlgDrawing& drawing) override { note("draw:" + drawing.text); }
    // The && logs only CommandRan; for other events the answer is 0 and the log stays as it is.
    int onEvent(const DlgEvent& event) override {
        return event.code == DlgEventCode::CommandRan && note("news");
    }

    std::string log_;
};

class Dialogs : public testing::Test {
protected:
    Dialogs() {
        wndRegistryInit();
        EXPECT_TRUE(dlgRegisterClasses());
        registerWindowClass({.name = "plain"});
        registerWindowClass({.name = "map", .proc = [](const Message& message) {
                                 const auto answer = wndChildMessage(message);
                                 return answer ? *answer : defaultWindowProc(message);
                             }});
        main = createWindow({"plain", "Main", kMainWindowStyle | WindowStyle::Visible, {0, 0, 1000, 800}});
        wndSetMainWindow(main);
        wndSetToolbar(
            createWindow({"plain", "", WindowStyle::Child | WindowStyle::Visible, {0, 0, 900, 30}, main}));
        map =
            createWindow({"map", "Map", WindowStyle::Child | WindowStyle::Visible, {0, 40, 200, 200}, main});
        wndRegisterAndRaise(map, WindowType::Map);
    }
    ~Dialogs() override {
        // This takes the child and owned windows along, so it comes first, while the registry and
        // the dialog resources are still there for their last messages.
        destroyWindow(main);
        dlgFreeResources();
        wndRegistryTerm();
    }

    void open() {
        dialog = dlgOpenModeless(DialogId::WaitProperties, witness);
        pumpDialog(dialog);
    }

    // The log is emptied first but input already waiting is not, so an empty list of keys just
    // handles what was injected or posted before.
    std::string press(std::initializer_list<std::string_view> keys) {
        witness->take();
        injectKeys(keys);
        pumpDialog(dialog);
        return witness->take();
    }

    PlatformSession session;
    Window main, map, dialog;
    std::shared_ptr<Witness> witness = std::make_shared<Witness>();
};

TEST_F(Dialogs, AModelessDialogOpensInTheCornerAndEndsByOkOrCancel) {
    open();
    EXPECT_EQ(witness->take(), "create fill shown");
    EXPECT_EQ(dlgMainRectOf(dialog).right, clientRect(main).right - 4);
    EXPECT_EQ(dlgActiveDialog(), dialog);
    EXPECT_EQ(focusWindow(), dlgItem(dialog, kName));
    EXPECT_EQ(dlgGetSelection(dialog, kName), (EditRange{0, 8}));
    // The dialog is modeless in that the opening call returns, yet it disables the map, because
    // the witness does not tolerate other windows.
    EXPECT_FALSE(isWindowEnabled(map));
    EXPECT_TRUE(dlgModalWindowOpen());

    // Enter validates and Esc does not. The number after closing is the item that ended the
    // dialog, 1 for OK and 2 for Cancel.
    EXPECT_EQ(press({"Enter"}), "validate closing1 release");
    EXPECT_FALSE(isWindow(dialog));
    EXPECT_TRUE(isWindowEnabled(map));
    EXPECT_EQ(wndActiveChild(), map);
    EXPECT_FALSE(dlgCloseByType(DialogId::WaitProperties));

    open();
    EXPECT_EQ(press({"Esc"}), "cancel closing2 release");
}

TEST_F(Dialogs, ARefusalStopsEnterTheCloseBoxAndATabSwitch) {
    witness->refuses = "validate";
    open();
    // Posted, the close waits to be handled along with the keys, so one press covers the close
    // box, Enter and the tab switch. Each validates once and none goes through.
    postMessage(dialog, Msg::Close);
    EXPECT_EQ(press({"Enter", "Ctrl+Tab"}), "validate validate validate");
    EXPECT_EQ(dlgCurrentTab(dialog), 1);

    // With OK disabled the close box acts as Cancel, which does not validate, so the refusal no
    // longer holds the dialog.
    dlgEnableItem(dialog, kOkItem, false);
    sendMessage(dialog, Msg::Close);
    EXPECT_EQ(witness->take(), "cancel closing2 release");
}

TEST_F(Dialogs, AFailedOpeningIsReportedAndLeavesNothing) {
    AlertRecorder alerts;
    // Refused in create, the dialog gets no release; refused in fill, it gets one. Each round
    // opens it modeless and then modal, hence two alerts.
    for (const auto& [step, log] : {std::pair{"create", "create"}, {"fill", "create fill release"}}) {
        witness->refuses = step;
        EXPECT_FALSE(dlgOpenModeless(DialogId::WaitProperties, witness));
        EXPECT_EQ(witness->take(), log);
        EXPECT_EQ(dlgRunModal(DialogId::Keywords, *witness), kDialogFailed);
        EXPECT_EQ(witness->take(), log);
        EXPECT_EQ(alerts.take(), std::vector(2, Alert::DialogFailed));
        EXPECT_TRUE(isWindowEnabled(map) && isWindowEnabled(main));
        EXPECT_FALSE(dlgFindOpen());
    }
}

TEST_F(Dialogs, StackedDialogsDisableWhatIsBelowExceptToolWindows) {
    const auto tool = std::make_shared<Witness>();
    tool->tolerant = true;
    // This factory supplies the handler when the dialog is opened without one, as on the next
    // line.
    dlgSetHandler(DialogId::Variables, [tool] { return tool; });
    const Window toolWindow = dlgOpenModeless(DialogId::Variables);
    EXPECT_TRUE(isWindowEnabled(map));
    EXPECT_FALSE(dlgModalWindowOpen());

    open();
    const Window top = dlgOpenModeless(DialogId::Font, std::make_shared<Witness>());
    EXPECT_TRUE(isWindowEnabled(toolWindow));
    EXPECT_FALSE(isWindowEnabled(dialog));
    // Only the dialog directly below is enabled again, and that one still keeps the map disabled.
    dlgCloseModeless(top, kOkItem);
    EXPECT_TRUE(isWindowEnabled(dialog));
    EXPECT_FALSE(isWindowEnabled(map));

    tool->take();
    dlgBroadcastEvent({DlgEventCode::CommandRan});
    EXPECT_EQ(tool->take(), "news");
}

TEST_F(Dialogs, ADialogComesBackWithItsPlaceSizeAndTab) {
    open();
    const Rect place{50, 60, 650, 560};
    setWindowRect(dialog, place);
    // Esc remembers the placement too, since onClosing runs for Cancel as it does for OK.
    press({"Ctrl+Tab", "Esc"});
    open();
    EXPECT_EQ(dlgMainRectOf(dialog), place);
    EXPECT_EQ(dlgCurrentTab(dialog), 2);
    EXPECT_EQ(dialogLayoutProblems(dialog), std::vector<std::string>());

    dlgListAdd(dialog, kDrawnList, "entry");
    captureScreen();
    EXPECT_NE(witness->take().find("draw:entry"), std::string::npos);
}

TEST_F(Dialogs, APaletteFloatsKeepsItsPlaceAndHearsItsControls) {
    enum PaletteItem { kPlainItem = 5, kStopItem = 6 };
    witness->layout = "dialog frame=palette\n  custom 5 class=plain size=20x20 | button 6 \"Stop\"";
    witness->tolerant = true;
    // The class was registered as plain, so its name is matched here without regard to case.
    dlgSetCommandTranslator("PLAIN", [](const Message& message) {
        return DlgCommand{windowId(message.control()), DlgCommandKind::Clicked};
    });
    open();
    EXPECT_EQ(ownerWindow(dialog), main);
    dlgMoveInMain(dialog, {300, 200});
    dlgCloseModeless(dialog, kOkItem);
    open();
    EXPECT_EQ(dlgMainRectOf(dialog).topLeft(), (Point{300, 200}));

    windoidShowAll(false);
    EXPECT_FALSE(isWindowVisible(dialog));
    windoidShowAll(true);

    const ButtonWatch watch(dialog, kStopItem);
    // What the control sends means nothing; the translator of its class makes a click of it.
    postMessage(Message::command(dialog, 0, 1, dlgItem(dialog, kPlainItem)));
    injectClickOn(dlgItem(dialog, kStopItem));
    // Both inputs above are handled here in order. The button validates before its click is
    // reported; the translated click of item 5 does not.
    EXPECT_EQ(press({}), "click5 validate click6");
    EXPECT_TRUE(watch.clicked());
}

TEST_F(Dialogs, AModalDialogCanAskInAnAlert) {
    // dlgRunModal returns only when the dialog has ended, so the steps are set up beforehand. The
    // alert is posted because showing it directly would hold up this step until the alert is
    // closed.
    const ModalSteps steps{[&] { postCall({}, [] { alertShow(Alert::BadExpression, "Oops."); }); },
                           [&] {
                               EXPECT_EQ(ownerWindow(activeWindow()), witness->dialog());
                               injectKeys({"Enter"});
                           },
                           [&] {
                               EXPECT_FALSE(isWindowEnabled(main));
                               injectKeys({"Enter"});
                           }};
    EXPECT_EQ(dlgRunModal(DialogId::Keywords, *witness), kOkItem);
    // Unlike a modeless opening, a modal run logs no shown.
    EXPECT_EQ(witness->take(), "create fill validate closing1 release");
    EXPECT_FALSE(wndFindByType(windowTypeOf(DialogId::Keywords)));
}

TEST_F(Dialogs, SpecialEditsGiveEnterItsMeaning) {
    open();
    // Tab moves on to the search edit, where Enter becomes a click on item 98 instead of pressing
    // OK.
    EXPECT_EQ(press({"Tab", "Enter"}), "click98");
    dlgSetFocusItem(dialog, kScript);
    // Here Enter breaks the line, and Alt+Enter puts the character 0xAC in front of the break.
    // Neither ends the dialog.
    EXPECT_EQ(press({"A", "Enter", "Alt+Enter"}), "");
    EXPECT_EQ(dlgGetItemText(dialog, kScript), "a\r\n\xAC\r\n");
    dlgEditCommand(dialog, EditAction::SelectAll);
    EXPECT_TRUE(dlgSendMenuUpdate(dialog).allows(EditAction::Cut));

    injectKeyStroke({VirtualKey::Enter}, true);
    EXPECT_EQ(press({}), "validate closing1 release");
}

TEST_F(Dialogs, TheTitleEditLeavesEnterToItsParent) {
    int enters = 0;
    // Counts the returns that reach the parent. The lambda writes to enters on every message, so
    // the map is destroyed at the end of the test, while enters still exists.
    subclassWindow(map, [&](const Message& message, const WindowProc& next) {
        enters += message.id == Msg::Char && message.character() == '\r';
        return next(message);
    });
    const Window edit = teCreateEdit({0, 0, 100, 20}, 1, "Title", 10, {}, map);
    showWindow(edit);
    setFocusWindow(edit);
    // Del takes the T from the front and Enter ends the editing. The next key starts it again, so
    // x lands in front of itle.
    press({"Del", "Enter"});
    EXPECT_FALSE(teEditActive());
    press({"X"});
    EXPECT_TRUE(teEditActive());
    EXPECT_EQ(windowText(edit), "xitle");
    EXPECT_EQ(enters, 1);
    // Delete at the end changes nothing, and still counts as a change.
    setEditModified(edit, false);
    press({"End", "Del"});
    EXPECT_EQ(windowText(edit), "xitle");
    EXPECT_TRUE(isEditModified(edit));
    destroyWindow(map);
}

TEST_F(Dialogs, DeleteTakesAWholeDoubleByteCharacterFromATitle) {
    // Set before the edit is made and kept until after it is destroyed, because the locale decides
    // that 0x82 begins a character of two bytes.
    const JapaneseLocale japanese;
    const std::string wide = "\x82\xA0";  // One character of two bytes.
    const Window edit = teCreateEdit({0, 0, 100, 20}, 1, wide + wide + "x", 10, {}, map);
    showWindow(edit);
    setFocusWindow(edit);
    press({"Del"});
    EXPECT_EQ(windowText(edit), wide + "x");
    destroyWindow(edit);
}

TEST_F(Dialogs, ItemHelpers) {
    open();
    for (const auto& [typed, kept] :
         {std::pair{"", ""}, {"abc", "5"}, {"7x", "5"}, {"-3", "5"}, {"7", "7"}, {"99999999999", "9"}}) {
        dlgSetItemText(dialog, kName, typed);
        // Empty text stays empty. Text that is not wholly a number becomes the lower bound, so 7x
        // gives 5 and not 7, and a number too large for 32 bits gives 9 instead of wrapping round.
        dlgClampItemInt(dialog, kName, 5, 9);
        EXPECT_EQ(dlgGetItemText(dialog, kName), kept);
    }

    bool wasChecked = false;
    dlgCheckButton(dialog, kOption, true);
    witness->take();
    // Disabling keeps the check mark in wasChecked and clears it; enabling puts it back from
    // there, so the caller must hold the variable between the two calls. Each change reaches the
    // handler as a click.
    dlgSetOptionEnabled(dialog, kOption, false, wasChecked);
    EXPECT_FALSE(dlgIsButtonChecked(dialog, kOption));
    dlgSetOptionEnabled(dialog, kOption, true, wasChecked);
    EXPECT_TRUE(dlgIsButtonChecked(dialog, kOption));
    EXPECT_EQ(witness->take(), "click12 click12");

    const Rect place = dlgGetItemRect(dialog, kOption);
    // The second hide must not move the control again, or the one show would not bring it back to
    // its place.
    for (bool show : {false, false, true}) dlgShowItemByPlace(dialog, kOption, show);
    EXPECT_EQ(dlgGetItemRect(dialog, kOption), place);

    for (const char* text : {"pear", "Apple", "fig"}) dlgListAdd(dialog, kSortedList, text, 7);
    // Sorted, the list is Apple, fig, pear, numbered from 1. All three carry 7, and the last is
    // chosen. Replacing Apple by quince moves that entry to 3, and the selection stays with pear,
    // now at 2.
    EXPECT_EQ(dlgListSelectData(dialog, kSortedList, 7), 3);
    EXPECT_EQ(dlgListReplace(dialog, kSortedList, 1, "quince"), 3);
    EXPECT_EQ(dlgListText(dialog, kSortedList, dlgListCurSel(dialog, kSortedList)), "pear");

    // The limit is 16 characters. Two lines take 5 + 5 = 10; the third, 7 long, would make 17, so
    // the oldest line goes and 12 remain.
    for (const char* line : {"one\r\n", "two\r\n", "three\r\n"}) dlgAppendLine(dialog, kScript, line, 16, 0);
    EXPECT_EQ(dlgGetItemText(dialog, kScript), "two\r\nthree\r\n");
}

TEST_F(Dialogs, FileDialogsCompleteTheNameAndRememberTheFolder) {
    const TempFolder folder;
    FileChooserSpec shown;
    std::string typed = folder.hostPath("shared");
    const auto previous = setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec& spec) {
        shown = spec;
        chooser.setName(typed);
        chooser.accept();
    });

    const FileDialogSpec spec{.title = FileDialogTitle::SaveNamedAs,
                              .filter = FileFilter::AllFilesThenLibraries,
                              .folder = FolderKey::Libraries};
    EXPECT_EQ(stdfilSaveAs(spec, "Art").value().path, folder.path("shared.c6l"));
    EXPECT_EQ(shown.title, "Save Art As");
    // A title holds at most 63 characters, however long the name in it.
    EXPECT_TRUE(stdfilSaveAs(spec, std::string(80, 'a')));
    // The word Save and its space take 5 characters, which leaves 58 for the name and none for the
    // ending.
    EXPECT_EQ(shown.title, "Save " + std::string(58, 'a'));
    // No folder is typed, so the one remembered from the calls before completes the path.
    typed = "next";
    EXPECT_EQ(stdfilSaveAs(spec, "Art").value().path, folder.path("next.c6l"));

    AlertRecorder alerts;
    typed = folder.hostPath(std::string(250, 'n'));
    EXPECT_FALSE(stdfilSaveAs({.filterText = "Logs;*.log;"}));
    EXPECT_EQ(shown.defaultExtension, "log");
    EXPECT_EQ(alerts.take(), std::vector{Alert::PathError});
    // A name of 256 characters is too long even where the whole path is not.
    typed = "/" + std::string(256, 'n');
    EXPECT_FALSE(stdfilSaveAs({.filterText = "All files;*.*;"}));
    EXPECT_EQ(alerts.lastText(), "The full path of this file exceeds 255 characters.");
    setFileChooserResponder(previous);
}

TEST_F(Dialogs, AnOpenDialogThatNamesAFileShowsATypeThatTakesIt) {
    int shownType = -1;
    const auto previous = setFileChooserResponder(
        [&](FileChooser& chooser, const FileChooserSpec&) { shownType = chooser.fileType(); });
    // Bars part the entries, as semicolons already part the patterns within one. Types count from
    // 0: OGG finds type 0 whatever its case, and xyz falls to All files.
    const std::string filters = "Ogg movies|*.ogv;*.ogg|WebM movies|*.webm|All files|*.*|";
    for (const auto& [name, type] :
         {std::pair{"clip.webm", 1}, std::pair{"clip.OGG", 0}, std::pair{"clip.xyz", 2}}) {
        EXPECT_FALSE(stdfilOpen(
            {.title = FileDialogTitle::WhereIsMovie, .filterText = filters, .initialName = name}, name));
        EXPECT_EQ(shownType, type) << name;
    }
    setFileChooserResponder(previous);
}

// A line of extra controls below the files keeps the width that its layout gives it, also when it is filled
// in only once the dialog is open, as the question where a library is.
TEST_F(Dialogs, AnExtraLineBelowTheFilesKeepsItsWidthUntilItIsFilled) {
    constexpr int kFindLibraryExtras = 1001;
    constexpr int kPromptItem = 200;
    constexpr int kPromptWidth = 300;
    int width = 0;
    const auto previous = setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec&) {
        // The width is read after the text is set, since filling the line is the step that could
        // change it.
        chooser.setText(kPromptItem, "Where is library parts.c6l:");
        width = chooser.itemSize(kPromptItem).width;
    });
    EXPECT_FALSE(stdfilOpen({.title = FileDialogTitle::FindLibrary, .extras = kFindLibraryExtras}));
    EXPECT_GT(width, kPromptWidth);
    setFileChooserResponder(previous);
}

}  // namespace
}  // namespace loom
