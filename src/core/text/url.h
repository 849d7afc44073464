#pragma once

#include <string>
#include <string_view>

namespace loom {

/// What stands before the first ':', less its control characters and bytes from 127 on. Empty when there is
/// no ':', or '#', '/', ';' or '?' comes before it.
std::string urlScheme(std::string_view text);
/// Whether the text starts with "file:" in any case.
bool urlIsFile(std::string_view text);
/// True for a "javascript:" text, and for "file:" or "SCHEME://" with a host that ends at a slash, a
/// backslash or the end.
bool urlIsUrl(std::string_view text);

/// Schemes, as flags that can be combined.
inline constexpr unsigned kUrlHttp = 0x01;
inline constexpr unsigned kUrlFile = 0x02;
inline constexpr unsigned kUrlHttps = 0x04;
inline constexpr unsigned kUrlJavaScript = 0x08;
inline constexpr unsigned kUrlRtsp = 0x10;
/// What the program fetches, everywhere a URL may be read: scripts, linked media, the media browser.
inline constexpr unsigned kUrlFetched = kUrlHttp | kUrlHttps | kUrlFile;

/// Whether the text is a URL (`urlIsUrl`) of one of the schemes, in any case.
bool urlHasScheme(std::string_view text, unsigned schemes);
inline bool urlIsFetched(std::string_view text) { return urlHasScheme(text, kUrlFetched); }

/// Whether two URLs name the same thing: the scheme and the host without regard to case, the rest as
/// written. An empty URL names nothing.
bool urlSameAddress(std::string_view a, std::string_view b);

/// The URL as it may be written or shown: a password in its user part is left out, with the ':' before it
/// ("http://name@host/"). Any other text stays as it is.
std::string urlWithoutPassword(std::string_view url);

/// The characters that `urlEncode` leaves alone. Other masks count by the bits they share with these.
inline constexpr unsigned kUrlKeepPlain = 0x01;  ///< Letters, digits and !$'()+,-._}
inline constexpr unsigned kUrlKeepPath = 0x0E;   ///< Those, and the separators / : \ |

/// Writes every other byte as '%' and two hexadecimal digits.
std::string urlEncode(std::string_view text, unsigned mask = kUrlKeepPath);
/// Turns '%' and two hexadecimal digits into their byte, and keeps everything else.
std::string urlDecode(std::string_view text);

}  // namespace loom
