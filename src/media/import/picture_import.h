#pragma once

// Pictures that come in from files or the clipboard: an image becomes a picture of one bitmap, in the
// file that the picture is for.

#include <optional>
#include <string>
#include <vector>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "graphics/dib/dib.h"
#include "graphics/picture/pig_format.h"
#include "media/import/import_kinds.h"
#include "platform/base/error.h"
#include "platform/base/geometry.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

class MediaElement;

/// Whether the extension is one of a picture that the program reads itself, without regard to case and
/// with the whole extension compared (".jpeg" and ".tiff" are pictures, ".b" is none).
bool impIsPictureExtension(const FileRef& file);
/// The same for an extension without its dot.
bool impIsPictureExtension(std::string_view extension);

/// A file's image, decoded, for what keeps a copy of its own, as a button's state does: the program's own
/// pictures as it reads them, a plug-in's image as the plug-in shows it, on white, what only an importer
/// module reads as the module hands it back, with `tell` as `impModulePictureOf` tells. `UnsupportedFormat`
/// for a source that none of them reads.
Result<Bitmap> impImageOfFile(const ImportSource& source, bool tell = false);

/// The file-type filter entry of those pictures: "Pictures|*.png;*.jpg;...|".
std::string impPictureFilter();

/// The size of the picture in the file, which is decoded once, so that what cannot be shown is refused before
/// it is kept rather than drawn as nothing. The errors are those of `impReadPictureFile`, and
/// `PictureTooLarge` for one of more pixels than a picture may have, or with a side longer than a display
/// can place.
Result<Size> impCheckPictureFile(const FileRef& file);
/// The same for a picture file's bytes, as an address sends them.
Result<Size> impCheckPictureBytes(ByteView bytes);

/// The file's image as it was decoded; the errors are those of `impReadPictureFile`.
Result<Bitmap> impReadPictureBitmap(const FileRef& file);

/// The file's image as a DIB. `Error::FileNotFound` or another file error when it cannot be read, and
/// `Error::BadData` when its bytes are no image that the program reads.
Result<Dib> impReadPictureFile(const FileRef& file);

/// A picture of the one image, its centre at `centre`, shown opaque. Large images go into records of
/// `file`; those go with the picture unless it is stored.
Result<Bytes> impPictureOfImage(const DibView& image, FileIndex file, Point centre);
/// The same picture of a decoded image, stored with 24 bits; in the stream its rows are made as they are
/// written.
Result<Bytes> impPictureOfBitmap(const Bitmap& image, FileIndex file, Point centre);

// The pictures of files are one sprite object each, shown as-is and opaque, whose media element holds the
// file's media; its media link names the file, relative to the course's folder, under the icon's first free
// media tag. The errors are those of `impReadPictureFile`, and `LibraryNotFound` when the icon has no free
// media tag or a record cannot be had.

/// The element links the file, which is shown from where it lies.
Result<Bytes> impLinkedPictureOf(const FileRef& file, IconId icon, Point centre);
/// The element holds a copy of the file's bytes in a record of the icon's file.
Result<Bytes> impImportedPictureOf(const FileRef& file, IconId icon, Point centre);
/// The element holds, in a record of the icon's file, the image that the source's importer module hands
/// back. `UnsupportedFormat` when it has no module or the module hands back none, `BadData` when what it
/// hands back is no image, else the program's error for the module's answer. With `tell` a file that the
/// module cannot read is told by the import alert too, and every failure that the alert told gives
/// `SaveCancelled`, so that it is not told again.
Result<Bytes> impModulePictureOf(const ImportSource& source, IconId icon, Point centre, bool tell = false);
/// The same media for an element of the icon, which takes them as its reference; the image's size. The
/// element is as it was after a failure.
Result<Size> impLoadModulePicture(MediaElement& element, const ImportSource& source, bool tell = false);
/// The element holds a BMP file of an image that another program put on the clipboard, in a record of the
/// icon's file; it names no file. `BadData` for a DIB that makes no readable file.
Result<Bytes> impPictureOfPastedImage(const DibView& image, IconId icon, Point centre);
/// The same of media that another program put on the clipboard under a reader's format: what a plug-in's
/// reader reads kept as the plug-in shows it, a picture of the program's own in a record. `BadData` for
/// media that no reader shows.
Result<Bytes> impPictureOfPastedMedia(ByteView media, std::string_view format, IconId icon, Point centre);

/// A clipboard format that the media readers read, with the entry that lists it.
struct ImportClipFormat {
    uint16_t id = 0;
    std::string format;
    std::string entry;  ///< The reader's name; empty for the program's own images.
};
/// Those that Paste Special offers: the DIB and the bitmap, then, when images or sounds are accepted, the
/// format of every reader of the started viewer services whose category is accepted ("Image", "Sound";
/// another only when both are), at most 64.
std::vector<ImportClipFormat> impClipboardFormats(ImportKinds accepted);

/// One of those, by the source's reader: what a plug-in reads as `impPluginPictureOf` makes it, what only
/// an importer module reads comes in through it, the program's own pictures linked or copied.
/// `UnsupportedFormat` for a source that is no picture.
Result<Bytes> impPictureOfFile(const ImportSource& source, IconId icon, Point centre, bool link,
                               bool tell = false);

/// A picture of one sprite object in `rect` whose element has no media yet, shown as-is and opaque: the
/// image that Insert > Image makes, for a picture to be imported into.
Result<Bytes> impEmptyImagePicture(IconId icon, const Rect& rect);

/// Whether the viewer service lists a plug-in's image reader for the file's extension.
bool impIsPluginMedia(const FileRef& file);

/// A picture of one sprite object that shows the file's media through the plug-in's sprite type that reads
/// them, its centre at `centre`, shown as-is at the size the plug-in gives: the media kept in the picture,
/// or with `link` the file linked under the icon's first free media tag. `UnsupportedFormat` when no type
/// reads the file or its plug-in cannot show it, else the file's error.
Result<Bytes> impPluginPictureOf(const FileRef& file, IconId icon, Point centre, bool link);

/// Draws the media of such a file through its plug-in, fitted into the frame as `impFitRect` fits them;
/// false when nothing could be drawn.
bool impDrawPluginPreview(const FileRef& file, Dc dc, const Rect& frame);
/// The size at which such a file's media come in, as its plug-in gives it; none when it gives none.
std::optional<Size> impPluginPictureSize(const FileRef& file);
/// The same for media of a plug-in's image reader's format.
std::optional<Size> impPluginMediaSize(ByteView media, std::string_view format);
/// Media of a plug-in's image reader's format as the plug-in shows them, on white at their own size.
Result<Bitmap> impImageOfPluginMedia(ByteView media, std::string_view format);

/// Where media of a size show in a frame: centred at full size when they fit, else scaled by the smaller of
/// the two ratios so that they fit in both directions, and centred.
Rect impFitRect(Size media, const Rect& frame);

/// The import's error for a picture whose objects could not be added to a display: too many objects, or full
/// memory, is out of memory; a damaged picture, or a record or file that it names and that is missing, is
/// told as that; any other failure is one of placing.
Error impPlacingError(PigError error);

}  // namespace loom
