/*
 * Draws the icon for a path centred in a box: an existing file gets the icon the provider has for
 * it, and a mere name gets one by its extension. The icon becomes a premultiplied image, then a
 * bitmap that is blended onto the context.
 */
#include "platform/drawing/file_icon.h"

#include <QAbstractFileIconProvider>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

#include "platform/drawing/blit.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/window_hosting.h"

namespace loom {

bool drawFileTypeIcon(Dc dc, std::string_view path, const Rect& box) {
    const QString name = toQString(path);
    const QFileInfo info(name);
    QIcon icon;
    if (info.exists()) icon = QFileIconProvider().icon(info);
    if (icon.isNull()) {
        // A name alone: the kind its extension tells, in the desktop's theme, else a plain file.
        const QMimeType kind = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName()));
        if (icon.isNull()) icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
    }
    const QImage picture = icon.pixmap(kFileIconSide, kFileIconSide)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return false;
    const Bitmap bitmap = fromQImage(picture);
    // Centres by the picture's real size, since an icon may yield a smaller pixmap than requested.
    // It is not clipped to the box.
    drawBlended(dc, box.center() - Point{picture.width() / 2, picture.height() / 2}, bitmap);
    return true;
}

}  // namespace loom
