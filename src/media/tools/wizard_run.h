#pragma once

// The wizards of knowledge-object icons: finding the wizard that an icon names, asking for it when it has
// gone, and starting it for the icon.

#include <optional>
#include <string>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {

/// Starts the wizard of a knowledge-object icon and waits for it, telling by alert what keeps it from
/// starting. An icon that names no wizard asks, when `askWhenMissing`, whether to open its properties.
void wizRunWizard(IconId icon, bool askWhenMissing);

/// Asks where a wizard is, in an Open dialog of that title set to the name of the `old` one, in `folder`
/// when one is given. A wizard of another name than `old`, when that had one, is confirmed first, and the
/// dialog comes again when the author does not. Nothing when the author cancels.
std::optional<std::string> wizLocateWizard(const std::string& old, FileDialogTitle title,
                                           const FileRef& folder = {});

/// A knowledge-object icon whose wizard runs when it is inserted from a model.
bool wizIconHasWizard(IconId icon);
/// An inserted knowledge-object icon that is to be locked once inserted is locked now.
void wizMarkWizardRun(IconId icon);

/// A knowledge-object icon pasted from a model whose wizard cannot be found is given the wizard of that
/// name that lies beside the model, when there is one.
void wizRebaseWizardPath(IconId icon, const std::string& modelPath);

/// A wizard's path as stored, made whole: a bare name lies beside the open piece when it has a folder, any
/// other relative path inside the knowledge-objects folder. A bare name that is not beside the piece is
/// also looked for in that folder when the wizard is run.
std::string wizMakeWizardPathAbsolute(const std::string& stored);
/// The path to store: relative to the knowledge-objects folder when it lies inside it.
std::string wizMakeWizardPathRelative(const std::string& path);

}  // namespace loom
