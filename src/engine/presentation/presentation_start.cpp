/*
 * Connects the presentation to the layers below it, which ask their questions through tables of
 * callbacks. Start-up registers the window classes and fills those tables with functions from here
 * and from the neighbouring modules; shut-down destroys the windows and then takes several of the
 * answers back. The course's file properties and its opening are served by one static object,
 * registered both as property host and as document observer.
 */
#include "core/error_text.h"
#include "core/rectangles.h"
#include "engine/executors/content_object.h"
#include "engine/executors/display_icon.h"
#include "engine/menubar/menu_bar.h"
#include "engine/objects/drawing_picture.h"
#include "engine/objects/runtime_text.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/presentation/cover_window.h"
#include "engine/presentation/host.h"
#include "engine/presentation/object_focus.h"
#include "engine/presentation/presentation_modules.h"
#include "engine/presentation/screen_update.h"
#include "engine/presentation/size_readout.h"
#include "engine/presentation/window_messages.h"
#include "engine/run/run.h"
#include "engine/run/run_alerts.h"
#include "engine/transitions/transition_registry.h"
#include "engine/variables/variables.h"
#include "graphics/colors/course_colors.h"
#include "graphics/screen/host.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/variables/system_variable_access.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "storage/document/host.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "text/object/host.h"
#include "text/object/text_runs.h"
#include "text/styles/host.h"
#include "toolkit/commands/host.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The course's side of the presentation: its file properties, and its being opened.
class CoursePresentation : public FilePropertyHost, public DocumentObserver {
public:
    Color backgroundColor() override { return colorFileBackground(); }
    Color chromaKeyColor() override { return colorFileChromaKey(); }
    Color nearestColor(Color color) override { return loom::nearestColor(screenGetDC(), color); }
    void backgroundChanged() override { screenSetBackgroundColor(colorFileBackground()); }

    Size screenSize() override { return desktopSize(); }
    Size presentationSize() override { return simContentSize(); }

    bool resizePresentation(Size size) override { return simResizeContent(size); }
    Size storedPresentationSize(Size content) override { return wndptStoredSizeForContent(content); }

    void reopenPresentation() override {
        if (!simGetWindow()) return;
        // The state has to be taken while the window exists, since `simClose` may destroy it.
        const PresentationWindowState state = simSaveWindowState();
        simClose();
        simRestoreWindowState(state);
    }

    void courseOpened(const CourseOpening&) override { backgroundChanged(); }
    void courseCreated() override { backgroundChanged(); }
};

CoursePresentation coursePresentation;
// The one cover there can be; null while the screen is not covered.
Window cover;

void coverScreen(bool on) {
    // The old cover goes first in either case, so covering twice in a row leaves a single window
    // behind the main one.
    destroyWindow(std::exchange(cover, {}));
    if (on) cover = exCoverCreate(wndMainWindow());
}

void dropSpriteFocus() {
    // The null id takes the focus away. An object of any other icon type keeps it.
    if (iconType(exFocusObject().icon) == IconType::Sprite) exSetFocusObject({});
}

bool presentationHasHotText() {
    bool found = false;
    dispForEachOfKind<TextDisplayObject>(screenList(), [&](TextDisplayObject& object) {
        for (const TextRun& run : textObjRuns(object.text())) {
            // The visit cannot be stopped early, but once a hot run is found the style of further
            // runs is no longer looked up.
            found = found || textRunStyle(object.text(), run).sets(TextAttribute::Interactivity);
        }
    });
    return found;
}

/// Makes an icon's content anew from its picture, in the same place.
void redisplay(DisplayObject& old, const EngineTrailer& trailer) {
    old.erase();
    exDisplayObjectShow(trailer.icon, trailer.sequence);
    // Showing may have produced no content object, in which case there is nothing to place.
    DisplayObject* content = exFindObject(trailer.icon);
    if (!content) return;
    // The new object takes over the layer, both in the trailer and on the display object, before
    // it is restacked by the id of the old one.
    exTrailer(*content)->layer = trailer.layer;
    content->setLayer(old.layers);
    dispListRestack(screenList(), content->id(), old.id());
    // `exContentMove` wants a centre, but it is the top left corner that must stay, as the new
    // picture may differ in size. With the old corner at (10, 10) and new content of 40 by 20, the
    // centre is (30, 20).
    exContentMove(*content, rectCenter(content->bounds().movedTo(old.bounds().topLeft())));
    content->invalidate();
}

