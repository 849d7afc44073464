// Every command of the menu bar, in the situations that an author is usually in: it works, is disabled, or
// says that it is not available. Its shortcut key, its toolbar button and the shortcut menus agree with it.
#include <set>

#include "displayedit/objects/edited_list.h"
#include "mapwin/library/library_edits.h"
#include "mapwin/map/marks.h"
#include "platform/controls/file_chooser.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/placement.h"
#include "shell/commands/authoring_state.h"
#include "shell/menus/menu_bar.h"
#include "shell/menus/submenus.h"
#include "support/application_test.h"
#include "support/stand_in_browser.h"
#include "text/fonts/font_choices.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/menus/font_menu.h"
#include "toolkit/menus/map_popups.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// The scripts of kSituations find these icons by title, and the row "Window>Calculation>Script"
// names one of them too, so a title changed here has to be changed there as well.
constexpr std::string_view kCourse = R"(build
  display Sky box=0,0,200,100 color=0000FF
  wait Pause key
  map Chapter
    map Section
      calc Script: Beep()
      display Page
      decision Choice
        map Path
      interaction Ask
        map Yes on=button area=460,20,560,50
.
)";

// The name becomes the end of the test's name, so GoogleTest needs it to be unique and made of
// letters and digits.
struct Situation {
    std::string_view name;
    /// Played after `kCourse`.
    std::string_view script;
};

// A situation's index is the test parameter and also the column in each row's outcomes, so adding
// or moving one means editing every row at the same position. The scripts also prepare what
// commands depend on: Response drops the start flag that Restart from Flag needs, and Path runs a
// search so that Find Again has something to repeat.
constexpr Situation kSituations[] = {
    {"NoCourse", "close"},
    {"Flowline",
     "selecticon Script\nmenu Edit/Copy\nclickicon Page\nkey Ctrl+X\n"
     "key Ctrl+Z\nselecticon Script, Page\nhand after Page\nmenu Window/Close Parent Maps"},
    {"Response", "drop start before Pause\nselecticon Yes"},
    {"Path", "selecticon Path\nmenu Edit/Find\nset #3 = Pa\npress #5\npress Done\nselecticon Path"},
    {"Drawing",
     "edit Sky\ntool Rectangle\ndrag 300 60 390 90\nmenu Edit/Copy\ndrag 60 200 150 250\n"
     "tool Pointer\nkeydown Shift\nclick 50 60\nkeyup Shift"},
    {"Typing",
     "edit Sky\ntool Text\nclick 240 140\ntype one\nmenu Edit/Select All\nmenu Edit/Copy\ntype two\n"
     "key Shift+Left\nmenu Text/Alignment/Justify\nmenu Text/Style/Underline"},
    {"Running", "restart"},
    {"Library", "selecticon Sky\nmenu Edit/Copy\nmenu File/New/Library\nstock"},
    {"Calculation",
     "selecticon Script\nopenicon Script\nmenu Edit/Select All\nmenu Edit/Copy\ntype --note\nkey Shift+Left"},
    {"Dialog", "selecticon Pause\nmenu Modify/Icon/Properties"},
};

/// What a command changes when it works.
enum class Sign { Windows, Question, Picture, Order, Clipboard, Hand, Check, Text, Running };
using enum Sign;

// Also the outcome for a path that the menus do not hold at the moment, since entryOf gives a
// disabled entry for it.
constexpr char kDisabled = '-';
constexpr char kWorks = '+';
constexpr char kWorksElsewhere = 'o';  ///< Enabled, and tried in another situation.
// Enabled, but what look reads for the row's sign is the same after the command as before it.
constexpr char kNothingToDo = '=';
// An alert said so. This is decided before look is compared, because the alert itself changes the
// count that Question reads.
constexpr char kNotAvailable = 'x';

struct Row {
    /// One of the above for each of `kSituations`.
    std::string_view outcomes;
    // Which part of the program's state look compares. It also decides the cleaning up: after a
    // command that works, signs other than Windows and Question lead to a new program.
    Sign sign;
    // The captions from the menu bar down, separated by '>', so a caption cannot contain that
    // character itself.
    std::string_view path;
};

