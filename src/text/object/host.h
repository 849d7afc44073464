#pragma once

// What text objects tell and ask the folders above. Each sets its own members at start-up; one that is not
// set is passed over.

#include <functional>
#include <span>

#include "core/ids.h"

namespace loom {

struct TextObject;

struct TextObjectHosts {
    // The engine.

    /// The user has typed, deleted or moved the caret: the presentation's custom cursor is reset.
    std::function<void()> resetCustomCursor;
    /// Runs the evaluation of an embedded expression with the icon as the trigger context.
    std::function<void(IconId, const std::function<void()>& evaluate)> withTriggerContext;
    /// The pictures of these icons were reformatted: display again those that are on the screen, themselves
    /// or through a library link.
    std::function<void(std::span<const IconId>)> redisplayIcons;
    /// `navRefreshTextLinks`: drops the link items that no hot-text style covers any more.
    std::function<void(TextObject&)> refreshTextLinks;

    // The display editor.

    /// The icon that is open for editing, or the null id.
    std::function<IconId()> editedIcon;
    /// Has every text of that icon laid out and painted anew.
    std::function<void()> reformatEditedTexts;
    /// Around the showing of a faulty embedded expression.
    std::function<void(bool suspended)> suspendTools;
};

TextObjectHosts& textObjectHosts();

}  // namespace loom
