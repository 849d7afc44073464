#pragma once

// The Edit menu while a display is edited. With a text in edit the commands act on that text.

#include <optional>
#include <string>
#include <vector>

#include "graphics/picture/pig_format.h"
#include "platform/windows/message.h"

namespace loom {

struct EditMenuState {
    bool hasObjects = false;
    bool hasSelection = false;
    bool canPaste = false;
    bool severalSelected = false;
    bool groupSelected = false;
};
EditMenuState tbGetEditMenuState();

void tbCut();
bool tbCopy();
void tbPaste();

/// The forms in which the clipboard can come into the display, in the order in which Paste tries them.
enum class PasteForm : uint8_t {
    Objects,  ///< Graphic objects copied in a display.
    Text,     ///< Plain text, as a new text object.
    Bitmap,   ///< An image, as an image object.
    Reader,   ///< Media of an image reader's format, as an image object that its reader shows.
};
struct PasteOffer {
    PasteForm form = PasteForm::Objects;
    ClipboardFormat format{};  ///< Of a reader's media.
    std::string name;          ///< The reader's, or its format's, for the list of Paste Special.
};
/// Those that the clipboard holds now.
std::vector<PasteOffer> tbPasteForms();
/// Pastes the clipboard in the form given, as Paste does in the first that the clipboard holds.
void tbPasteAs(const PasteOffer& offer);
void tbClear();
void tbSelectAll();

/// The clipboard's format of objects: a picture.
ClipboardFormat tbClipFormat();
/// Where the centre of what is pasted goes. Without one, objects come back where they were.
void tbSetPastePoint(std::optional<Point> point);
/// The paste point, which becomes the centre of the presentation if there is none.
Point tbPasteOrigin();
/// Adds the objects of a picture at the paste point, as one undo step. A failure adds none.
PigError tbPastePicture(ByteView picture);

}  // namespace loom
