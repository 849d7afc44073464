// Opening an icon. Only the choice of window is made here; the windows come from the registry's table, which
// dialogs fill with `dlgSetHandler` and the editor with `windSetOpener`. Each is given the icon's `bits()`.
#pragma once

#include "core/ids.h"
#include "platform/windows/keys.h"
#include "toolkit/dialog/dialog_ids.h"

namespace loom {

enum class IconView : uint8_t {
    Content,  ///< What a double click opens; with Alt or Ctrl the properties.
    Properties,
    Attachment,  ///< The properties of a response, a decision path or a media branch.
    ResponseType,
    Calculation,  ///< The one that is attached to it.
    LibraryLink,
};

/// With Shift, a display is added to what the presentation window shows. Selects the icon.
void mapOpenIcon(IconId icon, IconView view, KeyModifiers keys = {});
/// For the first response of an Interaction, which is a Button unless the author chooses otherwise.
void mapAskResponseType(IconId response);
/// For a click in the authoring windows: pauses a piece that is running.
void mapPresentationPause();
/// While an icon is being opened: whether Ctrl was held.
bool mapOpenedWithCtrl();
/// The dialog of what the icon is as a branch of its parent; none for an icon that is not one.
DialogId mapAttachmentDialog(IconId icon);

}  // namespace loom
