/*
 * Classifies, compares and rewrites URLs by searching for their delimiters. `urlIsUrl` judges the
 * form and `urlScheme` extracts the name; `urlHasScheme` needs both to agree before it looks at
 * the flags. `urlEncode` picks the bytes to keep through `classOf`, and `urlDecode` reverses its
 * escapes whatever mask was used.
 */
#include "core/text/url.h"

#include "core/text/format.h"
#include "core/text/numbers.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr std::string_view kPlainSymbols = "!$'()+,-._}";
constexpr std::string_view kSeparators = "/:\\|";

unsigned classOf(char c) {
    const bool plain = isAsciiLetter(c) || isAsciiDigit(c) || kPlainSymbols.find(c) != kNotFound;
    // Plain characters carry the bits of both masks and separators only those of `kUrlKeepPath`,
    // so one `&` in `urlEncode` decides. A class of 0 is escaped under every mask.
    if (plain) return kUrlKeepPlain | kUrlKeepPath;
    return kSeparators.find(c) != kNotFound ? kUrlKeepPath : 0;
}

}  // namespace

std::string urlScheme(std::string_view text) {
    const size_t end = text.find_first_of(":#/;?");
    // Whichever delimiter comes first decides: "/a:b" has no scheme, because the slash precedes
    // the colon.
    if (end == kNotFound || text[end] != ':') return {};
    std::string scheme(text.substr(0, end));
    std::erase_if(scheme, [](uint8_t byte) { return byte < ' ' || byte > '~'; });
    return scheme;
}

bool urlIsFile(std::string_view text) { return strIsPrefixOfNoCase("file:", text); }

bool urlIsUrl(std::string_view text) {
    if (strEqualNoCase(urlScheme(text), "javascript")) return true;
    const size_t colon = text.find_first_of(":/");
    if (colon == kNotFound || text[colon] != ':') return false;

    std::string_view host = text.substr(colon + 1);
    if (host.starts_with("//")) {
        host.remove_prefix(2);
    } else if (!urlIsFile(text)) {
        return false;
    }
    const size_t end = strPBrk(host, "#/;?\\");
    return end == kNotFound || host[end] == '/' || host[end] == '\\';
}

bool urlHasScheme(std::string_view text, unsigned schemes) {
    static constexpr std::pair<unsigned, std::string_view> kSchemes[] = {{kUrlRtsp, "rtsp"},
                                                                         {kUrlHttp, "http"},
                                                                         {kUrlFile, "file"},
                                                                         {kUrlHttps, "https"},
                                                                         {kUrlJavaScript, "javascript"}};
    if (!urlIsUrl(text)) return false;
    const std::string scheme = urlScheme(text);
    return std::any_of(std::begin(kSchemes), std::end(kSchemes), [&](const auto& entry) {
        return (schemes & entry.first) != 0 && strEqualNoCase(scheme, entry.second);
    });
}

namespace {

constexpr std::string_view kHostStart = "://";

/// Scheme and host: what is compared without regard to case.
size_t caseFreeLength(std::string_view url) {
    const size_t hostStart = url.find(kHostStart);
    // `kNotFound` is the largest `size_t`, so `std::min` turns a failed search into the whole
    // length. "mailto:Ann" gives 6.
    if (hostStart == kNotFound) return std::min(url.find(':'), url.size());
    return std::min(url.find('/', hostStart + kHostStart.size()), url.size());
}

}  // namespace

bool urlSameAddress(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    const size_t length = caseFreeLength(a);
    return length == caseFreeLength(b) && strEqualNoCase(a.substr(0, length), b.substr(0, length)) &&
           a.substr(length) == b.substr(length);
}

std::string urlWithoutPassword(std::string_view url) {
    const size_t hostStart = url.find(kHostStart);
    if (hostStart == kNotFound || urlScheme(url).empty()) return std::string(url);
    const size_t userStart = hostStart + kHostStart.size();
    // Ending the search here keeps an '@' in the path or query from being taken for the end of the
    // user part.
    const size_t hostEnd = std::min(url.find_first_of("/?#\\", userStart), url.size());
    // The last '@' counts, so a password that contains one is removed whole.
    const size_t at = url.substr(0, hostEnd).rfind('@');
    if (at == kNotFound || at < userStart) return std::string(url);
    const size_t colon = url.substr(0, at).find(':', userStart);
    if (colon == kNotFound) return std::string(url);
    return std::string(url.substr(0, colon)) + std::string(url.substr(at));
}

std::string urlEncode(std::string_view text, unsigned mask) {
    std::string encoded;
    // '%' belongs to neither class and becomes "%25", so text that already looks like an escape
    // survives a round trip.
    for (const char c : text)
        encoded += classOf(c) & mask ? std::string(1, c) : fmtPrintf("%%%02x", uint8_t(c));
    return encoded;
}

std::string urlDecode(std::string_view text) {
    std::string decoded;
    while (!text.empty()) {
        // An incomplete or malformed escape such as "%4" or "%zz" is copied byte by byte. Decoded
        // bytes are not read again: "%2541" becomes "%41".
        const bool escape =
            text.size() >= 3 && text[0] == '%' && hexDigitValue(text[1]) >= 0 && hexDigitValue(text[2]) >= 0;
        decoded += escape ? char(hexDigitValue(text[1]) * 16 + hexDigitValue(text[2])) : text[0];
        text.remove_prefix(escape ? 3 : 1);
    }
    return decoded;
}

}  // namespace loom
