/*
 * Shares the program's data with the desktop and reads what others put there. `state.offer`
 * decides between the two: while it is set, requests are answered from `state.entries`, and
 * otherwise from Qt's data, converted to the program's formats. `emptyClipboard` installs a new
 * offer, and adding data without one calls it first. Promised data are fetched by a message to the
 * owner, whose handler may change the entries while the request is still running.
 */
#include "platform/windows/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>

#include "platform/drawing/metafile.h"
#include "platform/qt/application.h"
#include "platform/qt/window_state.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr uint16_t kFirstRegisteredFormat = 0xC000;
constexpr char kTextType[] = "text/plain";
/// Qt offers this one to other programs in all the image formats it can write.
constexpr char kImageType[] = "application/x-qt-image";

struct ClipboardEntry {
    ClipboardFormat format;
    std::optional<Bytes> data;  ///< absent while it is only promised
};

struct ClipboardState {
    const QMimeData* offer = nullptr;  ///< while the clipboard is ours
    Window owner;
    std::vector<ClipboardEntry> entries;
} state;

std::vector<std::string> registeredNames;

bool isImage(ClipboardFormat format) {
    return format == ClipboardFormat::Dib || format == ClipboardFormat::Bitmap;
}

/// A metafile picture names a metafile of this program, which no other program could play.
bool staysInside(ClipboardFormat format) { return format == ClipboardFormat::MetafilePicture; }

/// The clipboard owns the metafiles of its metafile pictures.
void releaseData(const ClipboardEntry& entry) {
    if (entry.format != ClipboardFormat::MetafilePicture || !entry.data) return;
    if (const std::optional<MetafilePicture> picture = readMetafilePicture(*entry.data))
        metafileDelete(picture->metafile);
}

/// Drops the contents, and with them their metafiles.
void resetState(ClipboardState next = {}) {
    for (const ClipboardEntry& entry : state.entries) releaseData(entry);
    state = std::move(next);
}

QString mimeTypeOf(ClipboardFormat format) {
    if (format == ClipboardFormat::Text) return kTextType;
    if (isImage(format)) return kImageType;
    // For a format below 0xC000 the unsigned subtraction wraps round to a huge index, which fails
    // the size test and leads to the name made from its number. 0xC001 gives index 1.
    const size_t index = raw(format) - size_t(kFirstRegisteredFormat);
    if (index < registeredNames.size()) return toQString(registeredNames[index]);
    return QString("application/x-courseloom-%1").arg(raw(format));
}

/// Either image format stands in for the other.
ClipboardEntry* findEntry(ClipboardFormat format) {
    ClipboardEntry* similar = nullptr;
    for (ClipboardEntry& entry : state.entries) {
        if (entry.format == format) return &entry;
        if (isImage(format) && isImage(entry.format)) similar = &entry;
    }
    return similar;
}

void putEntry(ClipboardFormat format, std::optional<Bytes> data) {
    // Data put without an offer of ours take the clipboard over, with no owner.
    if (!state.offer) emptyClipboard({});
    auto entry = std::ranges::find(state.entries, format, &ClipboardEntry::format);
    if (entry == state.entries.end()) entry = state.entries.insert(entry, {format});
    // Replacing an entry deletes its old metafile but keeps its place in the order.
    releaseData(*entry);
    entry->data = std::move(data);
}

std::optional<Bytes> ownData(ClipboardFormat format) {
    const ClipboardEntry* entry = findEntry(format);
    if (entry && !entry->data) {
        // Asks for the format that was promised, which may be the other image format than the one
        // wanted. The owner may add entries while handling this, so the entry is looked up again.
        // If it supplies nothing, the result is none.
        sendMessage({state.owner, Msg::RenderFormat, raw(entry->format)});
        entry = findEntry(format);
    }
    return entry ? entry->data : std::nullopt;
}

QVariant toHostData(ClipboardFormat format, const Bytes& data) {
    const auto* characters = reinterpret_cast<const char*>(data.data());
    // Reads up to the NUL that `setClipboardData` puts at the end of all text.
    if (format == ClipboardFormat::Text) return QString::fromStdString(toHostText(characters));
    if (isImage(format)) return QImage::fromData(data.data(), int(data.size()), "DIB");
    return QByteArray(characters, data.size());
}

QByteArray fromHostData(ClipboardFormat format, const QMimeData& foreign) {
    if (format == ClipboardFormat::Text) {
        return QByteArray::fromStdString(fromHostText(foreign.text().toStdString(), LineEnd::CrLf)) + '\0';
    }
    if (!isImage(format)) return foreign.data(mimeTypeOf(format));
    const auto image = foreign.imageData().value<QImage>();
    // The target has no alpha channel, so transparent parts come out white. A null image saves
    // nothing, and `clipboardData` turns the empty result into none.
    QImage onPaper(image.size(), QImage::Format_RGB32);
    onPaper.fill(Qt::white);
    if (!image.isNull()) QPainter(&onPaper).drawImage(onPaper.rect(), image);
    QBuffer dib;
    onPaper.save(&dib, "DIB");
    return dib.data();
}

/// Our contents as the desktop sees them. Qt deletes it when something else takes the clipboard.
class ClipboardOffer : public QMimeData {
public:
    ~ClipboardOffer() override {
        // When `emptyClipboard` replaces one offer by another, `state` already names the new one,
        // so the old offer leaves it alone. Otherwise the contents are lost here, and the owner
        // gets its message later from the queue.
        if (state.offer != this) return;
        if (state.owner) postMessage(state.owner, Msg::DestroyClipboard);
        resetState();
    }