void redisplayIcons(std::span<const IconId> icons) {
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        // The object's icon is resolved first, so one shown through a library link is matched by
        // the icon it links to. The list must therefore hold resolved ids.
        const bool isAmongThem = std::ranges::find(icons, libResolveIcon(trailer.icon)) != icons.end();
        if (isAmongThem && trailer.kind == ObjectKind::Content && object.isShown())
            redisplay(object, trailer);
    });
    exUpdateScreen();
}

void bindObjectVariables() {
    using enum SysVar;
    for (const SysVar variable : {ObjectOver, ObjectOverID, HotTextClicked, WordClicked, LastWordClicked,
                                  LineClicked, LastLineClicked, ParagraphClicked, LastParagraphClicked}) {
        sysvarBindStored(variable);
    }
}

void answerTexts() {
    dispSetStoredKind(StoredKind::Text, [] { return std::make_shared<RuntimeText>(); });
    textStyleHosts().presentationHasHotText = presentationHasHotText;
    textObjectHosts().redisplayIcons = redisplayIcons;
    textObjectHosts().withTriggerContext = [](IconId icon, const std::function<void()>& evaluate) {
        // The context is a named local so that it lasts until `evaluate` has returned.
        const TriggerContext context(icon);
        evaluate();
    };
}

void answerToolkit() {
    WindowHooks& hooks = windowHooks();
    hooks.runIsPaused = exIsPaused;
    hooks.dropSpriteFocus = dropSpriteFocus;
    hooks.showPresentationMenuBar = smenuShowBar;
    // Passing false disregards any stored place, which makes `simPlaceWindow` centre the window.
    hooks.centerPresentation = [] { simPlaceWindow(simGetWindow(), false); };
    hooks.coverScreen = coverScreen;
    windSetOpener(WindowType::Presentation, [](const WindowRequest& request) {
        // `simShow` may fail, for instance with no course open; the window returned is then null.
        simShow(request.behind);
        return simGetWindow();
    });

    editOpHooks().forgetMovedObject = simForgetSelection;
}

}  // namespace

PresentationHooks& presentationHooks() {
    // Built on the first call with members that do nothing, so callers need not test them before
    // use.
    static PresentationHooks hooks;
    return hooks;
}

void presentationStartUp() {
    registerWindowClass(
        {.name = kPresentationClass, .proc = presentationWindowProc, .cursor = {}, .doubleClicks = true});
    sizeReadoutRegisterClass();
    smenuStartUp();
    transRegistryStart();

    exSetObjectKind(ObjectKind::Drawing, [] { return std::make_shared<DrawingPicture>(); });
    bindObjectVariables();

    answerTexts();
    answerToolkit();
    screenHooks().reportBufferFailure = [](Error error) {
        exRunAlert(Alert::SystemProblem, fileErrorText(error));
    };
    documentHosts().properties = &coursePresentation;
    addDocumentObserver(coursePresentation);
}

void presentationShutDown() {
    // The window goes while the callbacks are still in place, because its destruction is broadcast
    // to the runtime modules, which may yet ask something.
    destroyWindow(simGetWindow());
    coverScreen(false);
    removeDocumentObserver(coursePresentation);
    documentHosts().properties = nullptr;
    textStyleHosts().presentationHasHotText = {};
    textObjectHosts().redisplayIcons = {};
    textObjectHosts().withTriggerContext = {};
    screenHooks().reportBufferFailure = {};
    transRegistryStop();
    exDropTransition();
    simForgetSelection();
    // A fresh table brings back the harmless defaults and releases whatever the installed
    // functions had captured.
    presentationHooks() = {};
}

}  // namespace loom