// Read a row by column. "Text>Alignment>Left" has '=' under Drawing, where the text is already
// aligned left, and '+' under Typing, whose script has chosen Justify; the row for Justify has the
// two the other way round. Each row needs ten characters, one for each situation, as the tests
// index them without checking the length.
constexpr Row kRows[] = {
    {"++oo+++++-", Question, "File>New>File"},
    {"++oo+++++-", Windows, "File>New>Library"},
    {"++oo+++++-", Question, "File>New>Project"},
    {"++oo+++++-", Question, "File>Open>File"},
    {"-+oo+++++-", Question, "File>Open>Library"},
    {"-+oo+++++-", Question, "File>Close"},
    {"-+oo+++++-", Question, "File>Save"},
    {"-+oo+++++-", Question, "File>Save As"},
    {"-+oo+++++-", Question, "File>Save And Compact"},
    {"-+oo+++++-", Question, "File>Save All"},
    {"-+++++-+--", Question, "File>Import"},
    {"-+++---+--", Windows, "File>Export Media"},
    {"-++++++++-", Question, "File>Publish>Publish Settings"},
    {"-++++++++-", Question, "File>Publish>Publish"},
    {"-++++++++-", Question, "File>Publish>Batch Publish"},
    {"-++++++++-", Windows, "File>Publish>Package"},
    {"-++++++++-", Question, "File>Publish>Web Packager"},
    {"-+oo---+--", Question, "File>Save in Model"},
    {"++oo+++++-", Question, "File>Convert Model"},
    {"+++++++++-", Windows, "File>Preferences>Video"},
    {"=========-", Windows, "File>Preferences>Calculations"},
    {"=========-", Windows, "File>Preferences>Reset Icon Palette"},
    {"-=========", Windows, "File>Page Setup"},
    {"-+++++++++", Windows, "File>Print"},
    {"=========-", Windows, "File>Send Mail"},
    {"++oo+++++-", Question, "File>Exit"},

    {"-+--++-++-", Picture, "Edit>Undo"},
    {"-+oo++-+++", Picture, "Edit>Cut"},
    {"-+oo++-+++", Clipboard, "Edit>Copy"},
    {"-+--++-++-", Picture, "Edit>Paste"},
    {"----+-----", Picture, "Edit>Paste Special"},
    {"-+oo++-+++", Picture, "Edit>Clear"},
    {"-+oo++-++=", Picture, "Edit>Select All"},
    {"-+oo---+--", Windows, "Edit>Change Properties"},
    {"----------", Windows, "Edit>Change Properties Again"},
    {"-+oo+++++-", Windows, "Edit>Find"},
    {"---+------", Picture, "Edit>Find Again"},
    {"----------", Windows, "Edit>OLE Object Links"},
    {"----------", Windows, "Edit>OLE Object>Attributes"},
    {"----------", Windows, "Edit>OLE Object>Convert"},
    {"----------", Windows, "Edit>OLE Object>Make Static"},
    {"-+oo------", Picture, "Edit>Select Icon"},
    {"--++==++--", Windows, "Edit>Open Icon"},
    {"--++==++--", Windows, "Edit>Add to Display"},
    {"-+oo===++=", Hand, "Edit>Paste Hand>Up"},
    {"-+oo++++++", Hand, "Edit>Paste Hand>Down"},
    {"-+oo===++=", Hand, "Edit>Paste Hand>Left"},
    {"-+oo++++++", Hand, "Edit>Paste Hand>Right"},

    {"----+++---", Windows, "View>Current Icon"},
    {"----------", Check, "View>Menu Bar"},
    {"++oo++++++", Check, "View>Toolbar"},
    {"-+oo+++++-", Check, "View>Floating Panels"},
    {"----++----", Check, "View>Grid"},
    {"----++----", Check, "View>Snap To Grid"},

    {"-+oo------", Picture, "Insert>Icon>Display Icon"},
    {"-+oo------", Picture, "Insert>Icon>Motion Icon"},
    {"-+oo------", Picture, "Insert>Icon>Erase Icon"},
    {"-+oo------", Picture, "Insert>Icon>Wait Icon"},
    {"-+oo------", Picture, "Insert>Icon>Navigate Icon"},
    {"-+oo------", Picture, "Insert>Icon>Framework Icon"},
    {"-+oo------", Picture, "Insert>Icon>Decision Icon"},
    {"-+oo------", Picture, "Insert>Icon>Interaction Icon"},
    {"-+oo------", Picture, "Insert>Icon>Calculation Icon"},
    {"-+oo------", Picture, "Insert>Icon>Map Icon"},
    {"-+oo------", Picture, "Insert>Icon>Digital Movie Icon"},
    {"-+oo------", Picture, "Insert>Icon>Sound Icon"},
    {"-+oo------", Picture, "Insert>Icon>Video Icon"},
    {"-+oo------", Picture, "Insert>Icon>Knowledge Object Icon"},
    {"----++----", Question, "Insert>Image"},
    {"----------", Windows, "Insert>OLE Object"},

    {"----------", Windows, "Modify>Image Properties"},
    {"--++++++--", Windows, "Modify>Icon>Properties"},
    {"---+------", Windows, "Modify>Icon>Decision Path"},
    {"--+-------", Windows, "Modify>Icon>Response"},
    {"--++++++--", Windows, "Modify>Icon>Calculation"},
    {"----++-+--", Windows, "Modify>Icon>Transition"},
    {"-+oo+++++-", Windows, "Modify>Icon>Keywords"},
    {"--++++++--", Windows, "Modify>Icon>Description"},
    {"--++++++--", Windows, "Modify>Icon>Connections"},
    {"-------+--", Windows, "Modify>Icon>Library Links"},
    {"-+oo+++++-", Windows, "Modify>File>Properties"},
    {"-+++--+++-", Windows, "Modify>File>Font Mapping"},
    {"-++++++++-", Windows, "Modify>File>Palette"},
    {"-+oo+++++-", Windows, "Modify>File>Navigation Setup"},
    {"----+++---", Windows, "Modify>Align"},
    {"-+oo+-----", Picture, "Modify>Group"},
    {"----------", Picture, "Modify>Ungroup"},
    {"----+-----", Order, "Modify>Bring to Front"},
    {"----+-----", Order, "Modify>Send to Back"},

    {"----++----", Text, "Text>Font>Liberation Mono"},
    {"----++----", Windows, "Text>Font>Other ..."},
    {"----++----", Text, "Text>Size>24"},
    {"----++----", Windows, "Text>Size>Other ..."},
    {"----++----", Text, "Text>Size>Size Up"},
    {"----++----", Text, "Text>Size>Size Down"},
    {"----=+----", Text, "Text>Style>Plain"},
    {"----++----", Text, "Text>Style>Bold"},
    {"----++----", Text, "Text>Style>Italic"},
    {"----++----", Text, "Text>Style>Underline"},
    {"----++----", Text, "Text>Style>Superscript"},
    {"----++----", Text, "Text>Style>Subscript"},
    {"----=+----", Check, "Text>Alignment>Left"},
    {"----++----", Check, "Text>Alignment>Center"},
    {"----++----", Check, "Text>Alignment>Right"},
    {"----+=----", Check, "Text>Alignment>Justify"},
    {"----++----", Check, "Text>Scrolling"},
    {"----++----", Check, "Text>Anti-Aliased"},
    {"----=+----", Check, "Text>Preserve Line Breaks"},
    {"----++----", Windows, "Text>Number Format"},
    {"-----+----", Question, "Text>Navigation"},
    {"----++----", Windows, "Text>Apply Styles"},
    {"-+oo++++--", Windows, "Text>Define Styles"},

    {"-+oo++=++-", Running, "Control>Restart"},
    {"----+++---", Running, "Control>Stop"},
    {"-+oo++-++-", Running, "Control>Play"},
    {"------+---", Running, "Control>Pause"},
    {"-=====+==-", Running, "Control>Reset"},
    {"-+oo++=++-", Running, "Control>Step Into"},
    {"-+oo++=++-", Running, "Control>Step Over"},
    {"--+-------", Running, "Control>Restart from Flag"},
    {"--+-------", Running, "Control>Reset to Flag"},

    {"-+oo+++++-", Windows, "Zorbs>Library Links"},
    {"-++++++++-", Windows, "Zorbs>Spelling"},
    {"-++++++++-", Question, "Zorbs>Icon Size Report"},

    {"----------", Windows, "Commands>Placeholder"},

    {"-+=======-", Windows, "Window>Open Parent Maps"},
    {"-=++=====-", Windows, "Window>Close Parent Maps"},
    {"-+oo=+===-", Picture, "Window>Cascade Map"},
    {"-+oo=+==+-", Picture, "Window>Cascade All Maps"},
    {"-+oo====+-", Windows, "Window>Close All Maps"},
    {"-+oo+++=+-", Windows, "Window>Close Window"},
    {"-+oo+++++-", Windows, "Window>Panels>Control Panel"},
    {"-+oooooooo", Windows, "Window>Panels>Model Palette"},
    {"----++----", Windows, "Window>Inspectors>Lines"},
    {"----++----", Windows, "Window>Inspectors>Fills"},
    {"----++----", Windows, "Window>Inspectors>Modes"},
    {"----++----", Windows, "Window>Inspectors>Colors"},
    {"-+oo++++++", Windows, "Window>Knowledge Objects"},
    {"-+oo+++++-", Windows, "Window>Presentation"},
    {"-+oo+++++-", Windows, "Window>Design>[Untitled]"},
    {"--------=-", Windows, "Window>Calculation>Script"},
    {"-+oo++++++", Windows, "Window>Functions"},
    {"-+oo++++++", Windows, "Window>Variables"},
    {"-+oo+++++-", Windows, "Window>Buttons"},
    {"-+oo+++++-", Windows, "Window>Cursors"},
    {"-===--===-", Windows, "Window>External Media Browser"},

    {"==========", Windows, "Help>Courseloom Help Pages"},
    {"++++++++++", Check, "Help>Help Pointer"},
    {"==========", Windows, "Help>Welcome"},
    {"==========", Windows, "Help>Tutorial"},
    {"==========", Windows, "Help>Authoring Basics"},
    {"==========", Windows, "Help>Show Me"},
    {"==========", Windows, "Help>Variables"},
    {"==========", Windows, "Help>Functions"},
    {"==========", Windows, "Help>TechNotes"},
    {"==========", Windows, "Help>Developers Center"},
    {"++oo++++++", Windows, "Help>About Courseloom"},
};

