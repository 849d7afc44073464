// default_framework FILE: writes the model from which a Framework is made while the author has no template
// for one. Its entry pane shows a panel with buttons for turning, finding and leaving the pages.

#include <iostream>

#include "core/files/fs_paths.h"
#include "core/text/string_table.h"
#include "engine/responses/response_options.h"
#include "graphics/picture/pig_writer.h"
#include "mapwin/clipboard/clip_file.h"
#include "mapwin/clipboard/models.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/layout.h"
#include "shell/app/application.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/models/model_file.h"
#include "storage/records/records.h"
#include "toolkit/commands/commands.h"

namespace loom {
namespace {

constexpr int kPanelTitleText = 7038;
constexpr int kControlsTitleText = 7040;
// The titles are loaded with this number and the control's index, so their order has to match
// kControls. Moving a kind there without moving its text would mislabel the button.
constexpr int kFirstControlText = 7041;

/// Two rows of four in the top right corner of the usual presentation window.
constexpr NavKind kControls[] = {NavKind::Backup, NavKind::Recent,   NavKind::Search, NavKind::Exit,
                                 NavKind::First,  NavKind::Previous, NavKind::Next,   NavKind::Last};
// Derived from the table, so the button loop and the panel's size follow when a control is added.
constexpr int kControlCount = std::size(kControls);
constexpr int kControlsPerRow = 4;
constexpr Rect kFirstControl = Rect::at({320, 16}, {72, 24});
constexpr Point kControlPitch{76, 28};

/// Enough to show the whole entry flowline.
constexpr int kEntryPaneHeight = 150;

// Taken off the first control's top left corner and added to the last one's bottom right, so the
// panel shows evenly around the grid.
constexpr Point kPanelMargin{8, 8};
constexpr Size kPanelCorner{12, 12};
constexpr Color kPanelFace = Color::rgb(221, 221, 221);
constexpr Color kPanelEdge = Color::rgb(170, 170, 170);

// Fills the grid row by row: the remainder gives the column, the quotient the row. Index 5 is
// column 1, row 1, so it moves the first rectangle by (76, 28) to (396, 44). With controls of 72
// by 24 this pitch leaves gaps of 4 pixels.
Rect controlRect(int index) {
    return kFirstControl.moved(
        {index % kControlsPerRow * kControlPitch.x, index / kControlsPerRow * kControlPitch.y});
}

// Runs before addControls, and both append to the entry list, so the panel comes ahead of the
// buttons that lie on it. Only storing the picture can report an error, and by then the icon has
// been made.
Error addPanel(IconId framework) {
    const IconId panel = mapCreateIconInList(mapPlaceAtEnd(framework, ChildList::Entry), IconType::Display);
    iconSetTitle(panel, strLoadText(kPanelTitleText));
    const Point topLeft = kFirstControl.topLeft() - kPanelMargin;
    // The last index stands for the far corner only while the last row is full. With seven
    // controls it would be column 2, and the panel would stop short of the fourth column.
    const Point bottomRight = controlRect(kControlCount - 1).bottomRight() + kPanelMargin;
    PigWriter picture;
    picture.style.fillColor = kPanelFace;
    picture.style.penColor = kPanelEdge;
    picture.write(RoundRectShape{{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}, kPanelCorner});
    return rmPutRecord(iconNewContentRecord(panel), RecordType::Picture, picture.finish());
}

/// They are perpetual, so the flow goes on to the first page and they stay for all pages.
void addControls(IconId framework) {
    const IconId controls =
        mapCreateIconInList(mapPlaceAtEnd(framework, ChildList::Entry), IconType::Interaction);
    iconSetTitle(controls, strLoadText(kControlsTitleText));
    // One index picks the kind, the title and the rectangle, which keeps the three in step.
    for (int index = 0; index < kControlCount; ++index) {
        const IconId button = mapCreateIconInList(mapPlaceAtEnd(controls), IconType::Navigate);
        ansInitResponse(button);
        iconSetInfo(button, sel::kPerpetual, true);
        iconSetInfo(button, sel::kResponseBranching, ResponseBranching::Return);
        iconSetInfo(button, sel::kNavKind, kControls[index]);
        titleSet(button, strLoadText(kFirstControlText, index));
        iconSetResponseRect(button, controlRect(index));
    }
}

// Passed to modelsWriteFile as the callback that fills the target with icons. An error on the way
// returns before finish, so the tables are written only for a complete framework.
Error writeIcons(const FileRef& target) {
    ClipFile file;
    if (const Error error = file.create(target); failed(error)) return error;
    const IconId framework = mapCreateIconInList(mapPlaceAtEnd(topIcon(kClipFile)), IconType::Framework);
    if (const Error error = addPanel(framework); failed(error)) return error;
    addControls(framework);
    mapSetDivider(framework, kEntryPaneHeight);

    ClipTables tables{.header = ClipHeader::now()};
    tables.header.hasBranchingIcon = true;
    // Each icon is entered as its own source, number n under n. The walk has to come after the
    // panel and controls are added, or they would be missing from the table.
    for (const IconId icon : iconSubtree(framework)) tables.sourceOfIcon[icon.number()] = icon.number();
    return file.finish(tables);
}

Error writeModel(const FileRef& file) {
    // The summary's type has to agree with the icon that writeIcons creates, since nothing here
    // derives one from the other.
    const ModelSummary summary{.firstType = IconType::Framework,
                               .picture = raw(mapIconTypePicture(IconType::Framework)),
                               .color = kWhite.value};
    return modelsWriteFile(file, {iconTypeName(IconType::Framework), summary}, writeIcons);
}

}  // namespace
}  // namespace loom

int main(int argc, char** argv) {
    using namespace loom;
    if (argc != 2) {
        std::cerr << "usage: default_framework FILE\n";
        return EXIT_FAILURE;
    }
    // Declared ahead of the command and the writing, so it outlives both and is destroyed when
    // main returns.
    const Application application;
    cmdExecute(Command::NewFile);
    const Error error = writeModel(fileRefFromHost(argv[1]));
    if (failed(error)) std::cerr << "cannot write " << argv[1] << ": error " << raw(error) << '\n';
    // The exit status repeats the outcome, so a calling script can tell failure without reading
    // the message.
    return failed(error) ? EXIT_FAILURE : EXIT_SUCCESS;
}
