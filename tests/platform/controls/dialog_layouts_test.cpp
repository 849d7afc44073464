#include "platform/controls/tab_control.h"
#include "platform/windows/application.h"
#include "support/dialog_play.h"

namespace loom {
namespace {

using Lines = std::vector<std::string>;

/// The program's own classes live in higher folders.
void registerStandIns(const LayoutNode& node) {
    // A custom control gets a plain window class under its name. A standard control with a class
    // of its own gets a superclass that passes each message on, so it keeps the standard
    // behaviour.
    if (node.is(ControlKind::Custom)) {
        registerWindowClass({.name = node.word("class"), .background = SystemColor::Window});
    } else if (node.has("class")) {
        registerSuperclass(node.word("class"), standardControlClass(node.control),
                           [](const Message& message, const WindowProc& next) { return next(message); });
    }
    // Children can name classes as well, so the whole tree is walked before the dialog is created.
    for (const LayoutNode& child : node.children) registerStandIns(child);
}

void expectTidy(Window dialog, const std::string& name) {
    // Queued messages are handled first, so that the check and the shot both see the dialog as it
    // stands afterwards.
    dispatchPendingMessages();
    EXPECT_EQ(dialogLayoutProblems(dialog), Lines()) << "in dialog " << name;
    leaveShot(name);
}

void showPage(const DialogPageControls& page, ShowCommand command) {
    for (Window control : page.controls) showWindow(control, command);
}

TEST(DialogLayouts, EveryFileOpensAndIsTidyOnEveryPage) {
    const PlatformSession session;
    registerControlClasses();
    for (int number : dialogLayoutNumbers()) {
        const ParsedLayout layout = loadDialogLayout(number);
        EXPECT_TRUE(layout) << layout.error();
        // A layout that does not parse is reported and skipped, so the remaining numbers are still
        // tried; a dialog that cannot be created ends the test.
        if (!layout) continue;
        registerStandIns(*layout);
        const Window dialog = createDialog(*layout, {});
        ASSERT_TRUE(dialog) << number;
        for (Window control : childWindows(dialog)) addLayoutTabs(control);
        showWindow(dialog);
        if (dialogPages(dialog).empty()) expectTidy(dialog, std::to_string(number));
        // Pages are checked one at a time under names such as 12_5, for page 5 of dialog 12. Each
        // is hidden again before the next is shown, or the controls of two pages would be visible
        // together.
        for (const DialogPageControls& page : dialogPages(dialog)) {
            showPage(page, ShowCommand::Show);
            expectTidy(dialog, std::to_string(number) + '_' + std::to_string(page.id));
            showPage(page, ShowCommand::Hide);
        }
        destroyWindow(dialog);
    }
}

TEST(DialogLayouts, FaultsAreNamedWithTheirLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"dialog\n  knob 3", "line 2: unknown element \"knob\""},
        {"dialog\n  edit 3 shiny", "line 2: unknown word \"shiny\""},
        {"dialog \"Open\n", "line 1: a quote is not closed"},
        {"dialog\n  edit 3\n    edit 4", "line 2: nothing here can hold the indented lines"},
        {"dialog\n    edit 3\n  edit 4", "line 3: uneven indentation"},
        {"dialog\n  include nothing", "line 2: cannot include \"nothing\""},
        {"dialog\n  custom 3", "line 2: a custom control needs class= and size="},
        {"dialog\n  edit 3 | edit 3", "item 3 appears twice"},
    };
    for (const auto& [source, error] : cases) EXPECT_EQ(parseDialogLayout(source).error(), error);
}

TEST(DialogLayouts, ClippedAndOverlappingControlsAreReported) {
    const PlatformSession session;
    const Window dialog = createDialog(layoutFrom("dialog\n  label 3 \"Short\"\n  edit 4\n  edit 5"), {});
    EXPECT_EQ(dialogLayoutProblems(dialog), Lines());

    // Sixty letters no longer fit a label laid out for "Short". Item 5 is then moved to start at
    // the centre of item 4, which makes it both overlap that control and leave the dialog.
    setWindowText(childWindowById(dialog, 3), std::string(60, 'w'));
    moveWindow(childWindowById(dialog, 5), windowRectInParent(childWindowById(dialog, 4)).center());
    EXPECT_EQ(dialogLayoutProblems(dialog),
              (Lines{"item 3 \"" + std::string(60, 'w') + "\" cuts its text off",
                     "item 4 \"\" overlaps item 5 \"\"", "item 5 \"\" reaches outside the dialog"}));
}

TEST(DialogLayouts, ControlsFollowAResizableDialog) {
    const PlatformSession session;
    const Window dialog =
        createDialog(layoutFrom("dialog resizable\n  list 3\n  buttons\n    button 1 \"OK\""), {});
    const Rect list = windowRectInParent(childWindowById(dialog, 3));
    const Rect ok = windowRectInParent(childWindowById(dialog, kOkItem));
    const Size size = naturalDialogSize(dialog);

    // The list keeps its top left corner and takes up the growth of 50 by 30, while the button
    // keeps its size and moves by the same amount.
    resizeWindow(dialog, {size.width + 50, size.height + 30});
    EXPECT_EQ(windowRectInParent(childWindowById(dialog, 3)),
              (Rect{list.left, list.top, list.right + 50, list.bottom + 30}));
    EXPECT_EQ(windowRectInParent(childWindowById(dialog, kOkItem)), ok.moved({50, 30}));
}

}  // namespace
}  // namespace loom
