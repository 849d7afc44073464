// Joins the tool link to the running piece, the dialogs and the menus.
#pragma once

namespace loom {

/// Opens this program's endpoint of the tool link.
bool toolLinkStart();
void toolLinkEnd();

}  // namespace loom
