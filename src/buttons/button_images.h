#pragma once

// The imported images of a button. They lie stacked in one picture record, the strip, each centred in a band
// as large as the largest. White around an image is transparent.

#include "buttons/button_record.h"
#include "platform/drawing/bitmap.h"

namespace loom {

struct ButtonStripOptions {
    bool opaque = false;  ///< White is not transparent.
    bool showProgress = false;
};

// A failure of these is reported to the user, and changes nothing unless the old strip is damaged.

/// Makes the strip anew, without the images that no state owns any longer.
bool buttonBuildImages(ButtonDefinition& button, ButtonStripOptions options = {});
bool buttonSetStateImage(ButtonDefinition& button, ButtonState state, const Bitmap& image,
                         ButtonStripOptions options = {});

/// All bands, on white; none without a picture record.
Bitmap buttonStrip(const ButtonDefinition& button);
/// The band that the state shows, on white; none when it shows no imported image.
Bitmap buttonStateImage(const ButtonDefinition& button, ButtonState state);
/// Whether the state owns an image that no other state has.
bool buttonImageIsSole(const ButtonRecord& button, ButtonState state);
/// The strip goes with its last image.
void buttonRemoveStateImage(ButtonDefinition& button, ButtonState state);

/// Puts the image that the state shows on the clipboard, as a picture and as a bitmap. When memory is short
/// the user is told, and the clipboard keeps what it had.
bool buttonCopyImage(const ButtonDefinition& button, ButtonState state);
bool buttonCanPasteImage();
/// Gives the state the picture, or else the bitmap, that is on the clipboard.
bool buttonPasteImage(ButtonDefinition& button, ButtonState state);

}  // namespace loom