// The toolbar test expects a sweep of clicks to run exactly those of these commands that are
// enabled, so a button added to the toolbar needs its command here.
constexpr Command kToolbarCommands[] = {
    Command::NewFile,      Command::Open,
    Command::SaveAll,      Command::Import,
    Command::Undo,         Command::Cut,
    Command::Copy,         Command::Paste,
    Command::Find,         Command::Bold,
    Command::Italic,       Command::Underline,
    Command::Restart,      Command::RestartFromFlag,
    Command::ControlPanel, Command::Functions,
    Command::Variables,    Command::HelpPointer,
};

/// Disabled while the menus have no such item.
MenuEntry entryOf(const Row& row) {
    // "File>New>File" is split into "File", "New" and "File", which are then followed down from
    // the menu bar.
    std::vector<std::string> captions;
    std::istringstream in{std::string(row.path)};
    for (std::string caption; std::getline(in, caption, '>');) captions.push_back(caption);
    return findMenuEntryByCaptions(menuBarObject(), {}, captions).value_or(MenuEntry{.enabled = false});
}

// The parameter is an index into kSituations. arrange builds the situation and records it in
// arranged_; outcomeOf tries one command and then brings the situation back, by closing dialogs
// where that is enough and with a new program otherwise.
class EveryCommand : public ApplicationTest, public testing::WithParamInterface<size_t> {
protected:
    EveryCommand() {
        // File choosers and alerts are counted instead of waiting for a person. The count is what
        // look reports for rows signed Question.
        setFileChooserResponder([this](FileChooser&, const FileChooserSpec&) { ++questions_; });
        setAlertPresenter([this](const AlertBox& box) {
            ++questions_;
            // The flag is added to, not overwritten, so a second alert during the same command
            // cannot hide the first. outcomeOf clears it before the next try.
            saidNotAvailable_ |= box.text.find("is not available") != box.text.npos;
            return box.defaultAnswer();
        });
        // A command for the scripts: the Library situation uses it to put a display icon into the
        // library window that it has just opened.
        commands["stock"].play = [](drive::Call&) {
            libAddPaletteIcon(wndFindByType(WindowType::Library), IconType::Display);
        };
    }
    // The responder holds a pointer to this object, so it has to be taken away before the object
    // goes.
    ~EveryCommand() override { setFileChooserResponder({}); }

