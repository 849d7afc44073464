#pragma once

// Tool plug-ins: the entries of the Zorbs menu.

#include <span>
#include <string>

#include "platform/base/error.h"

namespace loom {

struct PluginTool {
    std::string name;      ///< "displayNameString"
    std::string category;  ///< "displayCategoryString", at most 64 bytes, or "Other"
    bool alwaysEnabled = false;
    int commandId = 0;  ///< Set when the menu is built.
};

/// Fills the table from the tool registrations of the plug-in folders; `zorbToolEnd` empties it.
void zorbToolStartup();
void zorbToolEnd();

/// In name order; one entry for each name.
std::span<const PluginTool> zorbTools();

void zorbToolSetMenuItem(size_t index, int commandId);

/// "alwaysEnabled", or else the tool's own answer.
bool zorbToolEnabled(int commandId);

/// Runs the tool of a menu command; nothing when it cannot be created.
void zorbToolInvoke(int commandId);

}  // namespace loom
