#pragma once

// A media link: the icon property whose expression names the file of some media, one of the tags from
// `PropertyTag::MediaFile` on. Media references store it at their head, by its tag alone or, when the
// whole link is asked for, with the expression's text.

#include <functional>
#include <optional>
#include <string>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "core/text/url.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// The stored forms.
enum class MediaLinkForm : int32_t {
    Reference = 2,  ///< The 16-bit tag.
    Text = 3,       ///< A size word and the expression's text, NUL-ended and padded to an even length.
};

inline constexpr size_t kMediaLinkReferenceSize = 6;
inline constexpr size_t kMediaLinkTextHeadSize = 8;

/// What links need of the engine, filled in at start-up. Without them a link keeps no dependency list and
/// only a path written as one string is read.
struct MediaLinkHooks {
    /// Compiles and stores the expression with its dependencies.
    std::function<Error(IconId icon, PropertyTag tag, std::string_view source)> storeExpression;
    /// The value of the expression as text; none when it cannot be evaluated.
    std::function<std::optional<std::string>(IconId icon, PropertyTag tag)> evaluate;
};

MediaLinkHooks& mediaLinkHooks();

/// The schemes of a web address in a media link, the ones the program reads (http, https, file) and rtsp.
inline constexpr unsigned kMediaLinkSchemes = kUrlHttp | kUrlHttps | kUrlFile | kUrlRtsp;
/// Whether a linked text is a web address, a URL of one of those schemes. Any other text is a path, also
/// "C://dir/file" or "ftp://host/a".
bool mediaLinkIsAddress(std::string_view text);

/// What stands before a calculated link's expression wherever the author reads or types one, so that it is
/// told from a path.
inline constexpr char kMediaLinkExpressionMark = '=';

/// A linked path as other systems store it, in the drive form: ":Media:Pict" is ".\Media\Pict", "::Pict" is
/// "..\Pict", and "C:\a:b" is "C:\a\b". Addresses and other paths stay as they are.
std::string mlinkNormalizePath(std::string_view text);

class MediaLink {
public:
    MediaLink() = default;
    /// A link of the icon, through its library link; tag 0 takes the first free one when text is stored.
    MediaLink(IconId icon, PropertyTag tag);

    IconId icon() const { return icon_; }
    PropertyTag tag() const { return tag_; }

    /// The size of its stored form: the reference form, or with `whole` the text form.
    size_t storedSize(bool whole) const;
    /// `LibraryNotFound` for a text that does not fit a stored form.
    Error write(ByteWriter& out, bool whole) const;
    /// The size of the stored form that `stored` begins with: its size word for the text form, else 6.
    static size_t storedSizeOf(ByteView stored);
    /// The expression's text of the text form that `stored` begins with; none for another form.
    static std::optional<std::string> storedText(ByteView stored);
    /// The text form stores its text as the link's expression, the reference form takes the tag.
    /// `DamagedFile` for a form cut short, `LibraryNotFound` for an unknown one.
    Error read(ByteReader& in);

    /// Names the file with its path as one string; the dependency list is dropped.
    Error storeFile(const FileRef& file);
    /// Stores an expression; `InvalidArgument` when it does not compile, `LibraryNotFound` when no tag is
    /// free.
    Error storeText(std::string_view source);

    /// Whether the icon holds the expression.
    bool exists() const;
    /// The expression's source; empty without one.
    std::string sourceText() const;
    /// Whether the expression is one string, a fixed name rather than a calculated one.
    bool isFixedName() const;
    /// The link as the author reads it: the path that a fixed name gives, in the host's form, or the
    /// expression after `kMediaLinkExpressionMark`; empty without one.
    std::string shownText() const;
    /// The path that the expression names now.
    std::optional<std::string> pathText() const;
    /// That path as a file reference; a web address stays one.
    std::optional<FileRef> file() const;
    /// Whether the path is a web address (`mediaLinkIsAddress`).
    bool isUrl() const;

    /// Deletes the expression and its dependency list.
    Error deleteStored();
    /// Copies the expression and its dependency list to the icon's first free tag; a failure copies nothing.
    Result<MediaLink> duplicate() const;

private:
    Error storeSource(std::string_view source);

    IconId icon_;
    PropertyTag tag_{};
};

}  // namespace loom