    /// Brings the situation about in a new program.
    void arrange() {
        restartApplication();
        // A clipboard filled by an earlier Copy could enable Paste in a situation whose script
        // copies nothing.
        emptyClipboard({});
        menuFontsChanged(submenu(kFontMenu), fontEnumAll(), /*rows=*/6);  // Whatever is installed.
        // The row "Text>Font>Liberation Mono" looks its item up by caption, so the font must be in
        // the menu whatever others are installed.
        menuFontToTop("Liberation Mono");
        play(std::string(kCourse) + std::string(kSituations[GetParam()].script));
        // Taken last, when the script has finished: returnToSituation measures against this state.
        arranged_ = overview();
    }

    char outcomeOf(const Row& row) {
        const MenuEntry entry = entryOf(row);
        // Comes before the test for 'o', so a row marked as tried elsewhere still fails here if
        // its command is disabled.
        if (!entry.enabled) return kDisabled;
        // Returned without running the command. The row then checks just that the item is enabled,
        // which spares a slow restart.
        if (row.outcomes[GetParam()] == kWorksElsewhere) return kWorksElsewhere;
        const std::string before = look(row);
        char outcome = kWorks;  // Exit never gets to the second step.
        saidNotAvailable_ = false;
        // Posting from inside a script command lets the driver handle the command before the
        // second step compares. Comparing right after cmdPost would be too early, as the command
        // would still be waiting in the queue.
        commands["try"].play = [&](drive::Call& call) {
            cmdPost(Command(entry.id));
            call.then([&] {
                outcome = saidNotAvailable_ ? kNotAvailable : look(row) == before ? kNothingToDo : kWorks;
            });
        };
        play("try");
        // A change to the course, the selection or the run cannot be taken back by closing
        // dialogs. Commands that open a window or ask something may leave the rest as it was, so
        // the quicker way is tried for them.
        const bool leavesTraces = outcome == kWorks && row.sign != Windows && row.sign != Question;
        // The order matters: the main window is checked first, because Exit may have closed it and
        // there would be nothing left for returnToSituation to look at.
        if (leavesTraces || !isWindow(wndMainWindow()) || !returnToSituation()) arrange();
        return outcome;
    }

private:
    /// Closing the dialogs that a command has opened is often enough, and much quicker than a new program.
    bool returnToSituation() {
        for (const Window dialog : dlgOpenDialogs()) {
            // Dialogs that belong to the situation stay open, such as the properties in Dialog.
            // The others are cancelled, so that they apply nothing.
            if (std::ranges::count(arranged_.first, dialog) == 0) dlgCloseModeless(dialog, kCancelItem);
        }
        // Catches what closing dialogs does not restore, such as a new window that is no dialog, a
        // changed order of windows, or an item that has become enabled. The caller then starts
        // afresh.
        return overview() == arranged_;
    }

