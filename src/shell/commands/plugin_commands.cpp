#include "components/assets/asset_registry.h"
#include "components/core/kov_result.h"
#include "components/sprites/sprite_assets.h"
#include "components/tools/command_bank.h"
#include "components/tools/plugin_tools.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/text/strings.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/open_icon.h"
#include "shell/commands/command_table.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_ids.h"

namespace loom {
namespace {

bool showsPasteHand(Now now) { return now.flowline.showsPasteHand; }

// The display name, or "NAME : 1", "NAME : 2" ... while the file has an icon of that title. The number
// takes the end of a name too long for a title to hold both.
std::string freeTitle(FileIndex file, const std::string& name) {
    std::string title = name;
    for (int n = 1; iconFindByTitle(file, title); ++n) {
        const std::string number = " : " + std::to_string(n);
        title = name.substr(0, strFitBytes(name, kMaxTitleLength - number.size())) + number;
    }
    return title;
}

// A new Sprite icon of the type whose Insert-menu entry was chosen, at the paste hand.
void spriteInsertIcon(Command command) {
    const MapPlace hand = mapMarkGet(MapMark::PasteHand);
    const AssetType* type = zorbAssetRegByCommand(uint32_t(command));
    if (!hand || !type) return;
    const FileIndex file = hand.map.file();
    const IconId icon =
        iconCreate(file, IconType::Sprite,
                   freeTitle(file, type->displayName.empty() ? reservedTitle(ReservedTitle::Untitled)
                                                             : type->displayName));
    if (!icon) return;
    iconApplyNewDefaults(icon);
    if (failed(iconPropSetString(icon, PropertyTag::SpriteType, type->name))) {
        iconDelete(icon);
        return;
    }
    // A response's type is asked once the asset is there, and not for an icon that goes again.
    const InsertedIcon inserted =
        mapInsertIconAtPasteHand({.type = IconType::Sprite, .existing = icon, .askResponseType = false});
    if (!inserted) {
        iconDelete(icon);
        return;
    }
    SpriteAssetNode* node = nullptr;
    const KovResult made = spriteGetAsset(inserted.icon, SpriteNewMedia::Inserted, &node);
    if (made == KOV_OK) {
        if (!inserted.needsResponseType) return;
        mapAskResponseType(inserted.icon);
        // The dialog took the title's editor away.
        if (mapWindowOfIcon(inserted.icon)) mapSelectOnlyIcon(inserted.icon);
        return;
    }
    if (made == KOV_E_TOO_MANY_RECORDS)
        alertShow(Alert::CannotInsertSprite, fileErrorText(kovResultToError(made)));
    mapDeleteIcon(inserted.icon);
}

}  // namespace

CommandTable pluginCommands() {
    static const CommandDef table[] = {
        // Each tool's own answer enables its item when the Zorbs menu opens.
        {kPlugInToolCommands, noModal, [](const CommandCall& call) { zorbToolInvoke(raw(call.command)); }},
        {kPlugInAssetCommands, showsPasteHand,
         [](const CommandCall& call) { spriteInsertIcon(call.command); }},
        // A tool works on the open course, which the Find dialog may be changing.
        {kCommandsMenuCommands,
         [](Now now) { return courseIsFree(now) && !isWindowOpen(windowTypeOf(DialogId::Find)); },
         [](const CommandCall& call) {
             if (cmdBankLaunch(raw(call.command)) == Error::NotSupported) notAvailable(call);
         }},
    };
    return table;
}

}  // namespace loom