    QStringList formats() const override {
        QStringList types;
        for (const ClipboardEntry& entry : state.entries)
            if (!staysInside(entry.format)) types << mimeTypeOf(entry.format);
        // `Dib` and `Bitmap` share one type, which is listed once.
        types.removeDuplicates();
        return types;
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        const auto entry = std::ranges::find(state.entries, type,
                                             [](const ClipboardEntry& e) { return mimeTypeOf(e.format); });
        if (entry == state.entries.end()) return {};
        QVariant result;
        // The format is copied because rendering may change the entries and leave the iterator
        // invalid.
        callFromQt([&, format = entry->format] {
            if (const std::optional<Bytes> data = ownData(format)) result = toHostData(format, *data);
        });
        return result;
    }
};

QClipboard& desktopClipboard() {
    ensureQtApplication();
    return *QGuiApplication::clipboard();
}

}  // namespace

ClipboardFormat registerClipboardFormat(std::string_view name) {
    // Names are only ever appended, so an index, and with it the format's number, stays the same.
    auto found = std::ranges::find(registeredNames, name);
    if (found == registeredNames.end()) {
        // Past the last number a new name would come round to the standard formats.
        if (registeredNames.size() > size_t(UINT16_MAX - kFirstRegisteredFormat))
            return ClipboardFormat::None;
        found = registeredNames.emplace(found, name);
    }
    return ClipboardFormat(kFirstRegisteredFormat + (found - registeredNames.begin()));
}

void emptyClipboard(Window owner) {
    // The old owner hears of it while its contents are still in place.
    sendMessage(state.owner, Msg::DestroyClipboard);
    auto* offer = new ClipboardOffer;
    // The state must name the new offer before Qt receives it, since Qt then deletes the old one,
    // whose destructor compares itself with `state.offer`.
    resetState({offer, owner});
    desktopClipboard().setMimeData(offer);
}

Window clipboardOwner() { return isWindow(state.owner) ? state.owner : Window(); }

void setClipboardData(ClipboardFormat format, Bytes data) {
    if (format == ClipboardFormat::Text) {
        // Leaves exactly one NUL, at the end: "ab", NUL, "cd" becomes "ab", NUL, and text without
        // one gains it.
        data.erase(std::ranges::find(data, 0), data.end());
        data.push_back(0);
    }
    putEntry(format, std::move(data));
}

void promiseClipboardData(ClipboardFormat format) { putEntry(format, std::nullopt); }

std::vector<ClipboardFormat> clipboardFormats() {
    std::vector<ClipboardFormat> formats;
    if (state.offer) {
        for (const ClipboardEntry& entry : state.entries) formats.push_back(entry.format);
        return formats;
    }
    const QMimeData* foreign = desktopClipboard().mimeData();
    if (!foreign) return formats;
    // Another program's contents, in the order in which it offers them.
    const auto add = [&formats](ClipboardFormat format) {
        // One type can suggest a format that another has already added, and an "image/" type
        // counts only if Qt can also supply its own image type.
        if (std::ranges::find(formats, format) == formats.end() && isClipboardFormatAvailable(format))
            formats.push_back(format);
    };
    for (const QString& type : foreign->formats()) {
        if (type.startsWith(kTextType)) add(ClipboardFormat::Text);
        if (type == kImageType || type.startsWith("image/")) {
            add(ClipboardFormat::Dib);
            add(ClipboardFormat::Bitmap);
        }
        for (size_t index = 0; index < registeredNames.size(); ++index) {
            const auto format = ClipboardFormat(kFirstRegisteredFormat + index);
            if (type == mimeTypeOf(format)) add(format);
        }
    }
    return formats;
}

bool isClipboardFormatAvailable(ClipboardFormat format) {
    if (state.offer) return findEntry(format) != nullptr;
    if (staysInside(format)) return false;
    const QMimeData* foreign = desktopClipboard().mimeData();
    return foreign && foreign->hasFormat(mimeTypeOf(format));
}

std::optional<Bytes> clipboardData(ClipboardFormat format) {
    if (state.offer) return ownData(format);
    // This check also makes sure that there is mime data to dereference below.
    if (!isClipboardFormatAvailable(format)) return std::nullopt;
    const QByteArray data = fromHostData(format, *desktopClipboard().mimeData());
    return data.isEmpty() ? std::nullopt : std::optional(Bytes(data.begin(), data.end()));
}

void releaseClipboardOwner(Window window) {
    if (window != state.owner) return;
    const auto isPromise = [](const ClipboardEntry& entry) { return !entry.data; };
    // The owner is asked while it is still recorded as such. Promises it leaves open are dropped,
    // while finished data stay on offer without an owner.
    if (std::ranges::any_of(state.entries, isPromise)) sendMessage(window, Msg::RenderAllFormats);
    std::erase_if(state.entries, isPromise);
    state.owner = {};
}

void endClipboard() {
    // On a real desktop another program's contents are left alone. Clearing our own makes Qt
    // delete the offer, which resets the state itself.
    if (state.offer || isOffscreen()) desktopClipboard().clear();
    resetState();
}

}  // namespace loom