    /// The windows from back to front, and the rows that are enabled.
    using Overview = std::pair<std::vector<Window>, std::vector<bool>>;
    static Overview overview() {
        Overview seen;
        // The items' states are brought up to date first; entryOf would otherwise read those of an
        // earlier moment.
        menuUpdateAll();
        for (const WindowEntry& entry : wndChildEntries()) seen.first.push_back(entry.window);
        for (const Row& row : kRows) seen.second.push_back(entryOf(row).enabled);
        return seen;
    }

    // Packs the state that the row's sign stands for into a string. Two such strings are compared
    // with each other and never taken apart, so their layout is free as long as a change shows.
    std::string look(const Row& row) const {
        std::ostringstream out;
        const AuthoringState now = readAuthoringState();
        switch (row.sign) {
        // Includes the order of the child windows and whether top-level windows are visible, so
        // raising or hiding a window counts as a change as well as opening one.
        case Windows:
            for (const WindowEntry& entry : wndChildEntries()) out << entry.window.bits() << ' ';
            for (const Window window : topLevelWindows()) out << window.bits() << isWindowVisible(window);
            break;
        // The top child window is included, so a command that answers with a window of its own
        // counts as well as one that shows a chooser or an alert.
        case Question: out << questions_ << wndTopChild().bits(); break;
        // Compares every pixel of the screen, so anything visible counts as the command's work.
        case Picture: {
            const Bitmap screen = captureScreen();
            out.write(reinterpret_cast<const char*>(screen.pixels().data()), screen.pixels().size_bytes());
            break;
        }
        // The addresses of the objects from back to front: bringing one to the front changes their
        // order though the objects stay the same.
        case Order:
            for (const DisplayObject& object : tbEditedList().backToFront()) out << &object;
            break;
        // The contents of each format are compared, not just which formats there are, so copying
        // something else of the same kind still shows.
        case Clipboard:
            for (const ClipboardFormat format : clipboardFormats())
                out << asText(clipboardData(format).value_or(Bytes()));
            break;
        case Hand: {
            const MapPlace hand = mapMarkGet(MapMark::PasteHand);
            out << hand.map.bits() << ' ' << hand.position;
            break;
        }
        // The check mark is set when the menus are updated, so that has to happen before it is
        // read.
        case Check:
            menuUpdateAll();
            out << entryOf(row).checked;
            break;
        // A selection without a single size is written as 0.
        case Text:
            out << now.text.fontName << now.text.size.value_or(0) << ' ' << now.text.styles.bits();
            break;
        case Running: out << now.run.currentIcon.bits() << now.run.playing << now.run.presentationOpen; break;
        }
        return out.str();
    }

    // The browser and the mail program that help and Send Mail start.
    StandInBrowser browser_;
    StandInProgram mailer_{"xdg-email"};
    // Written by arrange alone; stays fixed while the rows are tried, until a new program replaces
    // it.
    Overview arranged_;
    // Goes up and is never set back, so any question during a command makes the looks before and
    // after differ.
    int questions_ = 0;
    bool saidNotAvailable_ = false;
};

TEST_P(EveryCommand, WorksOrIsDisabledOrSaysThatItIsNotAvailable) {
    arrange();
    // The rows share one program as long as it can be brought back, and a mismatch does not stop
    // the rows after it.
    for (const Row& row : kRows) EXPECT_EQ(outcomeOf(row), row.outcomes[GetParam()]) << row.path;
}

TEST_P(EveryCommand, ItsKeyWorksWhileItIsEnabled) {
    arrange();
    std::vector<int> sent;
    // Commands are noted and swallowed here instead of being run. The situation therefore stays as
    // arranged for all rows, and no restart is needed between them.
    subclassWindow(wndMainWindow(), [&sent](const Message& message, const WindowProc& next) -> Answer {
        if (message.id != Msg::Command) return next(message);
        sent.push_back(message.commandId());
        return 0;
    });
    for (const Row& row : kRows) {
        const MenuEntry entry = entryOf(row);
        // Rows without a shortcut key are passed over below.
        const auto key = std::ranges::find(mainAccelerators(), entry.id, &Accelerator::commandId);
        // Ctrl+W closes by the window's own menu, and a field keeps Del for itself.
        if (key == mainAccelerators().end() || Command(entry.id) == Command::CloseWindow) continue;
        if (Command(entry.id) == Command::Clear && readAuthoringState().inDialog()) continue;
        // In a dialog, F1 and Shift+F1 ask for the help of the dialog and its control.
        const bool isHelpKey =
            Command(entry.id) == Command::HelpPages || Command(entry.id) == Command::HelpPointer;
        if (isHelpKey && dlgActiveDialog()) continue;
        injectKeyStroke(key->stroke);
        // An empty script gives the program the chance to handle the injected key before sent is
        // read.
        play("");
        // The expected list holds the command once if it is enabled and is empty if not, so a key
        // that fires twice fails too. The exchange empties sent for the next row.
        EXPECT_EQ(std::exchange(sent, {}), std::vector(entry.enabled ? 1 : 0, entry.id)) << row.path;
    }
    // The window procedure refers to the local sent, so its window must be gone before this
    // function returns.
    restartApplication();
}

TEST_P(EveryCommand, TheToolbarAndTheShortcutMenusOfferWhatIsEnabled) {
    arrange();
    std::set<Command> run;
    // Takes the place of running: the command is put into the set and reported as done, so clicks
    // change nothing.
    cmdSetExecutor([&run](Command command) { return run.insert(command), true; });

    // With steps narrower than a button, the sweep along the toolbar hits each one at least once.
    // Hitting it twice does no harm, as a set keeps one of each.
    constexpr int kLessThanAButton = 20;
    for (Point at{0, tbarHeight() / 2}; at.x < clientRect(tbarWindow()).right; at.x += kLessThanAButton) {
        for (const Msg id : {Msg::LeftDown, Msg::LeftUp}) sendMessage(Message::mouse(tbarWindow(), id, at));
    }
    std::set<Command> enabled;
    std::ranges::copy_if(kToolbarCommands, std::inserter(enabled, enabled.end()), menuItemEnabled);
    // While the flag is set, the toolbar is expected to run Restart from Flag and not Restart,
    // though the menu enables both.
    if (enabled.contains(Command::RestartFromFlag)) enabled.erase(Command::Restart);
    EXPECT_EQ(run, enabled);

    const AuthoringState now = readAuthoringState();
    // The shortcut menus tried below are those of a map window.
    if (!now.inMap()) return;
    // Called with the menu that would be shown, and checks its items on the spot.
    setPopupMenuResponder([&](Menu menu, Window owner) {
        for (const MenuEntry& entry : menuEntries(menu)) {
            // The shortcut menus have ids of their own; this gives the menu bar's command behind
            // an item. Items without one are skipped.
            const Command command = popmenuCommandId(entry.id);
            if (command == Command::None) continue;
            EXPECT_EQ(entry.enabled, menuItemEnabled(command)) << entry.text;
            run.clear();
            // Sent for disabled items too, so that the link between each item and its command is
            // checked in either state.
            sendMessage(Message::command(owner, entry.id));
            EXPECT_EQ(run, std::set{command}) << entry.text;
        }
        // No item is chosen, so tracking ends without a command.
        return std::optional<int>();
    });
    // Once with no icon, as for a click on empty space, and once with the icon that commands act
    // on.
    for (const IconId icon : {IconId(), now.target})
        popmenuTrack({now.active, {}, icon, now.flowline.showsPasteHand});
    // The responder refers to local variables, so it is removed before they go.
    setPopupMenuResponder({});
}

// The range starts from a size_t because the parameter type is size_t. The situation's name
// replaces the number at the end of the test's name, as in "/Flowline".
INSTANTIATE_TEST_SUITE_P(Menus, EveryCommand, testing::Range(size_t(0), std::size(kSituations)),
                         [](const auto& info) { return std::string(kSituations[info.param].name); });

using CommandRows = ApplicationTest;

// Keeps kRows complete: an item added to the menus fails here until it has a row. It matters not
// whether items are enabled, so no course is built.
TEST_F(CommandRows, NoItemOfTheMenusIsMissing) {
    menuUpdateAll();
    std::set<int> ids;
    for (const Row& row : kRows) ids.insert(entryOf(row).id);
    // A std::function, so that the lambda can call itself by name for the submenus.
    const std::function<void(Menu)> check = [&](Menu list) {
        for (const MenuEntry& entry : menuEntries(list)) {
            // These groups are not fixed items: fonts, sizes, plug-ins and the contents of the
            // Commands folder depend on the machine or its settings, so they need no row of their
            // own.
            const bool isListed = kFontCommands.contains(Command(entry.id)) ||
                                  kSizeCommands.contains(Command(entry.id)) ||
                                  kPlugInToolCommands.contains(Command(entry.id)) ||
                                  kPlugInAssetCommands.contains(Command(entry.id)) ||
                                  kCommandsMenuCommands.contains(Command(entry.id));
            EXPECT_TRUE(entry.submenu || entry.isSeparator() || isListed || ids.contains(entry.id))
                << entry.text;
            check(entry.submenu);
        }
    };
    check(menuBarObject());
}

}  // namespace
}  // namespace loom
